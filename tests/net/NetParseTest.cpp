// How replies fill the ranking records: slot rules, dropped rows, missing keys and broken replies.
#include <gtest/gtest.h>

#include "net/NetDataMgr.h"
#include "tests/net/NetTestSupport.h"

using nettest::makeReply;

namespace {

// NetDataMgr is a singleton that keeps the records between calls, so it is destroyed on both sides
// of a test; otherwise the slots and flags filled by one test would show up in the next.
class NetParseTest : public ::testing::Test {
protected:
    void SetUp() override { NetDataMgr::destroyInstance(); }
    void TearDown() override {
        NetDataMgr::destroyInstance();
        // The hand-made replies were autoreleased; no frame runs here to drain them.
        tern::AutoreleasePool::shared().drain();
    }
    // Looks the manager up on each call. Some tests destroy it halfway, and a pointer kept from
    // before that would dangle.
    NetDataMgr* net() { return NetDataMgr::getInstance(); }
};

// Before a reply, ranks and values read as 0 while the board getters return null, so callers must
// test a board pointer before using it.
TEST_F(NetParseTest, NothingBeforeAnyReply) {
    EXPECT_FALSE(net()->getHasSelfInfo());
    EXPECT_FALSE(net()->getHasRealRank());
    EXPECT_FALSE(net()->getHasSettleRank());
    EXPECT_EQ(net()->getSelfScoreRank(), 0);
    EXPECT_EQ(net()->getSelfFortune(), 0);
    EXPECT_EQ(net()->getRealScoreTop(), nullptr);
    EXPECT_EQ(net()->getSettleFortuneTop(), nullptr);
}

// There are two slots for the player's own rows. A row goes to the slot that already holds its
// node, or else to a free one, and the score and fortune getters search by node (1001 and 1002),
// not by position. In "same board twice" the second row therefore overwrites the first, giving
// value 7 and rank 4.
TEST_F(NetParseTest, OwnRowsTakeSlotsByBoardId) {
    const struct {
        const char* name;
        const char* rank;
        // firstNode pins which board took slot 0, apart from what the getters say: "fortune first"
        // puts 1002 there and still reads score 900 at rank 3.
        int firstNode, score, scoreRank, fortune, fortuneRank;
    } cases[] = {
        {"score first", R"([{"node":1001,"index":3,"value":900},{"node":1002,"index":8,"value":40}])", 1001,
         900, 3, 40, 8},
        {"fortune first", R"([{"node":1002,"index":8,"value":40},{"node":1001,"index":3,"value":900}])", 1002,
         900, 3, 40, 8},
        {"one board", R"([{"node":1002,"index":2,"value":5}])", 1002, 0, 0, 5, 2},
        {"same board twice", R"([{"node":1001,"index":9,"value":1},{"node":1001,"index":4,"value":7}])", 1001,
         7, 4, 0, 0},
        {"third item unread",
         R"([{"node":1001,"index":1,"value":1},{"node":1002,"index":1,"value":2},{"node":1001,"index":5,"value":3}])",
         1001, 1, 1, 2, 1},
        {"numbers as text", R"([{"node":"1001","index":"6","value":"77"}])", 1001, 77, 6, 0, 0},
    };
    for (const auto& c : cases) {
        // Slots outlive a reply, so each case needs a new manager. Without this, "one board" would
        // still find the score of 900 left by the case before it.
        NetDataMgr::destroyInstance();
        // The temporary pointer from makeReply lives until the end of this statement, which keeps
        // the raw reply valid during the call.
        net()->saveSelfInfo(makeReply(std::string(R"({"rank":)") + c.rank + "}").get());
        EXPECT_TRUE(net()->getHasSelfInfo()) << c.name;
        EXPECT_EQ(net()->getSelfInfo().rank[0].node, c.firstNode) << c.name;
        EXPECT_EQ(net()->getSelfScore(), c.score) << c.name;
        EXPECT_EQ(net()->getSelfScoreRank(), c.scoreRank) << c.name;
        // In "third item unread" the third row names board 1001, which has a slot, yet the score
        // stays 1: reading stops after two rows, whatever boards they name.
        EXPECT_EQ(net()->getSelfFortune(), c.fortune) << c.name;
        EXPECT_EQ(net()->getSelfFortuneRank(), c.fortuneRank) << c.name;
    }
}

// The first reply fills both slots, so 1003 finds neither its own nor a free one. Skipping it must
// not end the loop: the 1002 row behind it still moves the fortune rank from 2 to 4.
TEST_F(NetParseTest, ItemOfAThirdBoardIsSkippedWhenBothSlotsAreTaken) {
    net()->saveSelfInfo(makeReply(R"({"rank":[{"node":1001,"index":1},{"node":1002,"index":2}]})").get());
    net()->saveSelfInfo(
        makeReply(R"({"rank":[{"node":1003,"index":9,"value":9},{"node":1002,"index":4}]})").get());
    EXPECT_EQ(net()->getSelfInfo().rank[0].node, 1001);
    EXPECT_EQ(net()->getSelfScoreRank(), 1);
    EXPECT_EQ(net()->getSelfFortuneRank(), 4);
}

// The first row carries every key, the second only its node. Missing numbers become 0 and missing
// texts become empty, and the row is still stored.
TEST_F(NetParseTest, RowParseReadsAllKeysAndDefaultsMissingOnes) {
    net()->saveSelfInfo(
        makeReply(R"({"rank":[{"node":1001,"index":2,"roleid":1,"level":9,"value":300,"award":80,
        "account":"acc","nick":"N","date":"2025-12-20 00:00:00"},{"node":1002}]})")
            .get());
    const _RankBaseData& full = net()->getSelfInfo().rank[0];
    EXPECT_EQ(full.index, 2);
    EXPECT_EQ(full.roleid, 1);
    EXPECT_EQ(full.level, 9);
    EXPECT_EQ(full.value, 300);
    EXPECT_EQ(full.award, 80);
    EXPECT_EQ(full.account, "acc");
    EXPECT_EQ(full.nick, "N");
    EXPECT_EQ(full.date, "2025-12-20 00:00:00");
    const _RankBaseData& bare = net()->getSelfInfo().rank[1];
    EXPECT_EQ(bare.node, 1002);
    EXPECT_EQ(bare.index, 0);
    EXPECT_EQ(bare.value, 0);
    EXPECT_EQ(bare.nick, "");
}

