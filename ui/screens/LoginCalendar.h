#pragma once
// The calendar rules of the hub: which day of the seven-day login reward a start earns, when the
// ranking week has changed under the profile, and what the ranking panel's countdown says.

#include <string>

class UserDataManager;

class LoginCalendar {
public:
    static constexpr int kRewardDays = 7;

    // The reward day a start on (year, day) earns after the latest date paid (paidYear, paidDay), which
    // paid reward day `paidRewardDay` (paidYear 0: nothing paid yet). Only a later date earns: that date
    // or an earlier one gives 0, so moving the clock back and forth never pays twice. The day after the
    // date paid is the next of the seven days (wrapping after day 7), unless a new ranking week begins
    // with it; any later date starts again at day 1.
    static int rewardDayFor(int paidYear, int paidDay, int paidRewardDay, int year, int day);

    // A profile whose last login lies in an earlier ranking week forgets the week's figures: the
    // weekly score and consume, both weekly ranks, the reward-claimed flag and the reward day (so the
    // seven-day cycle starts again at day 1). Not saved here. True when it cleared them.
    static bool resetWeeklyData(UserDataManager& profile, int year, int day);
    // Records a start on (year, day) as the last login, with the reward day it shows (0: none due, the
    // profile keeps its reward day), and saves the profile.
    static void recordLogin(UserDataManager& profile, int year, int day, int rewardDay);

    // The countdown of the ranking panel on day `dayInWeek` (1 Monday ... 7 Sunday) at `hour`: the text
    // key, and the number that replaces every "N" in its text.
    struct Countdown {
        std::string key;
        int number = 0;
    };
    static Countdown countdownFor(int dayInWeek, int hour);
    // The countdown text for now, from the text table.
    static std::string countdownText();
};
