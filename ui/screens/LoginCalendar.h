#pragma once
// The calendar rules of the hub: which day of the seven-day login reward a start earns, when the
// ranking week has changed under the profile, and what the ranking panel's countdown says.

#include <string>

class UserDataManager;

class LoginCalendar {
public:
    static constexpr int kRewardDays = 7;

    // The reward day a start on (year, day) earns after the last login (lastYear, lastDay) at reward
    // day `rewardDay` (0 before the first); 0 when the start is on the day of the last login, which
    // has had its reward. Consecutive days count up and wrap after day 7; a gap starts again at day 1.
    static int rewardDayFor(int lastYear, int lastDay, int rewardDay, int year, int day);

    // A profile whose last login lies in an earlier ranking week forgets the week's figures: the
    // weekly score and consume, both weekly ranks, the reward-claimed flag and the reward day (so the
    // seven-day cycle starts again at day 1). Not saved here. True when it cleared them.
    static bool resetWeeklyData(UserDataManager& profile, int year, int day);
    // Records a start on (year, day): the day becomes the last login, the reward day moves on, and the
    // profile is saved. The reward day to show, or 0 when nothing is due.
    static int recordLogin(UserDataManager& profile, int year, int day);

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