// Places count from 1 and the board has 30 of them, so index 1 lands in element 0 and index 30 in
// element 29. Indexes 31, 0 and -2 would fall outside the array and are dropped, as is the row of
// board 1003, since both boards are taken by then.
TEST_F(NetParseTest, TopRowsGoToTheirPlaceAndPlacesOutsideTheBoardAreDropped) {
    net()->saveUpdateRole(makeReply(R"({"account":"a1","nick":"me","rank":[],"rank_2":[
        {"node":1002,"index":1,"nick":"rich"},
        {"node":1001,"index":30,"nick":"last"},
        {"node":1001,"index":31,"nick":"beyond"},
        {"node":1001,"index":0,"nick":"none"},
        {"node":1001,"index":-2,"nick":"negative"},
        {"node":1001,"index":1,"nick":"best"},
        {"node":1003,"index":1,"nick":"third board"}]})")
                              .get());
    EXPECT_TRUE(net()->getHasRealRank());
    // An empty "rank" array is enough to set this flag; it does not promise that a row was stored.
    EXPECT_TRUE(net()->getHasSelfInfo());
    EXPECT_EQ(net()->getAccount(), "a1");
    EXPECT_EQ(net()->getNick(), "me");
    // The fortune board came first, so it holds the first slot; readers still find boards by id.
    EXPECT_EQ(net()->getRealRank().top[0][0].node, 1002);
    ASSERT_NE(net()->getRealFortuneTop(), nullptr);
    ASSERT_NE(net()->getRealScoreTop(), nullptr);
    const RankBoard& score = *net()->getRealScoreTop();
    EXPECT_EQ(score[0].nick, "best");
    EXPECT_EQ(score[29].nick, "last");
    // Empty names between the two ends show that no dropped row was clamped or wrapped into
    // another place.
    for (int i = 1; i < 29; ++i) EXPECT_EQ(score[i].nick, "") << i;
    EXPECT_EQ((*net()->getRealFortuneTop())[0].nick, "rich");
}

