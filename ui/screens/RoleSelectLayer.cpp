/*
 * Draws one card per hero from the player's profile and the game parameters, and turns taps into a
 * choice, a purchase or a level-up. The table view asks for its cells, and each cell is emptied
 * and rebuilt, so a change shows once the table is reloaded. A level below 1 stands for a hero not
 * owned and steers both the card's look and what a tap does. Buying takes two calls: buyHero notes
 * the hero in heroBeingBought_ and opens the purchase layer, and updateControls has to be called
 * afterwards to select the hero and refresh the cards.
 */
#include "ui/screens/RoleSelectLayer.h"

#include <cstdio>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/Menu.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "ui/screens/HeroPrices.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/screens/UpgradeLayer.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/TableRows.h"
#include "ui/widgets/TextFit.h"
#include "ui/widgets/ZoButton.h"

using tern::Point;
using tern::Size;

namespace {

constexpr const char* kFont = "Marker Felt";
// Half of the 176 that cellSizeForTable gives as a card's width; the two have to change together.
constexpr float kCellCentreX = 88;
constexpr float kCardLevelWidth = 56;  // from the card's edge to its level bar
constexpr float kOpenTime = 0.2f;
constexpr float kOpenScale = 0.1f;
constexpr int kTablePriority = -1;

// The format must take exactly one int: "role_%d_wait_1.png" with hero 2 gives
// "role_2_wait_1.png". A name of more than 47 characters would be cut, not written past the
// buffer.
std::string heroFrame(const char* format, int hero) {
    char frame[48];
    std::snprintf(frame, sizeof frame, format, hero);
    return frame;
}

// The role skill's icon, or none for a hero without one.
const char* skillIcon(int hero) {
    // Id 0 is a real skill here, so a hero without a skill needs some other id.
    switch (ParamManager::getRoleSkillId(hero)) {
        case 0:
            return "btn_skill_protect.png";
        case 1:
            return "btn_skill_revive.png";
        default:
            return nullptr;
    }
}

// Puts the hero's top level in place of each capital N, so the text may hold no other capital N.
// The search resumes behind the inserted digits: with "NN" and 20, the first N becomes 20 at
// position 0 and the search goes on at 2.
std::string maxLevelText(int hero) {
    std::string text = ResMgr::getInstance()->getString("role_max_lv");
    const std::string number = std::to_string(ParamManager::getRoleMaxLv(hero));
    for (size_t at = text.find('N'); at != std::string::npos; at = text.find('N', at + number.size()))
        text.replace(at, 1, number);
    return text;
}

// Passes on null when there is no picture, so callers test the result before they touch it.
tern::Sprite* addPicture(tern::Node* cell, const std::string& frame, const Point& at, int tag,
                         const Point& anchor = Point(0.5f, 0.5f)) {
    tern::Sprite* picture = DialogParts::addPicture(cell, frame, at, 0, anchor);
    if (picture) picture->setTag(tag);
    return picture;
}

tern::LabelTTF* addLabel(tern::Node* cell, const std::string& text, const Point& at, int tag) {
    tern::LabelTTF* label = tern::LabelTTF::create(text, kFont, 14);
    label->setPosition(at);
    cell->addChild(label, 1, tag);
    return label;
}

}  // namespace

RoleSelectLayer* RoleSelectLayer::nodeWithTheGame(MainScene* hub) {
    return tern::createObjectWith<RoleSelectLayer>(
        [&](RoleSelectLayer& layer) { return layer.initWithTheGame(hub); });
}

