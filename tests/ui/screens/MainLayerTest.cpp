// The hub as a player meets it: the login reward over the days of a week, the week's reset, the
// two-tap start, the back key on each panel, the random tools before a run, and a settlement that
// arrives while the reward is open.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/text/LabelBMFont.h"
#include "engine/widgets/TableView.h"
#include "game/GameScene.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/screens/HubTestEnv.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/screens/GoldLayer.h"
#include "ui/screens/HeroDisplay.h"
#include "ui/screens/OpenBoxLayer.h"
#include "ui/screens/PanelSlides.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/screens/RandomItemBadge.h"
#include "ui/screens/RandomItemDraw.h"
#include "ui/screens/RankPanel.h"
#include "ui/screens/SettleWatch.h"
#include "ui/screens/StorePanel.h"
#include "ui/widgets/ZoButton.h"

namespace {

using nettest::makeReply;
// Taps at this point go through touch handling to the start button, unlike the tests that call
// menuStartCallback directly.
const tern::Point kStart(584, 80);
// The slides of both panels are over after 0.8 s.
constexpr int kSlideFrames = 50;

class Hub : public HubTestEnv {
protected:
    // The day the hub offers at a launch now; 0 when it offers none. The offer is taken.
    int launchAndTakeReward() {
        // Quitting first makes each call a new launch, even when the test already has a hub
        // running with its reward still open.
        quitGame();
        MainScene* hub = startHub();
        DailyRewardLayer* reward = DailyRewardLayer::getCurDailyRewardLayer();
        if (!hub || !reward) return 0;
        // The day is read before the callback, because taking the reward closes the dialog.
        const int day = reward->getDay();
        reward->menuGetRewardCallback();
        frames(2);
        return day;
    }
    MainLayer* layer() const { return MainLayer::getInstance(); }
    MainScene* hub() const { return layer()->getMainScene(); }
    static bool startShows(const MainLayer* hub, int tag) {
        return hub->getStartButton()->getChildByTag(tag)->isVisible();
    }
};

// The offsets all count from the first launch, not from the one before, and shown has one entry
// more than dayOffsets. With {1, 3, 4} the game starts on days 0, 1, 3 and 4, and the skipped day
// 2 gives 1, 2, 1, 2.
struct WeekCase {
    const char* name;
    int year, month, day;         // the first launch
    std::vector<int> dayOffsets;  // days after the first launch of the later launches
    std::vector<int> shown;       // the reward day shown at each launch, the first included
};

TEST_F(Hub, TheLoginRewardFollowsTheDaysOfTheWeek) {
    const WeekCase cases[] = {
        {"eight consecutive days from a Saturday, over the new year",
         2026,
         12,
         26,
         {1, 2, 3, 4, 5, 6, 7},
         {1, 2, 3, 4, 5, 6, 7, 1}},
        {"a day without a start", 2026, 12, 26, {1, 3, 4}, {1, 2, 1, 2}},
        {"a start in mid-week, then the new week", 2026, 12, 30, {1, 2, 3}, {1, 2, 3, 1}},
    };
    for (const WeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new install, or the dates paid in the case before would decide its
        // first reward.
        freshInstall();
        setNow(c.year, c.month, c.day, 10);
        const std::time_t first = now_;
        std::vector<int> shown{launchAndTakeReward()};
        for (int offset : c.dayOffsets) {
            // Whole days are added to the first launch's time. From Wednesday 30 December, offsets
            // 1 and 2 reach Thursday and Friday for days 2 and 3, and offset 3 is Saturday 2
            // January, where the new week starts again at 1.
            now_ = first + static_cast<std::time_t>(offset) * 24 * 3600;
            shown.push_back(launchAndTakeReward());
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(Hub, TheFirstLaunchGivesTheFirstDaysGoldOnce) {
    setNow(2026, 12, 26, 9);
    ASSERT_NE(startHub(), nullptr);
    DailyRewardLayer* reward = DailyRewardLayer::getCurDailyRewardLayer();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getDay(), 1);
    // A real tap on the dialog, so this test also covers the position of its button and the touch
    // path, which launchAndTakeReward skips by calling the callback.
    tap(tern::Point(410, 54));
    frames(2);
    EXPECT_EQ(balance(kGold), 500);
    EXPECT_EQ(DailyRewardLayer::getCurDailyRewardLayer(), nullptr);
    EXPECT_EQ(layer()->getMainScene()->getGoldLabel()->getString(), "500") << "the balance shows at once";
    EXPECT_EQ(launchAndTakeReward(), 0) << "a second launch on the same day offers nothing";
    EXPECT_EQ(balance(kGold), 500);
}

// Moving the clock back and forth pays each date once: only a date later than the latest one paid
// offers a reward, and the days follow the dates paid.
TEST_F(Hub, MovingTheClockBackAndForthNeverPaysADayTwice) {
    // The 4th and 5th pay days 1 and 2. Going back to the 4th and then to the 5th pays nothing, as
    // neither is later than the 5th. The 6th follows the latest paid date and gives day 3, and the
    // last 4th gives nothing again.
    const int dates[] = {4, 5, 4, 5, 6, 4};  // January 2027, Monday to Wednesday of one week
    std::vector<int> shown;
    for (int date : dates) {
        setNow(2027, 1, date, 10);
        shown.push_back(launchAndTakeReward());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 0, 3, 0}));
    // Day 1 is worth 500 gold. Days 2 and 3 together add 800 gold and the two sprint items, so a
    // date paid twice would show in these sums.
    EXPECT_EQ(balance(kGold), 500 + 800);
    EXPECT_EQ(balance("itemid_good_sprint"), 2);
}

// A player who took a reward before the day's ledger existed goes on from the day the profile holds.
TEST_F(Hub, ARewardTakenBeforeTheUpdateGoesOnFromTheProfilesDay) {
    setNow(2027, 1, 4, 10);
    // The ledger key is the year times 1000 plus the day of the year, here 2027004. The claim
    // marks 4 January as paid, while the reward day 5 stands only in the profile set up below. The
    // same date therefore offers nothing, and the next one offers 6.
    inventory().grantOnce(DailyRewardLayer::kClaimLedger, 2027 * 1000 + 4, kGold, 1500);
    UserDataManager* user = UserDataManager::sharedUserDataManager();
    user->setLastLoginYear(2027);
    user->setLastLoginDay(4);
    user->setRewardDay(5);
    user->saveUserData();
    EXPECT_EQ(launchAndTakeReward(), 0);
    setNow(2027, 1, 5, 10);
    EXPECT_EQ(launchAndTakeReward(), 6);
}

// The game may end while the day's reward is open: the reward is offered again that day, not lost.
TEST_F(Hub, ARewardLeftOpenWhenTheGameEndedIsOfferedAgainThatDay) {
    setNow(2026, 12, 28, 9);
    ASSERT_NE(startHub(), nullptr);
    ASSERT_NE(DailyRewardLayer::getCurDailyRewardLayer(), nullptr);
    // This call quits with the first dialog still open and launches again. Day 1 comes back
    // because showing a reward does not pay it. Only the launch after this one, with the reward
    // taken, finds nothing due.
    EXPECT_EQ(launchAndTakeReward(), 1);
    EXPECT_EQ(balance(kGold), 500);
    EXPECT_EQ(launchAndTakeReward(), 0);
    EXPECT_EQ(balance(kGold), 500);
}

TEST_F(Hub, ALaunchInANewWeekClearsTheWeeksFigures) {
    setNow(2026, 12, 31, 9);
    ASSERT_EQ(launchAndTakeReward(), 1);
    user()->setWeeklyScore(4105);
    user()->setWeeklyConsume(40);
    user()->setWeeklyScoreRank(2);
    user()->setWeeklyFortuneRank(9);
    user()->setIsGetReward(true);
    // The figures must be in the stored profile before the next launch, which quits the running
    // game first.
    user()->saveUserData();
    advanceDays(1);  // Friday 1 January: the same week
    EXPECT_EQ(launchAndTakeReward(), 2);
    EXPECT_EQ(user()->getWeeklyScore(), 4105);
    advanceDays(1);  // Saturday 2 January: a new week
    EXPECT_EQ(launchAndTakeReward(), 1);
    EXPECT_EQ(user()->getWeeklyScore(), 0);
    EXPECT_EQ(user()->getWeeklyConsume(), 0);
    EXPECT_EQ(user()->getWeeklyScoreRank(), 0);
    EXPECT_EQ(user()->getWeeklyFortuneRank(), 0);
    EXPECT_FALSE(user()->getIsGetReward());
}

TEST_F(Hub, TheFirstStartTapShowsTheShopAndTheSecondStartsTheRun) {
    // With this flag left set, the second tap would start the tutorial, and the getIsGuide check
    // below would fail.
    user()->setIsFirst(false);
    user()->saveUserData();
    // The reward has to be taken first, as its dialog is open over the hub after the launch.
    ASSERT_EQ(launchAndTakeReward(), 1);
    frames(kSlideFrames);
    EXPECT_EQ(layer()->getRankPanel()->getPosition(), PanelSlides::kRest) << "the ranking panel slid in";
    EXPECT_TRUE(startShows(layer(), MainLayer::kReadyTextTag));

    tap(kStart);
    frames(kSlideFrames);
    // The first tap only swaps the panels: the store and the side node come to rest, the ranking
    // panel goes to its hidden place, and the button changes from its ready text to its start
    // text.
    EXPECT_EQ(layer()->getCurContent(), PanelSlides::kStore);
    EXPECT_EQ(layer()->getStorePanel()->getPosition(), PanelSlides::kRest);
    EXPECT_EQ(layer()->getSideNode()->getPosition(), PanelSlides::kRest);
    EXPECT_EQ(layer()->getRankPanel()->getPosition(), PanelSlides::kRankHidden);
    EXPECT_TRUE(startShows(layer(), MainLayer::kStartTextTag));
    EXPECT_FALSE(startShows(layer(), MainLayer::kReadyTextTag));
    EXPECT_EQ(dynamic_cast<GameScene*>(running()), nullptr) << "no run yet";

    tap(kStart);
    frames(1);
    auto* run = dynamic_cast<GameScene*>(running());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getTag(), GameScene::kRunSceneTag);
    EXPECT_FALSE(run->getIsGuide());
    // The run is pushed over the hub instead of replacing it. The size is asserted first because
    // the next line indexes the stack, and popScene below relies on the hub still being there.
    ASSERT_EQ(tern::Director::getInstance()->getSceneStack().size(), 2u);
    EXPECT_EQ(tern::Director::getInstance()->getSceneStack()[0]->getTag(), MainScene::kHubSceneTag);
    EXPECT_FALSE(layer()->getStartButton()->isEnabled()) << "disabled until the hub is entered again";

