/*
 * Holds one engine armature as a child, starts a named movement on it and, when the engine reports
 * that movement complete, queues its own removal as an action. A successful init must come before
 * play, which uses armature_ without a check.
 */
#include "game/actors/ZoArmature.h"

#include "engine/actions/InstantActions.h"
#include "engine/armature/Armature.h"

using namespace tern;

ZoArmature* ZoArmature::create(const std::string& armatureName) {
    return createObject<ZoArmature>(armatureName);
}

bool ZoArmature::init(const std::string& armatureName) {
    armature_ = Armature::create(armatureName);
    if (!armature_) return false;
    armature_->getAnimation()->connectMovementEvent(this);
    armature_->setAnchorPoint(Point(0.5f, 0.5f));
    armature_->setPosition(Point());
    addChild(armature_);
    return true;
}

void ZoArmature::play(const std::string& movementName) {
    // Stored before playback starts, because completion events are matched against this name.
    movement_ = movementName;
    armature_->getAnimation()->setSpeedScale(0.5f);
    armature_->getAnimation()->play(movementName);
}

void ZoArmature::OnAnimationEvent(Armature*, MovementEventType type, const std::string& name) {
    // Removal waits for the action step: the event arrives while the armature is being updated.
    if (type == MovementEventType::COMPLETE && !movement_.empty() && name == movement_)
        runAction(CallFunc::create(this, &ZoArmature::getRemove));
}

void ZoArmature::getRemove() {
    // This reference keeps the object alive through both calls, since leaving the parent may
    // release the last other one.
    RefPtr<ZoArmature> keep(this);
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

void ZoArmature::describe(NodeDescription& description) const {
    description.kind = "ZoArmature";
    description.extra["movement"] = movement_;
}
