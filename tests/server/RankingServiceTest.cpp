// The four requests as the game sends them, on both backends, with a clock the test moves.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "server/RankingService.h"
#include "tests/server/StoreBackends.h"

using nlohmann::json;
using ranking::CivilTime;
using ranking::RankCalendar;
using ranking::RankingService;
using testsupport::Backend;

namespace {

// Wednesday of week 600; the week ends on Friday 2025-12-26 and the next starts Saturday 2025-12-27.
const char* const kMidWeek = "2025-12-24 12:00:00";
// One second into the Saturday that opens the next week, so the week of kMidWeek has just ended.
const char* const kNextWeek = "2025-12-27 00:00:01";

// Calls the service directly, without HTTP, on a store of the backend given by the parameter. The
// clock handed to the service reads now_ whenever it is asked, so setNow() moves time without
// building a new service. service_ is declared after store_ and is therefore destroyed before the
// store it works on.
class RankingServiceTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        OPEN_BACKEND_OR_SKIP(harness_, store_);
        setNow(kMidWeek);
        service_ = std::make_unique<RankingService>(*store_, [this] { return now_; });
    }

    // A failed ASSERT returns from this helper only; the calling test goes on.
    void setNow(const char* text) { ASSERT_TRUE(RankCalendar::parse(text, now_)); }

    // Sends one valid report and returns the parsed reply. An empty account makes a new player,
    // and the fields that are not parameters stay the same for each call.
    json update(const std::string& account, const std::string& nick, int run, int diamond) {
        const json body = {{"gameid", 1},        {"chnlid", "c1"}, {"version", 1},
                           {"account", account}, {"nick", nick},   {"roleid", 1},
                           {"level", 5},         {"run", run},     {"diamond", diamond}};
        const ranking::ServiceReply reply = service_->updateRole(body.dump());
        EXPECT_EQ(reply.status, 200) << reply.body;
        return json::parse(reply.body);
    }
    std::string newPlayer(const std::string& nick, int run, int diamond) {
        return update("", nick, run, diamond)["account"].get<std::string>();
    }

    testsupport::BackendHarness harness_;
    std::unique_ptr<ranking::RankingStore> store_;
    std::unique_ptr<RankingService> service_;
    CivilTime now_;
};

TEST_P(RankingServiceTest, NewPlayersGetDistinctRandomAccounts) {
    std::set<std::string> accounts;
    // All twenty use the same nickname and values, so nothing but the service itself can make the
    // ids differ.
    for (int i = 0; i < 20; ++i) {
        const std::string account = newPlayer("n", 0, 0);
        EXPECT_EQ(account.size(), 32u);
        EXPECT_EQ(account.find_first_not_of("0123456789abcdef"), std::string::npos) << account;
        accounts.insert(account);
    }
    EXPECT_EQ(accounts.size(), 20u);
    // An account the store does not know (a reset store) is replaced by a new one.
    const json reply = update("0123456789abcdef0123456789abcdef", "n", 10, 0);
    // The id has the right form but was never created. The update still succeeds, under a new id.
    EXPECT_NE(reply["account"], "0123456789abcdef0123456789abcdef");
}

