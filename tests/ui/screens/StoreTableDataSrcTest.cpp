// The item shop's rows and what their buy buttons do: every row shows the catalogue's price in the
// currency the catalogue charges, a held power-up good is shown in use and cannot be bought again, and
// a purchase pays exactly the price or, when it cannot be paid, changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "data/ResMgr.h"
#include "engine/input/Menu.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "tests/ui/screens/ShopTestEnv.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/screens/StoreTableDataSrc.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoLable.h"

namespace {

class StoreTableTest : public ShopTest {
protected:
    void onStage() override {
        buyRows.clear();
        source_ = StoreTableDataSrc::create(ZoHandler<tern::Ref*>(this, &StoreTableTest::onBuy));
        scene_->addChild(source_);
        table_ = tern::TableView::create(source_, tern::Size(333, 243));
        table_->setVerticalFillOrder(tern::TableView::VerticalFillOrder::TopDown);
        table_->setDelegate(source_);
        table_->setPosition(45, 48);
        scene_->addChild(table_);
        table_->reloadData();
    }

    // A cell of the row, filled from the inventory as it is now.
    tern::TableViewCell* cellOf(int row) {
        return source_->tableCellAtIndex(table_, static_cast<size_t>(row));
    }
    static ZoButton* buttonOf(tern::Node* cell) {
        tern::Node* menu = cell->getChildByTag(StoreTableDataSrc::kMenuTag);
        return menu ? dynamic_cast<ZoButton*>(menu->getChildByTag(StoreTableDataSrc::kButtonTag)) : nullptr;
    }
    void onBuy(tern::Ref* sender) { buyRows.push_back(dynamic_cast<tern::Node*>(sender)->getUserData()); }

    StoreTableDataSrc* source_ = nullptr;
    tern::TableView* table_ = nullptr;
    std::vector<int> buyRows;
};

TEST_F(StoreTableTest, EveryRowShowsItsGoodWithTheCataloguePriceAndCurrency) {
    struct Row {
        const char* itemId;
        const char* picture;
        const char* currencyIcon;
        bool hot;
    };
    const Row rows[StoreTableDataSrc::kGoodCount] = {
        {"itemid_good_random_tool_2", "store_item_do_box.png", "icon_diamond.png", true},
        {"itemid_good_random_tool", "store_item_gold_box.png", "icon_gold.png", true},
        {"itemid_good_sprint_2", "store_item_dash_2.png", "icon_diamond.png", false},
        {"itemid_good_sprint", "store_item_dash.png", "icon_gold.png", false},
        {"itemid_good_protect", "store_item_protect.png", "icon_gold.png", false},
        {"itemid_good_fight", "store_item_fight.png", "icon_gold.png", false},
        {"itemid_good_double_gold", "random_gold_add.png", "icon_gold.png", false},
    };
    EXPECT_EQ(source_->numberOfCellsInTableView(table_), 7u);
    for (int row = 0; row < StoreTableDataSrc::kGoodCount; ++row) {
        const Row& want = rows[row];
        SCOPED_TRACE(want.itemId);
        const StoreGood& good = StoreTableDataSrc::getGood(row);
        EXPECT_STREQ(good.itemId, want.itemId);
        EXPECT_EQ(inventory().getItemCurrency(want.itemId),
                  std::string(want.currencyIcon) == "icon_diamond.png" ? kDiamond : kGold)
            << "the icon shown is the currency the catalogue charges";
        EXPECT_GT(price(want.itemId), 0);
        tern::TableViewCell* cell = cellOf(row);
        EXPECT_EQ(frameOf(cell->getChildByTag(StoreTableDataSrc::kBackgroundTag)), "main_item_bg.png");
        EXPECT_EQ(frameOf(cell->getChildByTag(StoreTableDataSrc::kPictureTag)), want.picture);
        EXPECT_EQ(frameOf(cell->getChildByTag(StoreTableDataSrc::kCurrencyTag)), want.currencyIcon);
        auto* priceLabel =
            dynamic_cast<tern::LabelBMFont*>(cell->getChildByTag(StoreTableDataSrc::kPriceTag));
        ASSERT_NE(priceLabel, nullptr);
        EXPECT_EQ(priceLabel->getString(), std::to_string(price(want.itemId)));
        auto* description =
            dynamic_cast<tern::LabelTTF*>(cell->getChildByTag(StoreTableDataSrc::kDescriptionTag));
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->getString(), ResMgr::getInstance()->getString(good.titleKey));
        EXPECT_FALSE(description->getString().empty());
        EXPECT_EQ(cell->getChildByTag(StoreTableDataSrc::kHotTag)->isVisible(), want.hot);
        EXPECT_EQ(buttonOf(cell)->getUserData(), row);
    }
}

