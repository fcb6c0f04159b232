// Several ranking servers on one Redis: each holds the first rows of the boards between requests, and
// each must still answer the boards as they are after a change made through any of them.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/RankAwards.h"
#include "server/RankCalendar.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/server/RawHttp.h"
#include "tests/server/StoreBackends.h"

using nlohmann::json;

namespace {

const std::string kServerBinary = std::string(RUNNER_BINARY_DIR) + "/server/ranking-server";
// The servers get this time through --now and week_ is computed from it too, so the test's own
// reads look at the week the servers write to, whatever the real date.
const char* const kNow = "2025-12-24 12:00:00";

// Two server processes share one Redis, and store_ is the test's own connection to it, so the
// expected boards never come from a server under test.
class RankingServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = harness_.open(testsupport::Backend::Redis);
        // No store but a reason means Redis can't be used here and the test is skipped; no store
        // and no reason fails on the next line.
        if (!store_ && !harness_.skipReason.empty()) GTEST_SKIP() << harness_.skipReason;
        ASSERT_TRUE(store_);
        ranking::CivilTime now;
        ASSERT_TRUE(ranking::RankCalendar::parse(kNow, now));
        week_ = ranking::RankCalendar::weekOf(now);
        for (int i = 0; i < 2; ++i) {
            ports_[i] = testsupport::freeLoopbackPort();
            // Both processes get the same arguments except for the listening port, so a difference
            // in their answers comes from what each one holds.
            ASSERT_TRUE(servers_[i].start(kServerBinary,
                                          {"--listen", "127.0.0.1:" + std::to_string(ports_[i]), "--redis",
                                           "127.0.0.1:" + std::to_string(harness_.redisPort()), "--now", kNow,
                                           "--updates-per-second", "0"},
                                          ports_[i]))
                << "ranking-server " << i << " did not start";
        }
    }

    // Role and level are fixed, so a call can change only the nick, run and diamond; with zeros
    // and an unchanged nick it changes no row.
    json update(int server, const std::string& account, const std::string& nick, int run, int diamond) {
        const json body = {{"gameid", 1},        {"chnlid", "c"}, {"version", 1},
                           {"account", account}, {"nick", nick},  {"roleid", 1},
                           {"level", 4},         {"run", run},    {"diamond", diamond}};
        const testsupport::RawReply reply =
            testsupport::rawRequest(ports_[server], "POST", "/updaterole", body.dump());
        EXPECT_EQ(reply.status, 200) << reply.body;
        // With exceptions off, a body that is not JSON gives a discarded value here instead of
        // throwing.
        return json::parse(reply.body, nullptr, false);
    }

    // "node index nick value" of every row, as the game shows them.
    static std::vector<std::string> shown(const json& rows) {
        std::vector<std::string> lines;
        // A missing field prints as 0 or as nothing, so it shows up as a differing line in the
        // comparison.
        for (const json& row : rows)
            lines.push_back(std::to_string(row.value("node", 0)) + " " +
                            std::to_string(row.value("index", 0)) + " " + row.value("nick", "") + " " +
                            std::to_string(row.value("value", 0)));
        return lines;
    }
    // The rows get the field names of the server's reply, so shown() formats both sides alike; the
    // boards follow each other in kBoards order.
    std::vector<std::string> storedBoards() {
        json rows = json::array();
        for (int board : ranking::kBoards)
            for (const ranking::RankRow& row : store_->top(week_, board, ranking::kTopPlaces))
                rows.push_back(
                    {{"node", row.node}, {"index", row.index}, {"nick", row.nick}, {"value", row.value}});
        return shown(rows);
    }

    // Members are destroyed in reverse order: the servers go first, then store_, and the harness
    // that opened it last.
    testsupport::BackendHarness harness_;
    std::unique_ptr<ranking::RankingStore> store_;
    int week_ = 0;
    int ports_[2] = {0, 0};
    testsupport::LoopbackProcess servers_[2];
};

TEST_F(RankingServersTest, BothAnswerTheSameBoardsAfterUpdatesThroughEither) {
    const std::string watcher = update(0, "", "watcher", 0, 0)["account"];
    // Highest values stay: bert's 100 after 700 leaves his score alone while his 20 diamonds
    // count, and the steps with two zeros only rename.
    const struct Step {
        int server;
        const char* player;
        const char* nick;
        int run;
        int diamond;
    } steps[] = {
        {0, "a", "anna", 500, 5}, {1, "b", "bert", 700, 0},  {0, "c", "cara", 300, 9},
        {1, "a", "anna2", 0, 0},  {0, "c", "cara", 800, 0},  {1, "b", "bert", 100, 20},
        {0, "b", "bert3", 0, 0},  {1, "d", "dora", 800, 20},
    };
    std::map<std::string, std::string> accounts;
    for (const Step& step : steps) {
        // The first step of a player sends an empty account; the one in the reply is kept, so
        // anna's rename through server 1 reaches the row made through server 0.
        const json own = update(step.server, accounts[step.player], step.nick, step.run, step.diamond);
        accounts[step.player] = own["account"];
        // Read once the update is answered; the watcher's calls below change no row, so this one
        // list serves all three comparisons.
        const std::vector<std::string> expected = storedBoards();
        EXPECT_EQ(shown(own["rank_2"]), expected) << "through " << step.server << ": " << step.nick;
        // A player whose update changes nothing gets the boards from what each server holds.
        for (int server = 0; server < 2; ++server)
            EXPECT_EQ(shown(update(server, watcher, "watcher", 0, 0)["rank_2"]), expected)
                << "server " << server << " after " << step.nick << " through " << step.server;
        // The own standing is the same through either server too.
        const std::string query = "/queryrole?gameid=1&version=1&account=" + accounts[step.player];
        EXPECT_EQ(testsupport::rawRequest(ports_[0], "GET", query).body,
                  testsupport::rawRequest(ports_[1], "GET", query).body);
    }
    // Cara reached 800 in the fifth step and dora in the eighth, so the tie leaves cara first,
    // ahead of bert3 with 700 and anna2 with 500.
    EXPECT_EQ(storedBoards().front(), "1001 1 cara 800");
}

}  // namespace
