/*
 * Connects the ranking service to HTTP by joining a connection loop to a table of routes. The loop
 * passes a request's text to serve(), which wraps it in a stream for the routes; the matching
 * route turns the library's request into the service's input and copies the service's reply back.
 * The constructor installs the routes, so they are in place before bind() and run() can be called.
 */
#include "server/RankingHttpServer.h"

#include <cstdio>

#include "server/BufferedStream.h"
#include "server/HttpRoutes.h"

namespace ranking {

namespace {

RankingService::Query queryOf(const httplib::Request& request) {
    RankingService::Query query;
    // emplace() skips a name that is already present, so a repeated parameter keeps the value that
    // comes first in the library's list.
    for (const auto& [name, value] : request.params) query.emplace(name, value);
    return query;
}

void send(httplib::Response& response, const ServiceReply& reply) {
    response.status = reply.status;
    response.set_content(reply.body, "application/json");
}

}  // namespace

// loop_ is declared after service_ and routes_, so it is built last and destroyed first, while the
// objects its callback uses still exist.
RankingHttpServer::RankingHttpServer(RankingService& service, const HttpLimits& limits)
    : service_(service),
      routes_(std::make_unique<HttpRoutes>()),
      loop_(
          limits,
          [this](std::string_view request, const SocketEndpoints& endpoints, bool last, std::string& reply) {
              return serve(request, endpoints, last, reply);
          },
          [](int status, const std::string& why) { return RankingService::error(status, why).body; }) {
    installRoutes(limits);
}

// Defined here because the unique_ptr needs the complete HttpRoutes type to delete it, and the
// header only declares the class.
RankingHttpServer::~RankingHttpServer() = default;

void RankingHttpServer::installRoutes(const HttpLimits& limits) {
    routes_->set_payload_max_length(limits.maxBodyBytes);
    // Only written into the replies' Keep-Alive header: the connection loop keeps these limits.
    routes_->set_keep_alive_max_count(limits.requestsPerConnection);
    routes_->set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(limits.keepAliveIdle).count());
    routes_->Get("/queryrole", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.queryRole(queryOf(rq)));
    });
    routes_->Get("/settle", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.settle(queryOf(rq)));
    });
    routes_->Post("/updaterole", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.updateRole(rq.body));
    });
    routes_->Post("/tmpsort", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.tmpSort(rq.body));
    });
    // Replies the library made itself (unknown path or method, oversized body) get a JSON error too.
    routes_->set_error_handler([](const httplib::Request&, httplib::Response& rs) {
        // The library calls this handler for the service's own 400 and 503 replies too; those
        // already have a body and must stay as they are.
        if (!rs.body.empty()) return;
        // The library's status only picks the message, and must be read before send() replaces it
        // with 400.
        const std::string why = rs.status == 413                       ? "the body is too large"
                                : rs.status == 404 || rs.status == 405 ? "unknown request"
                                                                       : "bad request";
        send(rs, RankingService::error(400, why));
    });
    routes_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& rs, const std::exception_ptr&) {
            send(rs, RankingService::error(500, "internal error"));
        });
    routes_->set_logger([](const httplib::Request& rq, const httplib::Response& rs) {
        std::fprintf(stderr, "ranking-server: %s %s %d %zu\n", rq.method.c_str(), rq.path.c_str(), rs.status,
                     rs.body.size());
    });
}

bool RankingHttpServer::serve(std::string_view request, const SocketEndpoints& endpoints,
                              bool lastOnConnection, std::string& reply) {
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
