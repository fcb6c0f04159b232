// The real ranking-server judging what clients report and bounding what one client can make it store:
// values at, just inside and just outside the game's bounds; a week no hero could have played; new
// accounts from one address and updates of one account over their limits; and what it tells its
// operator (/healthz with the store gone and back, /metrics as Prometheus reads it, --help).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/model/RankBounds.h"
#include "server/RankingService.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/server/RawHttp.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testsupport::rawRequest;

namespace {

const std::string kServerBinary = std::string(RUNNER_BINARY_DIR) + "/server/ranking-server";
// Ten minutes into a ranking week (weeks start on Saturdays at midnight).
const char* const kEarlyInWeek = "2026-12-19 00:10:00";
constexpr double kPlayable = 600 + ranking::RankingService::kEarlierRunSeconds;

struct Values {
    int roleid = 1;
    int level = 4;
    long long run = 100;
    long long diamond = 0;
};

std::string updateBody(const std::string& account, const Values& v) {
    return json{{"gameid", 1},        {"chnlid", "c"}, {"version", 1},
                {"account", account}, {"nick", "n"},   {"roleid", v.roleid},
                {"level", v.level},   {"run", v.run},  {"diamond", v.diamond}}
        .dump();
}

std::string tmpSortBody(const std::string& account, const Values& v) {
    return json{{"gameid", 1},        {"chnlid", "c"},    {"version", 1}, {"account", account},
                {"roleid", v.roleid}, {"level", v.level}, {"run", v.run}}
        .dump();
}

class RankingRefusalsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::isExecutable(kServerBinary)) << kServerBinary; }

    void start(std::vector<std::string> extra, const char* now = kEarlyInWeek) {
        port_ = testsupport::freeLoopbackPort();
        std::vector<std::string> arguments = {"--listen", "127.0.0.1:" + std::to_string(port_), "--now", now};
        if (!redis_) arguments.insert(arguments.end(), {"--db", dir_.file("ranking.db")});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ASSERT_TRUE(server_.start(kServerBinary, arguments, port_));
    }
    testsupport::RawReply post(const char* path, const std::string& body) {
        return rawRequest(port_, "POST", path, body);
    }
    // The account's standing on both boards, "score fortune".
    std::string standing(const std::string& account) {
        const json reply =
            json::parse(rawRequest(port_, "GET", "/queryrole?gameid=1&version=1&account=" + account).body);
        return std::to_string(reply["rank"][0].value("value", -1)) + " " +
               std::to_string(reply["rank"][1].value("value", -1));
    }
    std::string newAccount() {
        const testsupport::RawReply reply = post("/updaterole", updateBody("", Values()));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return json::parse(reply.body, nullptr, false).value("account", "");
    }
    long long storedAccounts() {
        EXPECT_TRUE(server_.stop());
        sqlite3* db = nullptr;
        long long count = -1;
        if (sqlite3_open_v2(dir_.file("ranking.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM roles", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return count;
    }

    testsupport::TempDir dir_;
    testsupport::LoopbackProcess server_;
    bool redis_ = false;
    int port_ = 0;
};

TEST_F(RankingRefusalsTest, EachFieldAtJustInsideAndJustOutsideItsBound) {
    start({"--updates-per-second", "0"});
    const std::string account = newAccount();
    ASSERT_EQ(account.size(), 32u);
    const long long topRun = static_cast<long long>(std::floor(rankbounds::maxScore(kPlayable)));
    const long long topDiamond = static_cast<long long>(std::floor(rankbounds::maxDiamondsSpent(kPlayable)));
    ASSERT_LT(topRun, 2147483647LL) << "ten minutes into the week the bound is below the largest run";
    const struct {
        const char* name;
        Values values;
        int status;
    } cases[] = {
        {"hero 0", {0, 1, 1, 0}, 200},
        {"hero 2, the last", {2, 1, 1, 0}, 200},
        {"hero 3 does not exist", {3, 1, 1, 0}, 400},
        {"negative hero", {-1, 1, 1, 0}, 400},
        {"level 0", {0, 0, 1, 0}, 400},
        {"level 1", {0, 1, 1, 0}, 200},
        {"hero 0 at its top level 60", {0, 60, 1, 0}, 200},
        {"hero 0 above it", {0, 61, 1, 0}, 400},
        {"hero 1 at its top level 100", {1, 100, 1, 0}, 200},
        {"hero 1 above it", {1, 101, 1, 0}, 400},
        {"run 0", {1, 4, 0, 0}, 200},
        {"negative run", {1, 4, -1, 0}, 400},
        {"run just inside its bound", {1, 4, topRun - 1, 0}, 200},
        {"run at its bound", {1, 4, topRun, 0}, 200},
        {"run just outside its bound", {1, 4, topRun + 1, 0}, 400},
        {"the largest run", {1, 4, 2147483647LL, 0}, 400},
        {"diamonds 0", {1, 4, 1, 0}, 200},
        {"negative diamonds", {1, 4, 1, -1}, 400},
        {"diamonds just inside their bound", {1, 4, 1, topDiamond - 1}, 200},
        {"diamonds at their bound", {1, 4, 1, topDiamond}, 200},
        {"diamonds just outside their bound", {1, 4, 1, topDiamond + 1}, 400},
    };
    for (const auto& c : cases) {
        const std::string before = standing(account);
        const testsupport::RawReply update = post("/updaterole", updateBody(account, c.values));
        EXPECT_EQ(update.status, c.status) << c.name << ": " << update.body;
        if (c.status == 400) {
            EXPECT_FALSE(json::parse(update.body).value("error", "").empty()) << c.name;
            EXPECT_EQ(standing(account), before) << c.name << ": the standing stays as it was";
        }
        // The temporary rank of a revive offer is held to the same bounds (it has no diamonds).
        if (c.values.diamond == 0) {
            const testsupport::RawReply tmp = post("/tmpsort", tmpSortBody(account, c.values));
            EXPECT_EQ(tmp.status, c.status) << "tmpsort, " << c.name << ": " << tmp.body;
        }
    }
    EXPECT_EQ(standing(account), std::to_string(topRun) + " " + std::to_string(topDiamond));
}

// A score no hero could reach in the ten minutes since the week began is refused; by the week's last
// evening the same score is within reach and taken.
TEST_F(RankingRefusalsTest, AForgedWeekIsRefusedAndTheSameScoreLateInTheWeekIsTaken) {
    const long long forged = static_cast<long long>(rankbounds::maxScore(kPlayable)) * 2;
    start({});
    const std::string early = newAccount();
    testsupport::RawReply reply = post("/updaterole", updateBody(early, {2, 100, forged, 0}));
    EXPECT_EQ(reply.status, 400) << reply.body;
    EXPECT_NE(reply.body.find("run"), std::string::npos) << reply.body;
    EXPECT_EQ(standing(early), "100 0") << "the account's first report stands";
    ASSERT_TRUE(server_.stop());
    start({}, "2026-12-25 20:00:00");
    reply = post("/updaterole", updateBody(early, {2, 100, forged, 0}));
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(standing(early), std::to_string(forged) + " 0");
}

TEST_F(RankingRefusalsTest, OneAddressMakesAtMostTheLimitsAccounts) {
    start({});
    int made = 0;
    int limited = 0;
    for (int i = 0; i < 1000; ++i) {
        const testsupport::RawReply reply = post("/updaterole", updateBody("", Values()));
        if (reply.status == 200) ++made;
        if (reply.status == 429) {
            ++limited;
            EXPECT_NE(reply.head.find("Retry-After: "), std::string::npos) << reply.head;
        }
    }
    EXPECT_EQ(made, 20);
    EXPECT_EQ(limited, 980);
    EXPECT_EQ(storedAccounts(), 20) << "the store's rows say so";
}

TEST_F(RankingRefusalsTest, OneAccountUpdatesAtMostTheLimitASecond) {
    start({"--updates-per-second", "5"});
    const std::string account = newAccount();
    std::vector<int> statuses;
    for (int i = 0; i < 8; ++i)
        statuses.push_back(post("/updaterole", updateBody(account, {1, 4, 200 + i, 0})).status);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 5);
    const testsupport::RawReply over = post("/updaterole", updateBody(account, Values()));
    EXPECT_EQ(over.status, 429);
    EXPECT_NE(over.head.find("Retry-After: 1"), std::string::npos) << over.head;
    EXPECT_EQ(standing(account), "204 0") << "the refused updates changed nothing";
    EXPECT_EQ(newAccount().size(), 32u) << "another account is not held back";
}

TEST_F(RankingRefusalsTest, MetricsAreValidPrometheusTextAndCountWhatHappened) {
    start({});
    const std::string account = newAccount();
    post("/updaterole", updateBody(account, {7, 1, 1, 0}));
    rawRequest(port_, "GET", "/nothing");
    const testsupport::RawReply metrics = rawRequest(port_, "GET", "/metrics");
    ASSERT_EQ(metrics.status, 200);
    for (const char* line :
         {"ranking_requests_total{route=\"updaterole\",status=\"200\"} 1",
          "ranking_requests_total{route=\"updaterole\",status=\"400\"} 1",
          "ranking_requests_total{route=\"other\",status=\"404\"} 1",
          "ranking_refusals_total{reason=\"unknown_hero\"} 1", "ranking_request_duration_seconds_count 3",
          "ranking_accounts 1", "ranking_accounts_issued_total 1"})
        EXPECT_NE(metrics.body.find(std::string(line) + "\n"), std::string::npos) << line << "\n"
                                                                                  << metrics.body;
    // This request's connection at least; the closing of those before it may still be on its way.
    const size_t open = metrics.body.find("\nranking_open_connections ");
    ASSERT_NE(open, std::string::npos) << metrics.body;
    EXPECT_GE(std::atoi(metrics.body.c_str() + open + 26), 1) << metrics.body;
    const std::string promtool = testsupport::findProgram("promtool");
    if (promtool.empty()) GTEST_SKIP() << "promtool is not installed (Debian package prometheus)";
    const std::string file = dir_.file("metrics.txt");
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(out);
    std::fwrite(metrics.body.data(), 1, metrics.body.size(), out);
    std::fclose(out);
    EXPECT_EQ(
        std::system(
            (promtool + " check metrics < " + file + " > " + dir_.file("promtool.txt") + " 2>&1").c_str()),
        0)
        << metrics.body;
}

TEST_F(RankingRefusalsTest, HealthFollowsTheRedisStoreGoingAndComingBack) {
    const std::string redisServer = testsupport::findProgram("redis-server");
    if (redisServer.empty()) GTEST_SKIP() << "redis-server is not installed (Debian package redis-server)";
    const int redisPort = testsupport::freeLoopbackPort();
    const std::vector<std::string> redisArguments = {"--port",       std::to_string(redisPort),
                                                     "--bind",       "127.0.0.1",
                                                     "--save",       "",
                                                     "--appendonly", "no",
                                                     "--dir",        dir_.path()};
    testsupport::LoopbackProcess redis;
    ASSERT_TRUE(redis.start(redisServer, redisArguments, redisPort));
    redis_ = true;
    start({"--redis", "127.0.0.1:" + std::to_string(redisPort)});
    EXPECT_EQ(rawRequest(port_, "GET", "/healthz").status, 200);
    ASSERT_TRUE(redis.stop());
    EXPECT_EQ(rawRequest(port_, "GET", "/healthz").status, 503);
    ASSERT_TRUE(redis.start(redisServer, redisArguments, redisPort));
    EXPECT_EQ(rawRequest(port_, "GET", "/healthz").status, 200);
    EXPECT_NE(rawRequest(port_, "GET", "/metrics")
                  .body.find("ranking_requests_total{route=\"healthz\",status=\"503\"} 1"),
              std::string::npos);
}

TEST_F(RankingRefusalsTest, HelpPrintsTheUsageAndExitsZero) {
    const std::string file = dir_.file("help.txt");
    EXPECT_EQ(std::system((kServerBinary + " --help > " + file + " 2>&1").c_str()), 0);
    std::FILE* in = std::fopen(file.c_str(), "r");
    ASSERT_TRUE(in);
    char text[4096] = {};
    std::fread(text, 1, sizeof text - 1, in);
    std::fclose(in);
    EXPECT_EQ(std::string(text).rfind("usage: ranking-server", 0), 0u) << text;
    EXPECT_NE(std::string(text).find("--accounts-per-hour"), std::string::npos) << text;
}

}  // namespace
