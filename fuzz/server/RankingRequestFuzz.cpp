// Requests to the ranking service as the HTTP layer hands them over: the first line is the method and
// the target ("GET /queryrole?gameid=1&version=1&account=..."), the rest is the body. The query is
// decoded by the HTTP library as the server does, and the reply is held to the protocol: a JSON object,
// an error member on every refusal, and no account id but the asker's own.
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzTarget.h"
#include "server/RankingService.h"
#include "server/SqliteRankingStore.h"

namespace {

using nlohmann::json;

// The store is started again now and then, so that the boards stay the size a real week has.
constexpr int kRequestsPerStore = 4096;

void check(bool promise, const std::string& what) {
    if (!promise) fuzz::fail("RankingRequest", what);
}

class Service {
public:
    ranking::RankingService& get() {
        if (!service_ || ++served_ > kRequestsPerStore) restart();
        return *service_;
    }

private:
    void restart() {
        service_.reset();
        store_.reset();
        folder_.clear();
        store_ = std::make_unique<ranking::SqliteRankingStore>(folder_.file("ranking.db"));
        if (!store_->open()) fuzz::fail("RankingRequest", "the store does not open");
        // A Saturday: the week before is settled on the first request.
        const ranking::CivilTime now{2025, 12, 20, 10, 0, 0};
        service_ = std::make_unique<ranking::RankingService>(*store_, [now] { return now; });
        served_ = 0;
    }

    fuzz::ScratchDir folder_{"server"};
    std::unique_ptr<ranking::SqliteRankingStore> store_;
    std::unique_ptr<ranking::RankingService> service_;
    int served_ = 0;
};

ranking::RankingService::Query queryOf(const std::string& text) {
    httplib::Params params;
    httplib::detail::parse_query_text(text, params);
    ranking::RankingService::Query query;
    for (const auto& [name, value] : params) query.emplace(name, value);
    return query;
}

std::string textMember(const json& object, const char* name) {
    return object.is_object() && object.contains(name) && object[name].is_string()
               ? object[name].get<std::string>()
               : std::string();
}

// Rows of other players never carry an account; the asker's own rows carry the asker's.
void checkRows(const json& rows, const char* member, const std::string& asker, bool own) {
    if (!rows.is_array()) return;
    for (const json& row : rows) {
        check(row.is_object(), std::string("a row of ") + member + " that is not an object");
        if (!own) check(!row.contains("account"), std::string("another player's account in ") + member);
        if (own && row.contains("account"))
            check(row["account"] == asker || row["account"] == "",
                  std::string("an account that is not the asker's in ") + member);
    }
}

void checkReply(const ranking::ServiceReply& reply, const std::string& path, const std::string& asker) {
    check(reply.status == 200 || reply.status == 400 || reply.status == 503,
          "status " + std::to_string(reply.status));
    const json body = json::parse(reply.body, nullptr, false);
    check(body.is_object(), "a reply that is not a JSON object: " + reply.body);
    if (reply.status != 200) {
        check(body.contains("error") && body["error"].is_string(), "a refusal without its error");
        return;
    }
    const bool newAccount = path == "/updaterole";
    checkRows(body.contains("rank") ? body["rank"] : json(), "rank",
              newAccount ? textMember(body, "account") : asker, true);
    checkRows(body.contains("rank_2") ? body["rank_2"] : json(), "rank_2", asker, path == "/queryrole");
}

}  // namespace

FUZZ_TARGET(RankingRequest) {
    static Service service;
    const size_t newline = input.find('\n');
    const std::string line = input.substr(0, newline);
    const std::string body = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    const size_t space = line.find(' ');
    if (space == std::string::npos) return;
    const std::string method = line.substr(0, space);
    const std::string target = line.substr(space + 1);
    const size_t mark = target.find('?');
    const std::string path = target.substr(0, mark);
    const ranking::RankingService::Query query =
        queryOf(mark == std::string::npos ? std::string() : target.substr(mark + 1));

    ranking::RankingService& rankings = service.get();
    if (method == "GET" && path == "/queryrole") {
        const auto asker = query.find("account");
        checkReply(rankings.queryRole(query), path, asker == query.end() ? "" : asker->second);
    } else if (method == "GET" && path == "/settle") {
        const auto asker = query.find("account");
        checkReply(rankings.settle(query), path, asker == query.end() ? "" : asker->second);
    } else if (method == "POST" && path == "/updaterole") {
        checkReply(rankings.updateRole(body), path, "");
    } else if (method == "POST" && path == "/tmpsort") {
        checkReply(rankings.tmpSort(body), path, textMember(json::parse(body, nullptr, false), "account"));
    }
}