bool RoleSelectLayer::initWithTheGame(MainScene* hub) {
    if (!Layer::init()) return false;
    hub_ = hub;
    DialogParts::addPanel(this, "draw_title_bg.png", Size(726, 50), Point(38, 366), 0, Point(0, 0));
    DialogParts::addPicture(this, "text_role_sel.png", Point(400, 395), 1);
    DialogParts::addPanel(this, "draw_bg_1.png", Size(730, 373), Point(34, 15), 0, Point(0, 0));
    ZoButton* back = ZoButton::create("btn_ui_back.png", [this](tern::Ref*) { menuBackCallback(); });
    if (back) {
        back->setPosition(65, 390);
        tern::Menu* menu = tern::Menu::create(back);
        menu->setPosition(0, 0);
        addChild(menu, 2);
    }
    // This layer is both the data source and the delegate. The view is 704 wide, just four cells
    // of 176, so the whole row fits side by side.
    table_ = tern::TableView::create(this, Size(704, 329));
    table_->setDirection(tern::ScrollView::Direction::Horizontal);
    table_->setDelegate(this);
    // Ahead of the hub layer below, which claims every touch.
    table_->setTouchPriority(kTablePriority);
    table_->setAnchorPoint(Point(0, 0));
    table_->setPosition(48, 34);
    addChild(table_, 1);
    table_->reloadData();
    return true;
}

tern::TableViewCell* RoleSelectLayer::tableCellAtIndex(tern::TableView* table, size_t idx) {
    tern::TableViewCell* cell = TableRows::reuseOrCreate(table);
    fillCard(cell, static_cast<int>(idx));
    return cell;
}

// A card is drawn afresh each time: its hero, owned or not, selected or not, can change between two
// refreshes, and a card is only a few sprites.
void RoleSelectLayer::fillCard(tern::TableViewCell* cell, int index) {
    // A recycled cell may still hold another hero's parts; left in place, they would lie among the
    // new ones and share their tags.
    cell->removeAllChildrenWithCleanup(true);
    const Point centre(kCellCentreX, 329 * 0.5f);
    // Index 3, the last of the four cells, is no hero: it gets a background only, and returning
    // here keeps the index away from the hero lookups.
    if (index >= kHeroCards) {
        addPicture(cell, "table_item_bg_more_role.png", centre, kCardBackground);
        return;
    }
    addPicture(cell, "table_item_bg.png", centre, kCardBackground);
    fillHeroCard(cell, index);
}

void RoleSelectLayer::fillHeroCard(tern::TableViewCell* cell, int hero) {
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    const bool selected = profile->getRoleId() == hero;
    const int level = profile->getRoleLvByRoleId(hero);
    const int maxLevel = ParamManager::getRoleMaxLv(hero);
    const Point centre(kCellCentreX, 329 * 0.5f);
    if (tern::Sprite* frame = addPicture(cell, "table_item_bg_select.png", centre, kCardSelectFrame))
        frame->setVisible(selected);
    addPicture(cell, "item_ray.png", Point(kCellCentreX, 200), kCardRay);
    DialogParts::addPanel(cell, "draw_round_1.png", Size(105, 25), Point(kCellCentreX, 300), 0);
    // The tag goes to the last child, which has to be the panel just added, so nothing may be
    // added to the cell between these two lines.
    cell->getChildren().back()->setTag(kCardNamePlate);
    addLabel(cell, ParamManager::getRoleName(hero), Point(kCellCentreX, 300), kCardName);
    if (level < 1) {
        addLabel(cell, maxLevelText(hero), Point(kCellCentreX, 275), kCardMaxLevel)
            ->setColor(tern::Color3B(0, 0, 0));
    } else {
        tern::LabelBMFont* lv =
            tern::LabelBMFont::create("LV:" + std::to_string(level), "fonts/arial_white.fnt");
        if (lv) {
            lv->setColor(tern::Color3B(56, 31, 0));
            lv->setPosition(48, 275);
            // Clear of the level bar beside it, whatever the number of digits.
            TextFit::scaleWithin(lv, kCardLevelWidth);
            cell->addChild(lv, 1, kCardLevel);
        }
        // Same position and left-edge anchor as the bar below, so that the fill starts where its
        // background starts.
        addPicture(cell, "role_info_lv_bg.png", Point(77, 275), kCardLevelBarBack, Point(0, 0.5f));
        if (tern::Sprite* fill = tern::Sprite::createWithSpriteFrameName("role_info_lv.png")) {
            tern::ProgressTimer* bar = tern::ProgressTimer::create(fill);
            bar->setType(tern::ProgressTimer::Type::Bar);
            bar->setMidpoint(Point(0, 0.5f));
            bar->setBarChangeRate(Point(1, 0));
            bar->setAnchorPoint(Point(0, 0.5f));
            bar->setPosition(77, 275);
            // Whole percent, rounded down: level 3 of 40 gives 300 / 40 = 7. The test keeps a top
            // level of 0 from dividing by zero.
            bar->setPercentage(maxLevel > 0 ? static_cast<float>(level * 100 / maxLevel) : 0);
            cell->addChild(bar, 1, kCardLevelBar);
        }
    }
    if (tern::Sprite* figure = addPicture(cell, heroFrame("role_%d_wait_1.png", hero), Point(83, 92),
                                          kCardFigure, Point(0.5f, 0)))
        figure->setScale(0.4f);
    if (const char* icon = skillIcon(hero)) {
        if (tern::Sprite* skill = addPicture(cell, icon, Point(132, 236), kCardSkillIcon))
            skill->setScale(0.4f);
    }
    // The width is fixed at 160 and the height left open, so a long text wraps. Anchored by its
    // top edge at y 90, it grows downwards, away from the figure above.
    tern::LabelTTF* desc =
        tern::LabelTTF::create(ParamManager::getRoleSkillDesc(hero), kFont, 14, Size(160, 0),
                               tern::TextHAlignment::Center, tern::TextVAlignment::Top);
    desc->setColor(tern::Color3B(120, 45, 0));
    desc->setAnchorPoint(Point(0.5f, 1));
    desc->setPosition(kCellCentreX, 90);
    cell->addChild(desc, 1, kCardSkillDesc);
    if (tern::Sprite* tick = addPicture(cell, "role_tv_sel.png", Point(150, 296), kCardTick))
        tick->setVisible(selected);
    rebuildButton(cell, hero, level);
}

