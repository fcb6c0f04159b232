/*
 * Runs the treasure box dialog as a small state machine driven by taps: closed, opening, result
 * shown, then gone. Each tap arrives in menuOnTouchCallback, which picks the step from state_; the
 * opening also moves on by itself when its animation ends. Both ways meet in showResult, which
 * lets only the first through. The bonus is read from the profile at that moment, not passed in,
 * so it must be stored there before the box opens. The creator's callback runs last, once the
 * dialog has been removed.
 */
#include "ui/screens/OpenBoxLayer.h"

#include <cstdio>
#include <string>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/input/MenuItem.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "ui/run/DialogParts.h"

namespace {

constexpr const char* kSheet = "ui/rewardui.plist";
constexpr const char* kArmature = "baoxiang";
// Four frames of 0.1 s each make the opening last 0.4 s unless a tap cuts it short.
constexpr int kFrameCount = 4;
constexpr float kFrameDelay = 0.1f;
constexpr float kPulse = 0.2f;

// Scales to `low` and back in 0.2 s each way, for ever.
tern::ActionInterval* pulse(float low) {
    return tern::Sequence::create(tern::ScaleTo::create(kPulse, low), tern::ScaleTo::create(kPulse, 1.0f));
}

// Frames count from 1: the third one of a gold box is "box_gold_3.png". The longest name used here
// has 14 characters, well within the buffer.
std::string boxFrame(int kind, int n) {
    char name[32];
    std::snprintf(name, sizeof(name), kind == OpenBoxLayer::kGoldBox ? "box_gold_%d.png" : "box_do_%d.png",
                  n);
    return name;
}

}  // namespace

OpenBoxLayer* OpenBoxLayer::create(ZoCallback closed, int kind) {
    return tern::createObject<OpenBoxLayer>(std::move(closed), kind);
}

bool OpenBoxLayer::init(ZoCallback closed, int kind) {
    // The base gets an empty callback; this class keeps the real one in closed_ and calls it
    // itself at the end of close().
    if (!ZoDialog::init(ZoCallback(), false)) return false;
    closed_ = std::move(closed);
    // Any value other than kDiamondBox becomes a gold box, so a kind of 7 is stored as 0 and later
    // code has just two cases to handle.
    kind_ = kind == kDiamondBox ? kDiamondBox : kGoldBox;
    // Must come before buildBody, which creates sprites by frame name.
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    buildBody();
    return true;
}

void OpenBoxLayer::buildBody() {
    if (tern::Scale9Sprite* panel = tern::Scale9Sprite::createWithSpriteFrameName("draw_bg_2.png")) {
        panel->setPreferredSize(tern::Size(336, 228));
        // The plate itself is the menu item's picture, so a tap anywhere on it counts.
        tern::MenuItemSprite* body = tern::MenuItemSprite::create(
            panel, nullptr, nullptr, [this](tern::Ref*) { menuOnTouchCallback(); });
        body->setPosition(400, 216);
        addChild(body, 0);
    }
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(335, 48), tern::Point(400, 343), 1);
    DialogParts::addPicture(this, "text_open_box.png", tern::Point(400, 340), 2);
    if (tern::Sprite* light = DialogParts::addPicture(this, "box_light.png", tern::Point(400, 205), 1)) {
        // The turn takes 2 * 0.2 = 0.4 s, as long as one full pulse, so both parts of the spawn
        // end together and the loop has no pause. At 20 degrees a round, a full circle takes 7.2
        // s.
        light->runAction(tern::RepeatForever::create(
            tern::Spawn::create(tern::RotateBy::create(2 * kPulse, 20), pulse(0.95f))));
    }
    const std::string name = kArmature;
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/" + name + ".pvr.ccz", "armature/" + name + ".plist", "armature/" + name + ".xml");
    box_ = tern::Armature::create(name);
    if (box_) {
        box_->setPosition(375, 110);
        // The animation numbers run opposite to the kinds: gold (0) uses "close2" and "open2",
        // diamond (1) uses "close1" and "open1".
        box_->getAnimation()->play(kind_ == kGoldBox ? "close2" : "close1", -1, -1, 1);
        addChild(box_, 3);
    }
    boxFrames_ = tern::Sprite::createWithSpriteFrameName(boxFrame(kind_, 1));
    if (boxFrames_) {
        boxFrames_->setPosition(400, 220);
        // Stays hidden in this class; its frame animation serves as the clock for the opening.
        boxFrames_->setVisible(false);
        addChild(boxFrames_, 3);
    }
    // Empty until showResult fills it, so the touch hint at the same spot is all the player sees
    // there.
    resultLabel_ = tern::LabelTTF::create("", "Marker Felt", 14);
    resultLabel_->setColor(tern::Color3B(0, 0, 0));
    resultLabel_->setPosition(400, 150);
    resultLabel_->runAction(tern::RepeatForever::create(pulse(0.9f)));
    addChild(resultLabel_, 4);
    touchHint_ = DialogParts::addPicture(this, "text_touchbox.png", tern::Point(400, 150), 4);
    if (touchHint_) touchHint_->runAction(tern::RepeatForever::create(pulse(0.9f)));
}

