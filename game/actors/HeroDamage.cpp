#include "game/actors/HeroDamage.h"

#include <cstdio>
#include <string>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Array.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/ObstacleBase.h"
#include "game/actors/EnemyBase.h"
#include "game/actors/Player.h"
#include "game/model/HeroModel.h"
#include "platform/AnalyticsBridge.h"
#include "ui/run/HudLayer.h"

namespace {

constexpr int kShieldHero = 1;
constexpr int kReviveHero = 2;
constexpr int kLightningType = 0;
constexpr int kInvincibleItem = 35;
constexpr float kStartX = 210;
constexpr float kStartY = 400;
constexpr int kHurtBlinks = 10;
const tern::Color3B kHurtTint(255, 38, 0);
const tern::Color3B kNoTint(255, 255, 255);

std::string roleSound(const char* format, int roleId) {
    char name[32];
    std::snprintf(name, sizeof(name), format, roleId);
    return name;
}

}  // namespace

HeroDamage::Tally& HeroDamage::processTally() {
    static Tally tally;
    return tally;
}

int HeroDamage::tallyIndex(int source) {
    return source >= kLightning && source <= kBehind ? source : 0;
}

const char* HeroDamage::causeName(int source) {
    static const char* const names[kSourceCount] = {"unknow", "lightning", "thorn", "enemy",
                                                    "boss",   "bullet",    "fall",  "behind"};
    return names[tallyIndex(source)];
}

tern::Rect HeroDamage::heroBox() const {
    return GameUtils::getActualRect(&hero_, hero_.getRoleHitBox());
}

// The latest enemy in the list is met first; the boss's body hurts as "boss".
void HeroDamage::checkEnemies() {
    tern::Array* enemies = hero_.getGameLayer()->getEnemyArr();
    for (size_t i = enemies->count(); i-- > 0;) {
        auto* enemy = dynamic_cast<EnemyBase*>(enemies->objectAtIndex(i));
        if (!enemy) break;
        if (!touches(*enemy)) continue;
        hurt(enemy->getEnemyId() == EnemyBase::kBossId ? kBoss : kEnemy);
    }
}

bool HeroDamage::touches(const EnemyBase& enemy) const {
    if (hero_.getSpecialEffect(Player::Invincible).active) return false;
    return GameUtils::boxesIntersect(heroBox(), GameUtils::getActualRect(&enemy, enemy.getRoleHitBox()));
}

// Lightning (type 0) and thorns (every other type) hurt by their own names.
void HeroDamage::checkObstacles() {
    tern::Array* obstacles = hero_.getGameLayer()->getObstacles();
    tern::Rect box = heroBox();
    for (size_t i = obstacles->count(); i-- > 0;) {
        auto* obstacle = dynamic_cast<ObstacleBase*>(obstacles->objectAtIndex(i));
        if (!obstacle) continue;
        if (!GameUtils::boxesIntersect(GameUtils::getActualRect(obstacle, obstacle->getObstacleBox()), box))
            continue;
        hurt(obstacle->getObstacleType() == kLightningType ? kLightning : kThorn);
    }
}

// Lost when the middle of the body has left the screen on the left or at the bottom.
void HeroDamage::checkDead() {
    if (hero_.getIsDead()) return;
    heromodel::Body body;
    body.x = hero_.getPositionX();
    body.y = hero_.getPositionY();
    float layerX = hero_.getGameLayer()->getPositionX();
    int source = 0;
    if (heromodel::leftBehind(body, layerX)) {
        source = kBehind;
    } else if (heromodel::fellOut(body)) {
        source = kFall;
    } else {
        return;
    }
    die();
    reportDeath(source);
}

