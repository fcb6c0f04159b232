#pragma once
// The hero of a run: one per run, created by the run controller, through which the run objects reach it. It
// runs to the right by itself, faster the further it gets, jumps at most twice before landing, clings
// to ceilings and collides with the terrain's rectangles; power-ups run as timed effects; it fights with
// its sword, darts and, on full mana, an automatic attack. Its jobs live in collaborators it owns and
// forwards to: the movement (HeroMotion), the fighting (HeroAttack), the pickups it touches
// (HeroPickups), what items do and the timed effects (HeroPowerUps), what hurts and kills it
// (HeroDamage) and the ground shadow (HeroShadow).

#include "engine/base/Ref.h"
#include "game/actors/HeroAttack.h"
#include "game/actors/HeroDamage.h"
#include "game/actors/HeroMotion.h"
#include "game/actors/HeroPickups.h"
#include "game/actors/HeroPowerUps.h"
#include "game/actors/HeroShadow.h"
#include "game/actors/RoleBase.h"

namespace tern {
class Sprite;
}  // namespace tern
class EnemyBase;

class Player : public RoleBase {
public:
    enum RunState { Run = 1, JumpUp = 2, JumpDown = 3, Blocked = 4, RunHand = 5, RunHandBlocked = 6 };
    enum CollDirection { kCollTop = 1, kCollBottom = 2, kCollLeft = 3, kCollRight = 4 };
    enum SpecialEffect { Sprint = 0, Magnet = 1, Invincible = 2, SprintAttack = 3, kEffectCount = 4 };
    static constexpr int kSprintItem = HeroPowerUps::kSprintItem;
    static constexpr int kShieldItem = HeroPowerUps::kShieldItem;
    using TimedEffect = HeroPowerUps::TimedEffect;

    static Player* nodeWithTheGame(GameLayer* layer);
    static Player* getInstance() { return m_pInstance; }
    Player();
    ~Player() override;

    bool initWithTheGame(GameLayer* layer) override;
    void update(float dt) override;

    virtual int getRunState() const { return motion.getRunState(); }
    virtual void setRunState(int state);
    // The horizontal step of this frame, in points.
    virtual float getXSpeed() const { return motion.getXSpeed(); }
    virtual void setXSpeed(float speed) { motion.setXSpeed(speed); }
    virtual float getYSpeed() const { return motion.getYSpeed(); }
    virtual void setYSpeed(float speed) { motion.setYSpeed(speed); }
    virtual float getYAcc() const { return motion.getYAcc(); }
    virtual void setYAcc(float acc) { motion.setYAcc(acc); }
    virtual int getJumpNum() const { return motion.getJumpNum(); }
    virtual void setJumpNum(int n) { motion.setJumpNum(n); }
    virtual int getPlayerLevel() const { return playerLevel; }
    virtual void setPlayerLevel(int level) { playerLevel = level; }
    virtual bool getIsAnger() const { return isAnger; }
    virtual void setIsAnger(bool anger) { isAnger = anger; }
    virtual int getComboCount() const { return attack.getCombo(); }
    virtual void setComboCount(int count) { attack.setCombo(count); }
    virtual int getMaxComboCount() const { return attack.getMaxCombo(); }
    virtual void setMaxComboCount(int count) { attack.setMaxCombo(count); }
    virtual int getTotalScore() const { return attack.getScore(); }
    virtual void setTotalScore(int score) { attack.setScore(score); }
    virtual int getKilledBoss() const { return killedBoss; }
    virtual void setKilledBoss(int count) { killedBoss = count; }
    virtual int getRoleId() const { return roleId; }
    virtual void setRoleId(int id) { roleId = id; }
    virtual int getDartCount() const { return attack.getDarts(); }
    virtual void setDartCount(int count) { attack.setDarts(count); }
    virtual bool getIsPlayAtt() const { return isPlayAtt; }
    virtual void setIsPlayAtt(bool playing) { isPlayAtt = playing; }
    virtual int getFight() const { return fight; }
    virtual bool getIsProtect() const { return powerUps.isProtected(); }
    bool getIsDead() const override { return playerDead; }
    void setIsDead(bool dead) override { playerDead = dead; }
    int getMaxHP() const { return maxHP; }
    int getMaxMP() const { return maxMP; }
    float getYStep() const { return motion.getYStep(); }
    float getAttCD() const { return attack.getCooldown(); }
    float getAutoAttTime() const { return attack.getAutoTime(); }
    const HeroAttack::Tally& getAttackTally() const { return attack.getTally(); }
    const TimedEffect& getSpecialEffect(int slot) const { return powerUps.get(slot); }
    RunView* getHudLayer() const { return hudLayer; }
    HeroMotion& getMotion() { return motion; }
    // The ground shadow and the second-jump puff live in the run layer, not under the hero.
    tern::Sprite* getShadow() const { return shadow.getSprite(); }
    tern::Armature* getSecondJumpEffect() const { return secondJumpEffect.get(); }
    tern::Armature* getProtectEffect() const { return protectEffect; }
    tern::Armature* getPickupEffect() const { return pickupEffect; }
    tern::Armature* getMagnetEffect() const { return magnetEffect; }
    tern::Armature* getInvincibleEffect() const { return invincibleEffect; }

