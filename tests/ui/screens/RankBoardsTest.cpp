// The week's boards as the hub shows them from a real ranking server: the top 30 of each board in the
// server's order, the player's own row beyond them, and names in any script.
#include <gtest/gtest.h>

#include "engine/sprites/Sprite.h"
#include "engine/widgets/TableView.h"
#include "tests/ui/screens/HubRankingTestEnv.h"
#include "ui/screens/RankTableDataSrc.h"
#include "ui/widgets/TextFit.h"

namespace {

class RankBoardsTest : public HubRankingTestEnv {
protected:
    // The player holds their hero, as every launch makes sure of, so the server ranks its level.
    void SetUp() override {
        HubRankingTestEnv::SetUp();
        inventory().giveItem("itemid_good_role_" + std::to_string(user()->getRoleId()), 1);
    }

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

    tern::TableViewCell* row(size_t index) {
        return panel()->getDataSource()->tableCellAtIndex(panel()->getTable(), index);
    }
    template <typename T>
    static T* part(tern::TableViewCell* cell, int tag) {
        return static_cast<T*>(cell->getChildByTag(tag));
    }

    // A player who has played this week already: no day's reward in the way.
    void enterAsWeeklyPlayer() {
        user()->setLastLoginYear(ZoTime::getCurYear());
        user()->setLastLoginDay(ZoTime::getCurDayInYear());
        enterHub();
        ASSERT_TRUE(waitFor([] { return net()->getHasRealRank(); }));
        frames(60);  // the ranking panel has slid in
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

// A name too wide for its place ends in an ellipsis inside it; a week nobody spent diamonds in shows an
// empty fortune board whose places open nothing.
TEST_F(RankBoardsTest, LongNamesEndInAnEllipsisAndAnEmptyFortuneBoardShowsEmptyPlacesThatOpenNothing) {
    startServer();
    const std::string wide = "Extremely Long Nickname Of A Player";
    seedPlayer(wide, 9000, 0, 1);
    seedPlayer("shadow", 8000, 0, 2);
    enterAsWeeklyPlayer();

    auto* nick = part<tern::LabelTTF>(row(0), RankTableDataSrc::kNickTag);
    const std::string shown = nick->getString();
    const std::string ellipsis = TextFit::kEllipsis;
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << shown;
    EXPECT_EQ(wide.compare(0, shown.size() - ellipsis.size(), shown, 0, shown.size() - ellipsis.size()), 0)
        << "the name's own start is kept: " << shown;
    EXPECT_LE(nick->getContentSize().width, 150);
    EXPECT_TRUE(part<tern::Sprite>(row(0), RankTableDataSrc::kHeadTag)->isVisible());
    EXPECT_EQ(part<tern::LabelTTF>(row(1), RankTableDataSrc::kNickTag)->getString(), "shadow");

    hubLayer()->menuConsumeCallback();
    frames(2);
    for (size_t index = 0; index < RankTableDataSrc::kRowCount; ++index) {
        SCOPED_TRACE(index);
        tern::TableViewCell* cell = row(index);
        EXPECT_EQ(part<tern::LabelBMFont>(cell, RankTableDataSrc::kPlaceTag)->getString(),
                  std::to_string(index + 1));
        EXPECT_EQ(part<tern::LabelTTF>(cell, RankTableDataSrc::kNickTag)->getString(), "");
        EXPECT_FALSE(part<tern::LabelBMFont>(cell, RankTableDataSrc::kValueTag)->isVisible());
        EXPECT_FALSE(part<tern::Sprite>(cell, RankTableDataSrc::kHeadTag)->isVisible());
        EXPECT_FALSE(part<tern::LabelTTF>(cell, RankTableDataSrc::kLevelTag)->isVisible());
    }
    EXPECT_FALSE(panel()->getDataSource()->hasPlayer(0));
    tap(tern::Point(200, 260));  // the first place
    frames(2);
    EXPECT_EQ(hub_->getCurLayer(), nullptr) << "an empty place opens nobody's information";
}

// A row whose hero the game has no picture for (an older server, or one that stores any hero id) shows
// no head, not the head the recycled row held before.
TEST_F(RankBoardsTest, ARowWhoseHeroHasNoPictureShowsNoHead) {
    tern::TableViewCell* cell = tern::TableViewCell::create();
    _RankBaseData known;
    known.index = 1;
    known.roleid = 1;
    known.nick = "known";
    RankTableDataSrc::fillRow(cell, 0, known);
    ASSERT_TRUE(part<tern::Sprite>(cell, RankTableDataSrc::kHeadTag)->isVisible());

    _RankBaseData unknown = known;
    unknown.index = 2;
    unknown.roleid = 99;
    unknown.nick = "shadow";
    RankTableDataSrc::fillRow(cell, 1, unknown);
    EXPECT_EQ(part<tern::LabelTTF>(cell, RankTableDataSrc::kNickTag)->getString(), "shadow");
    EXPECT_FALSE(part<tern::Sprite>(cell, RankTableDataSrc::kHeadTag)->isVisible());
}

}  // namespace
