// The weekly settlement screen: the final lists in the server's order, the rewards of the player's
// final places credited once, and one card per board the player placed on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/widgets/TableView.h"
#include "tests/ui/screens/RankingScreensEnv.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/RankTableDataSrc.h"
#include "ui/screens/SettleRewardLayer.h"
#include "ui/screens/SettleWatch.h"
#include "ui/widgets/ZoButton.h"

namespace {

const tern::Point kConfirm = SettleRewardLayer::kConfirmAt;
const tern::Point kReceive = SettleRewardLayer::kReceiveAt;

class SettleRewardLayerTest : public RankingScreensEnv {
protected:
    void SetUp() override {
        RankingScreensEnv::SetUp();
        enterHub();
    }

    // The server's settlement of a week, dated as the server dates it, with the player's own places.
    static void settle(int scoreRank, int fortuneRank, const std::string& topRows,
                       const std::string& date = "2026-12-26 00:00:00") {
        // Node 1001 is the score board and 1002 the fortune board, and an index of 0 means the
        // player has no place there. Places 2 and 12 give
        // [{"node":1001,"index":2},{"node":1002,"index":12}].
        const std::string own = "[{\"node\":1001,\"index\":" + std::to_string(scoreRank) +
                                "},{\"node\":1002,\"index\":" + std::to_string(fortuneRank) + "}]";
        // `topRows` goes in unquoted, so it must be a whole JSON array, "[]" when there are no
        // rows. The reply is a temporary that lasts only until this statement ends.
        net()->saveSettleRankInfo(
            nettest::makeReply("{\"date\":\"" + date + "\",\"rank\":" + own + ",\"rank_2\":" + topRows + "}")
                .get());
    }

    // What the hub does when the settlement arrives.
    SettleRewardLayer* open() {
        // The main layer is hidden and the hub's buttons are disabled before the dialog is added.
        // The dialog has to undo both when it closes, which the reward test checks.
        hub_->getMainLayer()->setVisible(false);
        hub_->unableBtn();
        SettleRewardLayer* layer = SettleRewardLayer::nodeWithTheGame(hub_);
        hub_->addChild(layer, MainScene::kDialogZ);
        frames(20);
        return layer;
    }
};

TEST_F(SettleRewardLayerTest, RewardsArePaidOnceAndEachPlacedBoardShowsItsCard) {
    const struct {
        const char* week;  // the settlement's date
        int scoreRank;
        int fortuneRank;
        int paid;
        std::vector<std::vector<std::string>> cards;  // the rank and the reward shown on each card
    } cases[] = {
        {"2026-11-07 00:00:00", 2, 12, 80 + 30, {{"2", "X80"}, {"12", "X30"}}},
        // The same week again, as a profile that lost its settle day would see it: nothing more is paid.
        {"2026-11-07 00:00:00", 2, 12, 0, {{"2", "X80"}, {"12", "X30"}}},
        // The same week, which the server now dates otherwise: the game's own week decides.
        {"2026-11-09 00:00:00", 2, 12, 0, {{"2", "X80"}, {"12", "X30"}}},
        {"2026-11-14 00:00:00", 1, 0, 100, {{"1", "X100"}}},
        {"2026-11-21 00:00:00", 0, 30, 10, {{"30", "X10"}}},
        {"2026-11-28 00:00:00", 31, 26, 10, {{"26", "X10"}}},
        {"2026-12-05 00:00:00", 0, 0, 0, {}},
        {"2026-12-12 00:00:00", 31, 45, 0, {}},  // outside the top 30 on both boards
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.week) + ": score " + std::to_string(c.scoreRank) + ", fortune " +
                     std::to_string(c.fortuneRank));
        int year = 0, month = 0, day = 0;
        ZoTime::parseTime(c.week, year, month, day);
        setNow(year, month, day, 10);
        settle(c.scoreRank, c.fortuneRank, "[]", c.week);
        user()->setSettleDay(0);
        const int before = diamonds();
        SettleRewardLayer* layer = open();
        tern::RefPtr<SettleRewardLayer> keep(layer);
        tap(kConfirm);
        EXPECT_EQ(diamonds() - before, c.paid) << "credited at the first confirm, before any card";
        EXPECT_EQ(user()->getSettleDay(), ZoTime::getCurDayInYear());
        if (!c.cards.empty()) {
            tap(kConfirm);
            EXPECT_EQ(diamonds() - before, c.paid) << "the hidden list's confirm pays nothing more";
        }
        for (const auto& card : c.cards) {
            ASSERT_EQ(layer->getParent(), hub_);
            tern::Node* shown = layer->getStep() == SettleRewardLayer::kScoreCardStep
                                    ? layer->getScoreCard()
                                    : layer->getFortuneCard();
            ASSERT_NE(shown, nullptr);
            EXPECT_FALSE(layer->getListPanel()->isVisible());
            EXPECT_EQ(textsOf<tern::LabelBMFont>(shown), card);
            frames(20);
            tap(kReceive);
        }
        EXPECT_EQ(layer->getParent(), nullptr) << "the last receive (or a confirm without places) closes";
        EXPECT_TRUE(hub_->getMainLayer()->isVisible());
        EXPECT_TRUE(hub_->getGoldAddButton()->isEnabled());
        EXPECT_EQ(diamonds() - before, c.paid);
        keep = nullptr;
        EXPECT_EQ(SettleRewardLayer::getCurSettleRewardLayer(), nullptr);
    }
    tern::UserDefault::destroyInstance(false);
    EXPECT_EQ(tern::UserDefault::getInstance()->getIntegerForKey("settleDay"), ZoTime::getCurDayInYear())
        << "the settled week is stored";
}

