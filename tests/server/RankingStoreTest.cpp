// The storage contract, run against both backends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/RankAwards.h"
#include "tests/server/RawRedis.h"
#include "tests/server/StoreBackends.h"

using ranking::kFortuneBoard;
using ranking::kScoreBoard;
using ranking::RankRow;
using ranking::RoleUpdate;
using testsupport::Backend;

namespace ranking {
// Rows in failure messages.
void PrintTo(const RankRow& row, std::ostream* out) {
    *out << "{" << row.node << " #" << row.index << " " << row.account << " " << row.nick << " " << row.roleid
         << "/" << row.level << " = " << row.value << "}";
}
}  // namespace ranking

namespace {

constexpr int kWeek = 600;

RoleUpdate role(const std::string& account, int run, int diamond, const std::string& nick = "nick") {
    RoleUpdate update;
    update.account = account;
    update.chnlid = "chn";
    update.nick = nick;
    update.roleid = 2;
    update.level = 7;
    update.run = run;
    update.diamond = diamond;
    return update;
}

std::vector<std::string> accountsOf(const std::vector<RankRow>& rows) {
    std::vector<std::string> accounts;
    for (const RankRow& row : rows) accounts.push_back(row.account);
    return accounts;
}

class RankingStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { OPEN_BACKEND_OR_SKIP(harness_, store_); }

    void addPlayer(const std::string& account, int run, int diamond = 0, int week = kWeek) {
        if (!store_->hasAccount(account)) {
            ASSERT_TRUE(store_->createAccount(account));
        }
        ASSERT_TRUE(store_->updateRole(week, role(account, run, diamond)).stored());
    }

    testsupport::BackendHarness harness_;
    std::unique_ptr<ranking::RankingStore> store_;
};

TEST_P(RankingStoreTest, AccountsAreCreatedOnceAndUpdatesNeedOne) {
    EXPECT_FALSE(store_->hasAccount("a1"));
    EXPECT_TRUE(store_->createAccount("a1"));
    EXPECT_FALSE(store_->createAccount("a1"));
    EXPECT_TRUE(store_->hasAccount("a1"));
    EXPECT_EQ(store_->updateRole(kWeek, role("unknown", 10, 1)).status,
              ranking::UpdateStatus::kUnknownAccount);
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "unknown").index, 0);
}

TEST_P(RankingStoreTest, BoardKeepsTheWeeksHighestValueAndTheLatestProfile) {
    addPlayer("a", 500, 3);
    ASSERT_TRUE(store_->updateRole(kWeek, role("a", 200, 9, "renamed")).stored());
    const RankRow score = store_->standing(kWeek, kScoreBoard, "a");
    EXPECT_EQ(score.value, 500);
    EXPECT_EQ(score.index, 1);
    EXPECT_EQ(score.nick, "renamed");
    EXPECT_EQ(score.roleid, 2);
    EXPECT_EQ(score.level, 7);
    EXPECT_EQ(store_->standing(kWeek, kFortuneBoard, "a").value, 9);
    // Another week is another board.
    EXPECT_EQ(store_->standing(kWeek + 1, kScoreBoard, "a").index, 0);
}

TEST_P(RankingStoreTest, ZeroValuesAreNotRanked) {
    addPlayer("idle", 0, 0);
    addPlayer("spender", 0, 5);
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "idle").index, 0);
    EXPECT_TRUE(store_->top(kWeek, kScoreBoard, 30).empty());
    EXPECT_EQ(accountsOf(store_->top(kWeek, kFortuneBoard, 30)), std::vector<std::string>{"spender"});
}

TEST_P(RankingStoreTest, EqualValuesRankByWhoReachedThemFirst) {
    addPlayer("first", 300);
    addPlayer("second", 300);
    addPlayer("best", 900);
    addPlayer("third", 100);
    addPlayer("third", 300);  // reaches 300 last
    // Reporting the same value again does not move a player behind the others.
    addPlayer("first", 300);
    EXPECT_EQ(accountsOf(store_->top(kWeek, kScoreBoard, 30)),
              (std::vector<std::string>{"best", "first", "second", "third"}));
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "first").index, 2);
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "third").index, 4);
}

