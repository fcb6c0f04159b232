/*
 * Builds the hero for a run and joins its helpers for movement, attack, pickups, power-ups, damage
 * and shadow into one update. The helpers call back into this class to show what happened, and it
 * forwards health, mana and button changes to the HUD when there is one. Run states go through
 * setRunState, which shows the change before the movement enters it. Animation ends come back
 * through onAnimationEvent, which clears the attack and hurt flags and, after the death movement,
 * hands the run to the layer. Role and level have to be chosen before anything else is set up.
 */
#include "game/actors/Player.h"

#include <algorithm>
#include <cmath>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Dictionary.h"
#include "engine/sprites/Sprite.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/RunView.h"
#include "game/model/PickupModel.h"
#include "platform/InventoryService.h"

// The latest hero that was created successfully. The pointer does not own it, and the destructor
// clears it.
Player* Player::m_pInstance = nullptr;

namespace {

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
constexpr float kSecondJumpPuffOffset = 30;

void addArmature(const std::string& name) {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/" + name + ".pvr.ccz", "armature/" + name + ".plist", "armature/" + name + ".xml");
}

// An "effect" armature, hidden until its effect plays.
tern::Armature* createEffect(const tern::Point& at) {
    // Needs the "effect" armature data, which loadArmature adds; that is why initWithTheGame calls
    // it before createEffects. The result may be null, so users of these effects check for it.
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

}  // namespace

Player* Player::nodeWithTheGame(GameLayer* layer) {
    // The instance is set only after both init steps succeed, so code that runs during them still
    // finds the previous hero, or null.
    Player* hero =
        tern::createObjectWith<Player>([&](Player& p) { return p.init() && p.initWithTheGame(layer); });
    if (hero) m_pInstance = hero;
    return hero;
}

Player::Player() = default;

// The shadow and the second-jump puff stay in the run layer until the layer itself goes.
Player::~Player() {
    // A new hero may already have taken the pointer when an old one is destroyed, and then it has
    // to stay.
    if (m_pInstance == this) m_pInstance = nullptr;
}

bool Player::initWithTheGame(GameLayer* layer) {
    if (!layer || !RoleBase::initWithTheGame(layer)) return false;
    // The order matters: health, fight and armature are read by role and level, and the starting
    // shield needs the effects to exist so that it can show itself.
    chooseRole();
    maxMP = 200;
    maxHP = roleHP = ParamManager::getRoleHP(roleId, playerLevel);
    computeFight();
    loadArmature();
    createEffects();
    roleHitBox = heromodel::hitBox(heromodel::Body());
    roleAttBox = attackmodel::kSwordBox;
    raiseStartingShield();
    setPosition(kStartX, kStartY);
    // The hero starts in the air and falls onto the first ground. The position is set before, as
    // movement begins from the node's place.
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
    // The tutorial replaces the chosen hero with role 0 at its highest level.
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
    // The checks run left to right, so a good is taken only outside the tutorial and with at least
    // one in stock, and the bonus counts only if the taking succeeds.
    if (!guide && inventory->getItemBalance(kFightGood) >= 1 && inventory->takeItem(kFightGood, 1))
        bonus = 0.2f;
    if (randomId == 6) bonus += 0.2f;
    if (randomId == 108) bonus += 0.5f;
    // The bonuses are added up before they are applied: a fight of 100 with a good and bonus 6
    // becomes 140, not 144. Fractions are dropped, so 52 with one fifth more gives 62.
    fight = static_cast<int>(static_cast<float>(fight) + static_cast<float>(fight) * bonus);
}

void Player::loadArmature() {
    addArmature("effect");
    addArmature("tq-hit");
    std::string name = ParamManager::getRoleAnimName(roleId);
    // The data has to be registered before the armature is created from it by name.
    addArmature(name);
    armature = tern::Armature::create(name);
    if (!armature) return;
    // Without this connection no movement would report its end, and attacks, hurts and deaths
    // would never be finished in onAnimationEvent.
    armature->getAnimation()->connectMovementEvent(this);
    tern::Point offset = ToolsUtil::getNodeOffset(armature, tern::Point(0.5f, 0.5f));
    // The armature is moved back by its offset from the middle, so that the hero's position is the
    // middle of its picture.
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
    // The puff is a child of the run layer, not of the hero, so it stays where the jump happened
    // while the hero moves on. The effects added to the hero itself move and flip with it.
    if (secondJumpEffect) gameLayer->addChild(secondJumpEffect.get(), kRunLayerZ);
    angerEffect = addEffect(this, tern::Point(0, 5));
    protectEffect = addEffect(this, tern::Point(5, 20));
    shadow.create(gameLayer, kRunLayerZ);
}

// The shield hero brings its own shield; otherwise bonuses 8 and 110 give one for free, or a shield
// good is spent. The tutorial starts without one.
void Player::raiseStartingShield() {
    GameScene* scene = gameLayer->getGameScene();
    if (!scene || scene->getIsGuide()) return;
    // The cases go from free to paid, and each returns, so a shield good is spent only when
    // neither the role nor a bonus gave a shield.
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

// The order of the steps is part of the rules. The speed is set before the move that uses it, and
// the shadow follows the moved hero. Items come before the damage checks, so a shield or
// invincibility picked up now already counts against an enemy touched now. Timers run down after
// those checks, so an effect still holds in the update in which it ends. The death check comes
// last and sees the outcome of all the others.
void Player::update(float dt) {
    attack.updateCooldown(dt);
    motion.updateXSpeed(dt);
    motion.playerLogic();
    shadow.update();
    pickups.checkGuideItems();
    pickups.checkItems();
    attack.checkSprint();
    damage.checkEnemies();
    damage.checkObstacles();
    powerUps.update(dt);
    attack.checkMissed();
    damage.checkDead();
}

void Player::onJumpEvent() {
    // The button does nothing for a dead hero or in a sprint, where a jump would change the state
    // and speed that startSprint has set.
    if (playerDead || powerUps.isSprinting()) return;
    motion.press();
}

void Player::setRunState(int state) {
    motion.setRunState(state);
    // On a ceiling the jump button shows the drop-down picture.
    if (hudLayer) hudLayer->setJumpBtnDisplay(state == RunHand ? 1 : 0);
    // Shown before motion.enter, because the pictures and sounds depend on the jump count the hero
    // arrives with, and entering a state may change that count. With the two swapped, a landing
    // after a second jump could lose its roll.
    showRunState(state);
    motion.enter(state);
}

// The landing shows a roll after a second jump; the sounds follow the hero.
void Player::showRunState(int state) {
    int jumpNum = motion.getJumpNum();
    const char* jumpSound = roleId == 2 ? "jump2.mp3" : "jump.mp3";
    const char* secondJumpSound = roleId == 2 ? "second_jump2.mp3" : "second_jump.mp3";
    switch (state) {
        case Run:
            if (jumpNum == 2)
                playAnimDownRoll();
            else
                playAnimNormal();
            GameUtils::playEffect("landing.mp3");
            break;
        // With a jump count other than 1 or 2 the hero moves up without a new picture or sound.
        case JumpUp:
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
            // Undoes the flip of RunHand, so a hero dropping from a ceiling falls upright.
            setScaleY(1);
            playAnimJumpDown();
            break;
        case RunHand:
            setScaleY(-1);
            playAnimNormal();
            break;
        default:
            break;
    }
}

void Player::playAnimProtect() {
    if (!protectEffect) return;
    protectEffect->setVisible(true);
    protectEffect->getAnimation()->play("protect0");
}

void Player::stopAnimProtect() {
    if (protectEffect) {
        protectEffect->getAnimation()->stop();
        protectEffect->setVisible(false);
    }
    // The break sprite is reused, and its last run left it enlarged, transparent and hidden, so
    // everything is reset before it plays again. It grows to 1.2 in 0.2 seconds and fades in 0.3;
    // the two run together, so it is hidden after 0.3 seconds.
    protectBreakSprite->stopAllActions();
    protectBreakSprite->setScale(1);
    protectBreakSprite->setOpacity(255);
    protectBreakSprite->setVisible(true);
    protectBreakSprite->runAction(tern::Sequence::create(
        tern::Spawn::create(tern::ScaleTo::create(0.2f, 1.2f), tern::FadeOut::create(0.3f)),
        tern::Hide::create()));
}

// Coins and badges glitter, a mana stone and a heart have their own sparkle; others only show it.
void Player::playAnimGetItem(int type) {
    if (!pickupEffect) return;
    pickupEffect->setVisible(true);
    const char* movement = nullptr;
    if (pickupmodel::isCoin(type) || pickupmodel::isBadge(type)) movement = "pickup-gold";
    if (type == pickupmodel::kManaStone) movement = "pickup-bluestone";
    if (type == pickupmodel::kHeart) movement = "pickup-riceball";
    if (movement) pickupEffect->getAnimation()->play(movement);
}

void Player::playAnimMagnet() {
    if (!magnetEffect) return;
    magnetEffect->setVisible(true);
    magnetEffect->getAnimation()->play("magnet-status");
}

void Player::stopAnimMagnet() {
    if (!magnetEffect) return;
    magnetEffect->getAnimation()->stop();
    magnetEffect->setVisible(false);
}

void Player::playAnimInvincible() {
    if (!invincibleEffect) return;
    invincibleEffect->setVisible(true);
    // The invincibility glow plays the movement called "anger"; the effect for full mana is
    // angerEffect, which plays "roundfire".
    invincibleEffect->getAnimation()->play("anger");
}

void Player::stopAnimInvincible() {
    if (!invincibleEffect) return;
    invincibleEffect->getAnimation()->stop();
    invincibleEffect->setVisible(false);
}

// The shield hero's skill: a shield while alive, and the HUD marks the skill spent. What a broken
// shield does next (a sprint, then the cooldown) belongs to the hero's damage.
void Player::doRoleSkill() {
    if (playerDead || roleId != kShieldHero) return;
    doReleaseItemSkill(kShieldItem, 0);
    if (hudLayer) hudLayer->showRoleSkillCD(-1);
}

void Player::doResetRoleSkill() {
    // Only the revive hero's skill is reset here; for other roles the call does nothing.
    if (roleId == kReviveHero && hudLayer) hudLayer->resetRoleSkill();
}

void Player::changeRoleHP(int delta) {
    // Health stays between 0 and maxHP: at 3 of 3 a heart changes nothing, and at 1 a loss of 2
    // gives 0. Reaching 0 only updates the HUD here; the death itself is not started.
    roleHP = delta > 0 ? std::min(roleHP + delta, maxHP) : std::max(roleHP + delta, 0);
    if (hudLayer) hudLayer->updateHP(roleHP);
}

// Only hides the pictures: the animations and the timed effects go on, and the shield and anger
// effects are not touched.
void Player::hideEffects() {
    for (tern::Armature* effect : {pickupEffect, magnetEffect, invincibleEffect})
        if (effect) effect->setVisible(false);
}

// Mana works in two phases. It fills while the hero is not angry, and reaching maxMP (200) starts
// the anger; from then on gains are ignored and only losses count, until less than 1 is left and
// filling can begin again. Losses outside anger are ignored too, so mana cannot be spent early.
void Player::changeRoleMP(int delta) {
    if (delta >= 1) {
        if (isAnger) return;
        roleMP += delta;
        if (roleMP >= maxMP) {
            roleMP = maxMP;
            isAnger = true;
            if (hudLayer) hudLayer->showMpBarAnim();
        }
        // The HUD gets a whole percentage: 150 of 200 shows 75, and 33 shows 16.
        if (hudLayer) hudLayer->updateMP(roleMP * 100 / maxMP);
    } else if (delta <= -1) {
        if (!isAnger) return;
        roleMP += delta;
        if (roleMP >= 1) return;
        roleMP = 0;
        isAnger = false;
        playAnimAngerEnd();
        if (hudLayer) hudLayer->hideMpBarAnim();
    }
}

void Player::playAnimAttack() {
    // onAnimationEvent knows these names and clears isPlayAtt when one ends. A swing added here
    // has to be added there too, or the flag would stay set after it.
    static const char* const swings[] = {"attack-1", "attack-2", "attack-3"};
    playMovement(swings[ToolsUtil::getRandomInt(0, 2)]);
}

void Player::playAnimAngerStart() {
    if (!angerEffect) return;
    angerEffect->setVisible(true);
    angerEffect->getAnimation()->play("roundfire");
}

void Player::playAnimAngerEnd() {
    if (angerEffect) angerEffect->setVisible(false);
}

void Player::playMovement(const char* name) {
    // After death no other movement may replace "death", because its end is what calls
    // doPlayerDead.
    if (playerDead && std::string(name) != "death") return;
    if (armature) armature->getAnimation()->play(name);
}

void Player::playAnimJump() {
    // The jump takes over from a running swing, whose end may then never be reported, so the
    // attack flag is cleared here.
    isPlayAtt = false;
    playMovement("jump");
}

void Player::playAnimSecondJump() {
    isPlayAtt = false;
    playMovement("jump-roll");
    if (!secondJumpEffect || playerDead) return;
    // The puff lives in the run layer, so it is placed at the hero's current position, 30 lower,
    // each time it plays.
    secondJumpEffect->setPosition(getPositionX(), getPositionY() - kSecondJumpPuffOffset);
    secondJumpEffect->setVisible(true);
    secondJumpEffect->getAnimation()->play("jump-to-roll");
}

void Player::playAnimJumpDown() {
    // A fall lets a running swing finish, unlike a jump, a roll or a sprint, which cut it short.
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
    // Starts and loop ends are ignored; only a movement that has played to its end has
    // consequences.
    if (type != tern::MovementEventType::COMPLETE) return;
    if (name == "attack-1" || name == "attack-2" || name == "attack-3" || name == "prefect-attack") {
        isPlayAtt = false;
        playAnimNormal();
    } else if (name == "beaten") {
        playAnimNormal();
        // The hurt flag is cleared in this function only when "beaten" ends.
        isHurt = false;
    } else if (name == "down-roll") {
        playAnimNormal();
    } else if (name == "perfect-hit-1" || name == "perfect-hit-2" || name == "perfect-hit-3" ||
               name == "general-hit") {
        // The parameter hides the member of the same name, so it is the reporting hit effect that
        // is removed, not the hero's own armature.
        if (armature) armature->removeFromParent();
    } else if (name == "magic-fade") {
        if (armature) armature->setVisible(false);
    } else if (name == "death") {
        // The run is handed over only once the death has fully played.
        gameLayer->doPlayerDead();
    }
}

void Player::describe(tern::NodeDescription& description) const {
    // The base fills the description first, so that the kind set below replaces whatever it wrote.
    RoleBase::describe(description);
    description.kind = "Player";
    description.extra["run_state"] = static_cast<double>(getRunState());
    description.extra["jump_num"] = static_cast<double>(getJumpNum());
}
