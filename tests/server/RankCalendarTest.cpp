// The server's calendar and rewards must agree with the game's, or the game would show a settlement
// in the wrong week or pay a different reward than the board shows.
#include <gtest/gtest.h>

#include <ctime>

#include "data/ParamManager.h"
#include "data/ZoTime.h"
#include "server/RankAwards.h"
#include "server/RankCalendar.h"

using ranking::CivilTime;
using ranking::RankCalendar;

namespace {

CivilTime at(const char* text) {
    CivilTime time;
    EXPECT_TRUE(RankCalendar::parse(text, time)) << text;
    return time;
}

TEST(RankCalendarTest, WeeksRunSaturdayToFridayFromTheFirstWeek) {
    const struct {
        const char* time;
        int week;
        const char* start;
    } cases[] = {
        {"2014-05-03 00:00:00", 0, "2014-05-03 00:00:00"},
        {"2014-05-09 23:59:59", 0, "2014-05-03 00:00:00"},
        {"2014-05-10 00:00:00", 1, "2014-05-10 00:00:00"},
        {"2014-05-02 12:00:00", -1, "2014-04-26 00:00:00"},
        {"2016-02-29 08:00:00", 95, "2016-02-27 00:00:00"},
        {"2025-12-26 23:59:59", 607, "2025-12-20 00:00:00"},
        {"2025-12-27 00:00:00", 608, "2025-12-27 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RankCalendar::weekOf(at(c.time)), c.week) << c.time;
        EXPECT_EQ(RankCalendar::format(RankCalendar::weekStart(c.week)), c.start) << c.time;
    }
}

TEST(RankCalendarTest, RefusesTextsThatAreNoTime) {
    CivilTime time;
    for (const char* text :
         {"", "2025-12-24", "2025-12-24 10:00", "2025-13-01 00:00:00", "2025-02-29 00:00:00",
          "2025-12-24 24:00:00", "2025-12-24 10:00:00 extra", "x025-12-24 10:00:00"})
        EXPECT_FALSE(RankCalendar::parse(text, time)) << text;
    EXPECT_TRUE(RankCalendar::parse("2024-02-29 23:59:59", time));
}

struct YearDay {
    int year;
    int day;  // 1 = 1 January
};

// The civil date of a (year, day of the year) pair, through the C library's normalisation.
CivilTime civil(YearDay date) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mday = date.day;
    const std::time_t t = timegm(&tm);
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 12, 0, 0};
}

TEST(RankCalendarTest, AgreesWithTheGamesWeekRule) {
    // Every day of three years, paired with each of the following nine days (across year ends too).
    for (int year = 2024; year <= 2026; ++year)
        for (int day = 1; day <= (ZoTime::isLeapYear(year) ? 366 : 365); ++day)
            for (int ahead = 0; ahead <= 9; ++ahead) {
                const YearDay a{year, day};
                const CivilTime laterCivil = civil({year, day + ahead});
                const YearDay b{laterCivil.year,
                                ZoTime::getDayInYear(laterCivil.year, laterCivil.month, laterCivil.day)};
                const bool sameForServer = RankCalendar::weekOf(civil(a)) == RankCalendar::weekOf(laterCivil);
                ASSERT_EQ(ZoTime::isTheSameWeek(a.year, a.day, b.year, b.day), sameForServer)
                    << year << "/" << day << " +" << ahead;
            }
}

TEST(RankCalendarTest, AwardsMatchTheGamesRewardTable) {
    for (int place = -1; place <= 35; ++place)
        EXPECT_EQ(ranking::settleAward(place), ParamManager::getSettleReward(place)) << place;
}

}  // namespace
