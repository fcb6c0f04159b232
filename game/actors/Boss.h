#pragma once
// The boss of a cycle: it hovers ahead of the hero and, once the hero has caught up, keeps exactly the
// same lead. It takes turns between a low sweep along the ground in front of it, which the hero has to
// jump over, and a slow energy ball, and drifts to a new height after each. The sword cannot reach it;
// darts and automatic shots hurt it by the hero's fight value, and its bar on the HUD shows what is
// left. Its death opens the reward map; if the hero has not killed it after 9630 points it drops out
// of sight. The tutorial's boss cannot die.

#include "game/actors/EnemyBase.h"

class ZoHealthBar;

class Boss : public EnemyBase {
public:
    enum AttType { kSweep = 0, kEnergyBall = 1 };
    // The lead over the hero it keeps once reached, and how far it travels before it gives up.
    static constexpr float kLead = 510;
    static constexpr float kEscapeDistance = 9630;
    // Seconds from an attack's start to the sweep's blow or the ball's launch.
    static constexpr float kSweepReady = 1.25f;
    static constexpr float kBallReady = 0.5f;
    // Where the ball leaves, from the boss's position.
    static constexpr float kBallX = -259;
    static constexpr float kBallY = 47;

    // Row 4 of the enemy table; the run's boss count sets its strength.
    static Boss* nodeWithTheGame(GameLayer* layer, const _EnemyParam* row);
    // The chance that an attack is a sweep for the boss that follows `bossesBefore` others.
    static float sweepChance(int bossesBefore);

    using EnemyBase::initWithTheGame;
    bool initWithTheGame(GameLayer* layer, const _EnemyParam* row) override;

    // The display of the bone "boss-head-top" becomes the hit box; the draw hook calls this every frame.
    tern::Rect refreshHitBox();
    virtual int getAttType() const { return attType; }
    virtual void setAttType(int type) { attType = type; }
    virtual float getStartPosX() const { return startPosX; }
    virtual void setStartPosX(float x) { startPosX = x; }
    virtual bool getIsInGuide() const { return isInGuide; }
    virtual void setIsInGuide(bool guide) { isInGuide = guide; }
    int getMaxHP() const { return maxHP; }
    float getAttReady() const { return attReady; }
    bool getHasFired() const { return hasFired; }
    bool getIsEscape() const { return isEscape; }
    float getSweepChance() const { return closeAttProb; }

    void update(float dt) override;
    void draw(tern::Renderer& renderer, const tern::AffineTransform& nodeToWorld) override;
    void doAttack() override;
    void doHurt(int source) override;
    void doDead() override;
    void onAnimationEvent(tern::Armature* armature, tern::MovementEventType type,
                          const std::string& name) override;
    bool isEnterAttRange() override { return true; }
    // The sweep, once it is under way, reaches the hero.
    bool isAttWithPlayer() override;
    void setRoleState(int state) override;
    void drawPerfectProcess() override {}
    void shiftWorldX(float dx) override;

    void doMoveX();
    // Drifts to a random height between 40 and 200 over `duration` seconds, unless attacking or leaving.
    void doMoveY(float duration);
    void checkEscape();
    void doEscape();
    void updateAttReady(float dt);
    bool isAttReadyOver() const { return attReady <= 0; }
    void playAnimCloseAtt();
    void playAnimRemoteAtt();
    void playAnimEscape();

    void describe(tern::NodeDescription& description) const override;

private:
    void strike();
    void fireBall();
    void moveYTo(float y, float seconds);
    void checkGone();
    void showBar(bool visible);

    int attType = kSweep;
    float startPosX = 0;
    bool isInGuide = false;
    int maxHP = 0;
    float attReady = 0;
    bool hasFired = false;
    bool isEscape = false;
    float closeAttProb = 0;
    ZoHealthBar* hpBar = nullptr;
};