// The week of Saturday 26 December 2026 ends on Friday 1 January 2027: claimed on its first day, it is
// neither due again nor paid again on its last, also when the server dates it in the new year.
TEST_F(SettleRewardLayerTest, AWeekOverTheYearsEndIsShownAndPaidOnce) {
    setNow(2026, 12, 26, 10);
    settle(1, 0, "[]", "2026-12-26 00:00:00");
    const int before = diamonds();
    tern::RefPtr<SettleRewardLayer> layer(open());
    tap(kConfirm);
    EXPECT_EQ(diamonds() - before, 100);
    setNow(2027, 1, 1, 10);
    user()->setLastLoginYear(2027);
    EXPECT_FALSE(SettleWatch::isDue(*user(), 2027, 1)) << "the same week on its last day";
    settle(1, 0, "[]", "2027-01-01 00:00:00");
    tern::RefPtr<SettleRewardLayer> again(open());
    tap(kConfirm);
    EXPECT_EQ(diamonds() - before, 100) << "a server that dates it otherwise pays nothing more";
    EXPECT_TRUE(SettleWatch::isDue(*user(), 2027, 2)) << "the next week is due";
}

// Stamps from before the week ledger (year * 1000 + day of the server's date) read as their week, and a
// week claimed before it that paid nothing is known by the profile's settle day.
TEST_F(SettleRewardLayerTest, AWeekSettledBeforeTheUpdateIsNeitherDueNorPaidAgain) {
    setNow(2027, 1, 4, 10);
    user()->setLastLoginYear(2027);
    user()->setSettleDay(2);
    inventory().grantOnce(SettleRewardLayer::kScoreLedger, 2026 * 1000 + 353, kDiamond, 100);
    EXPECT_FALSE(SettleWatch::isDue(*user(), 2027, 4)) << "claimed on Saturday without a reward";
    user()->setSettleDay(353);
    EXPECT_TRUE(SettleWatch::isDue(*user(), 2027, 4)) << "the last claim was two weeks ago";

    inventory().grantOnce(SettleRewardLayer::kScoreLedger, 2027 * 1000 + 2, kDiamond, 100);
    EXPECT_EQ(SettleRewardLayer::claimedWeek(), ZoTime::getRankingWeek(2027, 4));
    EXPECT_FALSE(SettleWatch::isDue(*user(), 2027, 4)) << "paid this week";
    const int before = diamonds();
    settle(1, 0, "[]", "2027-01-02 00:00:00");
    tern::RefPtr<SettleRewardLayer> layer(open());
    tap(kConfirm);
    EXPECT_EQ(diamonds(), before);
}

