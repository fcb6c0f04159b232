/*
 * Builds the automatic attack's shot and lets its height be corrected in flight. The factory hands
 * over to the init, which fails without a hero or the first frame's picture, then sets the glow,
 * box, speed and the layer's enemy array as targets. Steering runs afterwards as a separate
 * vertical action on the node.
 */
#include "game/actors/PlayerAutoBullet.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "game/GameLayer.h"
#include "game/actors/Player.h"

namespace {

// Six frames of 0.1 s make a loop of 0.6 s, so 9999 loops glow for about 100 minutes.
constexpr float kFrameDelay = 0.1f;
constexpr unsigned kLoops = 9999;
const tern::Rect kBox(-40, -40, 80, 80);
constexpr int kSteerTag = 1;

}  // namespace

PlayerAutoBullet* PlayerAutoBullet::nodeWithTheGame(GameLayer* layer) {
    return tern::createObjectWith<PlayerAutoBullet>(
        [&](PlayerAutoBullet& bullet) { return bullet.initWithTheGame(layer); });
}

bool PlayerAutoBullet::initWithTheGame(GameLayer* layer) {
    const Player* hero = Player::getInstance();
    if (!hero || !BulletBase::initWithTheGame(layer)) return false;
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName("auto_bullet_1.png");
    if (!sprite) return false;
    setPicture(sprite);
    tern::Animation* glow = tern::Animation::create();
    char frame[32];
    for (int i = 1; i <= kFrameCount; ++i) {
        std::snprintf(frame, sizeof(frame), "auto_bullet_%d.png", i);
        glow->addSpriteFrameWithName(frame);
    }
    glow->setDelayPerUnit(kFrameDelay);
    sprite->runAction(tern::Repeat::create(tern::Animate::create(glow), kLoops));
    bulletBox = kBox;
    direction = tern::Point(1, 0);
    bulletSpeed = kBaseSpeed + hero->getXSpeed();
    targetRoles = layer->getEnemyArr();
    return true;
}

void PlayerAutoBullet::steerBy(float dy, float seconds) {
    // A new steer replaces the one under way: 60 points over 0.3 s, cut after 0.1 s, leaves about
    // 20 done and drops the rest.
    stopActionByTag(kSteerTag);
    if (seconds <= 0) {
        setPositionY(getPositionY() + dy);
        return;
    }
    runAction(tern::MoveBy::create(seconds, tern::Point(0, dy)))->setTag(kSteerTag);
}

void PlayerAutoBullet::describe(tern::NodeDescription& description) const {
    BulletBase::describe(description);
    description.kind = "PlayerAutoBullet";
}