    // The HUD's jump control.
    void onJumpEvent();
    // The HUD's attack control: a swing unless dead, sprinting or still cooling down from the last.
    void onAttackEvent() { attack.press(); }
    void doAttack() override { attack.swing(); }
    void updateAttCD(float dt) { attack.updateCooldown(dt); }
    void checkAttWithEnemy() { attack.checkEnemies(); }
    // 0 no hit, 1 a general hit, 2 a perfect hit.
    int isAttWithEnemy(const EnemyBase* enemy) const { return enemy ? attack.hitTest(*enemy) : 0; }
    void checkAttWithBullets() { attack.checkBullets(); }
    void playAnimPlayerAtt(int kind, const tern::Point& point) { attack.playAttack(kind, point); }
    void playAnimScore(int base, int multiplier) { attack.showScore(base, multiplier); }
    // Kind 1 is the boss's death; otherwise perfect is 1 for a perfect kill and 0 for a general one.
    void doKillEnemy(int kind, int perfect) { attack.kill(kind, perfect); }
    void changeAttCombo(int delta) { attack.changeCombo(delta); }
    void checkAttCombo() { attack.checkMissed(); }
    void changeRoleDartCount(int delta) { attack.changeDarts(delta); }
    void checkSprintAttWithEnemy() { attack.checkSprint(); }
    bool isSprintAttWithEnemy(const EnemyBase* enemy) const { return enemy && attack.inSprintReach(*enemy); }
    // The HUD's skill button: shots every 0.4 s for the skill's time, then the mana is spent.
    void startAutoAttEnemy() { attack.startAuto(); }
    void autoAttEnemy(float dt) { attack.autoTick(dt); }
    void stopAutoAttEnemy() { attack.stopAuto(); }
    // Counts an enemy killed by a blow of the hero (the boss is not counted).
    void countKill(const RoleBase* enemy, attackmodel::KillMeans means) { attack.countKill(enemy, means); }
    // Mana rises until full, which starts the anger; it is drained only while in anger.
    void changeRoleMP(int delta);
    void updateXSpeed(float dt) { motion.updateXSpeed(dt); }
    void playerLogic() { motion.playerLogic(); }
    void runLogic() { motion.runLogic(); }
    void runHandLogic() { motion.runHandLogic(); }
    void jumpUpLogic() { motion.jumpUpLogic(); }
    void jumpDownLogic() { motion.jumpDownLogic(); }
    void shadowLogic() { shadow.update(); }
    bool isCollWithCollObjects(int direction) { return motion.isCollWithCollObjects(direction); }
    bool isCollWithTop(const tern::Rect& rect) const { return motion.touches(kCollTop, rect); }
    bool isCollWithBottom(const tern::Rect& rect) const { return motion.touches(kCollBottom, rect); }
    bool isCollWithLeft(const tern::Rect& rect) const { return motion.touches(kCollLeft, rect); }
    bool isCollWithRight(const tern::Rect& rect) const { return motion.touches(kCollRight, rect); }
    void fixCollision(int direction, const tern::Rect& rect) { motion.fixCollision(direction, rect); }