TEST_P(RankingStoreTest, PlaceForCountsEqualValuesAheadAndIgnoresTheOwnRow) {
    addPlayer("a", 900);
    addPlayer("b", 500);
    addPlayer("me", 700);
    struct Case {
        int value;
        int place;
    } cases[] = {{1000, 1}, {900, 2}, {800, 2}, {500, 3}, {499, 3}, {1, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(store_->placeFor(kWeek, kScoreBoard, c.value, "me"), c.place) << c.value;
    EXPECT_EQ(store_->placeFor(kWeek, kScoreBoard, 600, "stranger"), 3);
    // Asking stores nothing.
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "me").value, 700);
}

TEST_P(RankingStoreTest, SettlementFreezesTheFirstThirtyOnce) {
    for (int i = 1; i <= 35; ++i) addPlayer("p" + std::to_string(i), 1000 - i, i);
    ASSERT_TRUE(store_->settle(kWeek));
    std::vector<RankRow> score = store_->settledTop(kWeek, kScoreBoard);
    ASSERT_EQ(score.size(), 30u);
    EXPECT_EQ(score[0].account, "p1");
    EXPECT_EQ(score[0].index, 1);
    EXPECT_EQ(score[29].account, "p30");
    EXPECT_EQ(score[29].value, 970);
    EXPECT_EQ(store_->settledTop(kWeek, kFortuneBoard).front().account, "p35");

    // Later changes of the profiles and a second settlement leave the result as it was.
    ASSERT_TRUE(store_->updateRole(kWeek + 1, role("p1", 1, 1, "later")).stored());
    ASSERT_TRUE(store_->settle(kWeek));
    score = store_->settledTop(kWeek, kScoreBoard);
    ASSERT_EQ(score.size(), 30u);
    EXPECT_EQ(score[0].nick, "nick");
    EXPECT_TRUE(store_->settledTop(kWeek + 1, kScoreBoard).empty());
}

TEST_P(RankingStoreTest, TopFollowsEveryChangeThatReachesIt) {
    addPlayer("a", 300);
    addPlayer("b", 200);
    const auto nicksOfTop = [this] {
        std::vector<std::string> nicks;
        for (const RankRow& row : store_->top(kWeek, kScoreBoard, 2))
            nicks.push_back(row.account + ":" + row.nick);
        return nicks;
    };
    EXPECT_EQ(nicksOfTop(), (std::vector<std::string>{"a:nick", "b:nick"}));
    addPlayer("low", 100);  // below the rows asked for
    EXPECT_EQ(nicksOfTop(), (std::vector<std::string>{"a:nick", "b:nick"}));
    ASSERT_TRUE(store_->updateRole(kWeek, role("b", 1, 0, "renamed")).stored());
    EXPECT_EQ(nicksOfTop(), (std::vector<std::string>{"a:nick", "b:renamed"}));
    ASSERT_TRUE(store_->updateRole(kWeek, role("low", 250, 0)).stored());
    EXPECT_EQ(nicksOfTop(), (std::vector<std::string>{"a:nick", "low:nick"}));
    addPlayer("new", 900);
    EXPECT_EQ(nicksOfTop(), (std::vector<std::string>{"new:nick", "a:nick"}));
}

TEST_P(RankingStoreTest, TenThousandPlayersWithTies) {
    // Values repeat every 1000 players, so each value is shared by ten players in arrival order.
    const int players = 10000;
    for (int i = 0; i < players; ++i) addPlayer("p" + std::to_string(i), 1 + i % 1000, 0);
    const std::vector<RankRow> top = store_->top(kWeek, kScoreBoard, 30);
    ASSERT_EQ(top.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        const int expected = 999 + 1000 * (i % 10) - (i / 10);  // value 1000, 999, 998 in arrival order
        EXPECT_EQ(top[i].account, "p" + std::to_string(expected)) << i;
        EXPECT_EQ(top[i].value, 1000 - i / 10);
    }
    // p0 has value 1: all 9990 players with higher values are ahead, then p0 is first of its ten.
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "p0").index, 9991);
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "p9000").index, 10000);
    EXPECT_EQ(store_->placeFor(kWeek, kScoreBoard, 1000, "someone"), 11);
}

TEST_P(RankingStoreTest, ConcurrentUpdatesKeepEveryHighestValue) {
    const int threads = 4;
    const int perThread = 100;
    for (int i = 0; i < threads * perThread; ++i) ASSERT_TRUE(store_->createAccount("c" + std::to_string(i)));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([this, t] {
            for (int round = 1; round <= 3; ++round)
                for (int i = 0; i < perThread; ++i)
                    store_
                        ->updateRole(kWeek, role("c" + std::to_string(t * perThread + i), round * 10 + i, 0))
                        .stored();
        });
    for (std::thread& worker : workers) worker.join();
    for (int i = 0; i < threads * perThread; i += 37)
        EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "c" + std::to_string(i)).value, 30 + i % perThread);
}

