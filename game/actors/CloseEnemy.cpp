/*
 * Gives EnemyBase's attack cycle a melee swing: key frames of the armature switch isAttActive on
 * and off, and the base update, while attacking, asks isAttWithPlayer whether to hurt the hero.
 */
#include "game/actors/CloseEnemy.h"

#include "data/GameUtils.h"
#include "engine/armature/Armature.h"
#include "game/actors/Player.h"

CloseEnemy* CloseEnemy::nodeWithTheGame(GameLayer* layer, const _EnemyParam* row) {
    return tern::createObjectWith<CloseEnemy>(
        [&](CloseEnemy& enemy) { return enemy.initWithTheGame(layer, row); });
}

// The perfect window ends where the enemy's own swing starts to reach the hero.
bool CloseEnemy::initWithTheGame(GameLayer* layer, const _EnemyParam* row) {
    if (!EnemyBase::initWithTheGame(layer, row)) return false;
    armature->getAnimation()->connectFrameEvent(this);
    // Must come before initPerfectRect, which reads attRange to work out where the enemy's own
    // reach begins.
    attRange = roleAttBox.size.width;
    initPerfectRect();
    return true;
}

void CloseEnemy::doAttack() {
    EnemyBase::doAttack();
    GameUtils::playEffect("enemy_attack.mp3");
}

void CloseEnemy::onFrameEvent(tern::Bone*, const std::string& eventName) {
    if (eventName == kSwingStart) {
        isAttActive = true;
    } else if (eventName == kSwingEnd) {
        isAttActive = false;
    }
}

bool CloseEnemy::isAttWithPlayer() {
    const Player* player = hero();
    // The flag alone is not enough: the attack box must also overlap the hero's hit box in that
    // frame.
    return isAttActive && player &&
           GameUtils::isNodeIntersectsRect(player, player->getRoleHitBox(), this, roleAttBox);
}

void CloseEnemy::describe(tern::NodeDescription& description) const {
    EnemyBase::describe(description);
    description.kind = "CloseEnemy";
    description.extra["att_active"] = isAttActive;
}
