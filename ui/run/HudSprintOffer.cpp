/*
 * Runs a timed sprint offer in which the shrinking bar is itself the timer: build() makes the
 * parts hidden and calls show() if isOffered() allows it, and the end of the bar's action calls
 * hide(). A touch on the button goes to take(), which closes the offer early. The button's
 * visibility is the offer's only state, and show() and hide() need the pointers that build()
 * stores.
 */
#include "ui/run/HudSprintOffer.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "game/GameScene.h"
#include "game/actors/Player.h"
#include "platform/InventoryService.h"
#include "ui/run/EffectLayer.h"
#include "ui/widgets/ZoButton.h"

namespace {

constexpr float kSprintSeconds = 19.2f;

// A frame that cannot be found gives an empty sprite instead of null, so build() can place the
// parts unchecked.
tern::Sprite* frameSprite(const char* frame) {
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : tern::Sprite::create();
}

}  // namespace

// With two sprint goods and no long one, isOffered(false, 5, 0, 2) is true, while id 101 in place
// of 5 makes it false.
bool HudSprintOffer::isOffered(bool guide, int randomId, int longSprintGoods, int sprintGoods) {
    if (guide) return false;
    bool startSprint = randomId == 0 || randomId == 100 || randomId == 101 || randomId == 102;
    return !startSprint && longSprintGoods == 0 && sprintGoods > 0;
}

tern::MenuItem* HudSprintOffer::build(tern::Node* parent, GameScene* scene) {
    scene_ = scene;
    ZoButton* button =
        ZoButton::createWithImage(frameSprite("btn_skill_dash.png"), "", [this](tern::Ref*) { take(); });
    button->setPosition(400, 250);
    button->setVisible(false);
    button_ = button;
    barBack_ = frameSprite("btn_pro_bg.png");
    barBack_->setPosition(400, 220);
    barBack_->setVisible(false);
    parent->addChild(barBack_, 2);
    bar_ = frameSprite("btn_pro.png");
    // Anchored at its left end, the bar shrinks towards x 368 instead of towards its middle.
    bar_->setAnchorPoint(tern::Point(0, 0.5f));
    bar_->setPosition(368, 220);
    bar_->setVisible(false);
    parent->addChild(bar_, 2);
    InventoryService* inventory = InventoryService::getInstance();
    if (scene &&
        isOffered(scene->getIsGuide(), scene->getRandomId(), inventory->getItemBalance(kLongSprintGood),
                  inventory->getItemBalance(kSprintGood)))
        show();
    return button_;
}

void HudSprintOffer::show() {
    button_->setVisible(true);
    barBack_->setVisible(true);
    bar_->setVisible(true);
    // An offer that ran out leaves the bar at zero width, and a sequence still running would hide
    // the new offer early.
    bar_->setScale(1.0f);
    bar_->stopAllActions();
    bar_->runAction(tern::Sequence::create(tern::ScaleTo::create(kOfferSeconds, 0.0f, 1.0f),
                                           tern::CallFunc::create([this] { hide(); })));
}

void HudSprintOffer::hide() {
    button_->setVisible(false);
    barBack_->setVisible(false);
    bar_->stopAllActions();
    bar_->setVisible(false);
}

bool HudSprintOffer::isShown() const {
    return button_ && button_->isVisible();
}

void HudSprintOffer::take() {
    // A touch that arrives after the offer has closed must not spend another good.
    if (!isShown()) return;
    if (Player* hero = Player::getInstance()) hero->doReleaseItemSkill(Player::kSprintItem, kSprintSeconds);
    if (scene_ && scene_->getEffectLayer()) scene_->getEffectLayer()->showPropAnim();
    hide();
    InventoryService::getInstance()->takeItem(kSprintGood, 1);
}
