/*
 * Combines a button, a cover sprite and a radial sweep into a skill button that blocks itself
 * while cooling down. A tap only runs the click handler; the cool-down starts when playCD is
 * called. playCD runs an action sequence on the sweep, whose last step, onCoolDownOver, restores
 * the ready state and tells the owner.
 */
#include "ui/widgets/ZoSkillButton.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Menu.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "ui/widgets/ZoButton.h"

using namespace tern;

ZoSkillButton* ZoSkillButton::createWith(float coolDown, const std::string& coverFrame,
                                         const std::string& buttonFrame, Handler click,
                                         Handler coolDownOver) {
    return createObject<ZoSkillButton>(coolDown, coverFrame, buttonFrame, std::move(click),
                                       std::move(coolDownOver));
}

bool ZoSkillButton::init(float coolDown, const std::string& coverFrame, const std::string& buttonFrame,
                         Handler click, Handler coolDownOver) {
    button_ = ZoButton::create(buttonFrame, [this](Ref*) { onTap(); });
    cover_ = Sprite::createWithSpriteFrameName(coverFrame);
    Sprite* sweepSprite = Sprite::createWithSpriteFrameName(buttonFrame);
    sweep_ = sweepSprite ? ProgressTimer::create(sweepSprite) : nullptr;
    // All three parts are checked before any is added as a child or used below.
    if (!button_ || !cover_ || !sweep_) return false;
    coolDown_ = coolDown;
    click_ = std::move(click);
    coolDownOver_ = std::move(coolDownOver);

    button_->setPosition(Point());
    Menu* menu = Menu::create(button_);
    menu->setPosition(Point());
    addChild(menu, -100);
    cover_->setPosition(Point());
    cover_->setVisible(false);
    addChild(cover_, 0);
    sweep_->setPosition(Point());
    sweep_->setVisible(false);
    addChild(sweep_, 100);
    return true;
}

void ZoSkillButton::onTap() {
    // A second guard beside the disabled button, so a tap arriving during a cool-down never
    // reaches the handler.
    if (state_ == kCoolingDown) return;
    click_(this);
}

void ZoSkillButton::playCD() {
    button_->setEnabled(false);
    cover_->setVisible(true);
    sweep_->setVisible(true);
    sweep_->setType(ProgressTimer::Type::Radial);
    state_ = kCoolingDown;
    // Calling playCD during a cool-down restarts it: the earlier sequence is dropped, so its
    // closing callback cannot end the new one early.
    sweep_->stopAllActions();
    // coolDown_ is read here, so setCoolDown affects the next playCD and not a sweep already
    // running.
    sweep_->runAction(Sequence::create(ProgressTo::create(coolDown_, 100),
                                       CallFunc::create(this, &ZoSkillButton::onCoolDownOver)));
}

void ZoSkillButton::onCoolDownOver() {
    cover_->setVisible(false);
    sweep_->setVisible(false);
    button_->setEnabled(true);
    state_ = kReady;
    // Comes last so that the handler finds the button ready and may call playCD again straight
    // away.
    coolDownOver_(this);
}

void ZoSkillButton::setSkillButtonEnabled(bool enabled) {
    if (!enabled) {
        button_->setEnabled(false);
        return;
    }
    // The sweep is visible exactly from playCD to onCoolDownOver, so its visibility serves as the
    // sign of a running cool-down.
    if (sweep_->isVisible()) return;
    button_->setEnabled(true);
    button_->setVisible(true);
}

void ZoSkillButton::activeSkillButton() {
    button_->activate();
}

void ZoSkillButton::describe(NodeDescription& description) const {
    description.kind = "ZoSkillButton";
    description.extra["state"] = static_cast<double>(state_);
}