TEST_P(RankingServiceTest, UpdateAnswersOwnRowsAndTheTopOfBothBoards) {
    const std::string rich = newPlayer("rich", 100, 50);
    const std::string fast = newPlayer("fast", 900, 0);
    // The run rises from 100 to 150, still behind 900, so rich stays second there. The 40 diamonds
    // are below the 50 already reported and change nothing.
    const json reply = update(rich, "rich2", 150, 40);
    EXPECT_EQ(reply["account"], rich);
    EXPECT_EQ(reply["nick"], "rich2");
    ASSERT_EQ(reply["rank"].size(), 2u);
    const json& score = reply["rank"][0];
    EXPECT_EQ(score["node"], 1001);
    EXPECT_EQ(score["index"], 2);
    EXPECT_EQ(score["value"], 150);
    EXPECT_EQ(score["award"], 80);
    EXPECT_EQ(score["date"], "2025-12-20 00:00:00");
    EXPECT_EQ(reply["rank"][1]["node"], 1002);
    EXPECT_EQ(reply["rank"][1]["index"], 1);
    EXPECT_EQ(reply["rank"][1]["value"], 50);  // the week's highest report stays

    // Two score rows and one fortune row: fast reported no diamonds, and a zero is not ranked.
    ASSERT_EQ(reply["rank_2"].size(), 3u);
    const json& first = reply["rank_2"][0];
    EXPECT_EQ(first["node"], 1001);
    EXPECT_EQ(first["index"], 1);
    EXPECT_EQ(first["nick"], "fast");
    EXPECT_EQ(first["award"], 100);
    EXPECT_EQ(reply["rank_2"][2]["node"], 1002);
    // Other players' account ids are credentials and never leave the server.
    for (const json& row : reply["rank_2"]) EXPECT_FALSE(row.contains("account"));
    // Searching the whole text finds the id under whatever key it might appear.
    EXPECT_EQ(reply.dump().find(fast), std::string::npos);
}

