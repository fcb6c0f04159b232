#pragma once
// The hero of a run: one per run, created by the run controller and found through getInstance(). It
// runs to the right by itself, faster the further it gets, jumps at most twice before landing, clings
// to ceilings and collides with the terrain's rectangles; power-ups run as timed effects.

#include "engine/base/Ref.h"
#include "game/actors/RoleBase.h"

namespace tern {
class Sprite;
}  // namespace tern

class Player : public RoleBase {
public:
    enum RunState { Run = 1, JumpUp = 2, JumpDown = 3, Blocked = 4, RunHand = 5, RunHandBlocked = 6 };
    enum CollDirection { kCollTop = 1, kCollBottom = 2, kCollLeft = 3, kCollRight = 4 };
    enum SpecialEffect { Sprint = 0, Magnet = 1, Invincible = 2, SprintAttack = 3, kEffectCount = 4 };
    static constexpr int kSprintItem = 32;
    static constexpr int kShieldItem = 33;

    struct TimedEffect {
        int active = 0;
        float remaining = 0;
    };

    static Player* nodeWithTheGame(GameLayer* layer);
    static Player* getInstance() { return m_pInstance; }
    Player();
    ~Player() override;

    bool initWithTheGame(GameLayer* layer) override;
    void update(float dt) override;

    virtual int getRunState() const { return runState; }
    virtual void setRunState(int state);
    // The horizontal step of this frame, in points.
    virtual float getXSpeed() const { return xSpeed; }
    virtual void setXSpeed(float speed) { xSpeed = speed; }
    virtual float getYSpeed() const { return ySpeed; }
    virtual void setYSpeed(float speed) { ySpeed = speed; }
    virtual float getYAcc() const { return yAcc; }
    virtual void setYAcc(float acc) { yAcc = acc; }
    virtual int getJumpNum() const { return jumpNum; }
    virtual void setJumpNum(int n) { jumpNum = n; }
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
    virtual bool getIsProtect() const { return isProtect; }
    bool getIsDead() const override { return playerDead; }
    void setIsDead(bool dead) override { playerDead = dead; }
    int getMaxHP() const { return maxHP; }
    int getMaxMP() const { return maxMP; }
    float getYStep() const { return yStep; }
    float getAttCD() const { return attCD; }
    const TimedEffect& getSpecialEffect(int slot) const { return specialEffects[slot]; }
    // The ground shadow and the second-jump puff live in the run layer, not under the hero.
    tern::Sprite* getShadow() const { return shadow.get(); }
    tern::Armature* getSecondJumpEffect() const { return secondJumpEffect.get(); }
    tern::Armature* getProtectEffect() const { return protectEffect; }

    // The HUD's jump control.
    void onJumpEvent();
    void updateAttCD(float dt);
    void updateXSpeed(float dt);
    void playerLogic();
    void runLogic();
    void runHandLogic();
    void jumpUpLogic();
    void jumpDownLogic();
    void shadowLogic();
    bool isCollWithCollObjects(int direction);
    bool isCollWithTop(const tern::Rect& rect) const;
    bool isCollWithBottom(const tern::Rect& rect) const;
    bool isCollWithLeft(const tern::Rect& rect) const;
    bool isCollWithRight(const tern::Rect& rect) const;
    void fixCollision(int direction, const tern::Rect& rect);

    // Applies an item type to the hero; a non-zero duration replaces the item's own.
    void doReleaseItemSkill(int type, float duration);
    float getItemDuration(int type) const;
    void setSpecialEffects(int slot, int active, float seconds);
    void updateSpecialEffects(float dt);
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
    bool hasCollision(int direction, const tern::Rect& rect) const;
    void placeShadow(const tern::Point& at);
    void enterRunState(int state);
    void startSprint(float seconds);
    void onEffectExpired(int slot);
    void playMovement(const char* name);
    bool isSprinting() const { return specialEffects[Sprint].active != 0; }

    int runState = JumpDown;
    float xSpeed = 0;
    float ySpeed = 0;
    float yAcc = 0;
    int jumpNum = 0;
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
    bool isProtect = false;
    TimedEffect specialEffects[kEffectCount];
    int maxHP = 0;
    int maxMP = 200;
    float yStep = 0;
    float attCD = 0;
    tern::Armature* pickupEffect = nullptr;
    tern::Armature* angerEffect = nullptr;
    tern::Armature* magnetEffect = nullptr;
    tern::Armature* invincibleEffect = nullptr;
    tern::Armature* protectEffect = nullptr;
    tern::RefPtr<tern::Armature> secondJumpEffect;
    tern::RefPtr<tern::Sprite> shadow;
    tern::Sprite* protectBreakSprite = nullptr;
    unsigned sprintSoundId = static_cast<unsigned>(-1);
};