    tern::Director::getInstance()->popScene();
    frames(2);
    EXPECT_TRUE(layer()->getStartButton()->isEnabled());
    EXPECT_EQ(layer()->getStorePanel()->getPosition(), PanelSlides::kRest) << "the hub comes back as it was";
}

// A switch made while the last one still slides replaces it: each group ends where the last switch
// sends it, so one panel rests on screen, whatever the order and however quick the taps.
TEST_F(Hub, TwoPanelSwitchesWithinOneSlideLeaveOnePanelOnScreen) {
    ASSERT_EQ(launchAndTakeReward(), 1);
    struct Case {
        const char* what;
        bool fromStore;
        int content;
    };
    // The value of content is the panel that the last switch asks for. The second case first lets
    // the store come to rest, so its two quick switches go back and then forward.
    for (const Case& c : {Case{"start then back", false, PanelSlides::kRanking},
                          Case{"back then start", true, PanelSlides::kStore}}) {
        SCOPED_TRACE(c.what);
        if (c.fromStore) {
            layer()->menuStartCallback();
            frames(kSlideFrames);
            layer()->keyBackClicked();
            frames(5);
            layer()->menuStartCallback();
        } else {
            layer()->menuStartCallback();
            frames(5);
            layer()->keyBackClicked();
        }
        // Two slide lengths give a replaced slide that was still running time to finish and push
        // its panel to the wrong place, where the checks below would see it.
        frames(2 * kSlideFrames);
        const bool store = c.content == PanelSlides::kStore;
        EXPECT_EQ(layer()->getCurContent(), c.content);
        EXPECT_EQ(layer()->getStorePanel()->getPosition(),
                  store ? PanelSlides::kRest : PanelSlides::kStoreHidden);
        EXPECT_EQ(layer()->getSideNode()->getPosition(),
                  store ? PanelSlides::kRest : PanelSlides::kSideHidden);
        EXPECT_EQ(layer()->getRankPanel()->getPosition(),
                  store ? PanelSlides::kRankHidden : PanelSlides::kRest);
        // The cases share one hub and each expects to begin on the ranking panel, so a case that
        // ends on the store goes back and waits for the slides.
        if (store) {
            layer()->keyBackClicked();
            frames(2 * kSlideFrames);
        }
    }
}

