/*
 * Builds the screen's fixed parts once and then fills in what depends on the level in
 * updateControls. level_ is a copy of the good's balance in the inventory, and the pips, the
 * durations, the price and the kind of button all follow from it. Buying hands over to a
 * PurchaseLayer laid on top and leaves level_ as it was, so updateControls has to run after a
 * purchase before the new level shows and the next one can be bought.
 */
#include "ui/screens/SkillUpgradeLayer.h"

#include <cstdio>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "platform/InventoryService.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

using tern::Color3B;
using tern::Point;
using tern::Size;

namespace {

constexpr const char* kFont = "Marker Felt";
const Color3B kBlue(0, 0, 255);
const Color3B kGrey(122, 122, 122);
// Degrees per step of kEmblemStep seconds: 36 steps make a full turn, which takes 3.6 seconds.
constexpr float kEmblemTurn = -10;
constexpr float kEmblemStep = 0.1f;

// The format must hold exactly one floating-point conversion, as the value is passed on as a
// double. Text beyond 47 characters would be cut off, not overflow the buffer.
std::string seconds(const char* format, float value) {
    char out[48];
    std::snprintf(out, sizeof out, format, static_cast<double>(value));
    return out;
}

}  // namespace

SkillUpgradeLayer* SkillUpgradeLayer::createWithGame(MainLayer* hub) {
    return tern::createObjectWith<SkillUpgradeLayer>(
        [&](SkillUpgradeLayer& layer) { return layer.initWithGame(hub); });
}

bool SkillUpgradeLayer::initWithGame(MainLayer* hub) {
    if (!ZoDialog::init(ZoCallback(), false)) return false;
    hub_ = hub;
    buildFrame();
    buildPips();
    buildTexts();
    // Comes last because it writes to the three labels of buildTexts without a null check.
    updateControls();
    return true;
}

void SkillUpgradeLayer::buildFrame() {
    DialogParts::addShade(this, -1);
    DialogParts::addPanel(this, "draw_bg_2.png", Size(573, 333), Point(400, 227), 0);
    DialogParts::addPanel(this, "draw_title_bg.png", Size(572, 46), Point(400, 396), 0);
    DialogParts::addPicture(this, "title_skill_upgrade.png", Point(400, 396), 1);
    DialogParts::addPicture(this, "role_mp_3.png", Point(233, 305), 1);
    if (tern::Sprite* turning = DialogParts::addPicture(this, "role_mp_1.png", Point(233, 305), 1)) {
        turning->runAction(tern::RepeatForever::create(tern::RotateBy::create(kEmblemStep, kEmblemTurn)));
    }
    DialogParts::addPicture(this, "role_mp_2.png", Point(233, 305), 1);
    ZoButton* back = ZoButton::create("btn_ui_back.png", [this](tern::Ref*) { menuOnback(); });
    if (back) {
        back->setPosition(140, 395);
        addChild(back, 2);
    }
}

// The pips sit side by side, each after the widths of those before it.
void SkillUpgradeLayer::buildPips() {
    DialogParts::addPicture(this, "skill_pro_bg.png", Point(143, 204), 1, Point(0, 0));
    float x = 147;
    for (int i = 0; i < kMaxLevel; ++i) {
        // A picture that cannot be made leaves a null entry and x unchanged, so the next pip takes
        // its place without a gap. Code that uses pips_ has to allow for null.
        pips_[i] = DialogParts::addPicture(this, "skill_pro_" + std::to_string(i + 1) + ".png", Point(x, 204),
                                           2, Point(0, 0));
        if (pips_[i]) x += pips_[i]->getContentSize().width;
    }
}

void SkillUpgradeLayer::buildTexts() {
    // With wrap above 0 the text breaks at that width and grows in height as needed; with 0 it
    // stays unwrapped.
    auto label = [this](const std::string& text, float size, const Point& at, const Point& anchor,
                        float wrap = 0) {
        tern::LabelTTF* made =
            wrap > 0 ? tern::LabelTTF::create(text, kFont, size, Size(wrap, 0), tern::TextHAlignment::Left)
                     : tern::LabelTTF::create(text, kFont, size);
        made->setColor(kBlue);
        made->setAnchorPoint(anchor);
        made->setPosition(at);
        addChild(made, 1);
        return made;
    };
    ResMgr* texts = ResMgr::getInstance();
    // The descriptions wrap before the duration label to their right.
    label(texts->getString("skill_desc_1"), 16, Point(328, 311), Point(0, 0), 340);
    // Starting at 330 with a width of 180, the text ends by 510, just short of the duration label
    // at 519. Moving either one means checking this gap again.
    label(texts->getString("skill_desc_2"), 14, Point(330, 269), Point(0, 0), 180);
    duration_ = label("", 14, Point(519, 269), Point(0, 0));
    caption_ = label("", 14, Point(467, 174), Point(0.5f, 0.5f));
    nextDuration_ = label("", 14, Point(572, 174), Point(0.5f, 0.5f));
}