// Replies are merged row by row instead of replacing the board: the second one rewrites place 2
// and leaves place 1 as the first reply set it.
TEST_F(NetParseTest, RowsNotMentionedKeepTheirContents) {
    net()->saveUpdateRole(
        makeReply(R"({"rank_2":[{"node":1001,"index":1,"nick":"a"},{"node":1001,"index":2,"nick":"b"}]})")
            .get());
    net()->saveUpdateRole(makeReply(R"({"rank_2":[{"node":1001,"index":2,"nick":"c"}]})").get());
    EXPECT_EQ((*net()->getRealScoreTop())[0].nick, "a");
    EXPECT_EQ((*net()->getRealScoreTop())[1].nick, "c");
}

// Settled and running ranks are separate records with separate flags. After a settlement alone,
// the running boards must still be null.
TEST_F(NetParseTest, SettlementFillsItsOwnRecord) {
    net()->saveSettleRankInfo(makeReply(R"({"date":"2025-12-27 00:00:00",
        "rank":[{"node":1002,"index":12,"award":30},{"node":1001,"index":2,"award":80}],
        "rank_2":[{"node":1001,"index":1,"nick":"champ"},{"node":1002,"index":1,"nick":"spender"}]})")
                                  .get());
    EXPECT_TRUE(net()->getHasSettleRank());
    EXPECT_FALSE(net()->getHasRealRank());
    EXPECT_EQ(net()->getSettleRank().date, "2025-12-27 00:00:00");
    EXPECT_EQ(net()->getSelfSettleScoreRank(), 2);
    EXPECT_EQ(net()->getSelfSettleFortuneRank(), 12);
    EXPECT_EQ((*net()->getSettleScoreTop())[0].nick, "champ");
    EXPECT_EQ((*net()->getSettleFortuneTop())[0].nick, "spender");
    EXPECT_EQ(net()->getRealScoreTop(), nullptr);
}

// Stores a good reply first, so the loop can tell "nothing changed" from "nothing was ever there".
TEST_F(NetParseTest, BrokenRepliesChangeNothing) {
    net()->saveUpdateRole(
        makeReply(
            R"({"account":"a1","rank":[{"node":1001,"index":4}],"rank_2":[{"node":1001,"index":1,"nick":"x"}]})")
            .get());
    // The bodies cover two kinds of failure: text that does not parse, and valid JSON whose top
    // level is an array, a string or null. Both end in the same log line.
    for (const char* body : {"", "not json", "[1,2,3]", "\"text\"", "{\"rank\":", "null"}) {
        nettest::LogRecorder log;
        net()->saveSelfInfo(makeReply(body).get());
        net()->saveUpdateRole(makeReply(body).get());
        net()->saveSettleRankInfo(makeReply(body).get());
        EXPECT_TRUE(log.has("ranking: the reply is not a JSON object")) << body;
        EXPECT_EQ(net()->getAccount(), "a1") << body;
        EXPECT_EQ(net()->getSelfScoreRank(), 4) << body;
        EXPECT_EQ((*net()->getRealScoreTop())[0].nick, "x") << body;
        EXPECT_FALSE(net()->getHasSettleRank()) << body;
        // A broken reply yields a zeroed pair, so callers can index the result without a check and
        // read place 0 as no place.
        EXPECT_EQ(net()->analyzeTmpSort(makeReply(body).get())[0].index, 0);
    }
    // A JSON object without the arrays keeps the rows too.
    net()->saveUpdateRole(makeReply(R"({"rank":5})").get());
    EXPECT_EQ(net()->getSelfScoreRank(), 4);
    EXPECT_EQ(net()->getAccount(), "a1");
    // No expectation follows: the call passes by returning normally on a null reply.
    net()->saveSelfInfo(nullptr);
}

