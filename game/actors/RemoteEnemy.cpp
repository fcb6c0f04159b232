/*
 * Makes an enemy that attacks by launching a bullet, and paces its attacks by distance. updateCD()
 * turns the gap to the hero into a whole count of reach lengths, isEnterAttRange() allows the
 * first attack when that count is below one, and isCDOver() allows another once the count differs
 * from the one last noted.
 */
#include "game/actors/RemoteEnemy.h"

#include "data/GameUtils.h"
#include "engine/base/Array.h"
#include "game/GameLayer.h"
#include "game/actors/EnemyBullet.h"
#include "game/actors/Player.h"

RemoteEnemy* RemoteEnemy::nodeWithTheGame(GameLayer* layer, const _EnemyParam* row) {
    return tern::createObjectWith<RemoteEnemy>(
        [&](RemoteEnemy& enemy) { return enemy.initWithTheGame(layer, row); });
}

// The shot does the reaching: the perfect window only has to keep clear of the enemy's body.
bool RemoteEnemy::initWithTheGame(GameLayer* layer, const _EnemyParam* row) {
    if (!EnemyBase::initWithTheGame(layer, row)) return false;
    attRange = roleHitBox.size.width;
    initPerfectRect();
    return true;
}

void RemoteEnemy::doAttack() {
    EnemyBase::doAttack();
    EnemyBullet* shot = EnemyBullet::nodeWithTheGame(gameLayer, enemyId);
    if (shot) {
        shot->setPosition(getPosition());
        // The shot goes into the run's bullet list as well as the scene; the sound below plays
        // even when no shot could be made.
        gameLayer->getEnemyBullets()->addObject(shot);
        gameLayer->addChild(shot, BulletBase::kBulletZ);
    }
    GameUtils::playEffect("enemy_attack_remote.mp3");
}

// The ranged enemy's cool-down is the hero's distance counted in reach lengths, not time.
void RemoteEnemy::updateCD(float) {
    const Player* player = hero();
    // Once the hero is level with the enemy or past it, the count keeps its last value.
    if (!player || player->getPositionX() >= getPositionX()) return;
    xDistToPlayer = distanceToHero(*player);
    // Fractions are dropped: with a reach of 200, a gap of 450 counts 2 and a gap of 150 counts 0.
    // A zero width leaves the count alone, which avoids dividing by zero.
    if (roleAttBox.size.width > 0) curTimes = static_cast<int>(xDistToPlayer / roleAttBox.size.width);
}

bool RemoteEnemy::isEnterAttRange() {
    updateCD(0);
    if (curTimes >= 1) return false;
    // Noting the count here keeps isCDOver() false until the hero crosses into another reach
    // length.
    oldTimes = curTimes;
    return true;
}

// Compares counts without measuring, so updateCD() has to run first. A change is used up by the
// call that reports it.
bool RemoteEnemy::isCDOver() {
    if (curTimes == oldTimes) return false;
    oldTimes = curTimes;
    return true;
}

void RemoteEnemy::describe(tern::NodeDescription& description) const {
    EnemyBase::describe(description);
    description.kind = "RemoteEnemy";
}
