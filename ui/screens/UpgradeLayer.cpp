/*
 * Shows one hero's attributes at its present level, previews the next level and starts the
 * purchase of it. The build methods run once and create the labels, bars and pictures;
 * createBuyBtn and updateInfo fill them afterwards and can run again whenever the level changes.
 * Attributes are known by a row number from 0 to 8, which picks the table value, the number
 * format, the caption text and the array slot alike. A tap on the buy button checks the currency
 * and opens a PurchaseLayer on top; the new level shows once updateControls is called.
 */
#include "ui/screens/UpgradeLayer.h"

#include <cstdio>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "ui/run/DialogParts.h"
#include "ui/screens/HeroPrices.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoHealthBar.h"
#include "ui/widgets/ZoScaleBar.h"

using tern::Color3B;
using tern::Point;
using tern::Size;

namespace {

constexpr const char* kFont = "Marker Felt";
constexpr float kFlashFrameTime = 0.1f;
constexpr int kHealthIcons = 6;
constexpr float kIconScale = 0.6f;
const Color3B kCaptionColour(118, 215, 255);
const Color3B kValueColour(255, 246, 0);
const Color3B kNextCaptionColour(0, 70, 140);
const Color3B kNextValueColour(170, 60, 0);
// Anchor points for labels. With kRight the right edge stays in place, so values of different
// lengths line up at the same x.
const Point kLeft(0, 0.5f);
const Point kRight(1, 0.5f);
const Point kCentre(0.5f, 0.5f);
// Icons of the bar rows: fight, magnet, flying items, invincibility, sprint.
const char* const kBarIcons[UpgradeLayer::kBarRows] = {
    "role_info_fire.png", "item_magnet.png", "item_wing_1.png", "item_invincible.png", "item_dash.png"};
// The first two captions stay as they are; the third is only a start value, which fillNextLevel
// replaces when it shows the row.
const char* const kNextCaptionKeys[UpgradeLayer::kNextRows] = {"role_info_5", "role_info_6", "role_info_4"};
const char* const kNextIcons[UpgradeLayer::kNextRows] = {"text_golde_add.png", "text_score_add.png",
                                                         "text_magnet_time.png"};

std::string text(const std::string& key) {
    return ResMgr::getInstance()->getString(key);
}

// The row number is part of the text key, so row 3 reads "role_info_3"; renumbering rows would
// also change their captions.
std::string rowKey(int row) {
    return "role_info_" + std::to_string(row);
}

// The hero's attribute of a row at a level, as the level tables give it.
float attribute(int row, int hero, int level) {
    // Row 2 depends on the level alone, not on the hero. Row 8 has no case of its own and is
    // served by the default, so a new row needs a case before it.
    switch (row) {
        case 0:
            return static_cast<float>(ParamManager::getRoleFight(hero, level));
        case 1:
            return ParamManager::getRoleMagnetTime(hero, level);
        case 2:
            return ParamManager::getRoleFlyItemProb(level);
        case 3:
            return ParamManager::getRoleIvbTime(hero, level);
        case 4:
            return ParamManager::getRoleSpintTime(hero, level);
        case 5:
            return static_cast<float>(ParamManager::getRoleGoldAdd(hero, level));
        case 6:
            return static_cast<float>(ParamManager::getRoleScoreAdd(hero, level));
        case 7:
            return ParamManager::getRoleSkillTime(hero, level);
        default:
            return ParamManager::getRoleCDTime(hero, level);
    }
}

// Fight is a whole number, the flying-item chance a percentage, the bonuses percentages added, every
// other row a time in seconds.
std::string shown(int row, float value) {
    // Examples: 12 in row 0 gives "12", 7.6 in row 2 gives "8%", 15 in row 5 gives "+15%", and 7.5
    // in row 1 gives "7.5" followed by the unit text.
    char out[32];
    if (row == 0) {
        std::snprintf(out, sizeof out, "%d", static_cast<int>(value));
    } else if (row == 2) {
        std::snprintf(out, sizeof out, "%.0f%%", static_cast<double>(value));
    } else if (row == 5 || row == 6) {
        std::snprintf(out, sizeof out, "+%d%%", static_cast<int>(value));
    } else {
        std::snprintf(out, sizeof out, "%.1f%s", static_cast<double>(value),
                      text("role_info_desc_0").c_str());
    }
    return out;
}

// Hero 0 has no role skill, hero 2's skill has no cooldown.
bool rowShown(int row, int hero) {
    // Rows 0 to 6 show for every hero. Hero 0 gets neither skill row, hero 1 gets both, and hero 2
    // gets row 7 only.
    if (row == 7) return hero != 0;
    if (row == 8) return hero == 1;
    return true;
}

// Cuts the fraction off: 3 of 8 is 37.5 and gives 37. A top value of zero or less gives 0 instead
// of a division by zero.
int percentOf(float value, float top) {
    return top > 0 ? static_cast<int>(value * 100 / top) : 0;
}

}  // namespace