// A held power-up good waits for a run to use it; random tools are never held that way.
TEST_F(StoreTableTest, AHeldPowerUpIsShownInUseAndRandomToolsStayForSale) {
    struct Case {
        int row;
        int held;
        bool inUse;
    };
    for (const Case& c : {Case{4, 0, false}, Case{4, 1, true}, Case{3, 3, true}, Case{6, 2, true},
                          Case{0, 2, false}, Case{1, 5, false}}) {
        const char* itemId = StoreTableDataSrc::getGood(c.row).itemId;
        SCOPED_TRACE(std::string(itemId) + " held " + std::to_string(c.held));
        if (c.held > balance(itemId)) inventory().giveItem(itemId, c.held - balance(itemId));
        tern::TableViewCell* cell = cellOf(c.row);
        auto* count = dynamic_cast<ZoLable*>(cell->getChildByTag(StoreTableDataSrc::kCountTag));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->isVisible(), c.inUse);
        if (c.inUse) {
            EXPECT_EQ(count->getLabel()->getString(), std::to_string(c.held));
        }
        ZoButton* button = buttonOf(cell);
        EXPECT_EQ(button->isEnabled(), !c.inUse);
        EXPECT_EQ(frameOf(button->getTextSprite()), c.inUse ? "text_using.png" : "text_buy.png");
        EXPECT_EQ(frameOf(button->getNormalImage()), c.inUse ? "draw_btn_4.png" : "draw_btn_1.png");
        inventory().giveItem(kDiamond, 1000);
        inventory().giveItem(kGold, 10000);
        PurchaseLayer* dialog = StoreTableDataSrc::buyGood(c.row, scene_);
        EXPECT_EQ(dialog != nullptr, !c.inUse) << "a good in use cannot be bought again";
        frames(3);
        EXPECT_EQ(balance(itemId), c.inUse ? c.held : c.held + 1);
    }
}

// Reloading recycles the cells in view and refills them, in whatever order, for their new rows:
// nothing of a cell's old row may stay behind.
TEST_F(StoreTableTest, RecycledCellsShowTheirNewRows) {
    for (int heldRow : {3, 2, 0}) {
        const char* itemId = StoreTableDataSrc::getGood(heldRow).itemId;
        inventory().giveItem(itemId, 1);
        table_->reloadData();
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE("held row " + std::to_string(heldRow) + ", row " + std::to_string(row));
            tern::TableViewCell* cell = table_->cellAtIndex(static_cast<size_t>(row));
            ASSERT_NE(cell, nullptr);
            const StoreGood& good = StoreTableDataSrc::getGood(row);
            const bool inUse = good.usable && balance(good.itemId) > 0;
            EXPECT_EQ(frameOf(cell->getChildByTag(StoreTableDataSrc::kPictureTag)), good.picture);
            EXPECT_EQ(cell->getChildByTag(StoreTableDataSrc::kHotTag)->isVisible(), good.hot);
            EXPECT_EQ(cell->getChildByTag(StoreTableDataSrc::kCountTag)->isVisible(), inUse);
            EXPECT_EQ(buttonOf(cell)->isEnabled(), !inUse);
            EXPECT_EQ(buttonOf(cell)->getUserData(), row);
        }
        inventory().takeItem(itemId, 1);
    }
}

TEST_F(StoreTableTest, TappingARowsBuyButtonHandsTheRowToTheHub) {
    // The top row of the top-down table; its button sits at (285, 30) in the cell.
    tap(tern::Point(45 + 285, 48 + 243 - 61 + 30));
    tap(tern::Point(45 + 285, 48 + 243 - 2 * 61 + 30));
    EXPECT_EQ(buyRows, (std::vector<int>{0, 1}));
}

// What each shop purchase pays, by the balances held: enough pays exactly the catalogue price for one
// of the good; a gold row short of gold with 50 diamonds offers the gold-lack exchange; anything else
// does nothing at all, and the other currency never makes up for the one the good is priced in.
TEST_F(StoreTableTest, APurchasePaysThePriceOrOffersTheExchangeOrDoesNothing) {
    enum Outcome { kBought, kExchange, kNothing };
    struct Case {
        int row;
        int shortBy;  // the row's own currency held = price - shortBy
        int other;    // the other currency held
        Outcome outcome;
    };
    for (const Case& c :
         {Case{3, 0, 0, kBought}, Case{3, 1, 50, kExchange}, Case{3, 1, 49, kNothing}, Case{1, 0, 0, kBought},
          Case{1, 800, 50, kExchange}, Case{6, 1, 0, kNothing}, Case{6, 500, 50, kExchange},
          Case{6, 500, 49, kNothing}, Case{0, 0, 0, kBought}, Case{0, 1, 0, kNothing}, Case{2, 0, 0, kBought},
          Case{2, 1, 0, kNothing}, Case{2, 1, 1000, kNothing}}) {
        const StoreGood& good = StoreTableDataSrc::getGood(c.row);
        SCOPED_TRACE(std::string(good.itemId) + " short by " + std::to_string(c.shortBy) + ", other " +
                     std::to_string(c.other));
        restart();
        const int cost = price(good.itemId);
        const bool diamondRow = good.currency == 1;
        const int gold = diamondRow ? c.other : cost - c.shortBy;
        const int diamonds = diamondRow ? cost - c.shortBy : c.other;
        if (gold > 0) inventory().giveItem(kGold, gold);
        if (diamonds > 0) inventory().giveItem(kDiamond, diamonds);

        PurchaseLayer* dialog = StoreTableDataSrc::buyGood(c.row, scene_);
        ASSERT_EQ(dialog != nullptr, c.outcome != kNothing);
        if (dialog) {
            EXPECT_EQ(dialog->getParent(), scene_);
            EXPECT_EQ(dialog->getZOrder(), 4);
            EXPECT_EQ(dialog->getPosition(), tern::Point(0, 0));
            EXPECT_EQ(dialog->getGoodItemId(), c.outcome == kBought ? good.itemId : PurchaseLayer::kGoldPack);
        }
        frames(3);
        const int paid = c.outcome == kBought ? cost : 0;
        EXPECT_EQ(balance(good.itemId), c.outcome == kBought ? 1 : 0);
        EXPECT_EQ(balance(kGold), gold - (diamondRow ? 0 : paid));
        EXPECT_EQ(balance(kDiamond), diamonds - (diamondRow ? paid : 0));
        EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer() != nullptr, c.outcome == kExchange)
            << "a direct purchase closes when the inventory reports it; the exchange waits for the player";
    }
}

}  // namespace
