#pragma once
// The ranking server's sockets. A few request threads ("lanes") each wait on their own set of
// connections: a lane accepts, reads every request whole (bounded by the HttpLimits) without ever
// blocking on a client, answers it and writes the reply as far as the client takes it. A slow or
// hostile client therefore holds a socket and at most one request's worth of bytes, never a thread,
// and one client address holds only its share of the connection table.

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
    // Answers one whole request by appending the reply to `reply`; false when the connection is to be
    // closed after it. `lastOnConnection` asks for a closing reply. Runs on every lane at once.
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
    // Connections open now, over all lanes.
    size_t openConnections();

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;
    struct Lane;
    enum class Sent { All, Waiting, Closed };

    bool runLane(Lane& lane);
    void acceptAll(Lane& lane);
    bool admit(Lane& lane, int fd, const std::string& address);
    bool evictSlowest(Lane& lane);
    void onEvent(Connection& c, uint32_t events);
    void readInput(Connection& c);
    void advance(Connection& c);
    bool prepareReply(Connection& c);
    Sent send(Connection& c);
    bool afterReply(Connection& c);
    void startDraining(Connection& c);
    void drain(Connection& c);
    void sweep(Lane& lane, Clock::time_point now);
    void watch(Connection& c, uint32_t events);
    void close(Connection& c);
    std::string refusal(int status, const std::string& why) const;

    HttpLimits limits_;
    RequestFramer framer_;
    RequestHandler handler_;
    RefusalBody refusalBody_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<std::unique_ptr<Lane>> lanes_;
    // Connections open, in all and by client address; shared by the lanes. Two lanes admitting at once
    // may pass the bounds by one connection each.
    std::mutex admissionMutex_;
    size_t open_ = 0;
    std::unordered_map<std::string, size_t> perAddress_;
};

}  // namespace ranking
