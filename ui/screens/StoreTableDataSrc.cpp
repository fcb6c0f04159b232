/*
 * Turns a fixed table of goods into shop rows and opens the purchase dialog for one of them. When
 * the table asks for a row, tableCellAtIndex takes a used cell or builds one, and fillCell then
 * finds the cell's parts by tag and writes the row's content into them. A tap on a row's button
 * goes out through the handler given at creation, and the button's user data tells which row it
 * was. Nothing here watches the inventory, so after a purchase the rows have to be asked for
 * again.
 */
#include "ui/screens/StoreTableDataSrc.h"

#include <string>

#include "data/GameUtils.h"
#include "data/ResMgr.h"
#include "engine/input/Menu.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "platform/InventoryService.h"
#include "ui/run/DialogParts.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/widgets/TextFit.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoLable.h"

namespace {

// These codes go unchanged into GameUtils::getCurrencyState, so they must keep the values it
// expects.
constexpr int kGold = 0;
constexpr int kDiamonds = 1;
constexpr int kDialogZ = 4;

// Diamonds pay for the senior random tool and the long sprint; gold for the rest.
const StoreGood kGoods[StoreTableDataSrc::kGoodCount] = {
    {false, true, "itemid_good_random_tool_2", "store_sub_title_5", "store_item_do_box.png", kDiamonds},
    {false, true, "itemid_good_random_tool", "store_sub_title_0", "store_item_gold_box.png", kGold},
    {true, false, "itemid_good_sprint_2", "store_sub_title_6", "store_item_dash_2.png", kDiamonds},
    {true, false, "itemid_good_sprint", "store_sub_title_1", "store_item_dash.png", kGold},
    {true, false, "itemid_good_protect", "store_sub_title_2", "store_item_protect.png", kGold},
    {true, false, "itemid_good_fight", "store_sub_title_3", "store_item_fight.png", kGold},
    {true, false, "itemid_good_double_gold", "store_sub_title_4", "random_gold_add.png", kGold},
};

// Used both when the button is built and when its image is swapped, so the two states have the
// same size.
const tern::Size kButtonSize(85, 50);
// The description's room, from its left edge to the buy button.
constexpr float kDescriptionWidth = 148;

int balanceOf(const StoreGood& good) {
    return InventoryService::getInstance()->getItemBalance(good.itemId);
}

// A power-up good the player already holds waits for a run to use it up before it is sold again.
bool isInUse(const StoreGood& good) {
    // A usable good with a balance of 1 is in use; a random tool with a balance of 3 is not, so it
    // can be bought again and again.
    return good.usable && balanceOf(good) > 0;
}

// The price label and the check in buyGood both read the price here, so the amount shown and the
// amount checked come from one source.
int priceOf(const char* itemId) {
    return static_cast<int>(InventoryService::getInstance()->getItemPrice(itemId));
}

// Gives null both when no child has the tag and when the child is of another type, so callers skip
// a part that could not be made.
template <typename T>
T* child(tern::Node* cell, int tag) {
    return dynamic_cast<T*>(cell->getChildByTag(tag));
}

void setFrame(tern::Node* cell, int tag, const std::string& frame) {
    if (auto* sprite = child<tern::Sprite>(cell, tag)) sprite->setDisplayFrameWithName(frame);
}

}  // namespace

// The row is used as it comes, without the range check that buyGood makes, so the caller must keep
// it within 0 to 6.
const StoreGood& StoreTableDataSrc::getGood(int row) {
    return kGoods[row];
}

StoreTableDataSrc* StoreTableDataSrc::create(ZoHandler<tern::Ref*> buy) {
    return tern::createObject<StoreTableDataSrc>(std::move(buy));
}

bool StoreTableDataSrc::init(ZoHandler<tern::Ref*> buy) {
    if (!tern::Node::init()) return false;
    buy_ = std::move(buy);
    return true;
}

PurchaseLayer* StoreTableDataSrc::buyGood(int row, tern::Node* parent) {
    if (row < 0 || row >= kGoodCount || !parent) return nullptr;
    const StoreGood& good = kGoods[row];
    // The row's button is disabled while the good is held, but the cell may have been filled
    // before the balance changed, so the inventory is asked again.
    if (isInUse(good)) return nullptr;
    const char* itemId = good.itemId;
    switch (GameUtils::getCurrencyState(good.currency, priceOf(good.itemId))) {
        case GameUtils::kCanPay:
            break;
        case GameUtils::kGoldShortCanExchange:
            // Only the item changes: the same dialog is opened below, for the gold pack instead of
            // the good.
            itemId = PurchaseLayer::kGoldPack;
            break;
        default:
            return nullptr;
    }
    PurchaseLayer* dialog = PurchaseLayer::create(ZoCallback(), itemId, "");
    if (!dialog) return nullptr;
    dialog->setPosition(0, 0);
    parent->addChild(dialog, kDialogZ);
    return dialog;
}

tern::Size StoreTableDataSrc::cellSizeForTable(tern::TableView*) {
    return tern::Size(kCellWidth, kCellHeight);
}

size_t StoreTableDataSrc::numberOfCellsInTableView(tern::TableView*) {
    return kGoodCount;
}

