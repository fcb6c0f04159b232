// The daily reward dialog: the week's calendar with today's card highlighted and the days before it
// marked as received, and taking the reward, which credits exactly the day's reward once per date, also
// when the game was killed before a dialog closed and shows it again.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"
#include "tests/ui/screens/ShopTestEnv.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoLable.h"

namespace {

class DailyRewardTest : public ShopTest {
protected:
    void onStage() override {
        setNow(2026, 12, 26, 12);
        taken = 0;
        goldSeen = -1;
    }
    DailyRewardLayer* open(int day) {
        return show(DailyRewardLayer::create(this, &DailyRewardTest::onTaken, day), 4);
    }
    // The take button's centre: its corner is at (332, 30) and it is 155 × 47.
    static void tapTake() { tap(tern::Point(332 + 77, 30 + 23)); }
    void onTaken() {
        ++taken;
        goldSeen = balance(kGold);
    }

    int taken = 0;
    int goldSeen = -1;
};

TEST_F(DailyRewardTest, TheCalendarHighlightsTodayAndMarksTheDaysBefore) {
    // Where each day's card has its corner: days 1 to 4 above, 5 to 7 below.
    const tern::Point corners[DailyRewardLayer::kDayCount] = {{160, 200}, {285, 200}, {410, 200}, {535, 200},
                                                              {220, 77},  {345, 77},  {470, 77}};
    for (int today = 1; today <= DailyRewardLayer::kDayCount; ++today) {
        SCOPED_TRACE("today is day " + std::to_string(today));
        DailyRewardLayer* dialog = open(today);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(DailyRewardLayer::getCurDailyRewardLayer(), dialog);
        for (int day = 1; day <= DailyRewardLayer::kDayCount; ++day) {
            SCOPED_TRACE("card of day " + std::to_string(day));
            tern::Sprite* card = nullptr;
            for (tern::Sprite* sprite : findAll<tern::Sprite>(dialog))
                if (sprite->getParent() == dialog && sprite->getPosition() == corners[day - 1]) card = sprite;
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(frameOf(card), day == today ? "reward_item_bg_cur.png" : "reward_item_bg.png");
            EXPECT_EQ(spritesShowing(card, "reward_have received.png").size(), day < today ? 1u : 0u);
            EXPECT_EQ(spritesShowing(card, DailyRewardLayer::getReward(day).picture).size(), 1u);
            EXPECT_EQ(findAll<ZoLable>(card).size(), DailyRewardLayer::getReward(day).goods ? 1u : 0u)
                << "goods carry a count badge";
        }
        dialog->getRemoved();
        frames(1);
    }
}

// Each day credits its own row of the table, and only that.
TEST_F(DailyRewardTest, TakingCreditsTheDaysRewardAndCloses) {
    struct Case {
        int day;
        const char* itemId;
        int amount;
    };
    for (const Case& c : {Case{1, kGold, 500}, Case{2, "itemid_good_sprint", 2}, Case{3, kGold, 800},
                          Case{4, "itemid_good_double_gold", 2}, Case{5, kGold, 1500},
                          Case{6, "itemid_good_fight", 2}, Case{7, kDiamond, 30}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        restart();
        tern::RefPtr<DailyRewardLayer> dialog(open(c.day));
        ASSERT_TRUE(dialog);
        tapTake();
        EXPECT_EQ(balance(c.itemId), c.amount);
        for (const char* other :
             {kGold, kDiamond, "itemid_good_sprint", "itemid_good_double_gold", "itemid_good_fight"}) {
            if (std::string(other) != c.itemId) {
                EXPECT_EQ(balance(other), 0) << other;
            }
        }
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(DailyRewardLayer::getCurDailyRewardLayer(), nullptr);
        EXPECT_EQ(dialog->getParent(), nullptr) << "the dialog closed";
        EXPECT_TRUE(DailyRewardLayer::isTaken(2026, 360));
    }
}

TEST_F(DailyRewardTest, TheHubRefreshesAfterTheCredit) {
    open(5);
    tapTake();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(goldSeen, 1500) << "the hub reads the new balance when it refreshes";
}

// Once per date: a second take of the same dialog, a second dialog the same day (the game was killed
// while the first was open), or either after the next launch, gives nothing more; the next date gives.
TEST_F(DailyRewardTest, EachDatesRewardIsCreditedOnce) {
    tern::RefPtr<DailyRewardLayer> first(open(1));
    tern::RefPtr<DailyRewardLayer> second(open(1));
    EXPECT_FALSE(DailyRewardLayer::isTaken(2026, 360));
    first->menuGetRewardCallback();
    first->menuGetRewardCallback();
    EXPECT_EQ(balance(kGold), 500);
    second->menuGetRewardCallback();
    EXPECT_EQ(balance(kGold), 500) << "the same date, another dialog";
    relaunch();
    EXPECT_TRUE(DailyRewardLayer::isTaken(2026, 360));
    open(1)->menuGetRewardCallback();
    EXPECT_EQ(balance(kGold), 500) << "the same date after a relaunch";
    EXPECT_EQ(taken, 3) << "every dialog still closes and lets the hub refresh";

    setNow(2026, 12, 27, 12);
    EXPECT_FALSE(DailyRewardLayer::isTaken(2026, 361));
    open(2)->menuGetRewardCallback();
    EXPECT_EQ(balance("itemid_good_sprint"), 2);
    EXPECT_TRUE(DailyRewardLayer::isTaken(2026, 361));
    EXPECT_FALSE(DailyRewardLayer::isTaken(2026, 360));
}

// A dialog opened before midnight pays for the date it was opened on.
TEST_F(DailyRewardTest, TheRewardBelongsToTheDateTheDialogOpenedOn) {
    setNow(2026, 12, 31, 23);
    DailyRewardLayer* dialog = open(6);
    setNow(2027, 1, 1, 0);
    dialog->menuGetRewardCallback();
    EXPECT_TRUE(DailyRewardLayer::isTaken(2026, 365));
    EXPECT_FALSE(DailyRewardLayer::isTaken(2027, 1));
    open(7)->menuGetRewardCallback();
    EXPECT_EQ(balance("itemid_good_fight"), 2);
    EXPECT_EQ(balance(kDiamond), 30);
}

// An inventory that cannot be written credits nothing: the failure is logged, the dialog still closes,
// and the day's reward counts as not taken, so the next launch offers it again.
TEST_F(DailyRewardTest, ARewardTheInventoryCannotCreditIsLoggedAndStaysDue) {
    DailyRewardLayer* dialog = open(3);
    InventoryService::destroyInstance();
    testsupport::LogCapture log;
    dialog->menuGetRewardCallback();
    EXPECT_TRUE(log.has("daily reward of 2026-360 could not be credited (800 of itemid_currency_goldcoin)"))
        << log.text();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(DailyRewardLayer::getCurDailyRewardLayer(), nullptr);
    relaunch();
    EXPECT_FALSE(DailyRewardLayer::isTaken(2026, 360));
    EXPECT_EQ(balance(kGold), 0);
}

TEST_F(DailyRewardTest, ADayOutsideTheWeekShowsDayOne) {
    for (int day : {0, 8, -3}) {
        DailyRewardLayer* dialog = open(day);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getDay(), 1);
        dialog->getRemoved();
    }
}

}  // namespace
