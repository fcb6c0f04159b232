#include "server/RankingHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace ranking {

namespace {

RankingService::Query queryOf(const httplib::Request& request) {
    RankingService::Query query;
    for (const auto& [name, value] : request.params) query.emplace(name, value);
    return query;
}

void send(httplib::Response& response, const ServiceReply& reply) {
    response.status = reply.status;
    response.set_content(reply.body, "application/json");
}

}  // namespace

RankingHttpServer::RankingHttpServer(RankingService& service)
    : service_(service), http_(std::make_unique<httplib::Server>()) {
    installRoutes();
}

RankingHttpServer::~RankingHttpServer() = default;

void RankingHttpServer::installRoutes() {
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->new_task_queue = [] { return new httplib::ThreadPool(kRequestThreads); };
    http_->set_keep_alive_max_count(kRequestsPerConnection);
    // Idle connections are let go after a second, so that stopping the server never waits long for them.
    http_->set_keep_alive_timeout(1);
    // Replies go out in more than one write; without this, delayed acknowledgements hold each one back.
    http_->set_tcp_nodelay(true);
    http_->Get("/queryrole", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.queryRole(queryOf(rq)));
    });
    http_->Get("/settle", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.settle(queryOf(rq)));
    });
    http_->Post("/updaterole", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.updateRole(rq.body));
    });
    http_->Post("/tmpsort", [this](const httplib::Request& rq, httplib::Response& rs) {
        send(rs, service_.tmpSort(rq.body));
    });
    // Replies the library made itself (unknown path or method, oversized body) get a JSON error too.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& rs) {
        if (!rs.body.empty()) return;
        const std::string why = rs.status == 413                       ? "the body is too large"
                                : rs.status == 404 || rs.status == 405 ? "unknown request"
                                                                       : "bad request";
        send(rs, RankingService::error(400, why));
    });
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& rs, const std::exception_ptr&) {
            send(rs, RankingService::error(500, "internal error"));
        });
    http_->set_logger([](const httplib::Request& rq, const httplib::Response& rs) {
        std::fprintf(stderr, "ranking-server: %s %s %d %zu\n", rq.method.c_str(), rq.path.c_str(), rs.status,
                     rs.body.size());
    });
}

bool RankingHttpServer::bind(const std::string& host, int port) {
    if (port == 0) {
        port_ = http_->bind_to_any_port(host);
        return port_ > 0;
    }
    if (!http_->bind_to_port(host, port)) return false;
    port_ = port;
    return true;
}

bool RankingHttpServer::run() {
    return http_->listen_after_bind();
}

void RankingHttpServer::stop() {
    http_->stop();
}

}  // namespace ranking
