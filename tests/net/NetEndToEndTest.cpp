// The ranking client against the real ranking-server on loopback, and against servers that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameUtils.h"
#include "data/UserDataManager.h"
#include "engine/network/HttpClient.h"
#include "net/NetDataMgr.h"
#include "platform/InventoryService.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/ScriptedHttpServer.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TempDir.h"

using nettest::Receiver;

namespace {

// RUNNER_BINARY_DIR has to be defined by the build as a string; the test runs the server program
// found below it.
const std::string kServerBinary = std::string(RUNNER_BINARY_DIR) + "/server/ranking-server";

class NetEndToEndTest : public tern::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NetDataMgr::destroyInstance();
        GameUtils::setServicerTimeout(10);
        user_->setAccount("");
        user_->setNick("runner");
        // The player holds hero 1 at level 3, as the server only ranks heroes at one of their levels.
        ASSERT_TRUE(InventoryService::getInstance()->initializeAt("net-test", dir_.file("inventory.db")));
        InventoryService::getInstance()->giveItem("itemid_good_role_1", 3);
        user_->setRoleId(1);
        user_->setWeeklyScore(0);
        user_->setWeeklyConsume(0);
    }
    void TearDown() override {
        InventoryService::destroyInstance();
        tern::HttpClient::destroyInstance();
        NetDataMgr::destroyInstance();
        GameUtils::setServicerTimeout(10);
        EngineTest::TearDown();
    }

    // (Re)starts the server on the same database with its clock fixed at `now`.
    void startServer(const char* now, const std::vector<std::string>& extra = {}) {
        server_.stop();
        port_ = testsupport::freeLoopbackPort();
        ASSERT_TRUE(testsupport::isExecutable(kServerBinary)) << kServerBinary;
        std::vector<std::string> arguments = {
            "--listen", "127.0.0.1:" + std::to_string(port_), "--db", dir_.file("ranking.db"), "--now", now};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ASSERT_TRUE(server_.start(kServerBinary, arguments, port_));
        url_ = "http://127.0.0.1:" + std::to_string(port_);
        net()->setBaseUrl(url_);
    }
    // A client that has seen no reply yet (a fresh start of the game), on the same server.
    void restartClient() {
        NetDataMgr::destroyInstance();
        net()->setBaseUrl(url_);
    }

    // Sends one request and waits for its reply; the receiver tells whether it was accepted.
    template <typename Send>
    tern::RefPtr<Receiver> exchange(Send send, std::function<void(tern::HttpResponse*)> save) {
        // The local RefPtr keeps the receiver alive while frames run and the reply comes in. The
        // save callback is called inside waitForReply, so a Send or save lambda may capture the
        // caller's locals by reference. It is skipped when checkReply refuses the reply, and then
        // succeeded stays false.
        tern::RefPtr<Receiver> receiver(Receiver::create(std::move(save)));
        send(receiver.get());
        EXPECT_TRUE(receiver->waitForReply());
        return receiver;
    }
    tern::RefPtr<Receiver> updateRole() {
        return exchange([this](Receiver* r) { net()->updateRole(r, &Receiver::onReply); },
                        [this](tern::HttpResponse* reply) {
                            // The reply has to be saved first, because getAccount reads what this
                            // call stores. A refused reply reaches neither line and leaves the
                            // profile's account as it was.
                            net()->saveUpdateRole(reply);
                            user_->setAccount(net()->getAccount());  // as the hub keeps the server's account
                        });
    }

    NetDataMgr* net() { return NetDataMgr::getInstance(); }
    UserDataManager* user_ = UserDataManager::sharedUserDataManager();
    testsupport::TempDir dir_;
    testsupport::LoopbackProcess server_;
    int port_ = 0;
    std::string url_;
};

