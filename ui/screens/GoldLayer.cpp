/*
 * Shows the gold packs as a horizontal table of cards and opens a purchase dialog for the one
 * chosen. The layer is the table's data source and its delegate: the table asks for a cell,
 * buildCard makes the parts that can be reused, and fillCard puts in the pack's picture, amount
 * and a button with the current price. The button carries its row number, which menuBuyCallback
 * reads and gives to buyPack. A row is the index into kPacks throughout.
 */
#include "ui/screens/GoldLayer.h"

#include <cstdio>
#include <string>

#include "data/GameUtils.h"
#include "data/UserDataManager.h"
#include "engine/input/Menu.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "platform/InventoryService.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/TableRows.h"
#include "ui/widgets/ZoButton.h"

namespace {

// Above the table (1) and the menu with the back button (2).
constexpr int kDialogZ = 4;
const tern::Size kBuyButtonSize(150, 45);

// The order is the order of the cards, and the index also picks the dialog's text, so moving a
// pack here means moving its store_dialog string too.
const GoldPack kPacks[GoldLayer::kPackCount] = {
    {5000, "store_gold_1.png", "itemid_currency_gold_pack_1"},
    {9000, "store_gold_2.png", "itemid_currency_gold_pack_2"},
    {12000, "store_gold_3.png", "itemid_currency_gold_pack_3"},
    {26000, "store_gold_4.png", "itemid_currency_gold_pack_4"},
};

// Asked from the inventory at each call, so the price on the button and the one buyPack checks
// come from the same source.
int priceOf(const GoldPack& pack) {
    return static_cast<int>(InventoryService::getInstance()->getItemPrice(pack.itemId));
}

std::string numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

}  // namespace

// Does not check the row, unlike buyPack; the caller must stay within 0 to kPackCount - 1.
const GoldPack& GoldLayer::getPack(int row) {
    return kPacks[row];
}

GoldLayer* GoldLayer::nodeWithTheGame(ZoCallback back) {
    return tern::createObject<GoldLayer>(std::move(back));
}

bool GoldLayer::init(ZoCallback back) {
    if (!tern::Layer::init()) return false;
    back_ = std::move(back);
    setTag(kTag);
    buildFrame();
    // The view is exactly as wide as the four cards, 4 × 176 = 704, and as high as one of them.
    table_ = tern::TableView::create(this, tern::Size(704, 329));
    table_->setDirection(tern::ScrollView::Direction::Horizontal);
    table_->setDelegate(this);
    table_->setAnchorPoint(tern::Point(0, 0));
    table_->setPosition(48, 34);
    addChild(table_, 1);
    // Comes after the direction is set, so that the cards are laid out side by side.
    table_->reloadData();
    return true;
}

void GoldLayer::buildFrame() {
    DialogParts::addPanel(this, "draw_bg_1.png", tern::Size(730, 365), tern::Point(35, 15), 0,
                          tern::Point(0, 0));
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(726, 50), tern::Point(38, 366), 0,
                          tern::Point(0, 0));
    DialogParts::addPicture(this, "text_buy_gold.png", tern::Point(400, 395), 1);
    tern::Menu* menu = tern::Menu::create();
    // With the menu at the origin, the button's position is in the layer's own coordinates.
    menu->setPosition(0, 0);
    addChild(menu, 2);
    if (ZoButton* backButton =
            ZoButton::create("btn_ui_back.png", [this](tern::Ref*) { menuBackCallback(); })) {
        backButton->setPosition(65, 390);
        menu->addChild(backButton);
    }
}

void GoldLayer::updateControls() {
    table_->reloadData();
}

PurchaseLayer* GoldLayer::buyPack(int row) {
    if (row < 0 || row >= kPackCount) return nullptr;
    const GoldPack& pack = kPacks[row];
    // A balance equal to the price is enough. This only decides whether the dialog opens; no
    // diamonds are taken here.
    if (UserDataManager::sharedUserDataManager()->getDiamondCount() < priceOf(pack)) return nullptr;
    PurchaseLayer* dialog =
        PurchaseLayer::create(ZoCallback(), pack.itemId, numbered("store_dialog_%d", row));
    if (!dialog) return nullptr;
    dialog->setPosition(0, 0);
    addChild(dialog, kDialogZ);
    return dialog;
}

