#include "game/actors/Player.h"

#include <algorithm>
#include <cmath>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Dictionary.h"
#include "engine/sprites/Sprite.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "platform/InventoryService.h"
#include "ui/run/HudLayer.h"

Player* Player::m_pInstance = nullptr;

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kMaxGravityStep = 1.0f / 30.0f;
// The hero speeds up by a tenth every this many points, up to double speed.
constexpr float kSpeedUpDistance = 30000;
constexpr int kMaxSpeedLevel = 10;
constexpr float kSprintHeight = 350;
constexpr float kSprintRise = 0.5f;
constexpr float kSprintInvincibleExtra = 1.5f;
constexpr float kReviveInvincible = 5;
constexpr float kStartX = 210;
constexpr float kStartY = 400;
constexpr int kReviveHero = 2;
constexpr int kShieldHero = 1;
const char* const kFightGood = "itemid_good_fight";
const char* const kProtectGood = "itemid_good_protect";
// Random bonuses that start the run with a free shield.
constexpr int kShieldBonus = 8;
constexpr int kSeniorShieldBonus = 110;
constexpr int kEffectZ = 2;
constexpr int kBreakSpriteZ = 3;
constexpr int kRunLayerZ = 4;
constexpr float kShadowOffset = 50;
constexpr float kSecondJumpPuffOffset = 30;

void addArmature(const std::string& name) {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/" + name + ".pvr.ccz", "armature/" + name + ".plist", "armature/" + name + ".xml");
}

// An "effect" armature, hidden until its effect plays.
tern::Armature* createEffect(const tern::Point& at) {
    tern::Armature* effect = tern::Armature::create("effect");
    if (!effect) return nullptr;
    effect->setAnchorPoint(tern::Point(0.5f, 0.5f));
    effect->setPosition(at);
    effect->setVisible(false);
    return effect;
}

tern::Armature* addEffect(tern::Node* parent, const tern::Point& at) {
    tern::Armature* effect = createEffect(at);
    if (effect) parent->addChild(effect, kEffectZ);
    return effect;
}

// A sprite of a sheet frame; an empty sprite stands in when the art is missing, so that the node's
// placement still follows the game.
tern::Sprite* frameSprite(const std::string& frame) {
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : tern::Sprite::create();
}

tern::Rect rectOf(const tern::Dictionary* object) {
    return tern::Rect(object->floatValue("x"), object->floatValue("y"), object->floatValue("width"),
                      object->floatValue("height"));
}

// Edges included.
bool inside(const tern::Rect& r, float x, float y) {
    return x >= r.getMinX() && x <= r.getMaxX() && y >= r.getMinY() && y <= r.getMaxY();
}

}  // namespace

Player* Player::nodeWithTheGame(GameLayer* layer) {
    Player* hero = tern::createObject<Player>();
    if (!hero) return nullptr;
    if (!hero->initWithTheGame(layer)) {
        // The autoreleased object goes with the frame's pool; nothing may point to it meanwhile.
        return nullptr;
    }
    m_pInstance = hero;
    return hero;
}

Player::Player()
    : xSpeed(ParamManager::getInstance()->getXSpeed()),
      ySpeed(ParamManager::getInstance()->getYSpeed()),
      yAcc(ParamManager::getInstance()->getYAcc()) {}

// The shadow and the second-jump puff stay in the run layer until the layer itself goes.
Player::~Player() {
    if (m_pInstance == this) m_pInstance = nullptr;
}

bool Player::initWithTheGame(GameLayer* layer) {
    if (!layer || !RoleBase::initWithTheGame(layer)) return false;
    chooseRole();
    maxMP = 200;
    maxHP = roleHP = ParamManager::getRoleHP(roleId, playerLevel);
    computeFight();
    loadArmature();
    createEffects();
    roleHitBox = tern::Rect(-20, -45, 40, 100);
    roleAttBox = tern::Rect(0, -45, 200, 100);
    raiseStartingShield();
    setPosition(kStartX, kStartY);
    setRunState(JumpDown);
    if (hudLayer) hudLayer->updateFight(fight);
    scheduleUpdate();
    return true;
}

void Player::chooseRole() {
    GameScene* scene = gameLayer->getGameScene();
    if (!scene) return;
    roleId = scene->getRoleId();
    playerLevel = scene->getRoleLv();
    if (scene->getIsGuide()) {
        roleId = 0;
        playerLevel = ParamManager::getRoleMaxLv(0);
    }
}

