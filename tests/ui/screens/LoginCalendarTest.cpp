// The hub's calendar rules: the login reward's day over consecutive days, gaps and the turn of the year,
// the weekly reset, and the ranking countdown by weekday and hour.
#include "ui/screens/LoginCalendar.h"

#include <gtest/gtest.h>

#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "tests/support/TempDir.h"

namespace {

// Days are days of the year, so 360 is 26 December in a common year. Three zeros in the paid
// fields mean that no date was ever paid, and an expected 0 means that nothing is due.
struct RewardCase {
    const char* name;
    int paidYear, paidDay, paidRewardDay;  // the latest date paid and its reward day
    int year, day;
    int expected;
};

TEST(LoginCalendarRewardDay, FollowsTheDatesPaidAndNeverPaysADateTwice) {
    // The next reward day is the last one plus one only when the date directly follows the paid
    // one in the same week. Day 361 after day 360 turns 6 into 7 and 7 into 1, while day 362 after
    // 360 falls back to 1. Day 2 of 2027 is a Saturday, so 3 becomes 1 there instead of 4. A date
    // not later than the paid one gives 0.
    const RewardCase cases[] = {
        {"the first start ever", 0, 0, 0, 2026, 360, 1},
        {"a second start on the same day", 2026, 360, 1, 2026, 360, 0},
        {"the next day", 2026, 360, 1, 2026, 361, 2},
        {"the seventh consecutive day", 2026, 360, 6, 2026, 361, 7},
        {"the eighth consecutive day wraps", 2026, 360, 7, 2026, 361, 1},
        {"a day without a start", 2026, 360, 3, 2026, 362, 1},
        {"31 December to 1 January", 2026, 365, 4, 2027, 1, 5},
        {"31 December of a leap year to 1 January", 2028, 366, 2, 2029, 1, 3},
        {"the same day of another year", 2025, 360, 3, 2026, 360, 1},
        {"a clock set back", 2026, 361, 2, 2026, 360, 0},
        {"an earlier year", 2027, 5, 3, 2026, 360, 0},
        {"the next day begins a new week", 2027, 1, 3, 2027, 2, 1},
        {"back to the clock after a date paid far ahead", 2027, 100, 4, 2027, 101, 5},
    };
    for (const RewardCase& c : cases)
        EXPECT_EQ(LoginCalendar::rewardDayFor(c.paidYear, c.paidDay, c.paidRewardDay, c.year, c.day),
                  c.expected)
            << c.name;
}

// Days count from Monday as 1 to Sunday as 7. Saturday, 6, expects 24 minus the hour: 15 gives 9.
// The other days ignore the hour and count days to Saturday: Monday gives 5 and Sunday 6.
struct CountdownCase {
    int dayInWeek, hour;
    const char* key;
    int number;
};

TEST(LoginCalendarCountdown, SaturdayCountsHoursTheOtherDaysCountDays) {
    const CountdownCase cases[] = {
        {6, 15, "rank_tips_desc_2", 9}, {6, 0, "rank_tips_desc_2", 24}, {6, 23, "rank_tips_desc_2", 1},
        {1, 15, "rank_tips_desc_1", 5}, {2, 0, "rank_tips_desc_1", 4},  {3, 12, "rank_tips_desc_1", 3},
        {4, 23, "rank_tips_desc_1", 2}, {5, 9, "rank_tips_desc_1", 1},  {7, 15, "rank_tips_desc_1", 6},
    };
    for (const CountdownCase& c : cases) {
        const LoginCalendar::Countdown tip = LoginCalendar::countdownFor(c.dayInWeek, c.hour);
        EXPECT_EQ(tip.key, c.key) << "day " << c.dayInWeek << " hour " << c.hour;
        EXPECT_EQ(tip.number, c.number) << "day " << c.dayInWeek << " hour " << c.hour;
    }
}

class LoginCalendarProfile : public ::testing::Test {
protected:
    // The folder is set before the old store is dropped, so that the load that follows works in
    // this test's own folder. Every figure gets a value other than its cleared one, so a reset
    // that misses one can be seen.
    void SetUp() override {
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        tern::UserDefault::destroyInstance(false);
        user().loadUserData();
        user().setWeeklyScore(4105);
        user().setWeeklyConsume(60);
        user().setWeeklyScoreRank(3);
        user().setWeeklyFortuneRank(12);
        user().setIsGetReward(true);
        user().setRewardDay(5);
    }
    void TearDown() override { tern::UserDefault::destroyInstance(false); }
    static UserDataManager& user() { return *UserDataManager::sharedUserDataManager(); }
    // This and weekCleared check the same six values, so a reset that clears only some of them
    // makes both return false.
    static bool weekKept() {
        return user().getWeeklyScore() == 4105 && user().getWeeklyConsume() == 60 &&
               user().getWeeklyScoreRank() == 3 && user().getWeeklyFortuneRank() == 12 &&
               user().getIsGetReward() && user().getRewardDay() == 5;
    }
    static bool weekCleared() {
        return user().getWeeklyScore() == 0 && user().getWeeklyConsume() == 0 &&
               user().getWeeklyScoreRank() == 0 && user().getWeeklyFortuneRank() == 0 &&
               !user().getIsGetReward() && user().getRewardDay() == 0;
    }
    testsupport::TempDir dir_;
};

// Weeks run Saturday to Friday: Friday 1 January 2027 closes the week of Saturday 26 December 2026.
TEST_F(LoginCalendarProfile, ANewWeekClearsTheWeeksFiguresAndTheSameWeekKeepsThem) {
    user().setLastLoginYear(2026);
    user().setLastLoginDay(360);  // Saturday 26 December
    // The year changes here but the week does not, so a comparison of years alone would fail.
    EXPECT_FALSE(LoginCalendar::resetWeeklyData(user(), 2027, 1));
    EXPECT_TRUE(weekKept());
    EXPECT_TRUE(LoginCalendar::resetWeeklyData(user(), 2027, 2));  // Saturday 2 January
    EXPECT_TRUE(weekCleared());
}

TEST_F(LoginCalendarProfile, ALoginIsStoredWithItsRewardDayAndSavedAtOnce) {
    user().setLastLoginYear(2026);
    user().setLastLoginDay(363);
    LoginCalendar::recordLogin(user(), 2026, 364, 6);
    // Nothing in this test saves the profile itself. Dropping the store and loading again shows
    // that recordLogin did.
    tern::UserDefault::destroyInstance(false);
    user().loadUserData();
    EXPECT_EQ(user().getLastLoginYear(), 2026);
    EXPECT_EQ(user().getLastLoginDay(), 364);
    EXPECT_EQ(user().getRewardDay(), 6);
    // A reward day of 0 moves the login date but leaves the stored 6 alone, so a start that pays
    // nothing does not lose the place in the week.
    LoginCalendar::recordLogin(user(), 2026, 363, 0);
    tern::UserDefault::destroyInstance(false);
    user().loadUserData();
    EXPECT_EQ(user().getLastLoginDay(), 363) << "a start with nothing due is still the last login";
    EXPECT_EQ(user().getRewardDay(), 6);
}

}  // namespace
