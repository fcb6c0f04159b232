// The gold exchange: four cards with the gold they show and the diamond price of the catalogue, a
// purchase that pays exactly that price and adds exactly the catalogue's gold, and nothing at all when
// the diamonds do not cover the price.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Menu.h"
#include "engine/text/LabelBMFont.h"
#include "tests/ui/screens/ShopTestEnv.h"
#include "ui/screens/GoldLayer.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/widgets/ZoButton.h"

namespace {

class GoldLayerTest : public ShopTest {
protected:
    void onStage() override {
        gold_ = GoldLayer::nodeWithTheGame(this, &GoldLayerTest::onBack);
        ASSERT_NE(gold_, nullptr);
        scene_->addChild(gold_, 3);
        frames(1);
    }
    void onBack() { ++backs; }
    static ZoButton* buttonOf(tern::Node* card) {
        tern::Node* menu = card->getChildByTag(GoldLayer::kMenuTag);
        return menu ? dynamic_cast<ZoButton*>(menu->getChildByTag(GoldLayer::kButtonTag)) : nullptr;
    }
    // What a purchase of the pack adds, from the catalogue.
    static int goldOf(const char* packId) { return inventory().getCatalogue().at(packId).givesAmount; }

    GoldLayer* gold_ = nullptr;
    int backs = 0;
};

TEST_F(GoldLayerTest, FourCardsShowTheirGoldAndTheCataloguePrice) {
    const int shown[GoldLayer::kPackCount] = {5000, 9000, 12000, 26000};
    EXPECT_EQ(gold_->getTag(), 102);
    tern::TableView* table = gold_->getTable();
    EXPECT_EQ(table->getCellCount(), 4u);
    for (int row = 0; row < GoldLayer::kPackCount; ++row) {
        const GoldPack& pack = GoldLayer::getPack(row);
        SCOPED_TRACE(pack.itemId);
        tern::TableViewCell* card = table->cellAtIndex(static_cast<size_t>(row));
        ASSERT_NE(card, nullptr) << "all four cards are in view";
        auto* amount = dynamic_cast<tern::LabelBMFont*>(card->getChildByTag(GoldLayer::kAmountTag));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), "X" + std::to_string(shown[row]));
        EXPECT_EQ(goldOf(pack.itemId), shown[row]) << "the card shows what the pack gives";
        EXPECT_EQ(inventory().getItemCurrency(pack.itemId), kDiamond);
        EXPECT_EQ(frameOf(card->getChildByTag(GoldLayer::kPictureTag)),
                  "store_gold_" + std::to_string(row + 1) + ".png");
        ZoButton* button = buttonOf(card);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getUserData(), row);
        ASSERT_NE(button->getNumberLabel(), nullptr);
        EXPECT_EQ(button->getNumberLabel()->getString(), std::to_string(price(pack.itemId)));
    }
}

// Diamonds one short of the price buy nothing; exactly the price buys the pack through the purchase
// dialog, which carries the card's text.
TEST_F(GoldLayerTest, APackIsBoughtForExactlyItsPriceOrNotAtAll) {
    for (int row = 0; row < GoldLayer::kPackCount; ++row) {
        const char* packId = GoldLayer::getPack(row).itemId;
        SCOPED_TRACE(packId);
        const int cost = price(packId);
        const int goldBefore = balance(kGold);
        inventory().giveItem(kDiamond, cost - 1);
        EXPECT_EQ(gold_->buyPack(row), nullptr);
        frames(3);
        EXPECT_EQ(balance(kDiamond), cost - 1);
        EXPECT_EQ(balance(kGold), goldBefore);

        inventory().giveItem(kDiamond, 1);
        PurchaseLayer* dialog = gold_->buyPack(row);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getParent(), gold_);
        EXPECT_EQ(dialog->getZOrder(), 4);
        EXPECT_EQ(dialog->getGoodItemId(), packId);
        EXPECT_EQ(dialog->getSecondText(), "store_dialog_" + std::to_string(row));
        frames(3);
        EXPECT_EQ(balance(kDiamond), 0);
        EXPECT_EQ(balance(kGold), goldBefore + goldOf(packId));
        EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer(), nullptr) << "the dialog closes with the purchase";
    }
}

TEST_F(GoldLayerTest, TheCardButtonBuysAndTheBackButtonLeaves) {
    inventory().giveItem(kDiamond, price(GoldLayer::getPack(1).itemId));
    // Card 1 of the list at (48, 34); its button at (86, 41) in the card.
    tap(tern::Point(48 + GoldLayer::kCardWidth + 86, 34 + 41));
    frames(3);
    EXPECT_EQ(balance(kGold), goldOf(GoldLayer::getPack(1).itemId));
    EXPECT_EQ(backs, 0);
    tap(tern::Point(65, 390));
    EXPECT_EQ(backs, 1);
}

// The sub-screen refresh rebuilds the cards from the inventory; their buttons still buy.
TEST_F(GoldLayerTest, TheRefreshKeepsEveryCardBuyable) {
    gold_->updateControls();
    gold_->updateControls();
    inventory().giveItem(kDiamond, price(GoldLayer::getPack(3).itemId));
    for (int row = 0; row < GoldLayer::kPackCount; ++row) {
        tern::TableViewCell* card = gold_->getTable()->cellAtIndex(static_cast<size_t>(row));
        ASSERT_NE(card, nullptr);
        ASSERT_NE(buttonOf(card), nullptr);
        EXPECT_EQ(buttonOf(card)->getUserData(), row);
        EXPECT_EQ(card->getChildByTag(GoldLayer::kMenuTag)->getChildrenCount(), 1u) << "one button a card";
    }
    tap(tern::Point(48 + 3 * GoldLayer::kCardWidth + 86, 34 + 41));
    frames(3);
    EXPECT_EQ(balance(kGold), goldOf(GoldLayer::getPack(3).itemId));
    EXPECT_EQ(balance(kDiamond), 0);
}

}  // namespace
