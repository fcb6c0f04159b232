// The login reward across launches of the game: which day the hub's dialog shows on each launch, that
// each launch's reward is credited once, and that a new ranking week starts the calendar and the
// week's figures again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LabelBMFont.h"
#include "tests/ui/screens/HubLaunchEnv.h"

namespace {

// Replays launches of the game on given dates and reads back the dialog's day, the balances and
// the profile's weekly figures. The launches of a case share one profile, so each row depends on
// the rows before it. For each row the loop launches, checks the day shown, and if the row takes
// the reward, compares the balance before and after. A reward that is not taken stays on offer for
// that date only.
struct Launch {
    int year, month, day;
    int shown;  // reward day the dialog shows; 0 none
    bool take;
};

using LoginRewardTest = HubLaunchTest;

TEST_F(LoginRewardTest, EachLaunchShowsTheDayItsLoginEarns) {
    struct Case {
        const char* name;
        std::vector<Launch> launches;
    };
    // Weeks start on Saturday. In the first case 2 January 2027 is both the eighth day and a new
    // week, so the mid-week case isolates the reset: after days 1, 2 and 3 Saturday shows 1, not
    // 4. In the last case the untaken reward of 27 December does not break the row of days, as 28
    // December still shows 3.
    const Case cases[] = {
        {"seven days from a Saturday, then the eighth",
         {{2026, 12, 26, 1, true},
          {2026, 12, 27, 2, true},
          {2026, 12, 28, 3, true},
          {2026, 12, 29, 4, true},
          {2026, 12, 30, 5, true},
          {2026, 12, 31, 6, true},
          {2027, 1, 1, 7, true},
          {2027, 1, 2, 1, true}}},
        {"a day without a start begins again at day 1",
         {{2026, 12, 26, 1, true},
          {2026, 12, 27, 2, true},
          {2026, 12, 29, 1, true},
          {2026, 12, 30, 2, true}}},
        {"a start in mid-week counts on until the week ends",
         {{2026, 12, 30, 1, true}, {2026, 12, 31, 2, true}, {2027, 1, 1, 3, true}, {2027, 1, 2, 1, true}}},
        {"31 December to 1 January inside one week",
         {{2025, 12, 29, 1, true},
          {2025, 12, 30, 2, true},
          {2025, 12, 31, 3, true},
          {2026, 1, 1, 4, true},
          {2026, 1, 2, 5, true}}},
        {"a leap year's day 366 to 1 January",
         {{2024, 12, 30, 1, true}, {2024, 12, 31, 2, true}, {2025, 1, 1, 3, true}}},
        {"a second start the same day shows nothing",
         {{2026, 12, 26, 1, true}, {2026, 12, 26, 0, false}, {2026, 12, 27, 2, true}}},
        {"a reward left open is offered again the same day, and only until taken",
         {{2026, 12, 26, 1, false},
          {2026, 12, 26, 1, true},
          {2026, 12, 26, 0, false},
          {2026, 12, 27, 2, false},
          {2026, 12, 28, 3, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new environment, since a login left by the case before would change
        // the first day shown. The calls stay paired with the framework's own SetUp before the
        // test and TearDown after it.
        TearDown();
        SetUp();
        std::vector<int> creditsExpected(DailyRewardLayer::kDayCount + 1, 0);
        for (const Launch& l : c.launches) {
            SCOPED_TRACE(std::to_string(l.year) + "-" + std::to_string(l.month) + "-" +
                         std::to_string(l.day));
            ASSERT_NE(launch(l.year, l.month, l.day), nullptr);
            EXPECT_EQ(rewardDayShown(), l.shown);
            // Rows that show 0 never take, so getReward is asked only for real days.
            if (!l.take) continue;
            const DailyReward& reward = DailyRewardLayer::getReward(l.shown);
            // Read before the take, because an earlier day may have credited the same item; only
            // the difference counts.
            const int before = balance(reward.itemId);
            takeReward();
            EXPECT_EQ(balance(reward.itemId), before + reward.amount);
            EXPECT_EQ(rewardDayShown(), 0) << "the dialog closed";
        }
    }
}

// The hub's balances show the credit as soon as the dialog closes.
TEST_F(LoginRewardTest, TheFirstLaunchCreditsFiveHundredGoldOnceAndShowsIt) {
    MainScene* hub = launch(2026, 12, 26);
    ASSERT_EQ(rewardDayShown(), 1);
    // The launch itself credits nothing; the gold comes with the take.
    EXPECT_EQ(hub->getGoldLabel()->getString(), "0");
    takeReward();
    // The repeated take must find nothing left to credit: the balance stays 500, not 1000.
    takeReward();
    EXPECT_EQ(balance(kItemIdGold), 500);
    EXPECT_EQ(hub->getGoldLabel()->getString(), "500");
    // Late on the same date is still the same login day, however many hours have passed.
    launch(2026, 12, 26, 23);
    EXPECT_EQ(rewardDayShown(), 0);
    EXPECT_EQ(balance(kItemIdGold), 500);
}

// Launches within a ranking week keep its figures; the first launch of the next week clears them and
// the reward-claimed flag.
TEST_F(LoginRewardTest, ANewWeekClearsTheWeeksFigures) {
    auto setFigures = [] {
        UserDataManager& profile = *UserDataManager::sharedUserDataManager();
        profile.setWeeklyScore(4321);
        profile.setWeeklyConsume(55);
        profile.setWeeklyScoreRank(3);
        profile.setWeeklyFortuneRank(7);
        profile.setIsGetReward(true);
        // Saved so that the figures are in storage when the next launch starts.
        profile.saveUserData();
    };
    // Puts the four figures and the flag (as 1 or 0) in one list, so a single comparison covers
    // them and a failure prints them together.
    auto figures = [] {
        UserDataManager& profile = *UserDataManager::sharedUserDataManager();
        return std::vector<int>{profile.getWeeklyScore(), profile.getWeeklyConsume(),
                                profile.getWeeklyScoreRank(), profile.getWeeklyFortuneRank(),
                                profile.getIsGetReward() ? 1 : 0};
    };
    // Stores a login in the week of Saturday 26 December, against which the later launches are
    // compared.
    launch(2026, 12, 26);
    setFigures();
    launch(2027, 1, 1, 23);
    EXPECT_EQ(figures(), (std::vector<int>{4321, 55, 3, 7, 1})) << "Friday is the week's last day";
    EXPECT_EQ(rewardDayShown(), 1) << "after a gap";
    // Only an hour after the launch before it, but past midnight into Saturday, which is where the
    // week turns.
    launch(2027, 1, 2, 0);
    EXPECT_EQ(figures(), (std::vector<int>{0, 0, 0, 0, 0}));
    // Reloading from storage shows that the reset was saved and did not only change the profile in
    // memory.
    tern::UserDefault::destroyInstance(false);
    UserDataManager::sharedUserDataManager()->loadUserData();
    EXPECT_EQ(figures(), (std::vector<int>{0, 0, 0, 0, 0})) << "and the cleared figures are stored";
}

}  // namespace