// A reply is taken whole or not at all, so its members must be checked before the first one is
// stored. The first case has a bad account beside a good row with index 9, and that row must not
// be kept either.
TEST_F(NetParseTest, RepliesWithMembersOfTheWrongTypeChangeNothing) {
    const std::string longAccount(NetDataMgr::kMaxTextBytes + 1, 'a');
    const std::string longNick(NetDataMgr::kMaxNickBytes + 1, 'n');
    const struct {
        const char* member;  // as the log line names it
        // The bodies mark the edge of what a number may be: "77" as text is accepted in the slot
        // test above, but "lots", true and 1e12 are refused here.
        std::string body;
    } cases[] = {
        {"account", R"({"account":12,"nick":"me","rank":[{"node":1001,"index":9}]})"},
        {"account", R"({"account":")" + longAccount + R"("})"},
        {"nick", R"({"account":"a2","nick":null,"rank":[]})"},
        {"nick", R"({"nick":["x"]})"},
        {"nick", R"({"nick":")" + longNick + R"("})"},
        {"date", R"({"date":20251227,"rank":[],"rank_2":[]})"},
        {"rank", R"({"rank":{"node":1001,"index":6}})"},
        {"rank_2", R"({"rank":[],"rank_2":"rows"})"},
        {"rank[0]", R"({"rank":[5,{"node":1001,"index":2}]})"},
        {"rank[1].index", R"({"rank":[{"node":1002,"index":1},{"node":1001,"index":true}]})"},
        {"rank[0].node", R"({"rank":[{"node":1e12,"index":1}]})"},
        {"rank[0].account", R"({"rank":[{"node":1001,"index":1,"account":{}}]})"},
        {"rank_2[0].value", R"({"rank_2":[{"node":1001,"index":1,"value":"lots"}]})"},
        {"rank_2[1].nick", R"({"rank_2":[{"node":1001,"index":1},{"node":1001,"index":2,"nick":7}]})"},
        {"rank_2[0].date", R"({"rank_2":[{"node":1001,"index":1,"date":null}]})"},
    };
    const std::string good = R"({"account":"a1","nick":"me","rank":[{"node":1001,"index":4,"value":50}],)"
                             R"("rank_2":[{"node":1001,"index":1,"nick":"x"}]})";
    // Each body is tried twice: on an empty manager, where no flag may be set, and after a good
    // reply, where the stored values must stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        NetDataMgr::destroyInstance();
        nettest::LogRecorder log;
        // All three savers get the same body, so a bad "date" or "rank_2" has to stop them as
        // surely as a bad "rank".
        net()->saveSelfInfo(makeReply(c.body).get());
        net()->saveUpdateRole(makeReply(c.body).get());
        net()->saveSettleRankInfo(makeReply(c.body).get());
        EXPECT_FALSE(net()->getHasSelfInfo());
        EXPECT_FALSE(net()->getHasRealRank());
        EXPECT_FALSE(net()->getHasSettleRank());
        // The log names the bad member by its path, with rows counted from 0: rank[1].index is the
        // index of the second row.
        EXPECT_TRUE(log.has(std::string("ranking: the reply's \"") + c.member +
                            "\" is not of the protocol's type; reply ignored"))
            << c.member;
        // The place query applies the same check. For rank[0] it gives nothing, although the
        // second row of that body is well formed.
        EXPECT_EQ(net()->analyzeTmpSort(makeReply(c.body).get())[0].node, 0);

        net()->saveUpdateRole(makeReply(good).get());
        net()->saveUpdateRole(makeReply(c.body).get());
        net()->saveSelfInfo(makeReply(c.body).get());
        EXPECT_EQ(net()->getAccount(), "a1");
        EXPECT_EQ(net()->getNick(), "me");
        EXPECT_EQ(net()->getSelfScoreRank(), 4);
        EXPECT_EQ(net()->getSelfScore(), 50);
        // Catches a half-applied reply. The rank_2[1].nick body starts with a valid row for place
        // 1 that has no nick; storing it before reaching the bad row would blank the "x".
        EXPECT_EQ((*net()->getRealScoreTop())[0].nick, "x");
        EXPECT_EQ((*net()->getRealScoreTop())[1].nick, "");
    }
}

// Counterpart of the two over-long texts above: the limits are inclusive, so exactly the maximum
// is stored uncut, and one byte more rejects the reply. The nick limit is tried both at the top
// level and inside a row.
TEST_F(NetParseTest, TextsAtTheirBoundsAreKept) {
    const std::string account(NetDataMgr::kMaxTextBytes, 'a');
    const std::string nick(NetDataMgr::kMaxNickBytes, 'n');
    net()->saveUpdateRole(makeReply(R"({"account":")" + account + R"(","nick":")" + nick +
                                    R"(","rank_2":[{"node":1001,"index":1,"nick":")" + nick + R"("}]})")
                              .get());
    EXPECT_EQ(net()->getAccount(), account);
    EXPECT_EQ(net()->getNick(), nick);
    EXPECT_EQ((*net()->getRealScoreTop())[0].nick, nick);
}