// A sub-screen opened by another finger covers the hub: the finger resting on the start button loses
// its touch, and lifting it starts nothing under the sub-screen.
TEST_F(Hub, ASubScreenTakesTheFingersRestingOnTheHub) {
    ASSERT_EQ(launchAndTakeReward(), 1);
    tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
    const tern::Point start = layer()->getStartButton()->getPosition();
    // Touch 5 goes down on the start button and stays there. The gold button is activated directly
    // in place of a second finger, and the release then comes at the same point. If the button
    // still held its touch, that release would be a first start tap and switch the content to the
    // store.
    touches.touchesBegan(5, start);
    hub()->getGoldAddButton()->activate();
    frames(15);
    ASSERT_NE(dynamic_cast<GoldLayer*>(hub()->getCurLayer()), nullptr);
    touches.touchesEnded(5, start);
    frames(kSlideFrames);
    EXPECT_EQ(layer()->getCurContent(), PanelSlides::kRanking) << "the start button under the gold screen";
}

TEST_F(Hub, ANewProfilesFirstRunIsTheTutorial) {
    ASSERT_EQ(launchAndTakeReward(), 1);
    // A new profile still has its first-run flag, which the other run tests clear. The two calls
    // follow each other without a frame between them: the first switches to the store and the
    // second starts the run, so the start does not wait for the slide.
    layer()->menuStartCallback();
    layer()->menuStartCallback();
    frames(1);
    auto* run = dynamic_cast<GameScene*>(running());
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->getIsGuide());
}