void SkillUpgradeLayer::updateControls() {
    // The level is read first since createBuyBtn picks the button and its price from level_.
    level_ = InventoryService::getInstance()->getItemBalance(kSkillGood);
    const float time = ParamManager::getSkillTime(level_);
    createBuyBtn();
    duration_->setString(seconds("(%.1fs)", time));
    setSkillLever(level_);
    const bool top = level_ >= kMaxLevel;
    caption_->setVisible(!top);
    nextDuration_->setVisible(!top);
    // At the top level there is no next level to describe, and returning here keeps getSkillTime
    // from being asked for a level beyond kMaxLevel.
    if (top) {
        if (buyButton_) {
            buyButton_->setColor(kGrey);
            buyButton_->setEnabled(false);
        }
        return;
    }
    caption_->setString(ResMgr::getInstance()->getString("title_skill_duration") + seconds("%.1fs", time));
    nextDuration_->setString(seconds("->(%.1fs)", ParamManager::getSkillTime(level_ + 1)));
}

// Level 3 shows pips 0, 1 and 2 and hides the others; level 0 hides them all.
void SkillUpgradeLayer::setSkillLever(int level) {
    for (int i = 0; i < kMaxLevel; ++i)
        if (pips_[i]) pips_[i]->setVisible(i < level);
}

// Price and action are fixed when a button is made, so each update makes a new one. The one before
// is hidden but stays a child of the layer, and buyButton_ may be null afterwards.
void SkillUpgradeLayer::createBuyBtn() {
    if (buyButton_) buyButton_->setVisible(false);
    buyButton_ = getBuyBtn(level_);
    if (!buyButton_) return;
    buyButton_->setPosition(511, 120);
    addChild(buyButton_, 2);
}

ZoButton* SkillUpgradeLayer::getBuyBtn(int level) {
    const Size size(207, 63);
    // At the top level the button has no action and carries the "max level" picture in place of a
    // price.
    if (level >= kMaxLevel) {
        ZoButton* full =
            GameUtils::createNormalBtn("draw_btn_1.png", nullptr, true, size, "text_skill_max_lv.png");
        if (full) full->setEnabled(false);
        return full;
    }
    ZoButton* button = ZoButton::create(
        "draw_btn_1.png", "", [this](tern::Ref*) { menuOnBuyUpgrade(); }, true, size);
    if (!button) return nullptr;
    // The contents are placed in the button's own 207 by 63 area: diamond, price and caption from
    // left to right, all centred at a height of 31.5.
    const float midY = size.height * 0.5f;
    if (tern::Sprite* icon = tern::Sprite::createWithSpriteFrameName("icon_diamond.png")) {
        icon->setScale(0.7f);
        button->addNode(icon, Point(43, midY));
    }
    button->addLblBMFont(
        tern::LabelBMFont::create(std::to_string(ParamManager::getSkillPrice(level)), "fonts/number2.fnt"),
        Point(83, midY));
    button->addTextSprite("skill_upgrade.png", Point(147, midY));
    return button;
}

// The level's diamonds are paid with the level in one purchase, so a refused one keeps them; a second
// tap while the first purchase is on its way buys nothing more.
void SkillUpgradeLayer::menuOnBuyUpgrade() {
    if (level_ >= kMaxLevel || PurchaseLayer::getCurPurchaseLayer()) return;
    // Looked up by the current level, just as getBuyBtn does for the number on the button, so the
    // price shown is the price charged.
    const int price = ParamManager::getSkillPrice(level_);
    if (GameUtils::getCurrencyState(1, price) != GameUtils::kCanPay) return;
    PurchaseLayer* purchase = PurchaseLayer::create(ZoCallback(), kSkillGood, "", {kItemIdDiamond, price});
    if (!purchase) return;
    purchase->setPosition(0, 0);
    addChild(purchase, 4);
}

void SkillUpgradeLayer::menuOnback() {
    // Done before getRemoved, because the layer may no longer exist once it has been removed.
    stopBeingCurrent();
    getRemoved();
}

void SkillUpgradeLayer::describe(tern::NodeDescription& description) const {
    ZoDialog::describe(description);
    description.kind = "SkillUpgradeLayer";
    description.extra["level"] = static_cast<double>(level_);
}