// A fight good adds a fifth, bonuses 6 and 108 another fifth or half; the tutorial spends no goods.
void Player::computeFight() {
    fight = ParamManager::getRoleFight(roleId, playerLevel);
    GameScene* scene = gameLayer->getGameScene();
    bool guide = scene && scene->getIsGuide();
    int randomId = scene ? scene->getRandomId() : GameScene::kNoRandomBonus;
    float bonus = 0;
    InventoryService* inventory = InventoryService::getInstance();
    if (!guide && inventory->getItemBalance(kFightGood) >= 1 && inventory->takeItem(kFightGood, 1))
        bonus = 0.2f;
    if (randomId == 6) bonus += 0.2f;
    if (randomId == 108) bonus += 0.5f;
    fight = static_cast<int>(static_cast<float>(fight) + static_cast<float>(fight) * bonus);
}

void Player::loadArmature() {
    addArmature("effect");
    addArmature("tq-hit");
    std::string name = ParamManager::getRoleAnimName(roleId);
    addArmature(name);
    armature = tern::Armature::create(name);
    if (!armature) return;
    armature->getAnimation()->connectMovementEvent(this);
    tern::Point offset = ToolsUtil::getNodeOffset(armature, tern::Point(0.5f, 0.5f));
    armature->setPosition(tern::Point(-offset.x, -offset.y));
    addChild(armature, 1);
}

void Player::createEffects() {
    pickupEffect = addEffect(this, tern::Point(20, 0));
    magnetEffect = addEffect(this, tern::Point(0, 17));
    invincibleEffect = addEffect(this, tern::Point(0, 17));
    protectBreakSprite = frameSprite("effect-parts-protect.png");
    protectBreakSprite->setVisible(false);
    addChild(protectBreakSprite, kBreakSpriteZ);
    secondJumpEffect = createEffect(tern::Point(0, -50));
    if (secondJumpEffect) gameLayer->addChild(secondJumpEffect.get(), kRunLayerZ);
    angerEffect = addEffect(this, tern::Point(0, 5));
    protectEffect = addEffect(this, tern::Point(5, 20));
    shadow = frameSprite("tq-shadow.png");
    shadow->setAnchorPoint(tern::Point(0.5f, 0.5f));
    shadow->setVisible(false);
    gameLayer->addChild(shadow.get(), kRunLayerZ);
}

// The shield hero brings its own shield; otherwise bonuses 8 and 110 give one for free, or a shield
// good is spent. The tutorial starts without one.
void Player::raiseStartingShield() {
    GameScene* scene = gameLayer->getGameScene();
    if (!scene || scene->getIsGuide()) return;
    if (roleId == kShieldHero) {
        doRoleSkill();
        return;
    }
    int randomId = scene->getRandomId();
    if (randomId == kShieldBonus || randomId == kSeniorShieldBonus) {
        doReleaseItemSkill(kShieldItem, 0);
        return;
    }
    InventoryService* inventory = InventoryService::getInstance();
    if (inventory->getItemBalance(kProtectGood) <= 0) return;
    doReleaseItemSkill(kShieldItem, 0);
    inventory->takeItem(kProtectGood, 1);
}

// Attacks, pickups, enemy contact and the death check join these steps as they are built.
void Player::update(float dt) {
    updateAttCD(dt);
    updateXSpeed(dt);
    playerLogic();
    shadowLogic();
    updateSpecialEffects(dt);
}

void Player::updateAttCD(float dt) {
    if (attCD == 0) return;
    attCD = std::max(0.0f, attCD - dt);
}

void Player::updateXSpeed(float dt) {
    ParamManager* params = ParamManager::getInstance();
    float distanceLevel = getPositionX() / kSpeedUpDistance;
    int level = distanceLevel > kMaxSpeedLevel ? kMaxSpeedLevel : static_cast<int>(distanceLevel);
    float base = isSprinting() ? params->getSprintXSpeed()
                               : params->getXSpeed() * (static_cast<float>(level) * 0.1f + 1);
    xSpeed = base * (dt / kFrameTime);
    int scenery = gameLayer->getSceneryState();
    if (scenery == 1 || scenery == 3) xSpeed = ParamManager::getEnterRewardXSpeed() * dt;
    if (scenery == 2) xSpeed = ParamManager::getInRewardXSpeed() * dt;
    if (hudLayer) hudLayer->addDistProg(xSpeed);
    if (runState != JumpUp && runState != JumpDown) return;
    float a = runState == JumpDown ? yAcc : -yAcc;
    float t = std::min(dt, kMaxGravityStep);
    float dv = a * t;
    yStep = dv * t * 0.5f + ySpeed * t;
    ySpeed += dv;
}

