#pragma once
// What hurts the hero and what follows: touching an enemy or the boss, an obstacle, an enemy's swing or
// shot each cost one health point, unless a shield takes the hit or the hero is still invincible from
// the last one; falling off the screen or being left behind kills at once. A death plays out and then
// hands the run to its controller; the revive hero may come back by itself instead. Each death is
// reported with its cause.

#include "engine/base/Geometry.h"

class EnemyBase;
class Player;

class HeroDamage {
public:
    // What hit or killed the hero, as the analytics name it.
    enum Source { kLightning = 1, kThorn = 2, kEnemy = 3, kBoss = 4, kBullet = 5, kFall = 6, kBehind = 7 };
    static constexpr int kSourceCount = 8;
    static constexpr float kHurtInvincible = 2;
    static constexpr float kReviveInvincible = 5;

    // Deaths and hurts (hits that took a shield or a health point and did not kill) of every run in
    // the process, by source; index 0 holds the unknown ones.
    struct Tally {
        long deaths[kSourceCount] = {};
        long hurts[kSourceCount] = {};
    };
    static const Tally& getProcessTally() { return processTally(); }
    static void resetProcessTally() { processTally() = Tally(); }
    // "lightning", "thorn", "enemy", "boss", "bullet", "fall", "behind"; "unknow" for anything else.
    static const char* causeName(int source);

    explicit HeroDamage(Player& hero) : hero_(hero) {}

    void checkEnemies();
    bool touches(const EnemyBase& enemy) const;
    void checkObstacles();
    void checkDead();
    void hurt(int source);
    void die();
    void relive();
    void playHurt();
    void hurtAnimEnd();
    // Sends the cause of a death and counts it.
    void reportDeath(int source);

private:
    static Tally& processTally();
    static int tallyIndex(int source);
    tern::Rect heroBox() const;
    void breakShield();
    bool reviveBySkill();

    Player& hero_;
};