TEST_F(Hub, TheBackKeyAnswersThePanelOrWindowThatShows) {
    // These diamonds could pay for the pack opened at the end. The final balance of 100 shows that
    // backing out of the purchase cost nothing.
    inventory().giveItem(kDiamond, 100);
    ASSERT_EQ(launchAndTakeReward(), 1);
    MainScene* hub = layer()->getMainScene();

    {
        // On the ranking panel the back key changes no panel, so the log line is what shows that
        // it was answered. The inner scope ends the capture before the next steps.
        testsupport::LogCapture log(tern::LogLevel::Debug);
        layer()->keyBackClicked();
        EXPECT_TRUE(log.hasPrefix("hub: the back key on the ranking panel"))
            << "the ranking panel: leave the game?";
        EXPECT_EQ(layer()->getCurContent(), PanelSlides::kRanking);
    }

    layer()->menuStartCallback();
    frames(kSlideFrames);
    layer()->keyBackClicked();
    frames(kSlideFrames);
    EXPECT_EQ(layer()->getCurContent(), PanelSlides::kRanking) << "the shop panel: back to the ranking";
    EXPECT_EQ(layer()->getRankPanel()->getPosition(), PanelSlides::kRest);
    EXPECT_EQ(layer()->getStorePanel()->getPosition(), PanelSlides::kStoreHidden);

    hub->getGoldAddButton()->activate();
    frames(15);
    ASSERT_NE(dynamic_cast<GoldLayer*>(hub->getCurLayer()), nullptr);
    EXPECT_FALSE(layer()->isVisible());
    layer()->keyBackClicked();
    EXPECT_EQ(hub->getCurLayer(), nullptr) << "a sub-screen closes and the hub shows again";
    EXPECT_TRUE(layer()->isVisible());

    // Reporting the purchase directly opens the box without paying for one.
    layer()->itemPurchased("itemid_good_random_tool");
    ASSERT_NE(OpenBoxLayer::getCurOpenBoxLayer(), nullptr);
    layer()->keyBackClicked();
    frames(1);
    EXPECT_NE(OpenBoxLayer::getCurOpenBoxLayer(), nullptr) << "the box dialog ignores the back key";
    // Showing the result at once and then tapping it closes the box without waiting for its
    // animation, so that it does not take the back key in the steps below.
    OpenBoxLayer::getCurOpenBoxLayer()->showResult();
    OpenBoxLayer::getCurOpenBoxLayer()->menuOnTouchCallback();
    frames(1);

    hub->showGoldLayer();
    frames(15);
    auto* gold = dynamic_cast<GoldLayer*>(hub->getCurLayer());
    ASSERT_NE(gold, nullptr);
    // The purchase dialog now lies over the gold screen, which itself covers the hub. The back key
    // is pressed before another frame runs, while the purchase is still open, and must close only
    // the topmost of the three.
    ASSERT_NE(gold->buyPack(3), nullptr);
    layer()->keyBackClicked();
    frames(1);
    EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer(), nullptr) << "the purchase dialog closes first";
    EXPECT_EQ(hub->getCurLayer(), gold) << "and the gold exchange stays";
    EXPECT_EQ(balance(kDiamond), 100);
}