// Here position counts, unlike in the saved records: the pair holds the first two rows as they
// came, whatever their boards. The third row is ignored, even though it has the better index 1 on
// board 1001.
TEST_F(NetParseTest, TmpSortGivesTheFirstTwoRowsInReplyOrder) {
    const RankPair rows = net()->analyzeTmpSort(
        makeReply(
            R"({"rank":[{"node":1002,"index":7},{"node":1001,"index":3,"value":450},{"node":1001,"index":1}]})")
            .get());
    EXPECT_EQ(rows[0].node, 1002);
    EXPECT_EQ(rows[0].index, 7);
    EXPECT_EQ(rows[1].index, 3);
    EXPECT_EQ(rows[1].value, 450);
    // Asking for a place stores nothing.
    EXPECT_EQ(net()->getSelfScoreRank(), 0);
    EXPECT_FALSE(net()->getHasSelfInfo());
}

// checkReply decides whether a reply may be parsed and logs the exchange as it does so. Callers
// see the boolean; the log lines are a fixed format, with Get written as 0 and Post as 1.
TEST_F(NetParseTest, ReplyCheckLogsTheContractLines) {
    using Type = tern::HttpRequest::Type;
    const struct {
        const char* name;
        // A counted reference, so the replies built in the table stay alive while the loop hands
        // out raw pointers.
        tern::RefPtr<tern::HttpResponse> reply;
        bool accepted;
        // Lines that must appear, not the complete log; their order is not checked.
        std::vector<std::string> lines;
    } cases[] = {
        {"success",
         makeReply("{}", true, 200, "", Type::Post),
         true,
         {"request type 1", "response code: 200"}},
        {"tagged",
         makeReply("{}", true, 200, "", Type::Get, "rank"),
         true,
         {"request type 0", "rank ------>oked"}},
        {"refused value, with the server's reason",
         makeReply("{\"error\":\"no such hero: roleid\"}", false, 400, "HTTP 400"),
         false,
         {"response code: 400", "response failed", "error buffer: HTTP 400 (no such hero: roleid)"}},
        {"over a limit, with the server's reason",
         makeReply("{\"error\":\"too many new accounts\\nfrom this address\"}", false, 429,
                   "server answered with status 429"),
         false,
         {"response code: 429", "response failed",
          "error buffer: server answered with status 429 (too many new accounts from this address)"}},
        {"refusal without a reason",
         makeReply("<html>busy</html>", false, 503, "server answered with status 503"),
         false,
         {"response code: 503", "response failed", "error buffer: server answered with status 503"}},
        {"no server",
         makeReply("", false, 0, "Couldn't connect to server"),
         false,
         {"response code: 0", "response failed", "error buffer: Couldn't connect to server"}},
        {"oversized",
         makeReply(std::string(NetDataMgr::kMaxReplyBytes + 1, ' ')),
         false,
         {"response failed", "error buffer: reply of 1048577 bytes is too large"}},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so a line logged for an earlier reply cannot satisfy this
        // one.
        nettest::LogRecorder log;
        EXPECT_EQ(NetDataMgr::checkReply(c.reply.get()), c.accepted) << c.name;
        // For a refused reply, the body's "error" text is added in brackets after the error
        // buffer, with its line break turned into a space to keep the entry on one line. A body
        // that is not JSON adds nothing. The oversized reply is one byte over kMaxReplyBytes,
        // hence the 1048577 in its line.
        for (const std::string& line : c.lines) EXPECT_TRUE(log.has(line)) << c.name << ": " << line;
        // Ties the failure line to the result in both directions: present when refused, absent
        // when accepted.
        EXPECT_EQ(log.hasPrefix("response failed"), !c.accepted) << c.name;
    }
    nettest::LogRecorder log;
    EXPECT_FALSE(NetDataMgr::checkReply(nullptr));
    // A null reply is refused silently, with not even the request line logged.
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
