/*
 * Builds the hero's thrown dart. The factory passes the layer to the init, which takes the hero
 * from it, attaches the spinning picture, then sets the heading, speed and enemy array.
 */
#include "game/actors/PlayerBullet.h"

#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Sprite.h"
#include "game/GameLayer.h"
#include "game/actors/Player.h"

namespace {

// 40 degrees each 0.1 s is 400 a second, a full turn in 0.9 s.
constexpr float kSpinStep = 0.1f;
constexpr float kSpinDegrees = 40;

}  // namespace

PlayerBullet* PlayerBullet::nodeWithTheGame(GameLayer* layer) {
    return tern::createObjectWith<PlayerBullet>(
        [&](PlayerBullet& bullet) { return bullet.initWithTheGame(layer); });
}

// The speed is fixed by the hero's step at the throw.
bool PlayerBullet::initWithTheGame(GameLayer* layer) {
    // A null layer ends here as a missing hero, before the base init runs.
    const Player* hero = layer ? layer->getHero() : nullptr;
    if (!hero || !BulletBase::initWithTheGame(layer)) return false;
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName("tq_weapon.png");
    if (!sprite) return false;
    setPicture(sprite);
    sprite->runAction(tern::RepeatForever::create(tern::RotateBy::create(kSpinStep, kSpinDegrees)));
    direction = tern::Point(1, 0);
    bulletSpeed = kBaseSpeed + hero->getXSpeed();
    targetRoles = layer->getEnemyArr();
    return true;
}

void PlayerBullet::describe(tern::NodeDescription& description) const {
    BulletBase::describe(description);
    description.kind = "PlayerBullet";
}
