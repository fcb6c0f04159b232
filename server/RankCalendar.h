#pragma once
// The ranking calendar: weeks run Saturday to Friday in 7-day blocks counted from Saturday 3 May 2014,
// the same blocks the game uses to decide when a week's settlement is due.

#include <string>

namespace ranking {

struct CivilTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class RankCalendar {
public:
    // "YYYY-MM-DD hh:mm:ss"; false for anything else, including dates that do not exist.
    static bool parse(const std::string& text, CivilTime& out);
    static std::string format(const CivilTime& time);
    // The local wall-clock time.
    static CivilTime localNow();

    // Week 0 starts on Saturday 3 May 2014; earlier dates give negative weeks.
    static int weekOf(const CivilTime& time);
    // Midnight of the Saturday that starts the week.
    static CivilTime weekStart(int week);
    // Seconds from the start of the time's week to the time.
    static long long secondsIntoWeek(const CivilTime& time);

private:
    static long daysFromCivil(int year, int month, int day);
    static CivilTime civilFromDays(long days);
};

}  // namespace ranking
