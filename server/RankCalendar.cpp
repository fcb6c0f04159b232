/*
 * Turns dates into day counts and back, so that week arithmetic becomes integer division.
 * daysFromCivil and civilFromDays undo each other for valid dates, and the week functions build on
 * them. Nothing is kept between calls, and only parse checks the ranges of a CivilTime's fields.
 */
#include "server/RankCalendar.h"

#include <cstdio>
#include <ctime>

namespace ranking {

namespace {

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Floor division, so that days before the first week still fall into the right (negative) week.
long floorDiv(long a, long b) {
    // C++ division rounds toward zero, so a negative inexact quotient is lowered by one: -1 / 7
    // gives 0, but the day before week 0 belongs to week -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

bool RankCalendar::parse(const std::string& text, CivilTime& out) {
    CivilTime t;
    int consumed = 0;
    // %n stores the length read without counting toward the six fields, so trailing text shows up
    // as a length mismatch.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return false;
    // The month is checked first because daysInMonth uses it as an array index.
    if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return false;
    out = t;
    return true;
}

std::string RankCalendar::format(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

CivilTime RankCalendar::localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int RankCalendar::weekOf(const CivilTime& time) {
    const long days = daysFromCivil(time.year, time.month, time.day) - daysFromCivil(2014, 5, 3);
    return static_cast<int>(floorDiv(days, 7));
}

CivilTime RankCalendar::weekStart(int week) {
    return civilFromDays(daysFromCivil(2014, 5, 3) + 7L * week);
}

// Days since 1970-01-01 in the proleptic Gregorian calendar.
long long RankCalendar::secondsIntoWeek(const CivilTime& time) {
    const CivilTime start = weekStart(weekOf(time));
    const long long days =
        daysFromCivil(time.year, time.month, time.day) - daysFromCivil(start.year, start.month, start.day);
    return days * 86400 + time.hour * 3600LL + time.minute * 60LL + time.second;
}

long RankCalendar::daysFromCivil(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long era = floorDiv(year, 400);
    const long yoe = year - era * 400;
    // Months count from March, which puts the leap day last in the year: 3 May has month 2, so
    // (153 * 2 + 2) / 5 = 61 days for March and April, plus 2, gives 63.
    const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilTime RankCalendar::civilFromDays(long days) {
    days += 719468;
    const long era = floorDiv(days, 146097);
    const long doe = days - era * 146097;
    // Takes the leap days out before dividing; the last term keeps day 146096, the era's final
    // one, in year 399 instead of 400.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

}  // namespace ranking
