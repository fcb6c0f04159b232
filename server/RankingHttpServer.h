#pragma once
// The ranking service over HTTP: GET /queryrole and /settle, POST /updaterole and /tmpsort. Every
// refused request gets a JSON error: a 400 for a request the service or the HTTP library refuses, and
// the connection loop's own status for a request that is too long (414, 431) or too slow (408), a body
// without a length (411) and a client address holding too many connections (503). One log line per
// request goes to standard error, without the query text, since it carries the player's account id.

#include <memory>
#include <string>
#include <string_view>

#include "server/ConnectionLoop.h"
#include "server/HttpLimits.h"
#include "server/RankingService.h"

namespace ranking {

class HttpRoutes;

class RankingHttpServer {
public:
    explicit RankingHttpServer(RankingService& service, const HttpLimits& limits = HttpLimits());
    ~RankingHttpServer();

    // Port 0 picks a free port; false when the address cannot be bound.
    bool bind(const std::string& host, int port);
    int port() const { return loop_.port(); }
    // Serves until stop(); returns false when serving failed.
    bool run();
    // Safe to call from any thread (a signal handler must not: use a watcher thread).
    void stop();

private:
    void installRoutes(const HttpLimits& limits);
    bool serve(std::string_view request, const SocketEndpoints& endpoints, bool lastOnConnection,
               std::string& reply);

    RankingService& service_;
    std::unique_ptr<HttpRoutes> routes_;
    ConnectionLoop loop_;
};

}  // namespace ranking
