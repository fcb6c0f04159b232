// The week's boards as the hub shows them from a real ranking server: the top 30 of each board in the
// server's order, the player's own row beyond them, and names in any script.
#include <gtest/gtest.h>

#include <climits>

#include "data/ShownValue.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewCell.h"
#include "tests/ui/screens/HubRankingTestEnv.h"
#include "ui/screens/RankTableDataSrc.h"

namespace {

class RankBoardsTest : public HubRankingTestEnv {
protected:
    // The rows the list shows, from the first place down, as "nick value".
    std::vector<std::string> listed() {
        tern::TableView* table = panel()->getTable();
        std::vector<std::string> rows;
        for (size_t row = 0; row < RankTableDataSrc::kRowCount; ++row) {
            tern::TableViewCell* cell = panel()->getDataSource()->tableCellAtIndex(table, row);
            auto* nick = static_cast<tern::LabelTTF*>(cell->getChildByTag(RankTableDataSrc::kNickTag));
            auto* value = static_cast<tern::LabelBMFont*>(cell->getChildByTag(RankTableDataSrc::kValueTag));
            rows.push_back(nick->getString() + " " + value->getString());
        }
        return rows;
    }
};

TEST_F(RankBoardsTest, TheHubShowsBothTopThirtiesInTheServersOrderAndTheOwnPlace) {
    startServer();
    // 35 others, seeded in an order of their own; names in several scripts. Scores 100 to 3500, and
    // diamonds spent the other way round.
    const char* const names[] = {"runner", "\xE5\xB0\x8F\xE8\x99\x8E", "\xD0\xB1\xD0\xB5\xD0\xB3",
                                 "\xF0\x9F\x8F\x83", "caf\xC3\xA9"};
    for (int i : {7,  3, 35, 1,  20, 12, 28, 5, 33, 16, 9,  24, 2,  30, 14, 26, 11, 19,
                  34, 6, 22, 31, 4,  17, 29, 8, 13, 25, 10, 32, 15, 21, 27, 18, 23})
        seedPlayer(std::string(names[i % 5]) + std::to_string(i), 100 * i, 36 - i);
    // A player who has played this week already.
    user()->setLastLoginYear(ZoTime::getCurYear());
    user()->setLastLoginDay(ZoTime::getCurDayInYear());
    user()->setNick("me");
    user()->setWeeklyScore(3050);  // below the 5 best: sixth
    user()->setWeeklyConsume(0);
    enterHub();
    ASSERT_TRUE(waitFor([] { return net()->getHasRealRank(); }));
    frames(2);

    std::vector<std::string> expected;
    for (int i = 35, place = 1; place <= 30; ++place) {
        if (place == 6) {
            expected.push_back("me 3050");
            continue;
        }
        expected.push_back(std::string(names[i % 5]) + std::to_string(i) + " " + std::to_string(100 * i));
        --i;
    }
    EXPECT_EQ(listed(), expected);
    EXPECT_TRUE(panel()->getTable()->isVisible());
    EXPECT_FALSE(panel()->getNoConnect()->isVisible());
    EXPECT_EQ(panel()->getRankLabel()->getString(), "6");
    EXPECT_EQ(panel()->getValueLabel()->getString(), "3050");

    // The fortune board: the most diamonds first (player 1 spent 35); the player spent none and is
    // not on it.
    hubLayer()->menuConsumeCallback();
    std::vector<std::string> fortune = listed();
    EXPECT_EQ(fortune.front(), std::string(names[1]) + "1 35");
    EXPECT_EQ(fortune.back(), std::string(names[0]) + "30 6");
    EXPECT_FALSE(panel()->getRankLabel()->isVisible()) << "unranked";
}

// Figures from the server outside the game's ranges show as the nearest value the game knows, or not at
// all: a board row (as the hub and the week's settlement show it), the player's own place, and the
// bonus rows of a listed player's information.
TEST_F(RankBoardsTest, ValuesOutsideTheGamesRangesAreClampedOrNotShown) {
    const struct {
        int level, value, hero;
        const char* levelShown;
        const char* valueShown;
    } rows[] = {
        {INT_MIN, -1, 99, "LV.1", "0"},
        {0, 250, 2, "LV.1", "250"},
        {7, 3000, 1, "LV.7", "3000"},
        {INT_MAX, INT_MAX, -5, "LV.60", "2147483647"},  // an unknown hero shows hero 0, top level 60
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.levelShown);
        tern::TableViewCell* cell = tern::TableViewCell::create();
        _RankBaseData record;
        record.level = c.level;
        record.value = c.value;
        record.roleid = c.hero;
        record.nick = "far";
        RankTableDataSrc::fillRow(cell, 0, record);
        EXPECT_EQ(static_cast<tern::LabelTTF*>(cell->getChildByTag(RankTableDataSrc::kLevelTag))->getString(),
                  c.levelShown);
        EXPECT_EQ(
            static_cast<tern::LabelBMFont*>(cell->getChildByTag(RankTableDataSrc::kValueTag))->getString(),
            c.valueShown);
    }

    const struct {
        int rank;
        bool shown;
    } places[] = {{1000000000, false}, {ShownValue::kMaxRank, true}, {-3, false}, {0, false}, {12, true}};
    enterHub();
    for (const auto& c : places) {
        SCOPED_TRACE(c.rank);
        user()->setWeeklyScoreRank(c.rank);
        panel()->updateSelfInfo(0);
        EXPECT_EQ(panel()->getRankLabel()->isVisible(), c.shown);
        if (c.shown) EXPECT_EQ(panel()->getRankLabel()->getString(), std::to_string(c.rank));
    }

    // A bonus below 0 is no hero's: not shown rather than "+-1%".
    EXPECT_EQ(ShownValue::percent(-1), "");
    EXPECT_EQ(ShownValue::percent(0), "+0%");
    EXPECT_EQ(ShownValue::percent(24), "+24%");
}

}  // namespace
