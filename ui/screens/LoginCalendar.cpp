/*
 * Applies the login and ranking-week rules to year and day-of-year pairs; the caller passes the
 * date, except in countdownText, which reads the clock itself. The weekly reset compares with the
 * last login date that recordLogin overwrites, so the reset must run first. The save in
 * recordLogin then also stores what the reset cleared.
 */
#include "ui/screens/LoginCalendar.h"

#include "data/ResMgr.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"

namespace {

constexpr int kSaturday = 6;

}  // namespace

int LoginCalendar::rewardDayFor(int paidYear, int paidDay, int paidRewardDay, int year, int day) {
    if (paidYear <= 0) return 1;
    const int days = ZoTime::compareTheDay(paidYear, paidDay, year, day);
    if (days <= 0) return 0;
    const bool next = days == 1 && paidRewardDay >= 1 && ZoTime::isTheSameWeek(paidYear, paidDay, year, day);
    // Paid day 6 gives 6 % 7 + 1 = 7, and day 7 wraps to 1.
    return next ? paidRewardDay % kRewardDays + 1 : 1;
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

void LoginCalendar::recordLogin(UserDataManager& profile, int year, int day, int rewardDay) {
    profile.setLastLoginYear(year);
    profile.setLastLoginDay(day);
    if (rewardDay != 0) profile.setRewardDay(rewardDay);
    profile.saveUserData();
}

// On Saturday the countdown is given in hours, on the other days in days.
LoginCalendar::Countdown LoginCalendar::countdownFor(int dayInWeek, int hour) {
    if (dayInWeek == kSaturday) return {"rank_tips_desc_2", 24 - hour};
    // Days left until Saturday: Monday gives 12 % 7 = 5, Friday 1, Sunday 6. Saturday would give
    // 0, so it is handled above in hours.
    return {"rank_tips_desc_1", (13 - dayInWeek) % 7};
}

std::string LoginCalendar::countdownText() {
    const Countdown tip = countdownFor(ZoTime::getDayInWeek(ZoTime::getCurYear(), ZoTime::getCurDayInYear()),
                                       ZoTime::getCurHour());
    std::string text = ResMgr::getInstance()->getString(tip.key);
    ToolsUtil::stringFindReplace(text, "N", std::to_string(tip.number));
    return text;
}
