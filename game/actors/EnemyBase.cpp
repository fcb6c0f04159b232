#include "game/actors/EnemyBase.h"

#include <cmath>

#include "data/GameUtils.h"
#include "data/ToolsUtil.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "game/GameLayer.h"
#include "game/actors/Player.h"
#include "game/model/AttackModel.h"
#include "game/model/EnemyModel.h"
#include "game/model/HeroModel.h"
#include "ui/widgets/ZoClipSprite.h"

namespace {

constexpr int kArmatureZ = 1;
constexpr int kBarBackZ = 1;
constexpr int kBarFillZ = 2;
constexpr int kBarMarkZ = 3;

tern::Sprite* frameSprite(const char* frame) {
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : tern::Sprite::create();
}

}  // namespace

bool EnemyBase::initWithTheGame(GameLayer* layer, const _EnemyParam* row) {
    if (!layer || !row || !RoleBase::initWithTheGame(layer)) return false;
    enemyParam = row;
    enemyId = row->id;
    std::string name = row->armName;
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/" + name + ".pvr.ccz", "armature/" + name + ".plist", "armature/" + name + ".xml");
    armature = tern::Armature::create(name);
    if (!armature) {
        tern::log("enemy %d: no armature \"%s\"", enemyId, row->armName);
        return false;
    }
    armature->getAnimation()->connectMovementEvent(this);
    tern::Point offset = ToolsUtil::getNodeOffset(armature, tern::Point(0.5f, 0.5f));
    armature->setPosition(tern::Point(-offset.x, -offset.y));
    addChild(armature, kArmatureZ);
    roleHP = static_cast<int>(row->hp);
    roleHitBox = row->hitBox;
    roleAttBox = row->attBox;
    rangeBox = row->rangeBox;
    playAnimNormal();
    scheduleUpdate();
    return true;
}

// An enemy always belongs to a run layer: its init refuses none.
Player* EnemyBase::hero() const {
    return getGameLayer()->getHero();
}

float EnemyBase::distanceToHero(const Player& player) const {
    return getPositionX() - player.getPositionX();
}

// The first chunks' enemies are made before the run's hero; every hero has the same boxes, those of the
// hero and attack models, which then stand in for the hero's own.
void EnemyBase::initPerfectRect() {
    if (!enemyParam) return;
    const Player* player = hero();
    tern::Rect sword = player ? player->getRoleAttBox() : attackmodel::kSwordBox;
    tern::Rect body = player ? player->getRoleHitBox() : heromodel::hitBox(heromodel::Body());
    enemymodel::Reach reach = enemymodel::reachOf(roleHitBox, attRange, sword, body);
    swordReach = reach.sword;
    ownReach = reach.own;
    perfectRect = enemymodel::perfectWindow(reach, enemyParam->perfectWidth, roleAttBox.size.height);
}

bool EnemyBase::isEnterAttRange() {
    const Player* player = hero();
    if (!player) return false;
    return enemymodel::triggers(player->getPositionX(), getPositionX(),
                                GameUtils::getActualRect(player, player->getRoleHitBox()),
                                GameUtils::getActualRect(this, rangeBox));
}

void EnemyBase::updateCD(float dt) {
    attCD = std::fmax(attCD - dt, 0.0f);
}

bool EnemyBase::isCDOver() {
    return attCD <= 0;
}

void EnemyBase::setRoleState(int state) {
    roleAttState = state;
    if (state == kAttacking) attCD = kAttCD;
}

// A swing that reaches the hero hurts it as an enemy's blow; the hero's own invincibility keeps one
// swing from costing more than one point.
void EnemyBase::update(float dt) {
    if (isDead) return;
    if (roleAttState == kIdle) {
        if (isEnterAttRange()) doAttack();
        return;
    }
    updateCD(dt);
    if (roleAttState == kAttacking && isAttWithPlayer()) {
        if (Player* player = hero()) player->doHurt(HeroDamage::kEnemy);
    }
    if (roleAttState == kCooling && isCDOver()) setRoleState(kIdle);
}

void EnemyBase::draw(tern::Renderer& renderer, const tern::AffineTransform& nodeToWorld) {
    RoleBase::draw(renderer, nodeToWorld);
    drawPerfectProcess();
}

void EnemyBase::doAttack() {
    setRoleState(kAttacking);
    playAnimAttack();
}

