#pragma once
// The ranking server's sockets. One thread accepts connections, reads every request whole (bounded
// by the HttpLimits) and writes the replies, without ever blocking on a client; only whole requests
// go to the request threads. A slow or hostile client therefore holds a socket and at most one
// request's worth of bytes, never a request thread, and one client address holds only its share of
// the connection table.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/BufferedStream.h"
#include "server/HttpLimits.h"
#include "server/RequestFramer.h"

namespace ranking {

class ConnectionLoop {
public:
    // Runs on a request thread: answers one whole request by appending the reply to `reply`; false
    // when the connection is to be closed after it. `lastOnConnection` asks for a closing reply.
    using RequestHandler = std::function<bool(std::string_view request, const SocketEndpoints& endpoints,
                                              bool lastOnConnection, std::string& reply)>;
    // The body of the loop's own refusals (a request too long or too slow, too many connections).
    using RefusalBody = std::function<std::string(int status, const std::string& why)>;

    ConnectionLoop(const HttpLimits& limits, RequestHandler handler, RefusalBody refusalBody);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Port 0 picks a free port; false when the address cannot be bound.
    bool bind(const std::string& host, int port);
    int port() const { return port_; }
    // Serves until stop(); false when serving failed.
    bool run();
    // Safe to call from any thread, also before run().
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;

    void acceptAll();
    bool admit(int fd, const std::string& address);
    bool evictSlowest();
    void onEvent(Connection& c, uint32_t events);
    void readInput(Connection& c);
    void advance(Connection& c);
    void dispatch(Connection& c, size_t length, bool closeAfter);
    void takeReturned();
    void flush(Connection& c);
    void startDraining(Connection& c);
    void drain(Connection& c);
    void refuse(Connection& c, int status, const char* why);
    void sweep(Clock::time_point now);
    void watch(Connection& c, uint32_t events);
    void close(Connection& c);
    void closeAll();
    std::string refusal(int status, const std::string& why) const;

    HttpLimits limits_;
    RequestFramer framer_;
    RequestHandler handler_;
    RefusalBody refusalBody_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    // Set while accepting is paused because the process ran out of file descriptors.
    Clock::time_point acceptPausedUntil_{};
    bool acceptPaused_ = false;

    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, size_t> perAddress_;
    std::unique_ptr<httplib::ThreadPool> threads_;
    // Connections whose request a request thread has answered, waiting for the loop to send the reply.
    std::mutex returnedMutex_;
    std::vector<Connection*> returned_;
};

}  // namespace ranking
