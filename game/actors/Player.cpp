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
const char* const kFightGood = "itemid_good_fight";

void addArmature(const std::string& name) {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/" + name + ".pvr.ccz", "armature/" + name + ".plist", "armature/" + name + ".xml");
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

Player::~Player() {
    if (m_pInstance == this) m_pInstance = nullptr;
}

bool Player::initWithTheGame(GameLayer* layer) {
    if (!layer || !RoleBase::initWithTheGame(layer)) return false;
    xSpeed = ParamManager::getInstance()->getXSpeed();
    ySpeed = ParamManager::getInstance()->getYSpeed();
    yAcc = ParamManager::getInstance()->getYAcc();
    chooseRole();
    maxMP = 200;
    maxHP = roleHP = ParamManager::getRoleHP(roleId, playerLevel);
    computeFight();
    loadArmature();
    roleHitBox = tern::Rect(-20, -45, 40, 100);
    roleAttBox = tern::Rect(0, -45, 200, 100);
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

void Player::update(float dt) {
    updateXSpeed(dt);
    playerLogic();
    updateSpecialEffects(dt);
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
        if (!hits(direction, rect)) continue;
        fixCollision(direction, rect);
        return true;
    }
    return false;
}

bool Player::hits(int direction, const tern::Rect& r) const {
    tern::Rect h = GameUtils::getActualRect(this, roleHitBox);
    switch (direction) {
        case kCollTop:
            return inside(r, h.getMidX(), h.getMaxY());
        case kCollBottom:
            return inside(r, h.getMidX() + 7, h.getMinY()) || inside(r, h.getMidX() - 7, h.getMinY());
        case kCollLeft:
            return inside(r, h.getMinX(), h.getMidY());
        case kCollRight:
            return inside(r, h.getMaxX(), h.getMidY() + 17) || inside(r, h.getMaxX(), h.getMidY() - 17);
        default:
            return false;
    }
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
    if (type != kSprintItem) return;
    GameUtils::playEffect("get_props.mp3");
    startSprint(d);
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

void Player::onAnimationEvent(tern::Armature*, tern::MovementEventType type, const std::string& name) {
    if (type != tern::MovementEventType::COMPLETE) return;
    if (name == "down-roll") {
        playAnimNormal();
    } else if (name == "death") {
        gameLayer->doPlayerDead();
    }
}

void Player::describe(tern::NodeDescription& description) const {
    RoleBase::describe(description);
    description.kind = "Player";
    description.extra["run_state"] = static_cast<double>(runState);
}
