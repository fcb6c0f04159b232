/*
 * Connects the connection loop to the ranking service. The loop hands each whole request to serve,
 * which runs it through the route table; a handler calls the service, and send turns the
 * ServiceReply into the HTTP response and counts its outcome. The library's logger hook then
 * records status and duration, measured from a thread-local start time, so serve has to set that
 * before routing. Routes are installed in the constructor, before run can be called.
 */
#include "server/RankingHttpServer.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "server/BufferedStream.h"
#include "server/HttpRoutes.h"

namespace ranking {

namespace {

RankingService::Query queryOf(const httplib::Request& request) {
    RankingService::Query query;
    for (const auto& [name, value] : request.params) query.emplace(name, value);
    return query;
}

void sendReply(httplib::Response& response, const ServiceReply& reply) {
    response.status = reply.status;
    if (reply.retryAfter > 0) response.set_header("Retry-After", std::to_string(reply.retryAfter));
    response.set_content(reply.body, "application/json");
}

// When the request being served on this thread was handed over whole.
thread_local std::chrono::steady_clock::time_point requestStart;

// The wall-clock time in UTC with microseconds, as the request lines show it. The date and time of
// day are formatted once a second per thread; only the microseconds are written for every request.
std::string utcNow() {
    // Each thread keeps its own cached text, so no lock is needed; the initial -1 makes the first
    // call format it.
    thread_local std::time_t formattedSecond = -1;
    thread_local char dateAndTime[24] = {};
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    if (seconds != formattedSecond) {
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        std::strftime(dateAndTime, sizeof dateAndTime, "%Y-%m-%dT%H:%M:%S", &utc);
        formattedSecond = seconds;
    }
    // Taken from the same `now` as the seconds, so both parts describe one instant; 42
    // microseconds print as .000042.
    const long micros = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000);
    char text[40];
    std::snprintf(text, sizeof text, "%s.%06ldZ", dateAndTime, micros);
    return text;
}

}  // namespace

// A "store" reason counts as a store error, any other non-empty reason as a refusal, and an empty
// one as neither. An issued account is counted separately.
void RankingHttpServer::send(httplib::Response& response, const ServiceReply& reply) {
    if (reply.reason == "store")
        metrics_.countStoreError();
    else if (!reply.reason.empty())
        metrics_.countRefusal(reply.reason);
    if (reply.newAccount) metrics_.countAccountIssued();
    sendReply(response, reply);
}

RankingHttpServer::RankingHttpServer(RankingService& service, const HttpLimits& limits)
    : service_(service),
      routes_(std::make_unique<HttpRoutes>()),
      loop_(
          limits,
          [this](std::string_view request, const SocketEndpoints& endpoints, bool last, std::string& reply) {
              // The loop calls back into routes_, which is declared before loop_ and therefore
              // built before it and destroyed after it. Keep that member order.
              return serve(request, endpoints, last, reply);
          },
          [](int status, const std::string& why) { return RankingService::error(status, why).body; }) {
    installRoutes(limits);
}

// Defined here because the unique_ptr must see the complete HttpRoutes to delete it, and the
// header only declares that class.
RankingHttpServer::~RankingHttpServer() = default;

void RankingHttpServer::installRoutes(const HttpLimits& limits) {
    routes_->set_payload_max_length(limits.maxBodyBytes);
    // Only written into the replies' Keep-Alive header: the connection loop keeps these limits.
    routes_->set_keep_alive_max_count(limits.requestsPerConnection);
    // The cast drops fractions of a second: 1000 ms is announced as 1, but 999 ms would become 0.
    routes_->set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(limits.keepAliveIdle).count());
    routes_->Get("/queryrole", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.queryRole(queryOf(rq)));
    });
    routes_->Get("/settle", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.settle(queryOf(rq)));
    });
    routes_->Post("/updaterole", [this](const httplib::Request& rq, httplib::Response& rs) {
        // The client address goes along because the service limits new accounts per address;
        // tmpSort issues none and needs only the body.
        send(rs, service_.updateRole(rq.body, rq.remote_addr));
    });
    routes_->Post("/tmpsort", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.tmpSort(rq.body));
    });
    installOperatorRoutes();
    // Replies the library made itself (unknown path or method, oversized body) get a JSON error too.
    routes_->set_error_handler([this](const httplib::Request&, httplib::Response& rs) {
        // The library also calls this for error replies set by the handlers. A body means the
        // route has already answered, as with a 429 or the 503 of /healthz, and must not be
        // overwritten.
        if (!rs.body.empty()) return;
        // send replaces the status as well, so a 405 leaves as a 404 and, below, a 413 as a 400
        // whose message still names the size.
        if (rs.status == 404 || rs.status == 405) {
            send(rs, RankingService::error(404, "unknown request"));
            return;
        }
        send(rs, RankingService::error(400, rs.status == 413 ? "the body is too large" : "bad request"));
    });
    routes_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& rs, const std::exception_ptr&) {
            // The service turns its own BadInput and OverLimit into replies, so other exceptions
            // end up here. Their text is not passed to the client, and sendReply leaves the
            // refusal counters alone.
            sendReply(rs, RankingService::error(500, "internal error"));
        });
    routes_->set_logger([this](const httplib::Request& rq, const httplib::Response& rs) {
        // Runs on the thread that called serve, so requestStart belongs to this request. Time
        // spent waiting for the request to arrive is not included.
        const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - requestStart)
                                   .count();
        metrics_.countRequest(rq.path, rs.status, micros);
        std::fprintf(stderr, "ranking-server: %s %s %s %d %zu %lldus\n", utcNow().c_str(), rq.method.c_str(),
                     rq.path.c_str(), rs.status, rs.body.size(), static_cast<long long>(micros));
    });
}

void RankingHttpServer::installOperatorRoutes() {
    routes_->Get("/healthz", [this](const httplib::Request&, httplib::Response& rs) {
        // Fills the response directly instead of through send, so a failed probe does not raise
        // the store error count.
        const bool answers = service_.storeAnswers();
        rs.status = answers ? 200 : 503;
        rs.set_content(answers ? "{\"store\":\"ok\"}" : "{\"store\":\"unavailable\"}", "application/json");
    });
    routes_->Get("/metrics", [this](const httplib::Request&, httplib::Response& rs) {
        // The gauges are read afresh for each scrape, while the counters accumulate in metrics_.
        ServerMetrics::Gauges gauges;
        gauges.openConnections = loop_.openConnections();
        gauges.accounts = service_.accountCount();
        rs.set_content(metrics_.text(gauges), "text/plain; version=0.0.4");
    });
}

bool RankingHttpServer::serve(std::string_view request, const SocketEndpoints& endpoints,
                              bool lastOnConnection, std::string& reply) {
    // Must come before routing: the logger runs inside routes_->serve and would otherwise measure
    // from this thread's previous request.
    requestStart = std::chrono::steady_clock::now();
    BufferedStream stream(request, endpoints, reply);
    return routes_->serve(stream, lastOnConnection);
}

bool RankingHttpServer::bind(const std::string& host, int port) {
    return loop_.bind(host, port);
}

bool RankingHttpServer::run() {
    return loop_.run();
}

void RankingHttpServer::stop() {
    loop_.stop();
}

}  // namespace ranking
