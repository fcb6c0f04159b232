#pragma once
// What one request and one client address may hold of the ranking server. The game's requests are a
// request line of about a hundred bytes, a few headers and a body of a few hundred bytes, sent at
// once; everything here leaves a wide margin above that and stops a client long before it costs the
// server memory or the attention of a request thread.

#include <chrono>
#include <cstddef>

namespace ranking {

struct HttpLimits {
    // Longer request lines get a 414, longer heads (request line and headers) a 431.
    size_t maxRequestLineBytes = 4096;
    size_t maxHeadBytes = 8192;
    // Longer bodies are refused unread.
    size_t maxBodyBytes = 16 * 1024;
    // A request must have arrived whole this long after its connection opened or, on a kept-alive
    // connection, after its first byte; slower ones get a 408.
    std::chrono::milliseconds requestDeadline{10000};
    // A kept-alive connection that starts no new request within this is closed.
    std::chrono::milliseconds keepAliveIdle{1000};
    // A client that does not take its reply within this is dropped.
    std::chrono::milliseconds replyDeadline{10000};
    // Open connections at once. When the table is full, the connection that has waited longest for an
    // unfinished request, among those of the thread taking the new one, makes room for it.
    size_t maxConnections = 1024;
    // Open connections of one client address; further ones get a 503 at once.
    size_t maxConnectionsPerAddress = 64;
    // Threads that read, answer and write requests, each for its own share of the connections; none
    // ever waits for one client.
    size_t requestThreads = 16;
    // Requests served on one connection before it is closed; reconnecting costs more than a request.
    size_t requestsPerConnection = 1000;
};

}  // namespace ranking