TEST_F(Hub, OnlyTheLastRandomToolBeforeARunCountsAndTheRunUsesItUp) {
    user()->setIsFirst(false);
    user()->saveUserData();
    inventory().giveItem(kGold, 5000);
    inventory().giveItem(kDiamond, 100);
    ASSERT_EQ(launchAndTakeReward(), 1);
    layer()->menuStartCallback();
    frames(kSlideFrames);

    // Row 1 sells the gold box and row 0 the diamond box. Buying the diamond box last makes the
    // replacement visible, because its draws start at 100 and the gold box's stay below that.
    for (int row : {1, 0}) {  // the gold box, then the diamond box
        ASSERT_NE(StoreTableDataSrc::buyGood(row, layer()), nullptr) << row;
        frames(30);
        OpenBoxLayer* box = OpenBoxLayer::getCurOpenBoxLayer();
        ASSERT_NE(box, nullptr) << "the purchase opens the box";
        EXPECT_EQ(box->getKind(), row == 1 ? OpenBoxLayer::kGoldBox : OpenBoxLayer::kDiamondBox);
        // The first tap opens the box, the second skips to the result, and the third closes it and
        // lets the hub take over the drawn item.
        box->menuOnTouchCallback();
        box->menuOnTouchCallback();
        box->menuOnTouchCallback();
        frames(30);
        EXPECT_EQ(OpenBoxLayer::getCurOpenBoxLayer(), nullptr);
        EXPECT_EQ(user()->getRandomId(), layer()->getRandomItemId());
    }
    const int drawn = layer()->getRandomItemId();
    EXPECT_GE(drawn, 100) << "the diamond box's senior draw replaced the gold box's";
    EXPECT_LE(drawn, 111);
    EXPECT_TRUE(layer()->getRandomItemBadge()->isVisible()) << "the item shows by the start button";

    // One call is enough to start the run here, since the store panel already shows.
    layer()->menuStartCallback();
    frames(1);
    auto* run = dynamic_cast<GameScene*>(running());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getRandomId(), drawn) << "the next run has the item";
    // The value -1 means that no item is held. Starting the run hands the item over and clears it
    // in the hub, in the profile and on the badge, so a later run cannot use it again.
    EXPECT_EQ(layer()->getRandomItemId(), -1);
    EXPECT_EQ(user()->getRandomId(), -1);
    EXPECT_FALSE(layer()->getRandomItemBadge()->isVisible());
    // Dropping the store without saving here shows that the start of the run itself stored the
    // cleared value.
    tern::UserDefault::destroyInstance(false);
    user()->loadUserData();
    EXPECT_EQ(user()->getRandomId(), -1) << "forgotten in the stored profile too";
}

// A kill after a box's payment committed and before the profile was saved: the payment stored the draw,
// so the next launch holds it for the next run; a run uses it up for good.
TEST_F(Hub, ABoxPaidBeforeAKillHoldsItsDrawForTheNextRun) {
    user()->setIsFirst(false);
    user()->saveUserData();
    inventory().giveItem(kDiamond, 100);
    inventory().giveItem(kGold, 5000);
    // Buying through the inventory leaves out the screen that would put the draw in the profile.
    // The draw is stored along with the payment, while the profile still holds -1, which is the
    // state a kill at that moment leaves behind.
    inventory().buy(RandomItemDraw::kDiamondBox, ScreenCharge(),
                    RandomItemDraw::decidedBy(RandomItemDraw::kDiamondBox));
    const int drawn = RandomItemDraw::stored();
    EXPECT_GE(drawn, 100);
    EXPECT_EQ(user()->getRandomId(), -1) << "killed before the profile was saved";
    quitGame();
    ASSERT_NE(startHub(), nullptr);
    // The launch copies the stored draw into both the profile and the hub.
    EXPECT_EQ(user()->getRandomId(), drawn);
    EXPECT_EQ(layer()->getRandomItemId(), drawn);
    layer()->startRun(false);
    frames(1);
    // The run clears the stored draw as well as the profile's. Otherwise the next launch would
    // hand the same item out again.
    EXPECT_EQ(RandomItemDraw::stored(), -1);
    quitGame();
    ASSERT_NE(startHub(), nullptr);
    EXPECT_EQ(user()->getRandomId(), -1) << "a draw used by a run is not given back";
    // The used draw is put back in the profile to stand for an old value. The gold box then stores
    // one below 100, so the two cannot be equal by chance, and the launch must prefer the stored
    // one.
    user()->setRandomId(drawn);
    user()->saveUserData();
    inventory().buy(RandomItemDraw::kGoldBox, ScreenCharge(),
                    RandomItemDraw::decidedBy(RandomItemDraw::kGoldBox));
    const int second = RandomItemDraw::stored();
    EXPECT_LT(second, 100) << "the gold box's normal draw";
    quitGame();
    ASSERT_NE(startHub(), nullptr);
    EXPECT_EQ(user()->getRandomId(), second) << "the last box paid replaces the draw the profile still held";
}