TEST_F(NetEndToEndTest, ANewPlayerRanksAsksForAPlaceAndIsSettled) {
    // The clock is fixed in the week that the second start below will find settled, so the result
    // does not depend on the day the test runs.
    startServer("2025-12-24 18:00:00");
    // Someone else is already on the boards.
    user_->setNick("rival");
    user_->setWeeklyScore(5000);
    ASSERT_TRUE(updateRole()->succeeded);
    // Copied now, because restartClient discards the manager that holds it.
    const std::string rival = net()->getAccount();

    restartClient();
    // The rival's account is still in the profile. Left there, the next upload would go out as the
    // rival's; an empty one makes the server hand out a new account.
    user_->setAccount("");
    user_->setNick("new \"runner\"");
    user_->setWeeklyScore(1200);
    user_->setWeeklyConsume(30);
    ASSERT_TRUE(updateRole()->succeeded);
    const std::string me = net()->getAccount();
    EXPECT_EQ(me.size(), 32u);
    EXPECT_NE(me, rival);
    EXPECT_EQ(net()->getNick(), "new \"runner\"");
    // 1200 is below the rival's 5000, which gives place 2 on the score board, while a consume of
    // 30 beats the rival's 0 and gives place 1 on the fortune board.
    EXPECT_EQ(net()->getSelfScoreRank(), 2);
    EXPECT_EQ(net()->getSelfScore(), 1200);
    EXPECT_EQ(net()->getSelfFortuneRank(), 1);
    EXPECT_EQ(net()->getSelfFortune(), 30);
    ASSERT_NE(net()->getRealScoreTop(), nullptr);
    EXPECT_EQ((*net()->getRealScoreTop())[0].nick, "rival");
    EXPECT_EQ((*net()->getRealScoreTop())[1].nick, "new \"runner\"");
    EXPECT_EQ((*net()->getRealScoreTop())[1].award, 80);

    restartClient();
    EXPECT_TRUE(exchange([this](Receiver* r) { net()->queryRole(r, &Receiver::onReply); },
                         [this](tern::HttpResponse* reply) { net()->saveSelfInfo(reply); })
                    ->succeeded);
    // The manager was new before this query, so the rank can only have come from the queryRole
    // reply.
    EXPECT_EQ(net()->getSelfScoreRank(), 2);

    RankPair place;
    EXPECT_TRUE(exchange([this](Receiver* r) { net()->postTmpSort(6000, r, &Receiver::onReply); },
                         [&](tern::HttpResponse* reply) { place = net()->analyzeTmpSort(reply); })
                    ->succeeded);
    // 6000 would beat the rival's 5000, so the answer is place 1 on board 1001, although the
    // player's uploaded score is still 1200.
    EXPECT_EQ(place[0].node, 1001);
    EXPECT_EQ(place[0].index, 1);

    // The week ends; the server settles it.
    startServer("2025-12-27 09:00:00");
    EXPECT_TRUE(exchange([this](Receiver* r) { net()->querySettleRank(r, &Receiver::onReply); },
                         [this](tern::HttpResponse* reply) { net()->saveSettleRankInfo(reply); })
                    ->succeeded);
    EXPECT_TRUE(net()->getHasSettleRank());
    // The date is the start of the day on which the week was settled, not the server's clock of
    // 09:00.
    EXPECT_EQ(net()->getSettleRank().date, "2025-12-27 00:00:00");
    EXPECT_EQ(net()->getSelfSettleScoreRank(), 2);
    EXPECT_EQ(net()->getSelfSettleFortuneRank(), 1);
    ASSERT_NE(net()->getSettleScoreTop(), nullptr);
    EXPECT_EQ((*net()->getSettleScoreTop())[0].nick, "rival");
    EXPECT_EQ((*net()->getSettleScoreTop())[0].value, 5000);
    // The new week starts empty.
    ASSERT_TRUE(updateRole()->succeeded);
    // The same score of 1200 now ranks first, because the rival's 5000 belongs to the settled week
    // and the rival has uploaded nothing since.
    EXPECT_EQ(net()->getSelfScoreRank(), 1);
}

// A nickname longer than the server accepts (kept from an old profile) must not stop the uploads.
TEST_F(NetEndToEndTest, ALongNicknameStillUploadsTheScore) {
    startServer("2025-12-24 18:00:00");
    std::string nick;
    for (int i = 0; i < 30; ++i) nick += "\xC3\xA9";  // 60 bytes
    nick += "\xE5\xB0\x8F\xE5\xB0\x8F";               // 66 bytes in all
    user_->setNick(nick);
    user_->setWeeklyScore(4321);
    ASSERT_TRUE(updateRole()->succeeded);
    // The 30 two-byte characters take 60 bytes and the first three-byte one brings them to 63. The
    // second would end at 66, past the limit of 64, so the cut falls at 63.
    EXPECT_EQ(net()->getNick(), nick.substr(0, 63));
    EXPECT_EQ(net()->getSelfScore(), 4321);
    // updateRole stores only the account in the profile, so the long nickname is still there and
    // has to be cut again for this upload.
    user_->setWeeklyScore(4500);
    ASSERT_TRUE(updateRole()->succeeded) << "later uploads go through as well";
    EXPECT_EQ(net()->getSelfScore(), 4500);
    ASSERT_NE(net()->getRealScoreTop(), nullptr);
    EXPECT_EQ((*net()->getRealScoreTop())[0].nick, nick.substr(0, 63));
}

// A reply that gives a new player their account may come while a run is on, before the hub stores it
// in the profile: the next requests still go out under that account, never ask for another.
TEST_F(NetEndToEndTest, ANewPlayersAccountIsUsedBeforeTheProfileHoldsIt) {
    startServer("2025-12-24 18:00:00");
    // Unlike the fixture's updateRole, this saves the reply in NetDataMgr only and leaves the
    // profile's account empty.
    auto updateWithoutStoring = [this] {
        return exchange([this](Receiver* r) { net()->updateRole(r, &Receiver::onReply); },
                        [this](tern::HttpResponse* reply) { net()->saveUpdateRole(reply); });
    };
    user_->setWeeklyScore(100);
    ASSERT_TRUE(updateWithoutStoring()->succeeded);
    const std::string given = net()->getAccount();
    ASSERT_EQ(given.size(), 32u);
    EXPECT_EQ(user_->getAccount(), "");
    user_->setWeeklyScore(900);
    ASSERT_TRUE(updateWithoutStoring()->succeeded);
    // The profile's account is empty, so the second upload can keep this identity only if the
    // manager sends the account it was given.
    EXPECT_EQ(net()->getAccount(), given);
    EXPECT_EQ(net()->getSelfScore(), 900);
    ASSERT_NE(net()->getRealScoreTop(), nullptr);
    EXPECT_EQ((*net()->getRealScoreTop())[0].value, 900);
    // A second account would show as a row of 100 below the 900. The value 0 is that of a place no
    // row has filled.
    EXPECT_EQ((*net()->getRealScoreTop())[1].value, 0) << "one player, one row on the board";
    EXPECT_NE(net()->settleQuery().find("account=" + given), std::string::npos);
}

