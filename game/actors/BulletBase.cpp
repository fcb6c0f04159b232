/*
 * Each frame update runs fly, then the test against targetRoles, then the one against
 * targetBullets, and skips whatever is left once the removed flag is set. Both tests bring
 * bulletBox and the targets' boxes into common coordinates before comparing them, and a null list
 * turns its test off. The endings here go through getRemoved, which takes the projectile off its
 * own list and its parent.
 */
#include "game/actors/BulletBase.h"

#include "data/GameUtils.h"
#include "engine/sprites/Sprite.h"
#include "game/GameLayer.h"
#include "game/actors/EnemyBase.h"

BulletBase* BulletBase::nodeWithTheGame(GameLayer* layer) {
    return tern::createObjectWith<BulletBase>(
        [&](BulletBase& bullet) { return bullet.initWithTheGame(layer); });
}

bool BulletBase::initWithTheGame(GameLayer* layer) {
    if (!layer) return false;
    gameLayer = layer;
    scheduleUpdate();
    return true;
}

void BulletBase::setPicture(tern::Sprite* sprite) {
    picture = sprite;
    picture->setPosition(tern::Point(0, 0));
    addChild(picture);
    // Taken after the picture is placed at the origin, so the box is relative to the projectile.
    bulletBox = picture->getBoundingBox();
}

void BulletBase::update(float dt) {
    if (!removed) fly(dt);
    if (!removed) checkHitRoles();
    if (!removed) checkHitBullets();
}

// A shot leaving the left edge is gone; one entering from the right edge while flying left keeps going.
void BulletBase::fly(float dt) {
    // With the layer at -1000, a shot at 1850 is at 850 on the screen, beyond 800: flying right it
    // is removed, flying left it keeps coming.
    float screenX = gameLayer->getPositionX() + getPositionX();
    if (screenX < 0 || (screenX > kScreenWidth && direction.x > 0)) {
        getRemoved();
        return;
    }
    setPositionX(getPositionX() + dt * bulletSpeed * direction.x);
}

// The latest target in the list is hit first.
void BulletBase::checkHitRoles() {
    if (!targetRoles) return;
    tern::Rect box = GameUtils::getActualRect(this, bulletBox);
    for (size_t i = targetRoles->count(); i-- > 0;) {
        auto* role = dynamic_cast<RoleBase*>(targetRoles->objectAtIndex(i));
        if (!role) break;
        if (!GameUtils::boxesIntersect(GameUtils::getActualRect(role, role->getRoleHitBox()), box)) continue;
        doHitRole(role);
        return;
    }
}

void BulletBase::checkHitBullets() {
    if (!targetBullets) return;
    tern::Rect box = GameUtils::getActualRect(this, bulletBox);
    for (size_t i = targetBullets->count(); i-- > 0;) {
        auto* other = dynamic_cast<BulletBase*>(targetBullets->objectAtIndex(i));
        if (!other) break;
        if (!GameUtils::boxesIntersect(GameUtils::getActualRect(other, other->getBulletBox()), box)) continue;
        doHitBullet(other);
        return;
    }
}

void BulletBase::doHitRole(RoleBase* role) {
    tern::RefPtr<RoleBase> keep(role);
    role->doHurt(kHurtSource);
    getRemoved();
}

void BulletBase::doHitBullet(BulletBase* other) {
    // Null tells the other projectile to end without answering; passing this would have the two
    // calling each other without end.
    if (other) other->doHitBullet(nullptr);
    getRemoved();
}

void BulletBase::getRemoved() {
    if (removed) return;
    // Set before the removal, so a repeated call returns at the top.
    removed = true;
    tern::RefPtr<BulletBase> keep(this);
    if (tern::Array* list = getOwnList()) list->removeObject(this);
    removeFromParent();
}

tern::Point BulletBase::getHeroHitPoint(const RoleBase* role) {
    tern::Point p = role->getPosition();
    auto* enemy = dynamic_cast<const EnemyBase*>(role);
    if (!enemy || enemy->getEnemyId() != EnemyBase::kBossId) return p;
    tern::Rect head = enemy->getRoleHitBox();
    // A boss at (1510, 120) with its head box centred on (-20, 60) gives (1500, 170).
    return tern::Point(p.x + head.getMidX() + 10, p.y + head.getMidY() - 10);
}

void BulletBase::describe(tern::NodeDescription& description) const {
    tern::Node::describe(description);
    description.kind = "BulletBase";
}