// The poll shows the settlement only once no dialog of the hub is open.
TEST_F(Hub, ASettlementThatArrivesWhileTheRewardIsOpenWaitsForIt) {
    setNow(2026, 12, 28, 9);
    // The account must be saved before the hub starts, because the settlement query goes out
    // during the start.
    user()->setAccount("acc-1");
    user()->saveUserData();
    ASSERT_NE(startHub(), nullptr);
    ASSERT_EQ(layer()->getSettleState(), SettleWatch::kQuerySent)
        << "an account asks for last week's settlement";
    ASSERT_NE(DailyRewardLayer::getCurDailyRewardLayer(), nullptr);
    // The reply is handed straight to the callback. Its date, Saturday 26 December, begins the
    // week that holds the test's Monday the 28th, so the settlement is accepted and waits as
    // ready.
    layer()->onGetSettleTopCallback(
        nullptr, makeReply(R"({"date":"2026-12-26 00:00:00","rank":[],"rank_2":[]})").get());
    EXPECT_EQ(layer()->getSettleState(), SettleWatch::kReady);
    // About three times the wait that is enough below once the dialog is gone, so the poll has had
    // its chances and was held back by the open reward.
    frames(180);
    EXPECT_EQ(layer()->getSettleState(), SettleWatch::kReady) << "held back while the reward is open";
    EXPECT_EQ(hub()->getChildByTag(MainScene::kSettleRewardTag), nullptr);

    DailyRewardLayer::getCurDailyRewardLayer()->menuGetRewardCallback();
    frames(61);
    EXPECT_EQ(layer()->getSettleState(), SettleWatch::kIdle);
    EXPECT_NE(hub()->getChildByTag(MainScene::kSettleRewardTag), nullptr)
        << "shown within a second after it closed";
    EXPECT_FALSE(layer()->isVisible());
    EXPECT_FALSE(hub()->getGoldAddButton()->isEnabled());
}

TEST_F(Hub, ASettlementOfAnotherWeekIsNotShown) {
    setNow(2026, 12, 28, 9);
    user()->setAccount("acc-1");
    user()->saveUserData();
    ASSERT_NE(startHub(), nullptr);
    // Saturday 19 December begins the week before the current one, so the reply is dropped and the
    // state goes straight to idle without becoming ready.
    layer()->onGetSettleTopCallback(
        nullptr, makeReply(R"({"date":"2026-12-19 00:00:00","rank":[],"rank_2":[]})").get());
    EXPECT_EQ(layer()->getSettleState(), SettleWatch::kIdle);
    layer()->onGetSettleTopCallback(nullptr, makeReply("", false, 500, "down").get());
    EXPECT_EQ(layer()->getSettleState(), SettleWatch::kIdle) << "a failed reply changes nothing";
}

TEST_F(Hub, ATapOnTheHeroFigureDoesWhatTheChangeHeroButtonDoes) {
    ASSERT_EQ(launchAndTakeReward(), 1);
    int opened = 0;
    // The button's callback is replaced by a counter, so a tap on the figure can be counted
    // without opening a screen that would cover it for the next taps.
    layer()->getHeroDisplay()->getChangeButton()->setCallback([&opened](tern::Ref*) { ++opened; });
    // The figure's area is given in view coordinates: (593, 200) from the top is (593, 280) here.
    tap(tern::Point(593, 280));
    // This point lies outside the figure's area and must not add to the count.
    tap(tern::Point(400, 240));
    EXPECT_EQ(opened, 1);
    layer()->getMainScene()->hideMainLayer();
    tap(tern::Point(593, 280));
    EXPECT_EQ(opened, 1) << "only while the hub layer shows";
}

}  // namespace
