#pragma once
// The hero of a run: one per run, created by the run controller and found through getInstance(). It
// runs to the right by itself, faster the further it gets, jumps at most twice before landing, clings
// to ceilings and collides with the terrain's rectangles; power-ups run as timed effects. Its jobs live
// in collaborators it owns and forwards to: the movement (HeroMotion), the timed effects and power-ups
// (HeroPowerUps) and the ground shadow (HeroShadow).

#include "engine/base/Ref.h"
#include "game/actors/HeroMotion.h"
#include "game/actors/HeroPowerUps.h"
#include "game/actors/HeroShadow.h"
#include "game/actors/RoleBase.h"

namespace tern {
class Sprite;
}  // namespace tern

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
    virtual int getComboCount() const { return comboCount; }
    virtual void setComboCount(int count) { comboCount = count; }
    virtual int getMaxComboCount() const { return maxComboCount; }
    virtual void setMaxComboCount(int count) { maxComboCount = count; }
    virtual int getTotalScore() const { return totalScore; }
    virtual void setTotalScore(int score) { totalScore = score; }
    virtual int getKilledBoss() const { return killedBoss; }
    virtual void setKilledBoss(int count) { killedBoss = count; }
    virtual int getRoleId() const { return roleId; }
    virtual void setRoleId(int id) { roleId = id; }
    virtual int getDartCount() const { return dartCount; }
    virtual void setDartCount(int count) { dartCount = count; }
    virtual bool getIsPlayAtt() const { return isPlayAtt; }
    virtual void setIsPlayAtt(bool playing) { isPlayAtt = playing; }
    virtual int getFight() const { return fight; }
    virtual bool getIsProtect() const { return powerUps.isProtected(); }
    bool getIsDead() const override { return playerDead; }
    void setIsDead(bool dead) override { playerDead = dead; }
    int getMaxHP() const { return maxHP; }
    int getMaxMP() const { return maxMP; }
    float getYStep() const { return motion.getYStep(); }
    float getAttCD() const { return attCD; }
    const TimedEffect& getSpecialEffect(int slot) const { return powerUps.get(slot); }
    HudLayer* getHudLayer() const { return hudLayer; }
    HeroMotion& getMotion() { return motion; }
    // The ground shadow and the second-jump puff live in the run layer, not under the hero.
    tern::Sprite* getShadow() const { return shadow.getSprite(); }
    tern::Armature* getSecondJumpEffect() const { return secondJumpEffect.get(); }
    tern::Armature* getProtectEffect() const { return protectEffect; }

    // The HUD's jump control.
    void onJumpEvent();
    void updateAttCD(float dt);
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

    // Applies an item type to the hero; a non-zero duration replaces the item's own.
    void doReleaseItemSkill(int type, float duration) { powerUps.release(type, duration); }
    float getItemDuration(int type) const { return powerUps.itemDuration(type); }
    void setSpecialEffects(int slot, int active, float seconds) { powerUps.set(slot, active, seconds); }
    void updateSpecialEffects(float dt) { powerUps.update(dt); }
    void doRoleSkill();
    void doResetRoleSkill();
    void doRelive();

    void playAnimNormal() override { playMovement("walk"); }
    void playAnimProtect();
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
    HeroPowerUps powerUps{*this};
    HeroShadow shadow{*this};
    int playerLevel = 1;
    bool isAnger = false;
    int comboCount = 0;
    int maxComboCount = 0;
    int totalScore = 0;
    int killedBoss = 0;
    int roleId = 0;
    int dartCount = 0;
    bool playerDead = false;
    bool isPlayAtt = false;
    int fight = 0;
    int maxHP = 0;
    int maxMP = 200;
    float attCD = 0;
    tern::Armature* pickupEffect = nullptr;
    tern::Armature* angerEffect = nullptr;
    tern::Armature* magnetEffect = nullptr;
    tern::Armature* invincibleEffect = nullptr;
    tern::Armature* protectEffect = nullptr;
    tern::RefPtr<tern::Armature> secondJumpEffect;
    tern::Sprite* protectBreakSprite = nullptr;
    float autoAttTime = 0;
};