TEST_F(SettleRewardLayerTest, TheListsShowTheServersOrderAndTheTabsSwitchBoards) {
    // The server's rows may come in any order: each goes to its place.
    std::string rows = "[";
    // Place 4 is left out on purpose: it becomes the empty row 3 checked below, next to the three
    // filled ones.
    for (int place : {3, 1, 30, 2}) {
        rows += "{\"node\":1001,\"index\":" + std::to_string(place) + ",\"nick\":\"s" +
                std::to_string(place) + "\",\"value\":" + std::to_string(1000 - place) + ",\"roleid\":1},";
        rows += "{\"node\":1002,\"index\":" + std::to_string(place) + ",\"nick\":\"\xE5\xB0\x8F" +
                std::to_string(place) + "\",\"value\":" + std::to_string(100 - place) + "},";
    }
    // Each row ends in a comma, so the last one is overwritten with the closing bracket. This
    // relies on at least one row having been added.
    rows.back() = ']';
    settle(0, 0, rows);
    SettleRewardLayer* layer = open();
    tern::TableView* list = layer->getList();
    auto nickAt = [&](size_t row) {
        tern::TableViewCell* cell = list->cellAtIndex(row);
        return cell ? static_cast<tern::LabelTTF*>(cell->getChildByTag(RankTableDataSrc::kNickTag))
                          ->getString()
                    : std::string("(not in view)");
    };
    EXPECT_EQ(nickAt(0), "s1");
    EXPECT_EQ(nickAt(1), "s2");
    EXPECT_EQ(nickAt(2), "s3");
    EXPECT_EQ(nickAt(3), "") << "a place the server left empty shows the empty record";
    tern::TableViewCell* first = list->cellAtIndex(0);
    // Row 0 is place 1 and has a cup; row 3 is place 4, the first place below the three best, and
    // has none.
    EXPECT_TRUE(first->getChildByTag(RankTableDataSrc::kCupTag)->isVisible());
    EXPECT_FALSE(list->cellAtIndex(3)->getChildByTag(RankTableDataSrc::kCupTag)->isVisible());
    EXPECT_FALSE(first->getChildByTag(RankTableDataSrc::kLevelTag)->isVisible()) << "no levels";

    layer->menuConsumeCallback();
    EXPECT_EQ(layer->getBoard(), SettleRewardLayer::kFortuneBoard);
    // The expected nick is split into two literals because a hex escape takes in every hex digit
    // that follows, so the "1" would otherwise become part of \x8F.
    EXPECT_EQ(nickAt(0),
              "\xE5\xB0\x8F"
              "1");
    layer->menuConsumeCallback();  // the shown board's own tab does nothing
    EXPECT_EQ(layer->getBoard(), SettleRewardLayer::kFortuneBoard);
    // The list is first scrolled away from the first place; otherwise the offset check after the
    // switch could pass without the list having moved.
    list->setContentOffset(list->maxContainerOffset());
    layer->menuHeroCallback();
    frames(30);
    EXPECT_EQ(layer->getBoard(), SettleRewardLayer::kScoreBoard);
    EXPECT_EQ(list->getContentOffset(), list->minContainerOffset()) << "back at the first place";
    EXPECT_EQ(nickAt(0), "s1");
}

// A new server settles a week nobody played: both lists are empty, and the screen says there was no
// ranking instead of showing an empty "Top 30"; a week with players on either board hides that notice.
TEST_F(SettleRewardLayerTest, AWeekNobodyPlayedSaysThereWasNoRanking) {
    settle(0, 0, "[]");
    SettleRewardLayer* layer = open();
    ASSERT_NE(layer->getNoRankingNotice(), nullptr);
    EXPECT_TRUE(layer->getNoRankingNotice()->isVisible());
    EXPECT_NE(layer->getNoRankingNotice()->getString(), "");
    tern::TableViewCell* first = layer->getList()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getChildByTag(RankTableDataSrc::kHeadTag)->isVisible()) << "nobody's head";
    EXPECT_FALSE(first->getChildByTag(RankTableDataSrc::kValueTag)->isVisible()) << "nobody's value";
    layer->menuConsumeCallback();
    EXPECT_TRUE(layer->getNoRankingNotice()->isVisible());
    layer->removeFromParent();

    settle(0, 0, "[{\"node\":1001,\"index\":1,\"nick\":\"one\",\"value\":50,\"roleid\":1}]");
    SettleRewardLayer* played = open();
    EXPECT_FALSE(played->getNoRankingNotice()->isVisible()) << "the score board has a player";
    played->menuConsumeCallback();
    EXPECT_FALSE(played->getNoRankingNotice()->isVisible()) << "an empty fortune board is just empty";
}

}  // namespace