// The top lists go into the reply as text kept between updates; the reply must still be exactly what
// the JSON library writes for it, and follow every change of the boards, the profiles and the week.
TEST_P(RankingServiceTest, UpdateRepliesFollowTheBoardsAsTheLibraryWritesThem) {
    // The first step ranks nobody, as both values are zero. Player b's first nickname needs its
    // quote and backslash escaped, and a's second one is non-ASCII. The two renames carry zero
    // values, so only the nickname in a kept list changes. The last step moves into the next week,
    // where b's single diamond is the only row and the old rows must be gone.
    const struct Step {
        const char* player;
        const char* nick;
        int run;
        int diamond;
        const char* now;
        std::vector<std::string> top;  // "node nick value date" of each "rank_2" row
    } steps[] = {
        {"a", "plain", 0, 0, kMidWeek, {}},
        {"a", "plain", 0, 5, kMidWeek, {"1002 plain 5 2025-12-20 00:00:00"}},
        {"b",
         "q\"u\\o/te",
         10,
         0,
         kMidWeek,
         {"1001 q\"u\\o/te 10 2025-12-20 00:00:00", "1002 plain 5 2025-12-20 00:00:00"}},
        {"a",
         "\xC3\xA4\xF0\x9F\x8F\x83",
         0,
         0,
         kMidWeek,
         {"1001 q\"u\\o/te 10 2025-12-20 00:00:00", "1002 \xC3\xA4\xF0\x9F\x8F\x83 5 2025-12-20 00:00:00"}},
        {"b",
         "q",
         0,
         0,
         kMidWeek,
         {"1001 q 10 2025-12-20 00:00:00", "1002 \xC3\xA4\xF0\x9F\x8F\x83 5 2025-12-20 00:00:00"}},
        {"b", "q", 0, 1, kNextWeek, {"1002 q 1 2025-12-27 00:00:00"}},
    };
    std::map<std::string, std::string> accounts;
    for (const Step& step : steps) {
        setNow(step.now);
        // Built here instead of through update(), because the raw text of the reply is needed
        // below.
        const json body = {{"gameid", 1},
                           {"chnlid", "c1"},
                           {"version", 1},
                           {"account", accounts[step.player]},
                           {"nick", step.nick},
                           {"roleid", 1},
                           {"level", 5},
                           {"run", step.run},
                           {"diamond", step.diamond}};
        const ranking::ServiceReply reply = service_->updateRole(body.dump());
        ASSERT_EQ(reply.status, 200) << reply.body;
        const json parsed = json::parse(reply.body, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << reply.body;
        // The library writes keys in sorted order and without spaces, so this holds only if the
        // reply matches it byte for byte, including key order and escaping.
        EXPECT_EQ(parsed.dump(), reply.body);
        accounts[step.player] = parsed["account"];
        std::vector<std::string> top;
        for (const json& row : parsed["rank_2"])
            top.push_back(std::to_string(row["node"].get<int>()) + " " + row["nick"].get<std::string>() +
                          " " + std::to_string(row["value"].get<int>()) + " " +
                          row["date"].get<std::string>());
        EXPECT_EQ(top, step.top) << step.player << " " << step.nick;
    }
}

TEST_P(RankingServiceTest, QueryRoleAnswersTheOwnStanding) {
    const std::string me = newPlayer("me", 300, 7);
    newPlayer("other", 400, 0);
    // Query values arrive as text, numbers included.
    const ranking::ServiceReply reply =
        service_->queryRole({{"gameid", "1"}, {"version", "1"}, {"account", me}});
    ASSERT_EQ(reply.status, 200);
    const json body = json::parse(reply.body);
    // Here both lists carry the player's own rows, unlike an update, whose "rank_2" holds the top
    // of the boards. The run of 300 is second behind 400.
    for (const char* key : {"rank", "rank_2"}) {
        ASSERT_EQ(body[key].size(), 2u);
        EXPECT_EQ(body[key][0]["index"], 2);
        EXPECT_EQ(body[key][0]["account"], me);
        EXPECT_EQ(body[key][1]["value"], 7);
    }
}

TEST_P(RankingServiceTest, TmpSortTellsThePlaceWithoutStoringIt) {
    const std::string me = newPlayer("me", 100, 0);
    newPlayer("a", 500, 0);
    newPlayer("b", 300, 0);
    // A run of 400 falls between 500 and 300, which gives place 2. The player's own stored 100
    // does not count.
    const json body = {{"gameid", 1}, {"chnlid", "c"}, {"version", 1}, {"account", me},
                       {"roleid", 0}, {"level", 1},    {"run", 400}};
    const ranking::ServiceReply reply = service_->tmpSort(body.dump());
    ASSERT_EQ(reply.status, 200) << reply.body;
    const json rows = json::parse(reply.body)["rank"];
    EXPECT_EQ(rows[0]["node"], 1001);
    EXPECT_EQ(rows[0]["index"], 2);
    EXPECT_EQ(rows[0]["value"], 400);
    EXPECT_EQ(rows[1]["node"], 1002);
    // The board still holds 100, not the 400 just asked about.
    EXPECT_EQ(store_->standing(RankCalendar::weekOf(now_), ranking::kScoreBoard, me).value, 100);
}

TEST_P(RankingServiceTest, EndedWeekIsSettledOnceAndNeverChanges) {
    const std::string me = newPlayer("me", 500, 20);
    newPlayer("top", 800, 0);
    // Settles whatever week ended last by the test's clock, so the same call gives another week
    // after setNow().
    const auto settle = [&] {
        const ranking::ServiceReply reply =
            service_->settle({{"gameid", "1"}, {"version", "1"}, {"account", me}});
        EXPECT_EQ(reply.status, 200);
        return json::parse(reply.body);
    };
    // Before the week ends, the settled week is the one before: nobody played it.
    json result = settle();
    // The date is the start of the running week, the moment the settled week ended, not the start
    // of the settled week.
    EXPECT_EQ(result["date"], "2025-12-20 00:00:00");
    EXPECT_EQ(result["rank"][0]["index"], 0);
    EXPECT_TRUE(result["rank_2"].empty());

    // Now the week from 20 to 26 December is the settled one. There "me" is second with 500 behind
    // 800 (award 80) and first with 20 diamonds (award 100).
    setNow(kNextWeek);
    result = settle();
    EXPECT_EQ(result["date"], "2025-12-27 00:00:00");
    EXPECT_EQ(result["rank"][0]["node"], 1001);
    EXPECT_EQ(result["rank"][0]["index"], 2);
    EXPECT_EQ(result["rank"][0]["award"], 80);
    EXPECT_EQ(result["rank"][1]["index"], 1);
    EXPECT_EQ(result["rank"][1]["award"], 100);
    // Two score rows, then one fortune row, since "top" has no diamonds.
    ASSERT_EQ(result["rank_2"].size(), 3u);
    EXPECT_EQ(result["rank_2"][0]["nick"], "top");

    // Playing and renaming in the new week leaves last week's result alone.
    update(me, "renamed", 5000, 90);
    // Compares the whole reply, so a new nickname, value or place leaking into the settled rows
    // would show.
    EXPECT_EQ(settle(), result);
}

TEST_P(RankingServiceTest, BadInputIsRefusedWithAJsonError) {
    const std::string me = newPlayer("me", 1, 1);
    const json good = {{"gameid", 1}, {"chnlid", "c"}, {"version", 1}, {"account", me}, {"nick", "n"},
                       {"roleid", 1}, {"level", 1},    {"run", 1},     {"diamond", 1}};
    // Changes one field of a valid body, so each case has a single fault and a refusal can be put
    // down to it.
    const auto with = [&](const char* key, const json& value) {
        json body = good;
        body[key] = value;
        return body.dump();
    };
    // Bytes that are not UTF-8 cannot go through the JSON library, so they are put into the text as is.
    const auto withRawNick = [&](const std::string& bytes) {
        // A placeholder nickname is swapped for the raw bytes after dump(), which would throw on
        // invalid UTF-8. The search includes the quotes, so they are put back around the bytes.
        std::string body = with("nick", "@");
        return body.replace(body.find("\"@\""), 3, "\"" + bytes + "\"");
    };
    json missingRun = good;
    missingRun.erase("run");
    // tmpsort reads no nick or diamond, so only the other faults concern it.
    const struct Case {
        std::string body;
        bool tmpSortToo;
    } cases[] = {
        {"not json", true},
        {"[1,2]", true},
        {missingRun.dump(), true},
        {with("run", -1), true},
        {with("run", 2147483648LL), true},
        {with("run", 1.5), true},
        {with("run", "12"), true},
        {with("level", true), true},
        {with("gameid", nullptr), true},
        {with("account", std::string(200, 'a')), true},
        {with("nick", std::string(65, 'x')), false},
        {withRawNick(std::string("\xC3\x28", 2)), true},      // the body is then no JSON at all
        {withRawNick(std::string("\xED\xA0\x80", 3)), true},  // a surrogate
        {withRawNick(std::string("\xC0\xAF", 2)), true},      // an overlong '/'
        {with("nick", 5), false},
        {with("diamond", -3), false},
    };
    for (const Case& c : cases) {
        const ranking::ServiceReply reply = service_->updateRole(c.body);
        EXPECT_EQ(reply.status, 400) << c.body;
        EXPECT_TRUE(json::parse(reply.body, nullptr, false).contains("error")) << reply.body;
        // Where the fault is only in nick or diamond, tmpsort must answer 200, which shows that it
        // ignores those fields.
        EXPECT_EQ(service_->tmpSort(c.body).status, c.tmpSortToo ? 400 : 200) << c.body;
    }
    // A nickname of 64 bytes of non-ASCII text is fine.
    std::string nick;
    // Sixteen characters of four bytes each make 64, so the limit counts bytes, not characters.
    for (int i = 0; i < 16; ++i) nick += "\xF0\x9F\x8F\x83";
    EXPECT_EQ(update(me, nick, 2, 2)["nick"], nick);

    // In order: gameid missing, not a number, negative, too large for 32 bits, and an account that
    // is not UTF-8.
    const RankingService::Query badQueries[] = {
        {{"version", "1"}, {"account", me}},
        {{"gameid", "x"}, {"version", "1"}, {"account", me}},
        {{"gameid", "-1"}, {"version", "1"}, {"account", me}},
        {{"gameid", "99999999999"}, {"version", "1"}, {"account", me}},
        {{"gameid", "1"}, {"version", "1"}, {"account", std::string("\xFF", 1)}},
    };
    for (const RankingService::Query& query : badQueries) {
        EXPECT_EQ(service_->queryRole(query).status, 400);
        EXPECT_EQ(service_->settle(query).status, 400);
    }
    // Nothing of the refused requests reached the board.
    EXPECT_EQ(store_->standing(RankCalendar::weekOf(now_), ranking::kScoreBoard, me).value, 2);
}

// Runs every test above once per backend, with backendName supplying the name of each variant.
INSTANTIATE_TEST_SUITE_P(Backends, RankingServiceTest, ::testing::Values(Backend::Sqlite, Backend::Redis),
                         testsupport::backendName);

}  // namespace