// A tutorial cannot be lost by hits; after a hit the hero is safe for a moment. A dead hero (a fall
// leaves its hearts) is hurt by nothing, so it never dies twice.
void HeroDamage::hurt(int source) {
    GameScene* scene = hero_.getGameLayer()->getGameScene();
    if (scene && scene->getIsGuide()) return;
    if (hero_.getIsDead() || hero_.getSpecialEffect(Player::Invincible).active || hero_.getRoleHP() <= 0)
        return;
    if (hero_.getIsProtect()) {
        breakShield();
        ++processTally().hurts[tallyIndex(source)];
        return;
    }
    hero_.changeRoleHP(-1);
    if (hero_.getRoleHP() < 1) {
        die();
        reportDeath(source);
        return;
    }
    ++processTally().hurts[tallyIndex(source)];
    GameUtils::playEffect(roleSound("hurt_%d.mp3", hero_.getRoleId()));
    hero_.setSpecialEffects(Player::Invincible, 1, kHurtInvincible);
    playHurt();
    hero_.setIsHurt(true);
}

// The shield takes the hit. The shield hero answers with a sprint: right away when its skill is ready
// (and the shield comes back at once), with a cooldown before the next shield when it was spent.
void HeroDamage::breakShield() {
    hero_.dropShield();
    hero_.stopAnimProtect();
    HudLayer* hud = hero_.getHudLayer();
    if (hero_.getRoleId() != kShieldHero || !hud) return;
    int state = hud->getRoleSkillState();
    if (state == HudLayer::kSkillCooling) return;
    int level = hero_.getPlayerLevel();
    hero_.doReleaseItemSkill(Player::kSprintItem, ParamManager::getRoleSkillTime(kShieldHero, level));
    if (state == HudLayer::kSkillSpent) {
        hud->showRoleSkillCD(static_cast<int>(ParamManager::getRoleCDTime(kShieldHero, level)));
    } else {
        hero_.doRoleSkill();
    }
}

void HeroDamage::die() {
    if (hero_.getIsDead()) return;
    if (reviveBySkill()) return;
    GameUtils::playEffect(roleSound("dead_%d.mp3", hero_.getRoleId()));
    hero_.setIsDead(true);
    hero_.playAnimDead();
}

// The revive hero with its skill ready comes back at once, invincible for the skill's time.
bool HeroDamage::reviveBySkill() {
    HudLayer* hud = hero_.getHudLayer();
    if (hero_.getRoleId() != kReviveHero || !hud || hud->getRoleSkillState() != HudLayer::kSkillReady)
        return false;
    relive();
    hero_.doReleaseItemSkill(kInvincibleItem,
                             ParamManager::getRoleSkillTime(kReviveHero, hero_.getPlayerLevel()));
    hud->showRoleSkillCD(-1);
    return true;
}

void HeroDamage::reportDeath(int source) {
    ++processTally().deaths[tallyIndex(source)];
    AnalyticsBridge::addCustomEvent("dead_mode", causeName(source));
}

// Back at 210 points from the screen's left edge, falling, with full health and a moment of safety.
// The shield, the anger and the automatic attack stay as they were.
void HeroDamage::relive() {
    hero_.setIsDead(false);
    hero_.setIsPlayAtt(false);
    hero_.restartAttack();
    hero_.changeRoleHP(6);
    hero_.getMotion().restart();
    hero_.clearSpecialEffects();
    hero_.setSpecialEffects(Player::Invincible, 1, kReviveInvincible);
    GameLayer* layer = hero_.getGameLayer();
    hero_.setPosition(kStartX - layer->getPositionX(), kStartY);
    hero_.setRunState(Player::JumpDown);
    hero_.hideEffects();
    layer->addProtectMap();
}

// Tinted and blinking for the two seconds of safety; the "beaten" movement returns to the walk.
void HeroDamage::playHurt() {
    tern::Armature* armature = hero_.getArmature();
    if (hero_.getIsDead() || !armature) return;
    armature->setColor(kHurtTint);
    armature->stopAllActions();
    armature->runAction(tern::Sequence::create(tern::Blink::create(kHurtInvincible, kHurtBlinks),
                                               tern::Show::create(),
                                               tern::CallFunc::create(&hero_, &Player::hurtAnimEndCB)));
    armature->getAnimation()->play("beaten");
}

void HeroDamage::hurtAnimEnd() {
    if (tern::Armature* armature = hero_.getArmature()) armature->setColor(kNoTint);
}
