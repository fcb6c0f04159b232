#pragma once
// A projectile flying straight across the run layer: each frame it moves, then tests itself against the
// actors and the projectiles it can hit; the first contact ends it, and so does leaving the screen on
// its way out.

#include "engine/base/Array.h"
#include "engine/scene/Node.h"

namespace tern {
class Sprite;
}  // namespace tern
class GameLayer;
class RoleBase;

class BulletBase : public tern::Node {
public:
    // Projectiles fly above the actors of the run layer.
    static constexpr int kBulletZ = 6;
    static constexpr float kScreenWidth = 800;
    // The damage source an actor struck by a projectile is hurt with.
    static constexpr int kHurtSource = 5;

    // A projectile without a picture or targets; null without a run.
    static BulletBase* nodeWithTheGame(GameLayer* layer);
    using tern::Node::init;
    virtual bool initWithTheGame(GameLayer* layer);

    virtual void fly(float dt);
    virtual void doHitRole(RoleBase* role);
    // Null when the sword parries this projectile.
    virtual void doHitBullet(BulletBase* other);
    virtual void checkHitRoles();
    virtual void checkHitBullets();
    virtual void getRemoved();

    virtual tern::Array* getTargetRoles() const { return targetRoles.get(); }
    virtual void setTargetRoles(tern::Array* roles) { targetRoles = roles; }
    virtual tern::Array* getTargetBullets() const { return targetBullets.get(); }
    virtual void setTargetBullets(tern::Array* bullets) { targetBullets = bullets; }
    virtual tern::Rect getBulletBox() const { return bulletBox; }
    virtual void setBulletBox(const tern::Rect& box) { bulletBox = box; }
    virtual tern::Point getDirection() const { return direction; }
    virtual void setDirection(const tern::Point& d) { direction = d; }
    virtual float getBulletSpeed() const { return bulletSpeed; }
    virtual void setBulletSpeed(float speed) { bulletSpeed = speed; }

    // Once removed, a projectile does nothing more, even later in the frame that removed it.
    bool isRemoved() const { return removed; }
    tern::Sprite* getPicture() const { return picture; }
    GameLayer* getGameLayer() const { return gameLayer; }
    // Where the hero shows its hit on an actor struck by one of its projectiles: the actor's position,
    // or, on the boss, the middle of its head box moved by (10, -10).
    static tern::Point getHeroHitPoint(const RoleBase* role);

    void update(float dt) override;
    void describe(tern::NodeDescription& description) const override;

protected:
    // The picture at the projectile's origin; its bounding box is the projectile's box.
    void setPicture(tern::Sprite* sprite);
    // The list this projectile lives in; it leaves it when removed.
    virtual tern::Array* getOwnList() const { return nullptr; }

    tern::RefPtr<tern::Array> targetRoles;
    tern::RefPtr<tern::Array> targetBullets;
    tern::Rect bulletBox;
    tern::Point direction = tern::Point(1, 0);
    float bulletSpeed = 0;
    GameLayer* gameLayer = nullptr;
    tern::Sprite* picture = nullptr;

private:
    bool removed = false;
};
