#pragma once
// The calendar behind the daily reward and the weekly ranking. Dates are (year, day of the year) with
// 1 January as day 1; ranking weeks run Saturday to Friday in 7-day blocks counted from Saturday
// 3 May 2014.

#include <ctime>
#include <functional>
#include <string>

class ZoTime {
public:
    // Where "now" comes from: the system clock unless replaced (the headless host and tests pin it).
    using Clock = std::function<std::time_t()>;
    static void setClock(Clock source);
    static void resetClock();
    // A clock was set in place of the system's.
    static bool hasClock();
    // Seconds since the epoch of the current clock.
    static std::time_t nowSeconds();

    // Fields of the current local time: year (e.g. 2014), month 1-12, hour 0-23, day of the month
    // 1-31, day of the year 1-366.
    static int getCurYear();
    static int getCurMonth();
    static int getCurHour();
    static int getCurDayInMonth();
    static int getCurDayInYear();

    static bool isLeapYear(int year);
    static bool isCurLeapYear();
    // The ordinal day of a Gregorian date; a month outside 1-12 gives the day unchanged.
    static int getDayInYear(int year, int month, int day);
    // Signed number of days from (y1, d1) to (y2, d2).
    static int compareTheDay(int y1, int d1, int y2, int d2);
    static bool isTheSameDay(int y1, int d1, int y2, int d2);
    // Whether (y2, d2) is the calendar day after (y1, d1).
    static bool isTheNextDay(int y1, int d1, int y2, int d2);
    // Whether the two dates fall in the same Saturday-to-Friday ranking week.
    static bool isTheSameWeek(int y1, int d1, int y2, int d2);
    // The ranking week a date falls in, counted from the reference Saturday (week 0); dates before it
    // give negative weeks. Two dates share a week exactly when isTheSameWeek says so.
    static int getRankingWeek(int year, int day);
    // The ranking week of the current clock.
    static int getCurRankingWeek();
    // 1 = Monday ... 7 = Sunday.
    static int getDayInWeek(int year, int day);
    // Splits the server's "2014-05-03 12:00:00" into year, month and day. Missing parts read as 0;
    // returns false (and logs) when the text lacks the two dashes.
    static bool parseTime(const std::string& text, int& year, int& month, int& day);

private:
    static std::tm now();
};