UpgradeLayer* UpgradeLayer::nodeWithTheGame(MainScene* hub, int hero) {
    return tern::createObjectWith<UpgradeLayer>(
        [&](UpgradeLayer& layer) { return layer.initWithTheGame(hub, hero); });
}

// The hero and its top level are set first because the builders and fillers read them.
// updateControls must come last: it writes to labels and to the note that the builders create,
// mostly without a null check.
bool UpgradeLayer::initWithTheGame(MainScene* hub, int hero) {
    if (!ZoDialog::init(ZoCallback(), false)) return false;
    hub_ = hub;
    hero_ = hero;
    maxLevel_ = ParamManager::getRoleMaxLv(hero);
    // Loaded ahead of the builders, which ask for sprite frames by name.
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("gamescene/items.plist");
    buildFrame();
    buildFigure();
    buildHealthRow();
    buildAttributes();
    buildBonusBox();
    buildNextLevel();
    updateControls();
    return true;
}

// The label becomes a child of this layer at z 1. Members keep the returned pointer as a plain
// one, so such a label must stay a child for as long as it is updated.
tern::LabelTTF* UpgradeLayer::addLabel(const std::string& content, float size, const Point& at,
                                       const Color3B& color, const Point& anchor) {
    tern::LabelTTF* label = tern::LabelTTF::create(content, kFont, size);
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    addChild(label, 1);
    return label;
}

void UpgradeLayer::buildFrame() {
    // The layers from back to front are the shade at -1, panels at 0, most content at 1, buttons
    // and the flash at 2, and the purchase dialog at 4.
    DialogParts::addShade(this, -1);
    DialogParts::addPanel(this, "draw_bg_2.png", Size(573, 314), Point(114, 67), 0, Point(0, 0));
    DialogParts::addPanel(this, "draw_title_bg.png", Size(573, 49), Point(114, 372), 0, Point(0, 0));
    DialogParts::addPicture(this, "text_upgrade_info.png", Point(400, 395), 1);
    ZoButton* back = ZoButton::create("btn_ui_back.png", [this](tern::Ref*) { menuOnBackCB(); });
    if (back) {
        back->setPosition(142, 397);
        addChild(back, 2);
    }
}

void UpgradeLayer::buildFigure() {
    DialogParts::addPanel(this, "draw_round_1.png", Size(105, 25), Point(166, 345), 1, Point(0, 0));
    addLabel(ParamManager::getRoleName(hero_), 14, Point(218, 357), Color3B(255, 255, 255), kCentre);
    DialogParts::addPanel(this, "role_ray.png", Size(190, 276), Point(123, 97), 0, Point(0, 0));
    char frame[32];
    // Hero 2 gives "role_2_wait_1.png".
    std::snprintf(frame, sizeof frame, "role_%d_wait_1.png", hero_);
    if (tern::Sprite* figure = DialogParts::addPicture(this, frame, Point(218, 102), 1, Point(0.5f, 0))) {
        figure->setScale(0.5f);
    }
    // Lies one step above the figure at the same x and stays hidden until showUpgradeAni plays it.
    flash_ = DialogParts::addPicture(this, "role_update_1.png", Point(218, 172), 2);
    if (flash_) flash_->setVisible(false);
    tern::LabelTTF* skill =
        tern::LabelTTF::create(ParamManager::getRoleSkillDesc(hero_), kFont, 14, Size(180, 0),
                               tern::TextHAlignment::Center, tern::TextVAlignment::Center);
    skill->setColor(Color3B(102, 0, 255));
    skill->setPosition(216, 100);
    addChild(skill, 2);
}

