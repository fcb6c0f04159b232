#pragma once
// The ranking service over HTTP: GET /queryrole and /settle, POST /updaterole and /tmpsort. Every
// refused request gets a 400 with a JSON error; one log line per request goes to standard error,
// without the query text, since it carries the player's account id.

#include <memory>
#include <string>

#include "server/RankingService.h"

namespace httplib {
class Server;
}

namespace ranking {

class RankingHttpServer {
public:
    // Bodies beyond this are refused before they are read.
    static constexpr size_t kMaxBodyBytes = 16 * 1024;
    // Each open connection holds a request thread for as long as it is kept alive, so the pool is sized
    // for the connections expected at once rather than for the processor count: connections beyond it
    // wait in a queue, which shows as long tail latencies.
    static constexpr size_t kRequestThreads = 64;
    // Requests served on one connection before it is closed; reconnecting costs more than a request.
    static constexpr size_t kRequestsPerConnection = 1000;

    explicit RankingHttpServer(RankingService& service);
    ~RankingHttpServer();

    // Port 0 picks a free port; false when the address cannot be bound.
    bool bind(const std::string& host, int port);
    int port() const { return port_; }
    // Serves until stop(); returns false when serving failed.
    bool run();
    // Safe to call from any thread (a signal handler must not: use a watcher thread).
    void stop();

private:
    void installRoutes();

    RankingService& service_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};

}  // namespace ranking
