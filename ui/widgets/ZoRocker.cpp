/*
 * Turns touches into a direction and a distance from a centre point, reported to a delegate. The
 * touch handlers only set current_, the target; updatePos moves the thumb sprite towards it on a
 * schedule and repeats the direction while isHeld_ is set. Both the schedule and the touch
 * registration exist only between Active and Inactive.
 */
#include "ui/widgets/ZoRocker.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/sprites/Sprite.h"
#include "ui/widgets/HRockerDelegate.h"

using namespace tern;

namespace {
TouchDispatcher& touchDispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}
}  // namespace

ZoRocker* ZoRocker::HRockerWithCenter(const Point& centre, float radius, Sprite* thumb, Sprite* base,
                                      bool followTouch) {
    return createObject<ZoRocker>(centre, radius, thumb, base, followTouch);
}

bool ZoRocker::init(const Point& centre, float radius, Sprite* thumb, Sprite* base, bool followTouch) {
    if (!thumb || !base || !Layer::init()) return false;
    followTouch_ = followTouch;
    radius_ = radius;
    active_ = false;
    isHeld_ = false;
    centre_ = followTouch ? Point() : centre;
    current_ = centre_;
    thumb_ = thumb;
    base_ = base;
    thumb_->setPosition(centre_);
    base_->setPosition(centre_);
    addChild(base_, 0);
    addChild(thumb_, 1);
    if (followTouch_) setVisible(false);
    // Runs last because it starts the schedule that uses thumb_, and it would return at once if
    // active_ were already true.
    Active();
    return true;
}

ZoRocker::~ZoRocker() {
    // The hasInstance check keeps getInstance from being called when no director exists, as may
    // happen at shutdown.
    if (active_ && Director::hasInstance()) touchDispatcher().removeHandler(this);
}

void ZoRocker::Active() {
    if (active_) return;
    active_ = true;
    schedule(&ZoRocker::updatePos);
    touchDispatcher().addTargetedHandler(this, kTouchPriority, false);
}

void ZoRocker::Inactive() {
    if (!active_) return;
    active_ = false;
    unschedule(&ZoRocker::updatePos);
    touchDispatcher().removeHandler(this);
}

Point ZoRocker::getDirection() const {
    return (current_ - centre_).normalized();
}

float ZoRocker::getVelocity() const {
    return centre_.distance(current_);
}

void ZoRocker::reportDirection() {
    if (delegate_) delegate_->onRockerDirection(this, getDirection());
}

bool ZoRocker::onTouchBegan(Touch* touch) {
    if (!active_) return false;
    setVisible(true);
    const Point location = convertTouchToNodeSpace(touch);
    // A fixed joystick refuses touches outside its circle, while the rim itself counts as inside:
    // with centre (100, 100) and radius 50, a touch at (130, 140) is exactly 50 away and is taken.
    if (!followTouch_ && location.distance(centre_) > radius_) return false;
    isHeld_ = true;
    current_ = location;
    if (followTouch_) {
        centre_ = location;
        thumb_->setPosition(location);
        base_->setPosition(location);
    }
    if (delegate_) delegate_->onRockerPressed(this);
    return true;
}

void ZoRocker::onTouchMoved(Touch* touch) {
    const Point location = convertTouchToNodeSpace(touch);
    const Point offset = location - centre_;
    if (offset.length() > radius_) {
        // Beyond the rim the thumb stays on the circle; the per-frame report carries the direction.
        current_ = centre_ + offset.normalized() * radius_;
        return;
    }
    current_ = location;
    reportDirection();
}

void ZoRocker::updatePos(float) {
    // Each call covers half the remaining gap, so 40 units shrink to 20, then 10.
    thumb_->setPosition(thumb_->getPosition() + (current_ - thumb_->getPosition()) * 0.5f);
    if (isHeld_) reportDirection();
}

void ZoRocker::letGo() {
    isHeld_ = false;
    // Must precede the delegate call, so that getVelocity already gives 0 there.
    current_ = centre_;
    if (followTouch_) setVisible(false);
    if (delegate_) delegate_->onRockerReleased(this);
}

void ZoRocker::onTouchEnded(Touch*) {
    letGo();
}

// A cancelled touch (a system gesture, an incoming call) lets go like a lifted finger; otherwise the
// joystick would keep steering with nobody touching it.
void ZoRocker::onTouchCancelled(Touch*) {
    letGo();
}

void ZoRocker::describe(NodeDescription& description) const {
    description.kind = "ZoRocker";
    description.extra["held"] = isHeld_;
}