void UpgradeLayer::buildHealthRow() {
    health_ = ZoScaleBar::create("ui/mainui.pvr.ccz", "main_icon_hp_invaild.png", "main_icon_hp.png",
                                 "main_icon_hp_invaild.png", kHealthIcons);
    // The screen still opens without the hearts; health_ stays null, which updateInfo checks.
    if (!health_) {
        tern::log(tern::LogLevel::Warning,
                  "UpgradeLayer: the health row's art is missing; health is not shown");
        return;
    }
    // Hero 0 can never hold more than four hearts, the others five.
    health_->setUseableCount(hero_ == 0 ? 4 : 5);
    health_->getBatchNode()->setScale(0.9f);
    health_->setZoScaleBarPosition(Point(416.67f, 366.67f));
    // Only the batch node enters the scene, not the bar object itself, so health_ holds a counted
    // reference to keep the bar alive for later updates.
    addChild(health_->getBatchNode(), 1);
}

void UpgradeLayer::buildAttributes() {
    DialogParts::addPanel(this, "draw_rect.png", Size(179, 290), Point(315, 75), 0, Point(0, 0));
    levelLabel_ = addLabel("", 14, Point(349, 340), kValueColour, kCentre);
    for (int row = 0; row < kBarRows; ++row) {
        // Rows stand 37 apart, going down from y 309 in row 0 to y 161 in row 4.
        const float y = 309.0f - 37.0f * static_cast<float>(row);
        if (tern::Sprite* icon = DialogParts::addPicture(this, kBarIcons[row], Point(349, y), 1))
            icon->setScale(kIconScale);
        bars_[row] =
            ZoHealthBar::nodeWithSprite(tern::Sprite::createWithSpriteFrameName("role_info_prog_bg.png"),
                                        tern::Sprite::createWithSpriteFrameName("role_info_prog.png"), 0);
        // A bar that could not be made leaves its slot null; the row still gets its caption and
        // value.
        if (bars_[row]) {
            bars_[row]->setPosition(373, y - 5);
            addChild(bars_[row], 1);
        }
        // Caption and value stand above their own bar, level with the row's icon: below the bar they
        // would sit beside the next row's icon.
        captions_[row] = addLabel(text(rowKey(row)), 12, Point(373, y + 9), kCaptionColour, kLeft);
        values_[row] = addLabel("", 12, Point(480, y + 9), kValueColour, kRight);
    }
    const char* bonusIcons[] = {"text_golde_add.png", "text_score_add.png"};
    // Rows 5 and 6 stand at y 120 and 95 and have a picture in place of a caption, so their slots
    // in captions_ stay null.
    for (int row = 5; row <= 6; ++row) {
        const float y = 120.0f - 25.0f * static_cast<float>(row - 5);
        DialogParts::addPicture(this, bonusIcons[row - 5], Point(349, y), 1);
        values_[row] = addLabel("", 14, Point(385, y), kValueColour, kLeft);
    }
}

void UpgradeLayer::buildBonusBox() {
    DialogParts::addPanel(this, "draw_round_2.png", Size(144, 90), Point(522, 140), 0, Point(0, 0));
    addLabel(text("role_info_desc_2"), 14, Point(594, 218), Color3B(102, 0, 255), kCentre);
    // Completes values_: rows 0 to 6 come from buildAttributes, rows 7 and 8 from here at y 192
    // and 162. fillAttributes relies on all nine being there.
    for (int row = 7; row <= 8; ++row) {
        const float y = 192.0f - 30.0f * static_cast<float>(row - 7);
        captions_[row] = addLabel(text(rowKey(row)), 12, Point(530, y), Color3B(102, 0, 255), kLeft);
        values_[row] = addLabel("", 12, Point(660, y), Color3B(150, 70, 0), kRight);
    }
}

void UpgradeLayer::buildNextLevel() {
    DialogParts::addPicture(this, "draw_ribbon.png", Point(590, 348), 0);
    nextTitle_ = addLabel(text("role_info_desc_3"), 16, Point(595, 350), Color3B(255, 255, 255), kCentre);
    for (int row = 0; row < kNextRows; ++row) {
        const float y = 310.0f - 28.0f * static_cast<float>(row);
        nextIcons_[row] = DialogParts::addPicture(this, kNextIcons[row], Point(548, y), 1);
        // The next level's rows stand on the light body, where the light captions would not read.
        nextCaptions_[row] =
            addLabel(text(kNextCaptionKeys[row]), 12, Point(582, y), kNextCaptionColour, kLeft);
        nextValues_[row] = addLabel("", 12, Point(680, y), kNextValueColour, kRight);
    }
    // Set once and never changed later: the third row tells which attribute improves through its
    // caption, not by a number.
    nextValues_[2]->setString(text("role_info_desc_1"));
    // Groups the badge and its note, so that one setVisible switches both. It takes the place of
    // the next-level rows at the top level.
    maxNote_ = tern::Node::create();
    maxNote_->setPosition(596, 300);
    DialogParts::addPicture(maxNote_, "text_maxlv.png", Point(0, 0), 0);
    tern::LabelTTF* note = tern::LabelTTF::create(text("upgrade_max_lv_tips"), kFont, 14, Size(135, 40),
                                                  tern::TextHAlignment::Center, tern::TextVAlignment::Center);
    maxNote_->addChild(note, 1);
    addChild(maxNote_, 1);
}

