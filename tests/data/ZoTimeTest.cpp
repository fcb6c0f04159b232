/*
 * Checks ZoTime's calendar arithmetic with tables of cases. The comparisons take a date as a year
 * and a day of the year, where 1 January is day 1, so leap years decide where one year ends and
 * the next begins. The last test works on the current date: it replaces the clock and the time
 * zone, which are shared by the whole process, and puts both back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "data/ZoTime.h"

namespace {

TEST(ZoTimeTest, LeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    // Century years are leap only when 400 divides them: 1900 and 2100 are not, 2000 and 2400 are.
    const Case cases[] = {{2014, false}, {2016, true},  {1900, false},
                          {2000, true},  {2100, false}, {2400, true}};
    for (const Case& c : cases) EXPECT_EQ(ZoTime::isLeapYear(c.year), c.leap) << c.year;
}

TEST(ZoTimeTest, DayInYear) {
    struct Case {
        int year, month, day, expected;
    };
    // The full months before the date are added to the day: 1 March is 31 + 28 + 1 = 60 in 2015
    // and 61 in 2016. A month outside 1 to 12 adds nothing, so months 0 and 13 return the day
    // itself, 17.
    const Case cases[] = {
        {2015, 1, 9, 9},     {2015, 2, 28, 59},  {2016, 2, 29, 60},  {2015, 3, 1, 60},
        {2016, 3, 1, 61},    {2015, 12, 1, 335}, {2016, 12, 1, 336}, {2015, 12, 31, 365},
        {2016, 12, 31, 366}, {2015, 0, 17, 17},  {2015, 13, 17, 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoTime::getDayInYear(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(ZoTimeTest, CompareTheDayAcrossYears) {
    struct Case {
        int y1, d1, y2, d2, expected;
    };
    // The result is the second date minus the first, so it is negative when the second is earlier.
    // From 2014 to 2024 there are 10 * 365 days plus the leap days of 2016 and 2020, 3652 in all.
    // From 1999/365 to 2001/1 it is the 366 days of 2000 plus 1.
    const Case cases[] = {
        {2014, 365, 2015, 1, 1},     {2015, 1, 2014, 365, -1}, {2016, 366, 2017, 1, 1},
        {2016, 1, 2017, 1, 366},     {2017, 1, 2016, 1, -366}, {2015, 1, 2015, 1, 0},
        {2014, 123, 2015, 123, 365}, {2014, 1, 2024, 1, 3652}, {2024, 1, 2014, 1, -3652},
        {1999, 365, 2001, 1, 367},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoTime::compareTheDay(c.y1, c.d1, c.y2, c.d2), c.expected)
            << c.y1 << "/" << c.d1 << " -> " << c.y2 << "/" << c.d2;
    }
}

TEST(ZoTimeTest, CompareTheDayWithADamagedYearStaysBoundedAndQuick) {
    // A profile that never logged in holds year 0; a damaged one could hold anything.
    EXPECT_GT(ZoTime::compareTheDay(0, 0, 2014, 123), 735000);
    // Four billion years make far more days than an int holds, so the result stops at the largest
    // int. Stepping through them year by year would also take far too long.
    EXPECT_EQ(ZoTime::compareTheDay(-2000000000, 1, 2000000000, 1), 2147483647);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
    // minus sign would apply only afterwards.
    EXPECT_EQ(ZoTime::compareTheDay(2000000000, 1, -2000000000, 1), -2147483647 - 1);
}

TEST(ZoTimeTest, SameAndNextDay) {
    EXPECT_TRUE(ZoTime::isTheSameDay(2015, 10, 2015, 10));
    EXPECT_FALSE(ZoTime::isTheSameDay(2015, 10, 2016, 10));
    struct Case {
        int y1, d1, y2, d2;
        bool next;
    };
    // The first year's length decides what its last day is. 2015 has no day 366, so 2015/366 has
    // no next day in 2016, while 2016/365 is followed by day 366 and not by the new year.
    const Case cases[] = {
        {2015, 10, 2015, 11, true},  {2015, 10, 2015, 12, false}, {2015, 11, 2015, 10, false},
        {2016, 366, 2017, 1, true},  {2015, 366, 2016, 1, false}, {2015, 365, 2016, 1, true},
        {2016, 365, 2017, 1, false}, {2015, 365, 2017, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoTime::isTheNextDay(c.y1, c.d1, c.y2, c.d2), c.next)
            << c.y1 << "/" << c.d1 << " -> " << c.y2 << "/" << c.d2;
    }
}

TEST(ZoTimeTest, WeeksRunSaturdayToFridayFromTheReference) {
    struct Case {
        int y1, d1, y2, d2;
        bool same;
    };
    // Days before the reference are the delicate ones. Day 122 lies at -1 from day 123, and
    // integer division truncates -1 / 7 to 0, the reference's own week, so negative distances must
    // round down to land in the week before.
    const Case cases[] = {
        {2014, 123, 2014, 129, true},   // Saturday 3 May and Friday 9 May
        {2014, 129, 2014, 130, false},  // Friday 9 May and Saturday 10 May
        {2014, 130, 2014, 136, true},
        {2014, 122, 2014, 116, true},   // Friday 2 May and Saturday 26 April
        {2014, 116, 2014, 115, false},  // Saturday 26 April and Friday 25 April
        {2014, 122, 2014, 123, false},  // the week before the reference ends on Friday 2 May
        {2014, 123, 2014, 122, false},
        {2014, 361, 2015, 2, true},     // Saturday 27 Dec 2014 to Friday 2 Jan 2015
        {2015, 2, 2015, 3, false},      // Friday 2 Jan and Saturday 3 Jan 2015
        {2016, 366, 2017, 6, true},     // Saturday 31 Dec 2016 to Friday 6 Jan 2017
        {2016, 365, 2016, 366, false},  // Friday 30 and Saturday 31 Dec 2016
        {2015, 10, 2016, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoTime::isTheSameWeek(c.y1, c.d1, c.y2, c.d2), c.same)
            << c.y1 << "/" << c.d1 << " vs " << c.y2 << "/" << c.d2;
    }
}

TEST(ZoTimeTest, DayInWeekIsMondayToSunday) {
    struct Case {
        int year, day, expected;
    };
    // Monday is 1 and Sunday is 7. Counted from Monday 2014/125, day 123 lies at -2, and the %
    // operator keeps that sign. It has to be wrapped to 5 before adding 1 gives 6, Saturday.
    const Case cases[] = {
        {2014, 125, 1}, {2014, 131, 7},
        {2014, 132, 1}, {2014, 123, 6},  // Saturday 3 May, before the anchor
        {2014, 124, 7}, {2015, 1, 4},
        {2017, 1, 7},   {2026, 356, 2},  // Thursday 1 Jan 2015 ... Tue 22 Dec 2026
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoTime::getDayInWeek(c.year, c.day), c.expected) << c.year << "/" << c.day;
}

TEST(ZoTimeTest, ParseServerDateText) {
    struct Case {
        const char* text;
        bool ok;
        int year, month, day;
    };
    // The result tells whether three parts were found, not whether they were numbers: "x-y-z"
    // succeeds with zeros. "2014-05" fails yet still hands back the parts it has, with 0 for the
    // day. A number too large for an int stops at 2147483647.
    const Case cases[] = {
        {"2014-05-03 12:00:00", true, 2014, 5, 3},
        {"2016-12-31", true, 2016, 12, 31},
        {"2014-5-3 0:0:0", true, 2014, 5, 3},
        {"x-y-z", true, 0, 0, 0},
        {"2014-05", false, 2014, 5, 0},
        {"", false, 0, 0, 0},
        {"99999999999-01-02", true, 2147483647, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 shows that parseTime writes all three outputs, even when it returns
        // false.
        int year = -1, month = -1, day = -1;
        EXPECT_EQ(ZoTime::parseTime(c.text, year, month, day), c.ok);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
    }
}

TEST(ZoTimeTest, CurrentDateFollowsTheClockInLocalTime) {
    const char* oldZone = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ before local time is computed.
    tzset();
    // Thursday 29 February 2024, 23:30:00 UTC.
    ZoTime::setClock([] { return static_cast<std::time_t>(1709249400); });
    EXPECT_EQ(ZoTime::getCurYear(), 2024);
    EXPECT_EQ(ZoTime::getCurMonth(), 2);
    EXPECT_EQ(ZoTime::getCurDayInMonth(), 29);
    // 31 days of January plus 29 make 60.
    EXPECT_EQ(ZoTime::getCurDayInYear(), 60);
    EXPECT_EQ(ZoTime::getCurHour(), 23);
    EXPECT_TRUE(ZoTime::isCurLeapYear());
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this clean-up.
    ZoTime::resetClock();
    if (oldZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // A TZ set to an empty text is not the same as one that is not set, so the variable is
        // removed again.
        unsetenv("TZ");
    }
    tzset();
    EXPECT_GE(ZoTime::getCurYear(), 2024);
}

}  // namespace