// Gives the card one of three buttons: the price for a hero not owned, the upgrade caption below
// the top level, and a disabled one at the top level. The first two share a handler, since
// menuBuyCallback reads the level again and decides by itself.
void RoleSelectLayer::rebuildButton(tern::TableViewCell* cell, int hero, int level) {
    const Size size(130, 48);
    ZoButton* button = nullptr;
    // The hero is captured by value because the handler runs long after this call has returned.
    auto onTap = [this, hero](tern::Ref*) { menuBuyCallback(hero); };
    if (level < 1) {
        const ScreenCharge price = HeroPrices::levelCharge(hero, 0);
        const char* icon = price.currency == kItemIdDiamond ? "icon_diamond.png" : "icon_gold.png";
        button = GameUtils::createBuyBtn("draw_btn_1.png", onTap, true, size, icon, price.amount);
    } else if (level < ParamManager::getRoleMaxLv(hero)) {
        button = GameUtils::createNormalBtn("draw_btn_1.png", onTap, true, size, "text_upgrade_big.png");
    } else {
        button = GameUtils::createNormalBtn("draw_btn_3.png", nullptr, true, size, "text_full_lv.png");
        if (button) button->setEnabled(false);
    }
    if (!button) return;
    button->setUserData(hero);
    button->setTag(kCardButton);
    button->setPosition(86, 41);
    tern::Menu* menu = tern::Menu::create(button);
    menu->setPosition(0, 0);
    cell->addChild(menu, 2, kCardMenu);
}

// Has to run after the inventory has changed. While the hero being bought is still at level 0 the
// note is kept and only the display is refreshed; once the level is 1 or more the hero is
// selected.
void RoleSelectLayer::updateControls() {
    if (heroBeingBought_ >= 0 &&
        UserDataManager::sharedUserDataManager()->getRoleLvByRoleId(heroBeingBought_) >= 1) {
        // Selecting comes before the reload below, so the redrawn cards show the new choice.
        // Clearing the note keeps later refreshes from overriding a hero the player picks
        // afterwards.
        selectHero(heroBeingBought_);
        heroBeingBought_ = -1;
    }
    table_->reloadData();
    // With no upgrade layer open the lookup gives null, and the cast of null is null too, so the
    // call is skipped.
    if (auto* upgrade = dynamic_cast<UpgradeLayer*>(getChildByTag(kUpgradeTag))) upgrade->updateControls();
}

