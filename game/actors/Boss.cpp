/*
 * Each frame update drops a boss whose fall has ended, holds its lead over the hero and checks for
 * escape, then moves the attack cycle on. An idle boss attacks at once; the blow or ball waits for
 * attReady to run out, and the end of the attack's movement, reported through onAnimationEvent,
 * starts the cooldown and the drift in height. The blow must therefore fall due before that
 * movement completes, because strike is called only while the state is kAttacking. Drift and
 * escape share one tagged action, whose absence during an escape means that the fall is over.
 */
#include "game/actors/Boss.h"

#include <algorithm>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Array.h"
#include "game/GameLayer.h"
#include "game/actors/EnemyBullet.h"
#include "game/actors/HeroDamage.h"
#include "game/actors/Player.h"
#include "ui/run/HudLayer.h"
#include "ui/widgets/ZoHealthBar.h"

namespace {

constexpr float kMinRecovery = 2.5f;
constexpr float kMaxRecovery = 3.0f;
constexpr float kDriftMiddle = 120;
constexpr float kDriftReach = 80;
constexpr float kEscapeBelow = -50;
constexpr float kEscapeSeconds = 0.5f;
constexpr int kDriftTag = 1;
constexpr int kBossKill = 1;
const char* const kHeadBone = "boss-head-top";

}  // namespace

Boss* Boss::nodeWithTheGame(GameLayer* layer, const _EnemyParam* row) {
    return tern::createObjectWith<Boss>([&](Boss& boss) { return boss.initWithTheGame(layer, row); });
}

// The first boss gets 1 * 10 / 100 = 0.1 and the fifth 0.5; from the tenth on the value is 1 or
// more.
float Boss::sweepChance(int bossesBefore) {
    return static_cast<float>(bossesBefore + 1) * 10 / 100;
}

// Each boss of a run is stronger than the one before and sweeps more often.
bool Boss::initWithTheGame(GameLayer* layer, const _EnemyParam* row) {
    if (!EnemyBase::initWithTheGame(layer, row)) return false;
    int before = layer->getBossTimes();
    closeAttProb = sweepChance(before);
    // Replaces the health that the base init took from the table row, so it has to come after that
    // call.
    roleHP = maxHP = ParamManager::getBossHP(before + 1);
    hpBar = layer->getHudLayer() ? layer->getHudLayer()->getBossHPBar() : nullptr;
    if (hpBar) hpBar->setPercent(100);
    return true;
}

tern::Rect Boss::refreshHitBox() {
    if (armature) roleHitBox = armature->getBoneBoundingBox(kHeadBone);
    return roleHitBox;
}

void Boss::draw(tern::Renderer& renderer, const tern::AffineTransform& nodeToWorld) {
    EnemyBase::draw(renderer, nodeToWorld);
    refreshHitBox();
}

void Boss::update(float dt) {
    checkGone();
    // Runs ahead of the return below, so a boss that is dying or dropping away still keeps pace
    // with the hero.
    doMoveX();
    checkEscape();
    if (isDead || isEscape) return;
    Player* player = hero();
    if (player && getPositionX() - player->getPositionX() <= kLead && hpBar && !hpBar->isVisible())
        showBar(true);
    if (roleAttState == kIdle) {
        doAttack();
        return;
    }
    updateAttReady(dt);
    if (roleAttState == kAttacking && isAttReadyOver()) {
        strike();
    } else if (roleAttState == kCooling) {
        // The recovery drawn at the attack's start counts down only here, so its full length
        // follows the end of the movement.
        updateCD(dt);
        if (isCDOver()) setRoleState(kIdle);
    }
}

void Boss::strike() {
    if (attType == kEnergyBall) {
        if (!hasFired) fireBall();
        return;
    }
    if (!isAttWithPlayer()) return;
    if (Player* player = hero()) player->doHurt(HeroDamage::kBoss);
}

bool Boss::isAttWithPlayer() {
    Player* player = hero();
    if (!player || roleAttState != kAttacking || attType != kSweep || !isAttReadyOver()) return false;
    return GameUtils::isNodeIntersectsRect(player, player->getRoleHitBox(), this, roleAttBox);
}

void Boss::fireBall() {
    // Set before the ball is made, so a failed creation is not tried again on the next frame of
    // the same attack.
    hasFired = true;
    EnemyBullet* ball = EnemyBullet::nodeWithTheGame(gameLayer, kBossId);
    if (!ball) return;
    ball->setPosition(getPositionX() + kBallX, getPositionY() + kBallY);
    gameLayer->getEnemyBullets()->addObject(ball);
    gameLayer->addChild(ball, BulletBase::kBulletZ);
}