// Touching the row itself buys nothing; only its button does.
void StoreTableDataSrc::tableCellTouched(tern::TableView*, tern::TableViewCell*) {}

tern::TableViewCell* StoreTableDataSrc::tableCellAtIndex(tern::TableView* table, size_t idx) {
    // The index is unsigned, so one upper bound is enough: 0 to 6 pass, 7 gives no cell.
    if (idx >= static_cast<size_t>(kGoodCount)) return nullptr;
    tern::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = tern::TableViewCell::create();
        buildCell(cell, static_cast<int>(idx));
    }
    // Needed for new and reused cells alike, since a reused one still shows the row it served
    // before.
    fillCell(cell, static_cast<int>(idx));
    return cell;
}

// The parts every row has, made for the row that first needs the cell; a cell is reused for other rows,
// and fillCell gives it each row's content.
void StoreTableDataSrc::buildCell(tern::TableViewCell* cell, int row) {
    if (tern::Sprite* bg =
            DialogParts::addPicture(cell, "main_item_bg.png", tern::Point(0, 0), 0, tern::Point(0, 0))) {
        bg->setTag(kBackgroundTag);
    }
    // The row only picks the first picture here; fillCell sets it again at once, as it does for
    // each later row.
    if (tern::Sprite* picture = DialogParts::addPicture(cell, kGoods[row].picture, tern::Point(53, 32), 0)) {
        picture->setTag(kPictureTag);
    }
    ZoLable* count = ZoLable::node(tern::Sprite::createWithSpriteFrameName("amount_tip_bg.png"), "");
    count->setPosition(17, 50);
    cell->addChild(count, 1, kCountTag);
    if (tern::Sprite* icon = DialogParts::addPicture(cell, "icon_gold.png", tern::Point(109, 42), 0)) {
        icon->setScale(0.7f);
        icon->setTag(kCurrencyTag);
    }
    if (tern::LabelBMFont* price = tern::LabelBMFont::create("0", "fonts/number2.fnt")) {
        price->setAnchorPoint(tern::Point(0, 0));
        price->setPosition(128, 30);
        cell->addChild(price, 0, kPriceTag);
    }
    tern::LabelTTF* description = tern::LabelTTF::create("", "Marker Felt", 12);
    description->setColor(tern::Color3B(102, 0, 255));
    description->setAnchorPoint(tern::Point(0, 0));
    description->setPosition(90, 10);
    cell->addChild(description, 0, kDescriptionTag);
    if (tern::Sprite* hot = DialogParts::addPicture(cell, "tip_hot.png", tern::Point(214, 40), 1)) {
        hot->setTag(kHotTag);
    }
    // The button holds a plain pointer to this data source, so the source must outlive every cell
    // that can still be tapped.
    ZoButton* button = GameUtils::createNormalBtn(
        "draw_btn_1.png", [this](tern::Ref* sender) { buy_(sender); }, true, kButtonSize, "text_buy.png");
    tern::Menu* menu = tern::Menu::create();
    menu->setPosition(0, 0);
    cell->addChild(menu, 1, kMenuTag);
    // The menu is already in the cell, so without a button fillCell finds an empty menu and leaves
    // the button steps out.
    if (!button) return;
    button->setPosition(285, 30);
    menu->addChild(button, 0, kButtonTag);
}

void StoreTableDataSrc::fillCell(tern::TableViewCell* cell, int row) {
    const StoreGood& good = kGoods[row];
    const int balance = balanceOf(good);
    const bool inUse = isInUse(good);
    setFrame(cell, kPictureTag, good.picture);
    setFrame(cell, kCurrencyTag, good.currency == kDiamonds ? "icon_diamond.png" : "icon_gold.png");
    if (auto* price = child<tern::LabelBMFont>(cell, kPriceTag)) {
        price->setString(std::to_string(priceOf(good.itemId)));
    }
    if (auto* description = child<tern::LabelTTF>(cell, kDescriptionTag)) {
        // The text starts at x 90, so a width of 148 lets it reach x 238.
        TextFit::setWithin(description, ResMgr::getInstance()->getString(good.titleKey), kDescriptionWidth);
    }
    if (tern::Node* hot = cell->getChildByTag(kHotTag)) hot->setVisible(good.hot);
    if (auto* count = child<ZoLable>(cell, kCountTag)) {
        // Tied to inUse and not to the balance: a random tool with a balance of 2 shows no count.
        count->setVisible(inUse);
        count->setText(std::to_string(balance));
    }
    // The button is a child of the menu, not of the cell, so it takes two lookups.
    tern::Node* menu = cell->getChildByTag(kMenuTag);
    auto* button = menu ? dynamic_cast<ZoButton*>(menu->getChildByTag(kButtonTag)) : nullptr;
    if (!button) return;
    // Has to be set on each fill: a cell that moved from row 1 to row 5 would otherwise still
    // order the good of row 1.
    button->setUserData(row);
    // Image, text and enabled state are set for both cases, because a reused cell may come from a
    // row in the opposite state.
    button->setImage(inUse ? "draw_btn_4.png" : "draw_btn_1.png", true, kButtonSize);
    button->setTextImage(inUse ? "text_using.png" : "text_buy.png");
    button->setEnabled(!inUse);
}