// An owned hero is chosen; a hero not owned yet is offered for sale. The chosen hero is always one
// the player owns, so a run never starts with a hero of level 0.
void RoleSelectLayer::tableCellTouched(tern::TableView*, tern::TableViewCell* cell) {
    const int index = static_cast<int>(cell->getIdx());
    if (index >= kHeroCards) return;
    if (UserDataManager::sharedUserDataManager()->getRoleLvByRoleId(index) < 1) {
        menuBuyCallback(index);
        return;
    }
    selectHero(index);
    table_->reloadData();
}

// Does not check ownership itself: a caller must first have seen a level of at least 1, as
// updateControls and tableCellTouched do.
void RoleSelectLayer::selectHero(int hero) {
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    profile->setRoleId(hero);
    profile->saveUserData();
}

// Serves the card's button and a touch on a card not owned. An owned hero leads to the upgrade
// layer, any other to buyHero.
void RoleSelectLayer::menuBuyCallback(int hero) {
    const int level = UserDataManager::sharedUserDataManager()->getRoleLvByRoleId(hero);
    if (level >= 1) {
        // Only one upgrade layer at a time: a second tap while one is up does nothing.
        if (UpgradeLayer::getCurUpgradeLayer()) return;
        UpgradeLayer* upgrade = UpgradeLayer::nodeWithTheGame(hub_, hero);
        if (!upgrade) return;
        upgrade->setPosition(0, 0);
        upgrade->setScale(kOpenScale);
        upgrade->runAction(tern::ScaleTo::create(kOpenTime, 1));
        addChild(upgrade, 4, kUpgradeTag);
        return;
    }
    buyHero(hero);
}

// The hero's price is paid with the hero in one purchase; the hero is chosen once the inventory holds
// it, so a refused purchase leaves both the currency and the chosen hero as they were.
void RoleSelectLayer::buyHero(int hero) {
    if (PurchaseLayer::getCurPurchaseLayer()) return;
    // Two codings of currency meet here: this one uses 0 for gold, while the charge's currency is
    // compared with item ids in rebuildButton.
    const int currency = ParamManager::getRoleCurrency(hero, 0);
    const ScreenCharge price = HeroPrices::levelCharge(hero, 0);
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    const int available = currency == 0 ? profile->getGoldCount() : profile->getDiamondCount();
    if (available >= price.amount) {
        // Noted before the purchase layer opens, so that updateControls finds it whenever the
        // purchase goes through.
        heroBeingBought_ = hero;
        addPurchase(HeroPrices::goodId(hero), "store_dialog_" + std::to_string(hero), price);
        return;
    }
    // Short of gold, the player is offered the gold pack if the diamonds cover its price: with a
    // pack at 50 diamonds, 60 are enough and 40 are not. Short of diamonds, or unable to pay for
    // the pack, the tap opens nothing. The note of a hero being bought is left alone, since a pack
    // brings no hero.
    const int exchangePrice =
        static_cast<int>(InventoryService::getInstance()->getItemPrice(PurchaseLayer::kGoldPack));
    if (currency == 0 && profile->getDiamondCount() >= exchangePrice)
        addPurchase(PurchaseLayer::kGoldPack, "", ScreenCharge());
}

void RoleSelectLayer::addPurchase(const std::string& itemId, const std::string& text,
                                  const ScreenCharge& charge) {
    // The callback is empty: this screen learns of the outcome through updateControls.
    PurchaseLayer* purchase = PurchaseLayer::create(ZoCallback(), itemId, text, charge);
    if (!purchase) return;
    purchase->setPosition(0, 0);
    addChild(purchase, 4);
}

void RoleSelectLayer::menuBackCallback() {
    if (hub_) hub_->closeCurLayer();
}

// The hub's bonus row follows the hero chosen here.
void RoleSelectLayer::onExit() {
    Layer::onExit();
    // The choice is already saved by selectHero; this only notifies the hub layer, if there is
    // one.
    if (MainLayer* hubLayer = MainLayer::getInstance()) hubLayer->updateRoleExtInfo();
}

void RoleSelectLayer::describe(tern::NodeDescription& description) const {
    Layer::describe(description);
    description.kind = "RoleSelectLayer";
}