void Player::playerLogic() {
    if (isSprinting()) {
        setPositionX(getPositionX() + xSpeed);
        return;
    }
    switch (runState) {
        case Run:
            runLogic();
            break;
        case RunHand:
            runHandLogic();
            break;
        case JumpUp:
            jumpUpLogic();
            break;
        case JumpDown:
            jumpDownLogic();
            break;
        default:
            break;
    }
}

void Player::runLogic() {
    if (isCollWithCollObjects(kCollRight)) {
        setRunState(Blocked);
    } else if (isCollWithCollObjects(kCollBottom)) {
        setPositionX(getPositionX() + xSpeed);
    } else {
        setRunState(JumpDown);
    }
}

void Player::runHandLogic() {
    if (isCollWithCollObjects(kCollRight)) {
        setRunState(RunHandBlocked);
    } else if (isCollWithCollObjects(kCollTop)) {
        setPositionX(getPositionX() + xSpeed);
    } else {
        setRunState(JumpDown);
    }
}

void Player::jumpUpLogic() {
    setPosition(getPositionX() + xSpeed, getPositionY() + yStep);
    if (isCollWithCollObjects(kCollTop)) {
        setRunState(RunHand);
    } else if (ySpeed <= 0) {
        setRunState(JumpDown);
    }
}

// A falling hero against a wall drops straight down.
void Player::jumpDownLogic() {
    if (isCollWithCollObjects(kCollBottom)) {
        setRunState(Run);
        return;
    }
    float dx = isCollWithCollObjects(kCollRight) ? 0 : xSpeed;
    setPosition(getPositionX() + dx, getPositionY() - yStep);
}

bool Player::isCollWithCollObjects(int direction) {
    tern::Array* rects = gameLayer->getCollObjs();
    if (!rects) return false;
    for (size_t i = 0; i < rects->count(); ++i) {
        auto* object = rects->at<tern::Dictionary>(i);
        if (!object) break;
        tern::Rect rect = rectOf(object);
        if (!hasCollision(direction, rect)) continue;
        fixCollision(direction, rect);
        return true;
    }
    return false;
}

bool Player::hasCollision(int direction, const tern::Rect& rect) const {
    switch (direction) {
        case kCollTop:
            return isCollWithTop(rect);
        case kCollBottom:
            return isCollWithBottom(rect);
        case kCollLeft:
            return isCollWithLeft(rect);
        case kCollRight:
            return isCollWithRight(rect);
        default:
            return false;
    }
}

// The head's middle.
bool Player::isCollWithTop(const tern::Rect& r) const {
    tern::Rect h = GameUtils::getActualRect(this, roleHitBox);
    return inside(r, h.getMidX(), h.getMaxY());
}

// Either foot, 7 points either side of the middle.
bool Player::isCollWithBottom(const tern::Rect& r) const {
    tern::Rect h = GameUtils::getActualRect(this, roleHitBox);
    return inside(r, h.getMidX() + 7, h.getMinY()) || inside(r, h.getMidX() - 7, h.getMinY());
}

bool Player::isCollWithLeft(const tern::Rect& r) const {
    tern::Rect h = GameUtils::getActualRect(this, roleHitBox);
    return inside(r, h.getMinX(), h.getMidY());
}

// The chest or the knees, 17 points above and below the middle of the front.
bool Player::isCollWithRight(const tern::Rect& r) const {
    tern::Rect h = GameUtils::getActualRect(this, roleHitBox);
    return inside(r, h.getMaxX(), h.getMidY() + 17) || inside(r, h.getMaxX(), h.getMidY() - 17);
}

// The 0.1 keeps the probe point just inside the rectangle after the move.
void Player::fixCollision(int direction, const tern::Rect& r) {
    tern::Rect h = GameUtils::getActualRect(this, roleHitBox);
    float w = std::min(h.getMaxX(), r.getMaxX()) - std::max(h.getMinX(), r.getMinX()) - 0.1f;
    float hh = std::min(h.getMaxY(), r.getMaxY()) - std::max(h.getMinY(), r.getMinY()) - 0.1f;
    tern::Point p = getPosition();
    switch (direction) {
        case kCollTop:
            setPosition(p.x, p.y - hh);
            break;
        case kCollBottom:
            setPosition(p.x, p.y + hh);
            break;
        case kCollLeft:
            setPosition(p.x + w, p.y);
            break;
        case kCollRight:
            setPosition(p.x - w, p.y);
            break;
        default:
            break;
    }
}

