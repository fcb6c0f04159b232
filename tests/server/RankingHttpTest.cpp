// The service behind its HTTP front: routes, refusals and the command line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "server/RankingHttpServer.h"
#include "server/ServerOptions.h"
#include "server/SqliteRankingStore.h"
#include "tests/server/RawHttp.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testsupport::rawRequest;

namespace {

// Drives the ranking service through a real loopback socket: the fixture puts a server over a
// SQLite store in a temporary directory and runs it on its own thread, while the test body sends
// raw HTTP requests from the main thread. The clock is fixed at 2025-12-24 10:00:00, so dates in
// replies are predictable. SetUp opens the store and binds before the thread starts, and TearDown
// stops the server and joins the thread before the members go away. The command line test uses no
// server and hands argument arrays to the parser directly.
class RankingHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.open());
        // Port 0 lets the system choose a free port, which the tests read back through
        // server_.port().
        ASSERT_TRUE(server_.bind("127.0.0.1", 0));
        thread_ = std::thread([this] { server_.run(); });
    }
    void TearDown() override {
        server_.stop();
        // TearDown also runs after a failed ASSERT in SetUp, when no thread was started and join()
        // would throw.
        if (thread_.joinable()) thread_.join();
    }

    // The order of these members matters: each is built from the one before it, and destruction
    // runs backwards, so the directory goes last.
    testsupport::TempDir dir_;
    ranking::SqliteRankingStore store_{dir_.file("http.db")};
    ranking::RankingService service_{store_, [] {
                                         ranking::CivilTime now;
                                         ranking::RankCalendar::parse("2025-12-24 10:00:00", now);
                                         return now;
                                     }};
    ranking::RankingHttpServer server_{service_};
    std::thread thread_;
};

TEST_F(RankingHttpTest, AnswersTheFourRequests) {
    const std::string update =
        R"({"gameid":1,"chnlid":"c","version":1,"account":"","nick":"n","roleid":0,"level":1,"run":10,"diamond":2})";
    testsupport::RawReply reply = rawRequest(server_.port(), "POST", "/updaterole", update);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const std::string account = json::parse(reply.body)["account"];
    reply = rawRequest(server_.port(), "GET", "/queryrole?gameid=1&version=1&account=" + account);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(json::parse(reply.body)["rank"][0]["value"], 10);
    // Account "x" was never created. Its run of 11 beats the stored 10, so it would take first
    // place.
    reply =
        rawRequest(server_.port(), "POST", "/tmpsort",
                   R"({"gameid":1,"chnlid":"c","version":1,"account":"x","roleid":0,"level":1,"run":11})");
    EXPECT_EQ(json::parse(reply.body)["rank"][0]["index"], 1);
    reply = rawRequest(server_.port(), "GET", "/settle?gameid=1&version=1&account=" + account);
    EXPECT_EQ(json::parse(reply.body)["date"], "2025-12-20 00:00:00");
}

TEST_F(RankingHttpTest, RefusesWithAJsonError) {
    const std::string oversized =
        "{\"nick\":\"" + std::string(ranking::HttpLimits().maxBodyBytes, 'x') + "\"}";
    const struct {
        const char* method;
        const char* target;
        std::string body;
        int status;
    } cases[] = {
        {"GET", "/nothing", "", 404},
        {"GET", "/updaterole", "", 404},
        {"POST", "/queryrole", "{}", 404},
        {"POST", "/updaterole", oversized, 400},
        {"POST", "/updaterole", "{\"gameid\":1", 400},
        {"GET", "/queryrole?gameid=1&version=abc", "", 400},
    };
    for (const auto& c : cases) {
        const testsupport::RawReply reply = rawRequest(server_.port(), c.method, c.target, c.body);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target;
        EXPECT_TRUE(json::parse(reply.body, nullptr, false).contains("error")) << reply.body;
    }
    // Still serving afterwards.
    EXPECT_EQ(rawRequest(server_.port(), "GET", "/queryrole?gameid=1&version=1&account=").status, 200);
}

TEST(ServerOptionsTest, ParsesTheCommandLine) {
    ranking::ServerOptions options;
    std::string error;
    const char* argv[] = {"ranking-server", "--listen", "0.0.0.0:8080",       "--redis", "cache:6380", "--db",
                          "x.db",           "--now",    "2026-01-02 03:04:05"};
    ASSERT_TRUE(options.parse(9, argv, error)) << error;
    EXPECT_EQ(options.host, "0.0.0.0");
    EXPECT_EQ(options.port, 8080);
    EXPECT_EQ(options.redisHost, "cache");
    EXPECT_EQ(options.redisPort, 6380);
    EXPECT_EQ(options.dbPath, "x.db");
    EXPECT_EQ(options.now, "2026-01-02 03:04:05");

    // In order: a missing value, no port, an empty host, a port above 65535, a text that is no
    // time, 30 February, and an unknown option.
    const std::vector<std::vector<const char*>> bad = {
        {"ranking-server", "--listen"},          {"ranking-server", "--listen", "127.0.0.1"},
        {"ranking-server", "--listen", ":80"},   {"ranking-server", "--listen", "h:70000"},
        {"ranking-server", "--now", "tomorrow"}, {"ranking-server", "--now", "2026-02-30 00:00:00"},
        {"ranking-server", "--verbose", "1"},
    };
    for (const auto& argv : bad) {
        ranking::ServerOptions fresh;
        EXPECT_FALSE(fresh.parse(static_cast<int>(argv.size()), argv.data(), error)) << argv.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
