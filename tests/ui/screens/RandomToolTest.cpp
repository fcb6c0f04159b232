// Random tools bought in the hub: each purchase draws the next run's bonus, the box dialog reveals the
// bonus the profile now holds, a second purchase before a run replaces the first, and the bonus goes
// to exactly the next run. With too little to pay, the shop's buy does nothing.
#include <gtest/gtest.h>

#include "data/ToolsUtil.h"
#include "engine/input/Menu.h"
#include "game/GameScene.h"
#include "tests/ui/screens/HubLaunchEnv.h"
#include "ui/screens/OpenBoxLayer.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/screens/RandomItemBadge.h"
#include "ui/screens/RandomItemDraw.h"
#include "ui/screens/StorePanel.h"
#include "ui/screens/StoreTableDataSrc.h"
#include "ui/widgets/ZoButton.h"

namespace {

const char* const kDiamond = "itemid_currency_diamond";
const char* const kGold = "itemid_currency_goldcoin";

class RandomToolTest : public HubLaunchTest {
protected:
    void SetUp() override {
        HubLaunchTest::SetUp();
        ToolsUtil::setFixedRandomSeed(20261226);
        hub_ = launch(2026, 12, 26);
        ASSERT_NE(hub_, nullptr);
        takeReward();
        layer_ = hub_->getMainLayer();
        layer_->getStartButton()->activate();
        frames(60);
        ASSERT_EQ(layer_->getCurContent(), 1) << "the first tap on start shows the shop";
    }
    void TearDown() override {
        ToolsUtil::clearFixedRandomSeed();
        HubLaunchTest::TearDown();
    }

    // Taps the row's buy button as the player does, with the row scrolled into view.
    void buyRow(int row) {
        tern::TableView* table = layer_->getStorePanel()->getTable();
        table->reloadData();
        tern::TableViewCell* cell = table->cellAtIndex(static_cast<size_t>(row));
        ASSERT_NE(cell, nullptr) << "row " << row << " in view";
        auto* button = dynamic_cast<ZoButton*>(
            cell->getChildByTag(StoreTableDataSrc::kMenuTag)->getChildByTag(StoreTableDataSrc::kButtonTag));
        ASSERT_NE(button, nullptr);
        button->activate();
        frames(3);
    }
    // Opens the box, skips to the result and closes it; the bonus the box showed.
    int openBox(int kind) {
        OpenBoxLayer* box = OpenBoxLayer::getCurOpenBoxLayer();
        EXPECT_NE(box, nullptr);
        if (!box) return -2;
        EXPECT_EQ(box->getKind(), kind);
        EXPECT_EQ(box->getParent(), layer_);
        box->menuOnTouchCallback();
        box->menuOnTouchCallback();
        const int shown = UserDataManager::sharedUserDataManager()->getRandomId();
        box->menuOnTouchCallback();
        frames(30);
        EXPECT_EQ(OpenBoxLayer::getCurOpenBoxLayer(), nullptr);
        return shown;
    }
    GameScene* startRun() {
        layer_->getStartButton()->activate();
        frames(1);
        return dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
    }

    MainScene* hub_ = nullptr;
    MainLayer* layer_ = nullptr;
};

TEST_F(RandomToolTest, TwoToolsBeforeARunLeaveOnlyTheSecondDrawForExactlyTheNextRun) {
    inventory().giveItem(kGold, price("itemid_good_random_tool"));
    inventory().giveItem(kDiamond, price("itemid_good_random_tool_2"));
    buyRow(1);
    const int first = openBox(OpenBoxLayer::kGoldBox);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 9) << "the gold box draws from the normal table";
    EXPECT_EQ(layer_->getRandomItemId(), first);
    frames(30);
    EXPECT_TRUE(layer_->getRandomItemBadge()->isVisible()) << "the hub shows the bonus by the start button";

    buyRow(0);
    const int second = openBox(OpenBoxLayer::kDiamondBox);
    EXPECT_GE(second, 100);
    EXPECT_LE(second, 111) << "the diamond box draws from the senior table";
    EXPECT_EQ(balance(kGold), 500) << "only the daily reward is left";
    EXPECT_EQ(balance(kDiamond), 0);
    tern::UserDefault::destroyInstance(false);
    UserDataManager::sharedUserDataManager()->loadUserData();
    EXPECT_EQ(UserDataManager::sharedUserDataManager()->getRandomId(), second) << "stored as soon as drawn";

    GameScene* run = startRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getRandomId(), second);
    EXPECT_EQ(UserDataManager::sharedUserDataManager()->getRandomId(), -1);
    EXPECT_EQ(layer_->getRandomItemId(), -1);
    EXPECT_FALSE(layer_->getRandomItemBadge()->isVisible());

    tern::Director::getInstance()->popScene();
    frames(2);
    ASSERT_EQ(tern::Director::getInstance()->getRunningScene(), hub_);
    GameScene* next = startRun();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getRandomId(), -1) << "the bonus went to one run only";
}

// The shop buys through the hub with exactly what is held, and with too little changes nothing.
TEST_F(RandomToolTest, BuyingWithTooLittleOpensTheShortagePathAndChangesNothing) {
    struct Case {
        int row;
        int diamonds;
        bool exchangeOffered;
    };
    // 500 gold is held from the daily reward; the random tool costs more.
    for (const Case& c : {Case{1, 50, true}, Case{1, 49, false}, Case{0, 0, false}}) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " diamonds " + std::to_string(c.diamonds));
        TearDown();
        SetUp();
        ASSERT_LT(balance(kGold), price("itemid_good_random_tool"));
        if (c.diamonds > 0) inventory().giveItem(kDiamond, c.diamonds);
        buyRow(c.row);
        PurchaseLayer* dialog = PurchaseLayer::getCurPurchaseLayer();
        EXPECT_EQ(dialog != nullptr, c.exchangeOffered);
        if (dialog) {
            EXPECT_EQ(dialog->getGoodItemId(), PurchaseLayer::kGoldPack);
        }
        EXPECT_EQ(OpenBoxLayer::getCurOpenBoxLayer(), nullptr);
        EXPECT_EQ(balance(kGold), 500);
        EXPECT_EQ(balance(kDiamond), c.diamonds);
        EXPECT_EQ(UserDataManager::sharedUserDataManager()->getRandomId(), -1);
    }
}

// The draw walks the weights in id order: the normal weights (14, 5, 0, 0, 13, 14, 13, 14, 12, 12) sum
// to 97, so the rolls above them give id 0; the senior weights sum to exactly 100.
TEST(RandomItemDrawRolls, BoundaryRollsPickTheFirstIdWhoseTotalReachesThem) {
    struct Case {
        bool senior;
        int roll;
        int id;
    };
    for (const Case& c : {Case{false, 1, 0}, Case{false, 14, 0}, Case{false, 15, 1}, Case{false, 19, 1},
                          Case{false, 20, 4}, Case{false, 85, 8}, Case{false, 86, 9}, Case{false, 97, 9},
                          Case{false, 98, 0}, Case{false, 99, 0}, Case{false, 100, 0}, Case{true, 1, 100},
                          Case{true, 12, 100}, Case{true, 13, 101}, Case{true, 28, 102}, Case{true, 29, 103},
                          Case{true, 92, 110}, Case{true, 93, 111}, Case{true, 100, 111}}) {
        SCOPED_TRACE(std::string(c.senior ? "senior" : "normal") + " roll " + std::to_string(c.roll));
        EXPECT_EQ(RandomItemDraw::pick(c.senior, c.roll), c.id);
    }
}

}  // namespace