void Player::placeShadow(const tern::Point& at) {
    shadow->setPosition(at);
    shadow->setVisible(true);
}

// On the ground or a ceiling the shadow sits at the feet; in the air it falls on the highest terrain
// under the hero's middle, and goes when there is none.
void Player::shadowLogic() {
    if (!shadow) return;
    tern::Point p = getPosition();
    if (isSprinting()) {
        shadow->setVisible(false);
    } else if (runState == Run || runState == Blocked) {
        placeShadow(tern::Point(p.x, p.y - kShadowOffset));
    } else if (runState == RunHand || runState == RunHandBlocked) {
        placeShadow(tern::Point(p.x, p.y + kShadowOffset));
    } else {
        float w = roleHitBox.size.width - kShadowOffset;
        tern::Rect below(p.x - w / 2, 0, w, p.y - roleHitBox.size.height / 2);
        float top = -999;
        bool found = false;
        tern::Array* rects = gameLayer->getCollObjs();
        for (size_t i = 0; rects && i < rects->count(); ++i) {
            auto* object = rects->at<tern::Dictionary>(i);
            if (!object) break;
            tern::Rect r = rectOf(object);
            if (!r.intersectsRect(below)) continue;
            found = true;
            top = std::max(top, r.getMaxY());
        }
        if (found) {
            placeShadow(tern::Point(p.x, top));
        } else {
            shadow->setVisible(false);
        }
    }
}

void Player::onJumpEvent() {
    if (playerDead || isSprinting() || jumpNum >= 2) return;
    if (runState == RunHand || runState == RunHandBlocked) {
        setRunState(JumpDown);
        return;
    }
    jumpNum += 1;
    setRunState(JumpUp);
}

void Player::setRunState(int state) {
    runState = state;
    // On a ceiling the jump button shows the drop-down picture.
    if (hudLayer) hudLayer->setJumpBtnDisplay(state == RunHand ? 1 : 0);
    enterRunState(state);
}

void Player::enterRunState(int state) {
    const char* jumpSound = roleId == 2 ? "jump2.mp3" : "jump.mp3";
    const char* secondJumpSound = roleId == 2 ? "second_jump2.mp3" : "second_jump.mp3";
    switch (state) {
        case Run:
            if (jumpNum == 2)
                playAnimDownRoll();
            else
                playAnimNormal();
            GameUtils::playEffect("landing.mp3");
            jumpNum = 0;
            ySpeed = 0;
            break;
        case JumpUp:
            ySpeed = ParamManager::getInstance()->getYSpeed();
            if (jumpNum == 1) {
                playAnimJump();
                GameUtils::playEffect(jumpSound);
            }
            if (jumpNum == 2) {
                playAnimSecondJump();
                GameUtils::playEffect(secondJumpSound);
            }
            break;
        case JumpDown:
            ySpeed = 0;
            setScaleY(1);
            playAnimJumpDown();
            break;
        case RunHand:
            jumpNum = 0;
            ySpeed = 0;
            setScaleY(-1);
            playAnimNormal();
            break;
        default:
            break;
    }
}

float Player::getItemDuration(int type) const {
    switch (type) {
        case 32:
            return ParamManager::getRoleSpintTime(roleId, playerLevel);
        case 34:
            return ParamManager::getRoleMagnetTime(roleId, playerLevel);
        case 35:
            return ParamManager::getRoleIvbTime(roleId, playerLevel);
        default:
            return 0;
    }
}

void Player::doReleaseItemSkill(int type, float duration) {
    float d = duration != 0 ? duration : getItemDuration(type);
    GameUtils::playEffect("get_props.mp3");
    if (type == kSprintItem) {
        startSprint(d);
    } else if (type == kShieldItem) {
        isProtect = true;
        playAnimProtect();
    }
}

void Player::playAnimProtect() {
    if (!protectEffect) return;
    protectEffect->setVisible(true);
    protectEffect->getAnimation()->play("protect0");
}

// The shield hero's skill: a shield while alive.
void Player::doRoleSkill() {
    if (playerDead || roleId != kShieldHero) return;
    doReleaseItemSkill(kShieldItem, 0);
}