// Once the hero has caught up, the boss keeps its lead exactly.
void Boss::doMoveX() {
    Player* player = hero();
    // With the hero at 1000, a boss at 1500 is put at 1510, while one at 1600 stays where it is
    // until the hero closes in.
    if (player && getPositionX() - player->getPositionX() <= kLead)
        setPositionX(player->getPositionX() + kLead);
}

void Boss::checkEscape() {
    if (!isEscape && getPositionX() - startPosX > kEscapeDistance) doEscape();
}

void Boss::doEscape() {
    isEscape = true;
    // Keeps the boss alive through the calls below, whatever reference the list gives up.
    tern::RefPtr<Boss> keep(this);
    gameLayer->getEnemyArr()->removeObject(this);
    gameLayer->countBossEscape();
    showBar(false);
    playAnimEscape();
}

void Boss::playAnimEscape() {
    moveYTo(kEscapeBelow, kEscapeSeconds);
}

void Boss::updateAttReady(float dt) {
    attReady = attReady - dt > 0 ? attReady - dt : 0;
}

void Boss::setRoleState(int state) {
    roleAttState = state;
    // Replaces the base class's fixed cooldown; onAnimationEvent also uses this value as the
    // drift's duration.
    if (state == kAttacking) attCD = ToolsUtil::getRandomFloat(kMinRecovery, kMaxRecovery);
}

void Boss::doAttack() {
    setRoleState(kAttacking);
    // With a chance of 0.1, a draw of 0.35 launches a ball and one of 0.05 sweeps.
    if (ToolsUtil::getRandomFloat(0, 1) > closeAttProb) {
        attType = kEnergyBall;
        GameUtils::playEffect("enemy_attack_remote.mp3");
        attReady = kBallReady;
        hasFired = false;
        playAnimRemoteAtt();
    } else {
        attType = kSweep;
        GameUtils::playEffect("enemy_attack.mp3");
        attReady = kSweepReady;
        playAnimCloseAtt();
    }
}

void Boss::playAnimRemoteAtt() {
    if (armature) armature->getAnimation()->play("attack-1");
}

void Boss::playAnimCloseAtt() {
    if (armature) armature->getAnimation()->play("attack-2");
}

void Boss::doMoveY(float duration) {
    float r = ToolsUtil::getRandomFloat(-kDriftReach, kDriftReach);
    if (roleAttState == kAttacking || isEscape) return;
    moveYTo(kDriftMiddle + r, duration);
}

// A new move replaces the one under way; the boss's x keeps its lead meanwhile (doMoveX).
void Boss::moveYTo(float y, float seconds) {
    stopActionByTag(kDriftTag);
    if (seconds <= 0) {
        setPositionY(y);
        return;
    }
    runAction(tern::MoveBy::create(seconds, tern::Point(0, y - getPositionY())))->setTag(kDriftTag);
}

// A boss that has dropped out of sight is gone.
void Boss::checkGone() {
    if (isEscape && !getActionByTag(kDriftTag)) getRemoved();
}

// Each dart or automatic shot takes the hero's fight value.
void Boss::doHurt(int source) {
    if (isDead) return;
    Player* player = hero();
    // Lowered before the base call, which takes nothing from a boss but tests the result for
    // death.
    roleHP -= player ? player->getFight() : 0;
    EnemyBase::doHurt(source);
    // A late boss's health times 100 is beyond an int.
    if (hpBar) hpBar->setPercent(static_cast<int>(std::max(roleHP * 100LL / maxHP, 0LL)));
}

void Boss::doDead() {
    // Returns before isDead is set, so the tutorial's boss fights on with its bar at 0.
    if (isInGuide) return;
    showBar(false);
    if (Player* player = hero()) player->doKillEnemy(kBossKill, 0);
    EnemyBase::doDead();
}

void Boss::showBar(bool visible) {
    if (hpBar) hpBar->setVisible(visible);
}

void Boss::onAnimationEvent(tern::Armature*, tern::MovementEventType type, const std::string& name) {
    if (type != tern::MovementEventType::COMPLETE) return;
    if (name == "attack-1" || name == "attack-2") {
        // Must precede doMoveY, which refuses to drift while the state is kAttacking.
        setRoleState(kCooling);
        doMoveY(attCD);
        playAnimNormal();
    } else if (name == "death") {
        tern::RefPtr<Boss> keep(this);
        gameLayer->doBossDead();
        getRemoved();
    }
}

void Boss::shiftWorldX(float dx) {
    EnemyBase::shiftWorldX(dx);
    // The start moves with the boss, so the distance travelled is unchanged: 70000 - 66000 and,
    // after a shift of 65536, 4464 - 464 both give 4000.
    startPosX -= dx;
}

void Boss::describe(tern::NodeDescription& description) const {
    EnemyBase::describe(description);
    description.kind = "Boss";
    description.extra["att_type"] = static_cast<double>(attType);
    description.extra["escape"] = isEscape;
    description.extra["in_guide"] = isInGuide;
}
