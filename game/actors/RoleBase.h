#pragma once
// The common base of every fighting actor of a run: health and mana, a body box and an attack box
// relative to the actor's position, attack, hurt and dead states, its armature and the run it belongs
// to. It draws nothing and does no work per frame; the actors override what they do.

#include <string>

#include "engine/armature/ArmatureReceivers.h"
#include "engine/scene/Node.h"

namespace tern {
class Armature;
class Bone;
}  // namespace tern
class GameLayer;
class RunView;

class RoleBase : public tern::Node,
                 public tern::ArmatureMovementReceiver,
                 public tern::ArmatureFrameReceiver {
public:
    using tern::Node::init;
    virtual bool initWithTheGame(GameLayer* layer);
    virtual void doAttack() {}
    virtual void doHurt(int /*source*/) {}
    virtual void doDead() {}
    virtual void playAnimNormal() {}
    virtual void playAnimAttack() {}
    virtual void playAnimHurt() {}
    virtual void playAnimDead() {}
    virtual void getRemoved() { removeFromParent(); }
    // The run moves its world back by dx points (see WorldOrigin): an actor that keeps world x values
    // of its own (a start place, a target) moves them too.
    virtual void shiftWorldX(float dx) { setPositionX(getPositionX() - dx); }
    virtual void onAnimationEvent(tern::Armature* /*armature*/, tern::MovementEventType /*type*/,
                                  const std::string& /*movementName*/) {}
    virtual void onFrameEvent(tern::Bone* /*bone*/, const std::string& /*eventName*/) {}

    virtual int getRoleHP() const { return roleHP; }
    virtual void setRoleHP(int hp) { roleHP = hp; }
    virtual int getRoleMP() const { return roleMP; }
    virtual void setRoleMP(int mp) { roleMP = mp; }
    virtual tern::Rect getRoleHitBox() const { return roleHitBox; }
    virtual void setRoleHitBox(const tern::Rect& box) { roleHitBox = box; }
    virtual tern::Rect getRoleAttBox() const { return roleAttBox; }
    virtual void setRoleAttBox(const tern::Rect& box) { roleAttBox = box; }
    virtual int getRoleAttState() const { return roleAttState; }
    virtual void setRoleAttState(int state) { roleAttState = state; }
    virtual bool getIsHurt() const { return isHurt; }
    virtual void setIsHurt(bool hurt) { isHurt = hurt; }
    virtual bool getIsDead() const { return isDead; }
    virtual void setIsDead(bool dead) { isDead = dead; }

    void update(float /*dt*/) override {}
    void draw(tern::Renderer& /*renderer*/, const tern::AffineTransform& /*nodeToWorld*/) override {}

    // The armature signals, handed to the actor's own handlers.
    void onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                         const std::string& movementID) override {
        onAnimationEvent(armature, type, movementID);
    }
    void onFrameEvent(tern::Bone* bone, const std::string& eventName, int /*frameIndex*/) override {
        onFrameEvent(bone, eventName);
    }

    GameLayer* getGameLayer() const { return gameLayer; }
    tern::Armature* getArmature() const { return armature; }

protected:
    int roleHP = 0;
    int roleMP = 0;
    tern::Rect roleHitBox;
    tern::Rect roleAttBox;
    int roleAttState = 0;
    bool isHurt = false;
    bool isDead = false;
    tern::Armature* armature = nullptr;
    GameLayer* gameLayer = nullptr;
    RunView* hudLayer = nullptr;
};