    // Health moves by delta within 0 and the most the hero can have; the HUD shows it.
    void changeRoleHP(int delta);
    void checkCollWithItems() { pickups.checkItems(); }
    void checkCollWithGuideItems() { pickups.checkGuideItems(); }
    // A map pickup: a second sprint, magnet or shield while one runs is taken but does nothing.
    void doGetItem(int type, float duration) { pickups.getItem(type, duration); }
    int getCoinCount() const { return pickups.getCoins(); }
    int getPowerUpsTaken(int type) const { return pickups.getPowerUpsTaken(type); }
    unsigned getSprintSoundId() const { return powerUps.getSprintSoundId(); }
    // Applies an item type to the hero; a non-zero duration replaces the item's own.
    void doReleaseItemSkill(int type, float duration) { powerUps.release(type, duration); }
    float getItemDuration(int type) const { return powerUps.itemDuration(type); }
    void setSpecialEffects(int slot, int active, float seconds) { powerUps.set(slot, active, seconds); }
    void updateSpecialEffects(float dt) { powerUps.update(dt); }
    void doRoleSkill();
    void doResetRoleSkill();

    // One hit, by its source (see HeroDamage::Source).
    void doHurt(int source) override { damage.hurt(source); }
    void checkCollWithEnemy() { damage.checkEnemies(); }
    bool isCollWithEnemy(const EnemyBase* enemy) const { return enemy && damage.touches(*enemy); }
    void checkCollWithObstacles() { damage.checkObstacles(); }
    void checkDead() { damage.checkDead(); }
    void doDead() override { damage.die(); }
    void statsDeadSrc(int source) { damage.reportDeath(source); }
    // Back on screen after a revive, with full health and five seconds of safety.
    void doRelive() { damage.relive(); }
    void playAnimHurt() override { damage.playHurt(); }
    void hurtAnimEndCB() { damage.hurtAnimEnd(); }
    // The shield breaks (a hit took it).
    void dropShield() { powerUps.dropShield(); }
    void restartAttack() { attack.restart(); }
    void clearSpecialEffects() { powerUps.clear(); }
    // The pickup, magnet and invincibility effects are put away.
    void hideEffects();

    void playAnimNormal() override { playMovement("walk"); }
    // One of the three swings, at random.
    void playAnimAttack() override;
    void playAnimPerfectAttack() { playMovement("prefect-attack"); }
    void playAnimAngerStart();
    void playAnimAngerEnd();
    void playAnimProtect();
    // The shield breaks: its glow goes and its shards burst.
    void stopAnimProtect();
    void playAnimGetItem(int type);
    void playAnimMagnet();
    void stopAnimMagnet();
    void playAnimInvincible();
    void stopAnimInvincible();
    void playAnimJump();
    void playAnimSecondJump();
    void playAnimJumpDown();
    void playAnimDownRoll();
    void playAnimSprint();
    void playAnimDead() override { playMovement("death"); }
    void onAnimationEvent(tern::Armature* armature, tern::MovementEventType type,
                          const std::string& name) override;

    void draw(tern::Renderer& renderer, const tern::AffineTransform& nodeToWorld) override {
        RoleBase::draw(renderer, nodeToWorld);
    }
    void describe(tern::NodeDescription& description) const override;

private:
    static Player* m_pInstance;

    void chooseRole();
    void computeFight();
    void loadArmature();
    void createEffects();
    void raiseStartingShield();
    void showRunState(int state);
    void playMovement(const char* name);

    HeroMotion motion{*this};
    HeroAttack attack{*this};
    HeroPowerUps powerUps{*this};
    HeroDamage damage{*this};
    HeroPickups pickups{*this};
    HeroShadow shadow{*this};
    int playerLevel = 1;
    bool isAnger = false;
    int killedBoss = 0;
    int roleId = 0;
    bool playerDead = false;
    bool isPlayAtt = false;
    int fight = 0;
    int maxHP = 0;
    int maxMP = 200;
    tern::Armature* pickupEffect = nullptr;
    tern::Armature* angerEffect = nullptr;
    tern::Armature* magnetEffect = nullptr;
    tern::Armature* invincibleEffect = nullptr;
    tern::Armature* protectEffect = nullptr;
    tern::RefPtr<tern::Armature> secondJumpEffect;
    tern::Sprite* protectBreakSprite = nullptr;
};
