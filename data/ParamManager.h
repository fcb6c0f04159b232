#pragma once
// The game's balance data: the hero's movement constants, the enemy, hero and random-bonus tables, and
// the formulas that turn a hero level into strength, durations, bonuses and prices.

#include <string>

#include "engine/base/Ref.h"
#include "game/model/HeroModel.h"
#include "game/model/ParamTables.h"

class ParamManager : public tern::Ref {
public:
    // Created on first use and kept for the process.
    static ParamManager* getInstance();

    // Movement constants; speeds of the hero are per frame at getFramesPerSecond() frames per second.
    virtual float getXSpeed() const { return xSpeed_; }
    virtual void setXSpeed(float v) { xSpeed_ = v; }
    virtual float getSprintXSpeed() const { return sprintXSpeed_; }
    virtual void setSprintXSpeed(float v) { sprintXSpeed_ = v; }
    virtual float getYSpeed() const { return ySpeed_; }
    virtual void setYSpeed(float v) { ySpeed_ = v; }
    virtual float getYAcc() const { return yAcc_; }
    virtual void setYAcc(float v) { yAcc_ = v; }
    virtual int getFramesPerSecond() const { return framesPerSecond_; }
    virtual void setFramesPerSecond(int v) { framesPerSecond_ = v; }

    // Horizontal speeds in points per second while the scenery changes to or from the reward map, and
    // inside it.
    static float getEnterRewardXSpeed() { return heromodel::Tuning().enterRewardSpeed; }
    static float getInRewardXSpeed() { return heromodel::Tuning().inRewardSpeed; }

    // Table rows; null (and a log line) for a row that does not exist.
    static const _EnemyParam* getEnemyBase(int row);
    // Ids 0-9 are the normal draw, 100-111 the senior one; anything else has no bonus.
    static const _RandomItem* getRandomItemInfo(int id);

    // Hero fields; an unknown hero gives 0, -1 (no skill) and an empty name.
    static int getRoleMaxLv(int role);
    static int getRoleSkillId(int role);
    static std::string getRoleAnimName(int role);
    static std::string getRoleName(int role);
    static std::string getRoleSkillDesc(int role);

    // Level formulas, shared by all heroes unless said otherwise.
    static int getRoleHP(int role, int lv);
    static int getRoleFight(int role, int lv);
    static float getRoleMagnetTime(int role, int lv);
    static float getRoleIvbTime(int role, int lv);
    static float getRoleSpintTime(int role, int lv);
    static float getRoleFlyItemProb(int lv);
    static int getRoleGoldAdd(int role, int lv);
    static int getRoleScoreAdd(int role, int lv);
    // These two depend on the hero: only heroes 1 and 2 have a special skill.
    static float getRoleSkillTime(int role, int lv);
    static float getRoleCDTime(int role, int lv);

    // Prices. Level 0 is buying the hero, level n >= 1 buying level n + 1. Currency 0 is gold,
    // 1 diamonds.
    static int getRoleCurrency(int role, int lv);
    static int getRolePrice(int role, int lv);
    static int getSkillPrice(int lv);
    static float getSkillTime(int lv);

    static int getGoldScore(int type);
    static int getBadgeScore(int type);
    // The boss's hit points after `n` strengthenings of 30 %.
    static int getBossHP(int n);
    // Diamonds earned by a weekly ranking place.
    static int getSettleReward(int rank);

private:
    ParamManager() = default;

    float xSpeed_ = heromodel::Tuning().runStep;
    float sprintXSpeed_ = heromodel::Tuning().sprintStep;
    float ySpeed_ = heromodel::Tuning().jumpSpeed;
    float yAcc_ = heromodel::Tuning().gravity;
    int framesPerSecond_ = heromodel::kFramesPerSecond;
};
