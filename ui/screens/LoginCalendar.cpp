/*
 * Works out login rewards and countdowns from year and day numbers, keeping its state in the
 * profile it is given. resetWeeklyData must run before recordLogin at a start, because recordLogin
 * overwrites the last login date that the week test compares.
 */
#include "ui/screens/LoginCalendar.h"

#include "data/ResMgr.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"

namespace {

constexpr int kSaturday = 6;

}  // namespace

int LoginCalendar::rewardDayFor(int lastYear, int lastDay, int rewardDay, int year, int day) {
    int next = rewardDay;
    // Day 0 skips the date tests and earns day 1. Otherwise day 3 followed by a start on the next
    // day gives 4, day 7 gives 8 and wraps to 1, and a gap gives 1.
    if (next != 0) {
        if (ZoTime::isTheSameDay(lastYear, lastDay, year, day)) return 0;
        next = ZoTime::isTheNextDay(lastYear, lastDay, year, day) ? next + 1 : 1;
        if (next > kRewardDays) next = 1;
    }
    return next == 0 ? 1 : next;
}

bool LoginCalendar::resetWeeklyData(UserDataManager& profile, int year, int day) {
    if (ZoTime::isTheSameWeek(profile.getLastLoginYear(), profile.getLastLoginDay(), year, day)) return false;
    profile.setWeeklyConsume(0);
    profile.setWeeklyFortuneRank(0);
    profile.setWeeklyScore(0);
    profile.setWeeklyScoreRank(0);
    profile.setIsGetReward(false);
    profile.setRewardDay(0);
    return true;
}

int LoginCalendar::recordLogin(UserDataManager& profile, int year, int day) {
    const int reward = rewardDayFor(profile.getLastLoginYear(), profile.getLastLoginDay(),
                                    profile.getRewardDay(), year, day);
    // A repeat start on the same day leaves the profile untouched and unsaved.
    if (reward == 0) return 0;
    profile.setLastLoginYear(year);
    profile.setLastLoginDay(day);
    profile.setRewardDay(reward);
    profile.saveUserData();
    return reward;
}

// On Saturday the countdown is given in hours, on the other days in days.
LoginCalendar::Countdown LoginCalendar::countdownFor(int dayInWeek, int hour) {
    if (dayInWeek == kSaturday) return {"rank_tips_desc_2", 24 - hour};
    // Counts the days to Saturday: Monday gives 12 % 7 = 5, Friday 8 % 7 = 1 and Sunday 6 % 7 = 6.
    return {"rank_tips_desc_1", (13 - dayInWeek) % 7};
}

std::string LoginCalendar::countdownText() {
    const Countdown tip = countdownFor(ZoTime::getDayInWeek(ZoTime::getCurYear(), ZoTime::getCurDayInYear()),
                                       ZoTime::getCurHour());
    std::string text = ResMgr::getInstance()->getString(tip.key);
    ToolsUtil::stringFindReplace(text, "N", std::to_string(tip.number));
    return text;
}
