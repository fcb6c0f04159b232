#include "data/ZoTime.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"

namespace {

// Saturday 3 May 2014 starts the first ranking week; Monday 5 May 2014 anchors the day of the week.
constexpr int kWeekYear = 2014;
constexpr int kWeekStartDay = 123;
constexpr int kMondayDay = 125;

ZoTime::Clock& timeSource() {
    static ZoTime::Clock instance;
    return instance;
}

int64_t leapYearsBefore(int64_t year) {
    // Leap years in [1, year) of the proleptic Gregorian calendar (negative years count backwards).
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    const int64_t y = year - 1;
    return floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}

// Days from 1 January of year 1 to 1 January of `year`.
int64_t daysBeforeYear(int year) {
    return 365 * (static_cast<int64_t>(year) - 1) + leapYearsBefore(year);
}

int clampToInt(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int floorDiv7(int value) {
    return value >= 0 ? value / 7 : -((-(value + 1)) / 7) - 1;
}

// Leading decimal digits like the C library's conversion; 0 without digits, clamped to int.
int leadingInt(const std::string& text) {
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

void ZoTime::setClock(Clock source) {
    timeSource() = std::move(source);
}

void ZoTime::resetClock() {
    timeSource() = nullptr;
}

bool ZoTime::hasClock() {
    return static_cast<bool>(timeSource());
}

std::time_t ZoTime::nowSeconds() {
    return timeSource() ? timeSource()() : std::time(nullptr);
}

std::tm ZoTime::now() {
    const std::time_t seconds = nowSeconds();
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

int ZoTime::getCurYear() {
    return now().tm_year + 1900;
}
int ZoTime::getCurMonth() {
    return now().tm_mon + 1;
}
int ZoTime::getCurHour() {
    return now().tm_hour;
}
int ZoTime::getCurDayInMonth() {
    return now().tm_mday;
}
int ZoTime::getCurDayInYear() {
    return now().tm_yday + 1;
}

bool ZoTime::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool ZoTime::isCurLeapYear() {
    return isLeapYear(getCurYear());
}

int ZoTime::getDayInYear(int year, int month, int day) {
    static const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 1 || month > 12) return day;
    const int leapDay = month > 2 && isLeapYear(year) ? 1 : 0;
    return kDaysBeforeMonth[month - 1] + leapDay + day;
}

int ZoTime::compareTheDay(int y1, int d1, int y2, int d2) {
    // Whole years between the two in closed form, so that a damaged stored year costs nothing.
    const int64_t years = daysBeforeYear(y2) - daysBeforeYear(y1);
    return clampToInt(years + static_cast<int64_t>(d2) - d1);
}

bool ZoTime::isTheSameDay(int y1, int d1, int y2, int d2) {
    return y1 == y2 && d1 == d2;
}

bool ZoTime::isTheNextDay(int y1, int d1, int y2, int d2) {
    if (y1 == y2) return d2 == d1 + 1;
    const int lastDay = isLeapYear(y1) ? 366 : 365;
    return y2 == y1 + 1 && d2 == 1 && d1 == lastDay;
}

bool ZoTime::isTheSameWeek(int y1, int d1, int y2, int d2) {
    const int c1 = compareTheDay(kWeekYear, kWeekStartDay, y1, d1);
    const int c2 = compareTheDay(kWeekYear, kWeekStartDay, y2, d2);
    // Blocks of seven days counted from the reference Saturday, rounding down, so the week before it
    // (days -7 to -1) is a block of its own and never merges with the reference week.
    return floorDiv7(c1) == floorDiv7(c2);
}

int ZoTime::getRankingWeek(int year, int day) {
    return floorDiv7(compareTheDay(kWeekYear, kWeekStartDay, year, day));
}

int ZoTime::getCurRankingWeek() {
    return getRankingWeek(getCurYear(), getCurDayInYear());
}

int ZoTime::getDayInWeek(int year, int day) {
    const int c = compareTheDay(kWeekYear, kMondayDay, year, day);
    // Kept in 0-6 for dates before the reference Monday too.
    return (c % 7 + 7) % 7 + 1;
}

bool ZoTime::parseTime(const std::string& text, int& year, int& month, int& day) {
    year = month = day = 0;
    const size_t firstDash = text.find('-');
    year = leadingInt(text.substr(0, firstDash));
    const size_t secondDash =
        firstDash == std::string::npos ? std::string::npos : text.find('-', firstDash + 1);
    if (secondDash == std::string::npos) {
        if (firstDash != std::string::npos) month = leadingInt(text.substr(firstDash + 1));
        tern::log(tern::LogLevel::Warning, "ZoTime: date text without year, month and day: \"%s\"",
                  text.c_str());
        return false;
    }
    month = leadingInt(text.substr(firstDash + 1, secondDash - firstDash - 1));
    const size_t blank = text.find(' ', secondDash + 1);
    day = leadingInt(
        text.substr(secondDash + 1, blank == std::string::npos ? std::string::npos : blank - secondDash - 1));
    return true;
}