void OpenBoxLayer::menuOnTouchCallback() {
    switch (state_) {
        case kClosed:
            startOpening();
            break;
        case kOpening:
            showResult();
            break;
        default:
            close();
            break;
    }
}

void OpenBoxLayer::startOpening() {
    // Set before anything else, so that the next tap goes to showResult and the opening can't
    // start twice.
    state_ = kOpening;
    GameUtils::playEffect("open_treasure.mp3");
    if (box_) box_->getAnimation()->play(kind_ == kGoldBox ? "open2" : "open1");
    tern::Animation* frames = tern::Animation::create();
    for (int n = 1; n <= kFrameCount; ++n) frames->addSpriteFrameWithName(boxFrame(kind_, n));
    frames->setDelayPerUnit(kFrameDelay);
    // Without the frames sprite there is nothing to wait for: the result shows at once.
    if (!boxFrames_) {
        showResult();
        return;
    }
    // The result follows the last frame. A tap before then stops this whole sequence, and its
    // pending call with it.
    boxFrames_->runAction(tern::Sequence::create(tern::Animate::create(frames),
                                                 tern::CallFunc::create(this, &OpenBoxLayer::showResult)));
}

void OpenBoxLayer::showResult() {
    // Reached from a tap, from the end of the animation or directly from startOpening; only the
    // first call fills in the result and adds the prize's pictures.
    if (state_ == kResultShown) return;
    state_ = kResultShown;
    if (boxFrames_) {
        boxFrames_->stopAllActions();
        boxFrames_->setVisible(false);
    }
    if (touchHint_) {
        touchHint_->stopAllActions();
        touchHint_->setVisible(false);
    }
    resultLabel_->stopAllActions();
    // The pulse may have been stopped anywhere between 0.9 and 1, so full size is set again.
    resultLabel_->setScale(1.0f);
    const int id = UserDataManager::sharedUserDataManager()->getRandomId();
    const _RandomItem* item = ParamManager::getRandomItemInfo(id);
    if (!item) {
        // An unknown id leaves the label empty, but the state is already kResultShown, so the next
        // tap still closes the dialog.
        tern::log(tern::LogLevel::Warning, "treasure box: the profile holds no bonus (random id %d)", id);
        return;
    }
    resultLabel_->setFontSize(14);
    resultLabel_->setString(ResMgr::getInstance()->getString(item->desc));
    // The prize's text fills the plate from just right of the prize's picture, in up to two lines, so
    // the picture never covers its start.
    resultLabel_->setDimensions(tern::Size(128, 0));
    // Left-aligned and anchored at the middle of its left edge, the text starts at x = 396 and
    // wraps at 396 + 128 = 524, inside the panel that ends at 400 + 168 = 568.
    resultLabel_->setHorizontalAlignment(tern::TextHAlignment::Left);
    resultLabel_->setAnchorPoint(tern::Point(0, 0.5f));
    resultLabel_->setPosition(396, 200);
    DialogParts::addPicture(this, "random_item_bg.png", tern::Point(430, 200), 3);
    DialogParts::addPicture(this, item->icon, tern::Point(360, 200), 4);
}

void OpenBoxLayer::close() {
    if (closing_) return;
    closing_ = true;
    // Removal can drop the last other reference to the dialog, and closed_ is a member that is
    // still needed after it.
    tern::RefPtr<OpenBoxLayer> keep(this);
    // Given up before the callback runs, so code called from there no longer finds this dialog as
    // the current one.
    stopBeingCurrent();
    getRemoved();
    closed_();
}

void OpenBoxLayer::describe(tern::NodeDescription& description) const {
    ZoDialog::describe(description);
    description.kind = "OpenBoxLayer";
    description.extra["box"] = static_cast<double>(kind_);
    description.extra["state"] = static_cast<double>(state_);
}
