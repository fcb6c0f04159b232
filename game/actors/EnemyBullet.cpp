/*
 * Builds an enemy's projectile and breaks it apart when something of the hero's meets it. Creation
 * picks the picture by enemy id, then hands the inherited bullet code a leftward direction, a
 * speed and two target lists: the hero as the role to strike and the layer's hero projectiles as
 * the shots to collide with. A collision shows a burst and plays a sound before the inherited
 * handling runs. The enemy id set at creation also decides which burst movement is played later.
 */
#include "game/actors/EnemyBullet.h"

#include <cstdio>

#include "data/GameUtils.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "game/GameLayer.h"
#include "game/actors/EnemyBase.h"
#include "game/actors/Player.h"

namespace {

constexpr int kWoodShot = 1;
constexpr int kSpinShot = 3;
constexpr float kSpinSeconds = 2;
constexpr float kBallScale = 0.4f;
constexpr float kBallFrameDelay = 0.1f;

}  // namespace

EnemyBullet* EnemyBullet::nodeWithTheGame(GameLayer* layer, int enemyId) {
    return tern::createObjectWith<EnemyBullet>(
        [&](EnemyBullet& bullet) { return bullet.initWithTheGame(layer, enemyId); });
}

// The hero is the only actor a shot can strike; the hero's projectiles can strike the shot.
bool EnemyBullet::initWithTheGame(GameLayer* layer, int id) {
    if (!BulletBase::initWithTheGame(layer)) return false;
    // Set before createPicture, which chooses the sprite by this id. An id without a picture, such
    // as 2, fails the whole creation.
    enemyId = id;
    tern::Sprite* sprite = createPicture();
    if (!sprite) {
        tern::log("enemy %d has no shot", id);
        return false;
    }
    setPicture(sprite);
    direction = tern::Point(-1, 0);
    bulletSpeed = kSpeed;
    targetRoles = tern::Array::create();
    // Without a hero the list stays empty and the shot has no role to strike, but it is still
    // created.
    if (Player* hero = layer->getHero()) targetRoles->addObject(hero);
    targetBullets = layer->getPlayerBullets();
    return true;
}

tern::Sprite* EnemyBullet::createPicture() const {
    tern::Sprite* sprite = nullptr;
    if (enemyId == kWoodShot) {
        sprite = tern::Sprite::createWithSpriteFrameName("muren_weapon.png");
    } else if (enemyId == kSpinShot) {
        sprite = tern::Sprite::createWithSpriteFrameName("osku_weapon.png");
        // A full turn takes 2 seconds, so the picture spins at 180 degrees a second for as long as
        // it lives.
        if (sprite)
            sprite->runAction(tern::RepeatForever::create(tern::RotateBy::create(kSpinSeconds, -360)));
    } else if (enemyId == EnemyBase::kBossId) {
        sprite = tern::Sprite::createWithSpriteFrameName("boss-parts-zidan1.png");
        if (!sprite) return nullptr;
        sprite->setScale(kBallScale);
        tern::Animation* pulse = tern::Animation::create();
        pulse->addSpriteFrameWithName("boss-parts-zidan1.png");
        pulse->addSpriteFrameWithName("boss-parts-zidan2.png");
        // Two frames of 0.1 s each make a pulse of 0.2 s.
        pulse->setDelayPerUnit(kBallFrameDelay);
        pulse->setRestoreOriginalFrame(true);
        sprite->runAction(tern::RepeatForever::create(tern::Animate::create(pulse)));
    }
    return sprite;
}

void EnemyBullet::doHitBullet(BulletBase* other) {
    // Comes before the inherited handling because the burst needs the position and layer the shot
    // has now. The other bullet may be null, as it is when the sword parries.
    showBreak();
    BulletBase::doHitBullet(other);
}

// The burst removes itself through the run controller when it has played.
void EnemyBullet::showBreak() {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/tq-hit.pvr.ccz", "armature/tq-hit.plist", "armature/tq-hit.xml");
    tern::Armature* burst = tern::Armature::create("tq-hit");
    if (burst) {
        burst->setAnchorPoint(tern::Point(0.5f, 0.5f));
        burst->setPosition(getPosition());
        gameLayer->addChild(burst, kBulletZ);
        // The layer listens, not the shot, since the burst plays on after the shot has been hit.
        burst->getAnimation()->connectMovementEvent(gameLayer);
        if (enemyId == EnemyBase::kBossId) {
            burst->getAnimation()->play("lightball-hit");
        } else {
            burst->getAnimation()->play("bullet-hit");
        }
    }
    const Player* hero = getGameLayer() ? getGameLayer()->getHero() : nullptr;
    char sound[32];
    // Role 2 gives bullet_break_2.mp3, and no hero gives number 0. The buffer fits the longest
    // int: 13 + 11 + 4 characters and the terminator make 29 of 32.
    std::snprintf(sound, sizeof(sound), "bullet_break_%d.mp3", hero ? hero->getRoleId() : 0);
    GameUtils::playEffect(sound);
}

tern::Array* EnemyBullet::getOwnList() const {
    return gameLayer->getEnemyBullets();
}

void EnemyBullet::describe(tern::NodeDescription& description) const {
    BulletBase::describe(description);
    description.kind = "EnemyBullet";
    description.extra["enemy_id"] = static_cast<double>(enemyId);
}