void GoldLayer::menuBuyCallback(tern::Ref* sender) {
    // A null sender, or one that is not a node, fails the cast and is ignored. The user data is
    // the row that fillCard stored.
    if (auto* button = dynamic_cast<tern::Node*>(sender)) buyPack(button->getUserData());
}

void GoldLayer::menuBackCallback() {
    // The callback removes this layer, so nothing that uses its members may follow the call.
    back_();
}

void GoldLayer::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "GoldLayer";
}

tern::Size GoldLayer::cellSizeForTable(tern::TableView*) {
    return tern::Size(kCardWidth, kCardHeight);
}

size_t GoldLayer::numberOfCellsInTableView(tern::TableView*) {
    return kPackCount;
}

// Touching a card outside its button does nothing; buying goes through the button alone.
void GoldLayer::tableCellTouched(tern::TableView*, tern::TableViewCell*) {}

tern::TableViewCell* GoldLayer::tableCellAtIndex(tern::TableView* table, size_t idx) {
    if (idx >= static_cast<size_t>(kPackCount)) return nullptr;
    const int row = static_cast<int>(idx);
    tern::TableViewCell* cell =
        TableRows::reuseOrBuild(table, [this, row](tern::TableViewCell* made) { buildCard(made, row); });
    // Filled whether the cell is new or reused, since a reused one may still show another row.
    fillCard(cell, row);
    return cell;
}

// Makes the parts a card keeps for its whole life and tags them, which is how fillCard finds them
// again. The amount label is left empty here, and the menu has no button yet.
void GoldLayer::buildCard(tern::TableViewCell* cell, int row) {
    const tern::Point centre(kCardWidth * 0.5f, kCardHeight * 0.5f);
    if (tern::Sprite* bg = DialogParts::addPicture(cell, "table_item_bg.png", centre, 0)) {
        bg->setTag(kBackgroundTag);
    }
    if (tern::Sprite* ray = DialogParts::addPicture(cell, "item_ray.png", centre, 0)) {
        ray->setTag(kRayTag);
    }
    if (tern::Sprite* picture = DialogParts::addPicture(cell, kPacks[row].picture, tern::Point(83, 171), 1)) {
        picture->setTag(kPictureTag);
    }
    if (tern::Sprite* icon = DialogParts::addPicture(cell, "icon_gold.png", tern::Point(45, 278), 1)) {
        icon->setTag(kGoldIconTag);
    }
    if (tern::LabelBMFont* amount = tern::LabelBMFont::create("", "fonts/number2.fnt")) {
        amount->setAnchorPoint(tern::Point(0, 0));
        amount->setPosition(68, 264);
        cell->addChild(amount, 1, kAmountTag);
    }
    tern::Menu* menu = tern::Menu::create();
    menu->setPosition(0, 0);
    cell->addChild(menu, 2, kMenuTag);
}

// The buy button carries the pack's price, so it is made for the row each time the card is filled.
void GoldLayer::fillCard(tern::TableViewCell* cell, int row) {
    const GoldPack& pack = kPacks[row];
    if (auto* picture = dynamic_cast<tern::Sprite*>(cell->getChildByTag(kPictureTag))) {
        picture->setDisplayFrameWithName(pack.picture);
    }
    if (auto* amount = dynamic_cast<tern::LabelBMFont*>(cell->getChildByTag(kAmountTag))) {
        amount->setString(numbered("X%d", pack.goldShown));
    }
    tern::Node* menu = cell->getChildByTag(kMenuTag);
    if (!menu) return;
    // The old button goes first. Otherwise a reused card would hold two buttons under one tag, the
    // older with the price and row of its former pack.
    menu->removeChildByTag(kButtonTag);
    ZoButton* button = GameUtils::createBuyBtn(
        "draw_btn_1.png", [this](tern::Ref* sender) { menuBuyCallback(sender); }, true, kBuyButtonSize,
        "icon_diamond.png", priceOf(pack), "text_buy.png");
    if (!button) return;
    // Without the row, menuBuyCallback could not tell which card was tapped.
    button->setUserData(row);
    button->setPosition(86, 41);
    menu->addChild(button, 0, kButtonTag);
}