TEST_F(NetEndToEndTest, FailedExchangesChangeNothingAndAreLogged) {
    // The padding is 10 * 1048576 spaces inside an otherwise valid object, so it is the size and
    // not the syntax that gets this reply refused.
    const std::string tenMegabytes = "{\"rank\":[" + std::string(10u << 20, ' ') + "]}";
    // The body is a valid reply with an account and a rank. If it were stored after the timeout,
    // the checks for an empty account and rank 0 below would notice it.
    nettest::ScriptedHttpServer late("{\"account\":\"late\",\"rank\":[{\"node\":1001,\"index\":1}]}",
                                     std::chrono::milliseconds(3000));
    nettest::ScriptedHttpServer garbage("<html>garbage</html>", std::chrono::milliseconds(0));
    nettest::ScriptedHttpServer huge(tenMegabytes, std::chrono::milliseconds(0));
    const struct {
        const char* name;
        std::string url;
        // True when the transfer itself succeeds, so that checkReply accepts the reply and the
        // parser is the one to refuse it. That holds for the garbage page alone.
        bool reachesParse;
    } cases[] = {
        {"server down", "http://127.0.0.1:" + std::to_string(testsupport::freeLoopbackPort()), false},
        {"reply after the timeout", late.url(), false},
        {"garbage", garbage.url(), true},
        {"10 MB reply", huge.url(), false},
    };
    // This has to run out before the late server's 3000 ms have passed, and all of it has to fit
    // in the 15 seconds that waitForReply allows.
    GameUtils::setServicerTimeout(1);
    for (const auto& c : cases) {
        // A new recorder for each case, made before the request is sent, so that lines logged for
        // an earlier case cannot satisfy the checks.
        nettest::LogRecorder log;
        net()->setBaseUrl(c.url);
        tern::RefPtr<Receiver> receiver = updateRole();
        EXPECT_EQ(receiver->succeeded, c.reachesParse) << c.name;
        EXPECT_TRUE(log.has("request type 1")) << c.name;
        EXPECT_TRUE(log.hasPrefix("response code: ")) << c.name;
        EXPECT_EQ(log.has("response failed"), !c.reachesParse) << c.name;
        EXPECT_EQ(log.hasPrefix("error buffer: "), !c.reachesParse) << c.name;
        // One manager serves all the cases, so anything a failed exchange stored would also show
        // in the cases after it.
        EXPECT_FALSE(net()->getHasSelfInfo()) << c.name;
        EXPECT_FALSE(net()->getHasRealRank()) << c.name;
        EXPECT_EQ(net()->getAccount(), "") << c.name;
        EXPECT_EQ(net()->getSelfScoreRank(), 0) << c.name;
    }
}

// The server refuses a report it does not believe (a 400) and a client over its limits (a 429): the game
// takes either as a failed request, stores nothing from it and logs the reason the server gave.
TEST_F(NetEndToEndTest, RefusalsAreFailedRequestsLoggedWithTheServersReason) {
    // Half an hour into the week: no run can have scored the largest number yet.
    startServer("2025-12-20 00:30:00", {"--accounts-per-hour", "1"});
    const struct {
        const char* name;
        int weeklyScore;
        const char* logged;
    } cases[] = {
        {"a week's score no run reaches", 2147483647,
         "error buffer: server answered with status 400 (beyond what a run can score so far this week: run)"},
        {"the first new account of the hour", 1200, nullptr},
        {"a second new account from the same address", 1200,
         "error buffer: server answered with status 429 (too many new accounts from this address)"},
    };
    for (const auto& c : cases) {
        restartClient();
        user_->setAccount("");
        user_->setWeeklyScore(c.weeklyScore);
        nettest::LogRecorder log;
        tern::RefPtr<Receiver> receiver = updateRole();
        EXPECT_EQ(receiver->succeeded, c.logged == nullptr) << c.name;
        if (!c.logged) continue;
        EXPECT_TRUE(log.has("response failed")) << c.name;
        EXPECT_TRUE(log.has(c.logged)) << c.name;
        EXPECT_FALSE(net()->getHasRealRank()) << c.name << ": the hub shows its no-connection picture";
        EXPECT_EQ(net()->getAccount(), "") << c.name;
    }
}

}  // namespace