// A hit on an enemy that is already dying changes nothing: it has been counted and has dropped its
// reward. The boss's health is lowered by the boss itself before this runs.
void EnemyBase::doHurt(int) {
    if (isDead) return;
    if (enemyId != kBossId) roleHP -= 1;
    isHurt = true;
    if (roleHP < 1) {
        doDead();
        return;
    }
    playAnimHurt();
    if (enemyId == kBossId) GameUtils::playEffect("boss_hurt.mp3");
}

// The body stays on the map until its death movement ends; it leaves the enemy list at once so that
// nothing hits or counts it again.
void EnemyBase::doDead() {
    isDead = true;
    Player* player = hero();
    if (enemyId == kBossId) {
        if (player) player->setKilledBoss(player->getKilledBoss() + 1);
        GameUtils::playEffect("boss_dead.mp3");
    } else {
        GameUtils::playEffect("enemy_dead.mp3");
    }
    playAnimDead();
    tern::RefPtr<EnemyBase> keep(this);
    gameLayer->addFlyItem(getPosition());
    gameLayer->getEnemyArr()->removeObject(this);
}

void EnemyBase::playMovement(const char* ground, const char* sky) {
    if (armature) armature->getAnimation()->play(isInSky ? sky : ground);
}

void EnemyBase::playAnimNormal() {
    playMovement("stand", "cloud-stand");
}

void EnemyBase::playAnimAttack() {
    playMovement("attack-1", "cloud-attack-1");
}

void EnemyBase::playAnimDead() {
    playMovement("death", "cloud-death");
}

void EnemyBase::getRemoved() {
    tern::RefPtr<EnemyBase> keep(this);
    gameLayer->getEnemyArr()->removeObject(this);
    removeFromParent();
}

// The cloud variants end an attack and a life just as the ground ones do.
void EnemyBase::onAnimationEvent(tern::Armature*, tern::MovementEventType type, const std::string& name) {
    if (type != tern::MovementEventType::COMPLETE) return;
    if (name == "attack-1" || name == "attack-2" || name == "cloud-attack-1") {
        setRoleState(kCooling);
        playAnimNormal();
    } else if (name == "death" || name == "cloud-death") {
        getRemoved();
    }
}

// The bar fills the approach from the sword's reach (full) to the enemy's own reach (empty); the marker
// shows where along it the perfect window lies.
void EnemyBase::drawPerfectProcess() {
    const Player* player = hero();
    float d = player ? distanceToHero(*player) : 0;
    enemymodel::Reach reach{swordReach, ownReach};
    if (!player || isDead || !enemymodel::barShown(d, reach)) {
        setPerfectBarVisible(false);
        return;
    }
    if (!processBg) createPerfectBar();
    tern::Size size = processBg->getContentSize();
    tern::Point o(-size.width / 2, kBarHeight);
    float k = size.width / (swordReach - ownReach);
    processBg->setPosition(o);
    perfectBar->setPosition(o.x + (swordReach - std::fabs(perfectRect.getMinX())) * k, o.y + 1);
    float markWidth = perfectBar->getContentSize().width;
    if (markWidth > 0) perfectBar->setScaleX(perfectRect.size.width * k / markWidth);
    playerBar->setPosition(o);
    playerBar->setPercent(enemymodel::barPercent(d, reach));
    setPerfectBarVisible(true);
}

void EnemyBase::createPerfectBar() {
    processBg = frameSprite("process_bg.png");
    processBg->setAnchorPoint(tern::Point(0, 0));
    addChild(processBg, kBarBackZ);
    playerBar = ZoClipSprite::nodeWithSprite(frameSprite("player_bar.png"), true);
    playerBar->setAnchorPoint(tern::Point(0.5f, 0));
    addChild(playerBar, kBarFillZ);
    perfectBar = frameSprite("perfect_bar.png");
    perfectBar->setAnchorPoint(tern::Point(0, 0));
    addChild(perfectBar, kBarMarkZ);
}

void EnemyBase::setPerfectBarVisible(bool visible) {
    if (!processBg) return;
    processBg->setVisible(visible);
    playerBar->setVisible(visible);
    perfectBar->setVisible(visible);
}

void EnemyBase::describe(tern::NodeDescription& description) const {
    RoleBase::describe(description);
    description.kind = "EnemyBase";
    description.extra["enemy_id"] = static_cast<double>(enemyId);
    description.extra["att_state"] = static_cast<double>(roleAttState);
    description.extra["hp"] = static_cast<double>(roleHP);
    description.extra["dead"] = isDead;
}
