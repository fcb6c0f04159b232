#pragma once
// What every enemy of a run shares, the boss included: its row of the enemy table, the zone in front of
// it that starts its attack, the attack cycle (idle, attacking, cooling down) driven by its update and
// its armature, one hit point lost per hit with a death that may drop a flying reward, and the window in
// which the hero's sword lands a perfect hit, shown as a bar above its head while the hero closes in.
// Enemies face left: their boxes reach out to the left of their position.

#include <string>

#include "game/actors/RoleBase.h"
#include "game/model/ParamRecords.h"

namespace tern {
class Sprite;
}  // namespace tern
class Player;
class ZoClipSprite;

class EnemyBase : public RoleBase {
public:
    // Attack states.
    enum AttState { kIdle = 0, kCooling = 1, kAttacking = 2 };
    static constexpr int kBossId = 4;
    // Seconds before a new enemy may attack, and between the starts of two attacks.
    static constexpr float kFirstAttCD = 10;
    static constexpr float kAttCD = 4;
    // Height of the perfect bar above the enemy's origin.
    static constexpr float kBarHeight = 80;

    using RoleBase::initWithTheGame;
    using RoleBase::onFrameEvent;
    // The row's armature, boxes and health; false when the row or its armature is missing.
    virtual bool initWithTheGame(GameLayer* layer, const _EnemyParam* row);
    // The perfect window from the hero's boxes as they are now (the models' before the hero exists); needs
    // attRange.
    virtual void initPerfectRect();
    virtual bool isEnterAttRange();
    // Whether the enemy's own attack reaches the hero in this frame; the base enemy has no swing.
    virtual bool isAttWithPlayer() { return false; }
    virtual void updateCD(float dt);
    virtual bool isCDOver();
    virtual void setRoleState(int state);
    virtual void drawPerfectProcess();

    virtual tern::Rect getRangeBox() const { return rangeBox; }
    virtual void setRangeBox(const tern::Rect& box) { rangeBox = box; }
    virtual int getEnemyId() const { return enemyId; }
    virtual void setEnemyId(int id) { enemyId = id; }
    virtual const _EnemyParam* getEnemyParam() const { return enemyParam; }
    virtual void setEnemyParam(const _EnemyParam* row) { enemyParam = row; }
    virtual float getAttCD() const { return attCD; }
    virtual void setAttCD(float seconds) { attCD = seconds; }
    virtual float getAttRange() const { return attRange; }
    virtual void setAttRange(float range) { attRange = range; }
    virtual bool getIsMiss() const { return isMiss; }
    virtual void setIsMiss(bool miss) { isMiss = miss; }
    virtual bool getIsInSky() const { return isInSky; }
    virtual void setIsInSky(bool sky) { isInSky = sky; }
    virtual const tern::Rect& getPerfectRect() const { return perfectRect; }
    virtual void setPerfectRect(const tern::Rect& rect) { perfectRect = rect; }

    void update(float dt) override;
    void draw(tern::Renderer& renderer, const tern::AffineTransform& nodeToWorld) override;
    void doAttack() override;
    void doHurt(int source) override;
    void doDead() override;
    void playAnimNormal() override;
    void playAnimAttack() override;
    void playAnimHurt() override {}
    void playAnimDead() override;
    void getRemoved() override;
    void onAnimationEvent(tern::Armature* armature, tern::MovementEventType type,
                          const std::string& name) override;

    // The centre distances at which the hero's sword starts to reach this enemy and at which the
    // enemy's own reach ends; the bar is shown between the two.
    float getSwordReach() const { return swordReach; }
    float getOwnReach() const { return ownReach; }
    tern::Sprite* getProcessBg() const { return processBg; }
    ZoClipSprite* getPlayerBar() const { return playerBar; }
    tern::Sprite* getPerfectBar() const { return perfectBar; }

    void describe(tern::NodeDescription& description) const override;

protected:
    // The hero of the run, or null outside a run.
    static Player* hero();
    // Hero on the left of the enemy: enemy x minus hero x; negative when the hero is past it.
    float distanceToHero(const Player& player) const;
    void playMovement(const char* ground, const char* sky);

    tern::Rect rangeBox;
    int enemyId = 0;
    const _EnemyParam* enemyParam = nullptr;
    float attCD = kFirstAttCD;
    float attRange = 0;
    bool isMiss = false;
    bool isInSky = false;
    tern::Rect perfectRect;
    tern::Sprite* perfectBar = nullptr;
    tern::Sprite* processBg = nullptr;
    ZoClipSprite* playerBar = nullptr;

private:
    void createPerfectBar();
    void setPerfectBarVisible(bool visible);

    float swordReach = 0;
    float ownReach = 0;
};
