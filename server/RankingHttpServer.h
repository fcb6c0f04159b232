#pragma once
// The ranking service over HTTP: GET /queryrole and /settle, POST /updaterole and /tmpsort, and for
// the operator GET /healthz (200 while the store answers, 503 otherwise) and GET /metrics (Prometheus
// text). Every refused request gets a JSON error: a 400 for a request the service or the HTTP library
// refuses, a 429 with Retry-After for a client over its limits, a 404 for an unknown route, and the
// connection loop's own status for a request that is too long (414, 431) or too slow (408), a body
// without a length (411) and a client address holding too many connections (503). One log line per
// request goes to standard error with the time and the microseconds taken, without the query text or
// the body, since they carry the player's account id.

#include <memory>
#include <string>
#include <string_view>

#include "server/ConnectionLoop.h"
#include "server/HttpLimits.h"
#include "server/RankingService.h"
#include "server/ServerMetrics.h"

namespace ranking {

class HttpRoutes;
}  // namespace ranking
namespace httplib {
struct Response;
}  // namespace httplib
namespace ranking {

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
    void installOperatorRoutes();
    void send(httplib::Response& response, const ServiceReply& reply);
    bool serve(std::string_view request, const SocketEndpoints& endpoints, bool lastOnConnection,
               std::string& reply);

    RankingService& service_;
    ServerMetrics metrics_;
    std::unique_ptr<HttpRoutes> routes_;
    ConnectionLoop loop_;
};

}  // namespace ranking