void UpgradeLayer::updateControls() {
    createBuyBtn();
    updateInfo();
}

// The price and the icon are given when a button is made, so a new level needs a new button.
void UpgradeLayer::createBuyBtn() {
    // Read here as well as in updateInfo, since either method can be called without the other.
    level_ = UserDataManager::sharedUserDataManager()->getRoleLvByRoleId(hero_);
    // Hides the former button first, so that its old price does not show along with the new one.
    if (buyButton_) buyButton_->setVisible(false);
    const Size size(165, 47);
    if (level_ >= maxLevel_) {
        buyButton_ = GameUtils::createNormalBtn("draw_btn_3.png", nullptr, true, size, "text_full_lv.png");
        // At the top level the button only carries the "full" text; it has no handler and takes no
        // taps.
        if (buyButton_) buyButton_->setEnabled(false);
    } else {
        const ScreenCharge charge = HeroPrices::levelCharge(hero_, level_);
        // charge.currency is compared with an item id here, unlike the currency code that
        // menuOnBuyCB passes to getCurrencyState.
        const char* icon = charge.currency == kItemIdDiamond ? "icon_diamond.png" : "icon_gold.png";
        buyButton_ = GameUtils::createBuyBtn(
            "draw_btn_1.png", [this](tern::Ref*) { menuOnBuyCB(); }, true, size, icon, charge.amount,
            "text_upgrade.png");
    }
    if (!buyButton_) return;
    buyButton_->setPosition(510, 77);
    addChild(buyButton_, 2);
}

void UpgradeLayer::updateInfo() {
    level_ = UserDataManager::sharedUserDataManager()->getRoleLvByRoleId(hero_);
    if (health_) {
        // The count takes effect on the picture through updateScaleBar, so the two calls belong
        // together in this order.
        health_->setActiveCount(ParamManager::getRoleHP(hero_, level_));
        health_->updateScaleBar();
    }
    char lv[16];
    std::snprintf(lv, sizeof lv, "LV:%d", level_);
    levelLabel_->setString(lv);
    fillAttributes();
    fillNextLevel();
}

void UpgradeLayer::fillAttributes() {
    for (int row = 0; row < kAttributeRows; ++row) {
        const bool visible = rowShown(row, hero_);
        // Visibility is set before the skip, so a row this hero lacks is hidden and its value is
        // never looked up.
        values_[row]->setVisible(visible);
        // Null for rows 5 and 6, which have no caption.
        if (captions_[row]) captions_[row]->setVisible(visible);
        if (!visible) continue;
        const float value = attribute(row, hero_, level_);
        values_[row]->setString(shown(row, value));
        // The bar compares the present level with the hero's own top level: a fight of 30 against
        // 40 at the top fills 75 percent, and at the top level a value above zero fills the bar.
        if (row < kBarRows && bars_[row])
            bars_[row]->setPercent(percentOf(value, attribute(row, hero_, maxLevel_)));
    }
}