// The hero rises to sprint height and flies straight, upright, through everything ahead.
void Player::startSprint(float seconds) {
    setScaleY(1);
    jumpNum = 0;
    runAction(tern::MoveBy::create(kSprintRise, tern::Point(0, kSprintHeight - getPositionY())));
    setSpecialEffects(Sprint, 1, seconds);
    setSpecialEffects(Magnet, 1, seconds);
    setSpecialEffects(SprintAttack, 1, seconds);
    setSpecialEffects(Invincible, 1, seconds + kSprintInvincibleExtra);
    playAnimSprint();
    runState = Run;
    ySpeed = 0;
    if (sprintSoundId == static_cast<unsigned>(-1)) sprintSoundId = GameUtils::playEffect("sprint.mp3", true);
}

void Player::setSpecialEffects(int slot, int active, float seconds) {
    if (slot < 0 || slot >= kEffectCount) return;
    specialEffects[slot].active = active;
    specialEffects[slot].remaining = seconds;
}

void Player::updateSpecialEffects(float dt) {
    for (int slot = 0; slot < kEffectCount; ++slot) {
        TimedEffect& effect = specialEffects[slot];
        if (!effect.active) continue;
        effect.remaining -= dt;
        if (effect.remaining > 0) continue;
        effect.active = 0;
        effect.remaining = 0;
        onEffectExpired(slot);
    }
}

void Player::onEffectExpired(int slot) {
    if (slot != Sprint) return;
    gameLayer->addProtectMap();
    if (sprintSoundId != static_cast<unsigned>(-1)) GameUtils::stopEffect(sprintSoundId);
    sprintSoundId = static_cast<unsigned>(-1);
}

void Player::doResetRoleSkill() {
    if (roleId == kReviveHero && hudLayer) hudLayer->resetRoleSkill();
}

// Back at 210 points from the screen's left edge, falling, with full health and a moment of safety.
void Player::doRelive() {
    playerDead = false;
    isPlayAtt = false;
    attCD = 0;
    jumpNum = 0;
    roleHP = maxHP;
    yStep = 0;
    for (int slot = 0; slot < kEffectCount; ++slot) setSpecialEffects(slot, 0, 0);
    setSpecialEffects(Invincible, 1, kReviveInvincible);
    setPosition(kStartX - gameLayer->getPositionX(), kStartY);
    setRunState(JumpDown);
    gameLayer->addProtectMap();
}

void Player::playMovement(const char* name) {
    if (playerDead && std::string(name) != "death") return;
    if (armature) armature->getAnimation()->play(name);
}

void Player::playAnimJump() {
    isPlayAtt = false;
    playMovement("jump");
}

void Player::playAnimSecondJump() {
    isPlayAtt = false;
    playMovement("jump-roll");
    if (!secondJumpEffect || playerDead) return;
    secondJumpEffect->setPosition(getPositionX(), getPositionY() - kSecondJumpPuffOffset);
    secondJumpEffect->setVisible(true);
    secondJumpEffect->getAnimation()->play("jump-to-roll");
}

void Player::playAnimJumpDown() {
    if (!isPlayAtt) playMovement("down");
}

void Player::playAnimDownRoll() {
    playMovement("down-roll");
    isPlayAtt = false;
}

void Player::playAnimSprint() {
    playMovement("dash");
    isPlayAtt = false;
}

// The hero's own armature and the short-lived hit effects report here.
void Player::onAnimationEvent(tern::Armature* armature, tern::MovementEventType type,
                              const std::string& name) {
    if (type != tern::MovementEventType::COMPLETE) return;
    if (name == "attack-1" || name == "attack-2" || name == "attack-3" || name == "prefect-attack") {
        isPlayAtt = false;
        playAnimNormal();
    } else if (name == "beaten") {
        playAnimNormal();
        isHurt = false;
    } else if (name == "down-roll") {
        playAnimNormal();
    } else if (name == "perfect-hit-1" || name == "perfect-hit-2" || name == "perfect-hit-3" ||
               name == "general-hit") {
        if (armature) armature->removeFromParent();
    } else if (name == "magic-fade") {
        if (armature) armature->setVisible(false);
    } else if (name == "death") {
        gameLayer->doPlayerDead();
    }
}

void Player::describe(tern::NodeDescription& description) const {
    RoleBase::describe(description);
    description.kind = "Player";
    description.extra["run_state"] = static_cast<double>(runState);
    description.extra["jump_num"] = static_cast<double>(jumpNum);
}