// An update answers the rows its reply needs without a second question to the store. They must be
// what the store answers when asked right after, whatever the change: first rows held between updates
// must follow every change that reaches them, and a change below them must not disturb them.
TEST_P(RankingStoreTest, UpdatesAnswerTheBoardsAsTheyStandAfterThem) {
    // Score board: s0 first with 1000, s31 32nd with 690. Fortune board: s0 to s9.
    for (int i = 0; i < 32; ++i) addPlayer("s" + std::to_string(i), 1000 - 10 * i, i < 10 ? 100 - i : 0);
    ASSERT_TRUE(store_->createAccount("watcher"));
    const struct Step {
        const char* account;
        const char* nick;
        int level;
        int run;
        int diamond;
    } steps[] = {
        {"watcher", "nick", 7, 0, 0},  // nothing changes
        {"s31", "nick", 7, 705, 0},    // raised to 31st, still below the first rows
        {"s30", "outside", 7, 0, 0},   // renamed at 32nd
        {"s31", "nick", 7, 715, 0},    // enters at 30th and pushes s29 out
        {"s0", "renamed", 7, 0, 0},    // renamed at the top
        {"s1", "nick", 9, 0, 0},       // levelled up among the first rows
        {"s5", "nick", 7, 2000, 0},    // raised to first
        {"late", "nick", 7, 2000, 0},  // the same value reached later goes second
        {"s20", "nick", 7, 0, 500},    // first on the fortune board
        {"s2", "nick", 7, 1, 1},       // lower values change nothing
        {"s9", "nick", 7, 0, 91},      // tenth and last on the fortune board, raised to ninth
    };
    for (const Step& step : steps) {
        if (!store_->hasAccount(step.account)) {
            ASSERT_TRUE(store_->createAccount(step.account));
        }
        RoleUpdate update = role(step.account, step.run, step.diamond, step.nick);
        update.level = step.level;
        // Then a player whose update changes nothing, who gets the first rows as they are held.
        const ranking::UpdateResult results[] = {store_->updateRole(kWeek, update),
                                                 store_->updateRole(kWeek, role("watcher", 0, 0))};
        for (const ranking::UpdateResult& result : results) {
            ASSERT_TRUE(result.stored()) << step.account;
            EXPECT_EQ(result.own, store_->standings(kWeek, result.own[0].account)) << step.account;
            for (int board : ranking::kBoards) {
                ASSERT_TRUE(result.tops[ranking::boardSlot(board)]);
                EXPECT_EQ(*result.tops[ranking::boardSlot(board)],
                          store_->top(kWeek, board, ranking::kTopPlaces))
                    << step.account << " " << step.nick << " board " << board;
            }
        }
    }
    const RankRow first = store_->standing(kWeek, kScoreBoard, "late");
    EXPECT_EQ(first.index, 2);
    EXPECT_EQ(store_->top(kWeek, kScoreBoard, 30)[29].account, "s28");
}

// Updates arriving together share a transaction: a failing one must not take the others with it, and
// several reports of one account must still leave its highest value in the order they were reached.
TEST_P(RankingStoreTest, UpdatesArrivingTogetherStayIndependent) {
    ASSERT_TRUE(store_->createAccount("shared"));
    ASSERT_TRUE(store_->createAccount("rival"));
    ASSERT_TRUE(store_->updateRole(kWeek, role("rival", 500, 0)).stored());
    const int threads = 8;
    const int rounds = 50;
    std::vector<int> refused(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                // Odd threads report for accounts nobody created; those reports must fail alone.
                const std::string account = t % 2 ? "ghost" + std::to_string(t) : "shared";
                if (!store_->updateRole(kWeek, role(account, 1 + t * rounds + round, 0)).stored())
                    ++refused[t];
            }
        });
    for (std::thread& worker : workers) worker.join();
    for (int t = 0; t < threads; ++t) EXPECT_EQ(refused[t], t % 2 ? rounds : 0) << "thread " << t;
    const int highest = 1 + (threads - 2) * rounds + rounds - 1;  // the last round of the last even thread
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "shared").value, highest);
    EXPECT_EQ(accountsOf(store_->top(kWeek, kScoreBoard, 30)), (std::vector<std::string>{"rival", "shared"}));
    for (int t = 1; t < threads; t += 2) EXPECT_FALSE(store_->hasAccount("ghost" + std::to_string(t)));
    // A value equal to the rival's, reached later, goes behind it.
    ASSERT_TRUE(store_->createAccount("late"));
    ASSERT_TRUE(store_->updateRole(kWeek, role("late", 500, 0)).stored());
    EXPECT_EQ(store_->standing(kWeek, kScoreBoard, "late").index, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, RankingStoreTest,
                         ::testing::Values(Backend::Sqlite, Backend::Redis, Backend::RedisCluster),
                         testsupport::backendName);

}  // namespace