// The third row names the first of fight, magnet, flying items, invincibility and sprint that the next
// level raises, if any does.
void UpgradeLayer::fillNextLevel() {
    // The note and the preview rows exclude each other, so each pass sets both sides.
    const bool top = level_ >= maxLevel_;
    maxNote_->setVisible(top);
    nextTitle_->setString(text(top ? "upgrade_max_lv_title" : "role_info_desc_3"));
    for (int row = 0; row < kNextRows; ++row) {
        nextCaptions_[row]->setVisible(!top);
        nextValues_[row]->setVisible(!top);
        if (nextIcons_[row]) nextIcons_[row]->setVisible(!top);
    }
    // Stops here at the top level, so the lines below never look up a level beyond maxLevel_.
    if (top) return;
    // Shows the whole bonus of the next level, not the gain: going from 10 to 15 reads "+15%".
    nextValues_[0]->setString(shown(5, attribute(5, hero_, level_ + 1)));
    nextValues_[1]->setString(shown(6, attribute(6, hero_, level_ + 1)));
    // Stays at -1 when no bar row changes. If fight stays the same while magnet and sprint both
    // change, the loop stops at 1 and sprint is not mentioned.
    int improved = -1;
    for (int row = 0; row < kBarRows && improved < 0; ++row) {
        if (attribute(row, hero_, level_) != attribute(row, hero_, level_ + 1)) improved = row;
    }
    const bool shownRow = improved >= 0;
    // Overrides the loop above, which has just shown all three rows: the third one goes away again
    // when nothing improves.
    nextCaptions_[2]->setVisible(shownRow);
    nextValues_[2]->setVisible(shownRow);
    if (nextIcons_[2]) nextIcons_[2]->setVisible(shownRow);
    if (shownRow) nextCaptions_[2]->setString(text(rowKey(improved)));
}

// The level is paid and given in one purchase, so a refused one keeps the gold; a second tap while
// the first purchase is on its way buys nothing more.
void UpgradeLayer::menuOnBuyCB() {
    // Both checks come before any sound or dialog, so a tap that is turned away has no effect at
    // all.
    if (level_ >= maxLevel_ || PurchaseLayer::getCurPurchaseLayer()) return;
    // getCurrencyState takes the currency code, which is why it is read separately from the
    // charge.
    const int currency = ParamManager::getRoleCurrency(hero_, level_);
    const ScreenCharge charge = HeroPrices::levelCharge(hero_, level_);
    PurchaseLayer* purchase = nullptr;
    switch (GameUtils::getCurrencyState(currency, charge.amount)) {
        case GameUtils::kCanPay:
            // Sound and flash answer the tap at once, before the purchase is created, so they do
            // not tell whether it went through.
            GameUtils::playEffect("role_upgrade.mp3");
            showUpgradeAni();
            // Hands over the same charge that was checked above, so the amount checked and the
            // amount requested agree.
            purchase = PurchaseLayer::create(ZoCallback(), HeroPrices::goodId(hero_), "", charge);
            break;
        // Opens the gold pack instead of the level, without sound or flash; the hero's level is
        // not part of this purchase.
        case GameUtils::kGoldShortCanExchange:
            purchase = PurchaseLayer::create(ZoCallback(), PurchaseLayer::kGoldPack, "");
            break;
        default:
            return;
    }
    if (!purchase) return;
    // Above this screen, so that the gold exchange's buttons get the touches first.
    purchase->setHandlerPriority(kTouchPriority - 1);
    purchase->setPosition(0, 0);
    addChild(purchase, 4);
}

void UpgradeLayer::showUpgradeAni() {
    // The picture is decoration: without it the purchase goes on with no flash.
    if (!flash_) return;
    tern::Animation* animation = tern::Animation::create();
    // Runs up to the third frame and back down; six frames of 0.1 seconds make 0.6 seconds.
    for (int n : {1, 2, 3, 3, 2, 1})
        animation->addSpriteFrameWithName("role_update_" + std::to_string(n) + ".png");
    animation->setDelayPerUnit(kFlashFrameTime);
    // Ends a flash that is still running, whose closing Hide would otherwise cut the new one
    // short.
    flash_->stopAllActions();
    flash_->runAction(
        tern::Sequence::create(tern::Show::create(), tern::Animate::create(animation), tern::Hide::create()));
}

void UpgradeLayer::menuOnBackCB() {
    close();
}

void UpgradeLayer::close() {
    // A second call, such as a double tap on the back button, must not take the layer out twice.
    if (closed_) return;
    closed_ = true;
    // Comes before the removal, so that getCurUpgradeLayer no longer hands out a layer on its way
    // out. Nothing touches the layer after getRemoved.
    stopBeingCurrent();
    getRemoved();
}

void UpgradeLayer::describe(tern::NodeDescription& description) const {
    // The base fills the description first, so that the kind set here is the one that stays.
    ZoDialog::describe(description);
    description.kind = "UpgradeLayer";
    description.extra["hero"] = static_cast<double>(hero_);
    description.extra["level"] = static_cast<double>(level_);
}
