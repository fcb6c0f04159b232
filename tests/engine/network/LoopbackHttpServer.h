#pragma once
// A tiny HTTP server on 127.0.0.1 with an ephemeral port, for client tests: it answers each path with a
// canned reply, optionally after a delay, and records the requests it received.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };
    struct Received {
        std::string method;
        std::string target;  // path and query
        std::string headers;
        std::string body;
    };

    LoopbackHttpServer();
    // Stops at once, even in the middle of a delayed reply.
    ~LoopbackHttpServer();

    bool isListening() const { return port_ != 0; }
    std::string url(const std::string& target) const;
    void setReply(const std::string& path, Reply reply);
    // Answers the path with these bytes as they are (a reply cut short, say), then holds the connection
    // for `holdMs` before closing it.
    void setRawReply(const std::string& path, std::string bytes, int holdMs = 0);
    std::vector<Received> received() const;

    // A port on which nothing listens, for refused connections.
    static int closedPort();

private:
    void serve();
    void answer(int connection);
    bool readRequest(int connection, Received& request);
    struct Raw {
        std::string bytes;
        int holdMs = 0;
    };
    Reply replyFor(const std::string& target) const;
    bool rawFor(const std::string& target, Raw& raw) const;
    bool pause(int connection, int ms) const;

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, Raw> raws_;
    std::vector<Received> received_;
    std::thread thread_;
};

}  // namespace testsupport