namespace {

// Redis may lose its scripts (a restart, SCRIPT FLUSH) or all of its data while the store holds the
// first rows of the boards: updates must go on, and rows held from before must not be taken for the
// boards that Redis has now.
void createMissing(ranking::RankingStore& store) {
    for (const char* account : {"a", "b"}) {
        if (!store.hasAccount(account)) {
            ASSERT_TRUE(store.createAccount(account));
        }
    }
}

TEST(RedisRankingStoreTest, GoesOnWhenRedisLosesScriptsOrData) {
    testsupport::BackendHarness harness;
    std::unique_ptr<ranking::RankingStore> store = harness.open(Backend::Redis);
    if (!store && !harness.skipReason.empty()) GTEST_SKIP() << harness.skipReason;
    ASSERT_TRUE(store);
    const std::vector<std::string> losses[] = {{"SCRIPT", "FLUSH"}, {"FLUSHALL"}, {"SCRIPT", "FLUSH"}};
    int run = 100;
    for (const std::vector<std::string>& loss : losses) {
        createMissing(*store);
        ASSERT_TRUE(store->updateRole(kWeek, role("a", run, 1)).stored());
        ASSERT_EQ(testsupport::rawRedisCommand(harness.redisPort(), loss), "+OK");
        createMissing(*store);
        const ranking::UpdateResult result = store->updateRole(kWeek, role("b", run / 2, 0, "after"));
        ASSERT_TRUE(result.stored()) << loss[0];
        EXPECT_EQ(*result.tops[0], store->top(kWeek, kScoreBoard, 30)) << loss[0];
        EXPECT_EQ(result.tops[0]->back().nick, "after");
        EXPECT_EQ(result.own[0].index, static_cast<int>(result.tops[0]->size()));
        run += 100;
    }
}

// A single Redis written before each week had its own hash slot keeps its boards: the first start
// moves them to the week's keys, with the profiles they show, and later arrivals still go behind.
TEST(RedisRankingStoreTest, BoardsOfTheOldLayoutAreMovedAndReadAsBefore) {
    testsupport::BackendHarness harness;
    std::unique_ptr<ranking::RankingStore> first = harness.open(Backend::Redis);
    if (!first && !harness.skipReason.empty()) GTEST_SKIP() << harness.skipReason;
    ASSERT_TRUE(first);
    const int port = harness.redisPort();
    const auto score = [](int value, int arrival) {
        return std::to_string(value * 4194304LL + 4194303 - arrival);
    };
    const std::vector<std::vector<std::string>> old = {
        {"HSET", "role:{a}", "chnlid", "c", "nick", "anna", "roleid", "1", "level", "3"},
        {"HSET", "role:{b}", "chnlid", "c", "nick", "bert", "roleid", "2", "level", "9"},
        {"ZADD", "board:{w600:1001}", score(500, 1), "a", score(500, 2), "b"},
        {"SET", "order:{w600:1001}", "2"},
        {"SET", "version:{w600:1001}", "77"},
        {"ZADD", "board:{w600:1002}", score(7, 1), "b"},
        {"SET", "order:{w600:1002}", "1"},
    };
    for (const std::vector<std::string>& command : old)
        ASSERT_NE(testsupport::rawRedisCommand(port, command).rfind('-', 0), 0u) << command[0];

    std::unique_ptr<ranking::RankingStore> store = harness.openRedis();
    ASSERT_TRUE(store);
    const std::vector<RankRow> scores = store->top(kWeek, kScoreBoard, 30);
    ASSERT_EQ(accountsOf(scores), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scores[0].nick, "anna");
    EXPECT_EQ(scores[0].value, 500);
    EXPECT_EQ(scores[1].level, 9);
    EXPECT_EQ(accountsOf(store->top(kWeek, kFortuneBoard, 30)), (std::vector<std::string>{"b"}));
    EXPECT_EQ(testsupport::rawRedisCommand(port, {"EXISTS", "board:{w600:1001}", "order:{w600:1001}"}), ":0");
    ASSERT_TRUE(store->createAccount("c"));
    const ranking::UpdateResult late = store->updateRole(kWeek, role("c", 500, 0));
    ASSERT_TRUE(late.stored());
    EXPECT_EQ(late.own[0].index, 3);
    // A second start finds nothing left to move and reads the same.
    EXPECT_EQ(accountsOf(harness.openRedis()->top(kWeek, kScoreBoard, 30)),
              (std::vector<std::string>{"a", "b", "c"}));
}

// While the week's slot moves between two nodes, once its keys are on the new node an update is sent
// on there (ASK); once the slot has moved the store follows it (MOVED), as redis-cli's reshard does it.
TEST(RedisRankingStoreTest, FollowsTheWeeksSlotWhileAndAfterItMoves) {
    testsupport::BackendHarness harness;
    std::unique_ptr<ranking::RankingStore> store = harness.open(Backend::RedisCluster, kWeek);
    if (!store && !harness.skipReason.empty()) GTEST_SKIP() << harness.skipReason;
    ASSERT_TRUE(store);
    testsupport::LoopbackRedisCluster& cluster = *harness.cluster();
    const std::string key = "board:{w600}:1001";
    const std::string slot = std::to_string(ranking::RedisRouter::slotOf(key));
    ASSERT_EQ(testsupport::rawRedisCommand(harness.redisPort(), {"CLUSTER", "KEYSLOT", key}), ":" + slot);
    const int from = cluster.ownerOf(key);
    const int to = harness.redisPort();
    ASSERT_NE(from, to);
    for (const char* account : {"a", "b", "c"}) ASSERT_TRUE(store->createAccount(account));
    ASSERT_TRUE(store->updateRole(kWeek, role("a", 300, 2)).stored());

    ASSERT_EQ(
        testsupport::rawRedisCommand(to, {"CLUSTER", "SETSLOT", slot, "IMPORTING", cluster.nodeId(from)}),
        "+OK");
    ASSERT_EQ(
        testsupport::rawRedisCommand(from, {"CLUSTER", "SETSLOT", slot, "MIGRATING", cluster.nodeId(to)}),
        "+OK");
    std::vector<std::string> migrate = {"MIGRATE", "127.0.0.1", std::to_string(to), "", "0",
                                        "5000",    "KEYS",      "profiles:{w600}"};
    for (const char* kind : {"board", "order", "version"})
        for (int board : ranking::kBoards)
            migrate.push_back(std::string(kind) + ":{w600}:" + std::to_string(board));
    ASSERT_EQ(testsupport::rawRedisCommand(from, migrate), "+OK");
    const ranking::UpdateResult during = store->updateRole(kWeek, role("b", 400, 0));
    ASSERT_TRUE(during.stored());
    EXPECT_EQ(during.own[0].index, 1);
    EXPECT_EQ(testsupport::rawRedisCommand(from, {"EXISTS", key}).rfind("-ASK", 0), 0u);

    for (int port : cluster.ports())
        ASSERT_EQ(
            testsupport::rawRedisCommand(port, {"CLUSTER", "SETSLOT", slot, "NODE", cluster.nodeId(to)}),
            "+OK");
    ASSERT_TRUE(store->updateRole(kWeek, role("c", 350, 0)).stored());
    EXPECT_EQ(accountsOf(store->top(kWeek, kScoreBoard, 30)), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(store->standing(kWeek, kScoreBoard, "c").index, 2);
}

// The SQLite store counts places in memory; a restarted server must find the same places.
TEST(SqliteRankingStoreTest, PlacesSurviveAReopen) {
    testsupport::TempDir dir;
    {
        ranking::SqliteRankingStore store(dir.file("ranking.db"));
        ASSERT_TRUE(store.open());
        for (const char* account : {"a", "b", "c"}) ASSERT_TRUE(store.createAccount(account));
        ASSERT_TRUE(store.updateRole(kWeek, role("a", 50, 0)).stored());
        ASSERT_TRUE(store.updateRole(kWeek, role("b", 70, 0)).stored());
        ASSERT_TRUE(store.updateRole(kWeek, role("c", 50, 0)).stored());
    }
    ranking::SqliteRankingStore reopened(dir.file("ranking.db"));
    ASSERT_TRUE(reopened.open());
    EXPECT_EQ(reopened.standing(kWeek, kScoreBoard, "b").index, 1);
    EXPECT_EQ(reopened.standing(kWeek, kScoreBoard, "a").index, 2);
    EXPECT_EQ(reopened.standing(kWeek, kScoreBoard, "c").index, 3);
    // A later arrival at an equal value still goes behind the earlier ones.
    ASSERT_TRUE(reopened.createAccount("d"));
    ASSERT_TRUE(reopened.updateRole(kWeek, role("d", 50, 0)).stored());
    EXPECT_EQ(reopened.standing(kWeek, kScoreBoard, "d").index, 4);
    EXPECT_EQ(reopened.placeFor(kWeek, kScoreBoard, 60, "x"), 2);
}

// Profiles are answered from memory; a reopened store must show the ones last stored.
TEST(SqliteRankingStoreTest, ProfilesSurviveAReopen) {
    testsupport::TempDir dir;
    {
        ranking::SqliteRankingStore store(dir.file("ranking.db"));
        ASSERT_TRUE(store.open());
        ASSERT_TRUE(store.createAccount("a"));
        ASSERT_TRUE(store.createAccount("idle"));
        ASSERT_TRUE(store.updateRole(kWeek, role("a", 50, 0, "first")).stored());
        ASSERT_TRUE(store.updateRole(kWeek, role("a", 10, 0, "second")).stored());
    }
    ranking::SqliteRankingStore reopened(dir.file("ranking.db"));
    ASSERT_TRUE(reopened.open());
    EXPECT_TRUE(reopened.hasAccount("idle"));
    EXPECT_FALSE(reopened.hasAccount("nobody"));
    const RankRow row = reopened.standing(kWeek, kScoreBoard, "a");
    EXPECT_EQ(row.nick, "second");
    EXPECT_EQ(row.level, 7);
    EXPECT_EQ(row.value, 50);
    ASSERT_EQ(reopened.top(kWeek, kScoreBoard, 30).size(), 1u);
    EXPECT_EQ(reopened.top(kWeek, kScoreBoard, 30)[0].nick, "second");
}

// An update is answered only once committed: a server killed right after answering loses nothing.
TEST(SqliteRankingStoreTest, AnsweredUpdatesSurviveACrash) {
    testsupport::TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor runs: the store is left as a crash leaves it.
        auto* store = new ranking::SqliteRankingStore(dir.file("ranking.db"));
        const bool stored = store->open() && store->createAccount("a") && store->createAccount("b") &&
                            store->updateRole(kWeek, role("a", 40, 3)).stored() &&
                            store->updateRole(kWeek, role("b", 90, 0)).stored();
        _exit(stored ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ranking::SqliteRankingStore reopened(dir.file("ranking.db"));
    ASSERT_TRUE(reopened.open());
    EXPECT_EQ(reopened.standing(kWeek, kScoreBoard, "a").value, 40);
    EXPECT_EQ(reopened.standing(kWeek, kScoreBoard, "a").index, 2);
    EXPECT_EQ(reopened.standing(kWeek, kFortuneBoard, "a").value, 3);
    EXPECT_EQ(reopened.standing(kWeek, kScoreBoard, "b").index, 1);
}

// Under a steady stream of updates the WAL must start over now and then instead of growing with every
// commit: each update here commits alone and writes a few pages, so without that the WAL would reach
// several thousand frames. The background checkpoint runs beside the writer, and on a busy machine one
// of its passes may last as long as hundreds of commits; the WAL must still stay within twice its
// restart length and one transaction.
TEST(SqliteRankingStoreTest, WalStaysShortUnderSteadyUpdates) {
    testsupport::TempDir dir;
    const int restartFrames = 64;
    ranking::SqliteRankingStore store(dir.file("ranking.db"), restartFrames);
    ASSERT_TRUE(store.open());
    const int players = 2000;
    for (int i = 0; i < players; ++i) {
        const std::string account = "p" + std::to_string(i);
        ASSERT_TRUE(store.createAccount(account));
        ASSERT_TRUE(store.updateRole(kWeek, role(account, 1 + i, 1 + i)).stored());
    }
    const auto walBytes = std::filesystem::file_size(dir.file("ranking.db-wal"));
    const std::uintmax_t frameBytes = 4096 + 24;  // a page and its frame header
    EXPECT_LE(walBytes, (2 * restartFrames + 16) * frameBytes) << "the WAL outgrew its bound";
    EXPECT_EQ(store.standing(kWeek, kScoreBoard, "p0").index, players);
}

}  // namespace
