// Enemies in a run on the pack's armatures: the attack cycle frame by frame through the armature's own
// movement and key-frame events, the melee and ranged triggers, the perfect window and its bar, and
// damage and death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprites/Sprite.h"
#include "game/actors/EnemyBullet.h"
#include "game/actors/HeroDamage.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/widgets/ZoClipSprite.h"

namespace {

constexpr float kEnemyX = 1000;

struct FrameState {
    int state;
    bool active;
    bool reaches;
    std::string movement;
};

class Enemies : public CombatTestEnv {
protected:
    void SetUp() override {
        CombatTestEnv::SetUp();
        startStill();
    }

    void heroAt(float distance) { hero_->setPosition(kEnemyX - distance, kGroundY); }

    // One engine frame at a time, what the enemy is doing after each.
    std::vector<FrameState> trace(CloseEnemy* enemy, int frames) {
        std::vector<FrameState> out;
        for (int i = 0; i < frames; ++i) {
            tern::testing::runFrames(1);
            out.push_back({enemy->getRoleAttState(), enemy->getIsAttActive(), enemy->isAttWithPlayer(),
                           movementOf(enemy)});
        }
        return out;
    }
};

struct Checkpoint {
    int frame;  // frames since the enemy was added, the first being 0
    FrameState expected;
};

struct SwingCase {
    const char* what;
    float distance;  // hero left of the enemy, centre to centre
    std::vector<Checkpoint> checkpoints;
    int hurts;  // health points the hero loses (its invincibility after a hit outlasts the trace here)
};

// The swing starts in the first update; the armature's key frames 10 and 22 open and close it and its
// 36 frames end it; only a hero inside the attack box during those frames is reached.
TEST_F(Enemies, AMeleeSwingReachesOnlyBetweenItsKeyFramesAndOnlyInsideItsAttackBox) {
    const SwingCase cases[] = {
        {"hero inside the attack box",
         100,
         {{0, {2, false, false, "attack-1"}},
          {9, {2, false, false, "attack-1"}},
          {10, {2, true, true, "attack-1"}},
          {21, {2, true, true, "attack-1"}},
          {22, {2, false, false, "attack-1"}},
          {35, {2, false, false, "attack-1"}},
          {36, {1, false, false, "stand"}},
          {200, {1, false, false, "stand"}}},
         1},
        {"hero in the range box but out of reach",
         140,
         {{0, {2, false, false, "attack-1"}},
          {10, {2, true, false, "attack-1"}},
          {21, {2, true, false, "attack-1"}},
          {36, {1, false, false, "stand"}}},
         0},
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.what);
        audio().clearCalls();
        heroAt(c.distance);
        auto* enemy = addEnemy<CloseEnemy>(0, kEnemyX);
        ASSERT_NE(enemy, nullptr);
        int hp = hero_->getRoleHP(), enemyHurts = HeroDamage::getProcessTally().hurts[HeroDamage::kEnemy];
        std::vector<FrameState> frames = trace(enemy, 260);
        EXPECT_EQ(hp - hero_->getRoleHP(), c.hurts);
        EXPECT_EQ(HeroDamage::getProcessTally().hurts[HeroDamage::kEnemy] - enemyHurts, c.hurts)
            << "an enemy's blow";
        for (const Checkpoint& p : c.checkpoints) {
            SCOPED_TRACE("frame " + std::to_string(p.frame));
            const FrameState& got = frames[static_cast<size_t>(p.frame)];
            EXPECT_EQ(got.state, p.expected.state);
            EXPECT_EQ(got.active, p.expected.active);
            EXPECT_EQ(got.reaches, p.expected.reaches);
            EXPECT_EQ(got.movement, p.expected.movement);
        }
        // The next swing may start 4 s after the last one started, not before.
        int second = -1;
        for (size_t f = 37; f < frames.size() && second < 0; ++f)
            if (frames[f].state == 2) second = static_cast<int>(f);
        EXPECT_GE(second, 240);
        EXPECT_LE(second, 242);
        EXPECT_EQ(soundCount("enemy_attack.mp3"), 2u);
        enemy->getRemoved();
    }
}

struct TriggerCase {
    const char* what;
    int row;
    float distance;  // negative: the hero is past the enemy
    bool attacks;
};

// Melee: the hero's body (40 wide) meets the 150-point range box up to 170 points away, edges touching
// included. Ranged: whole 800-point reach lengths between the two, fewer than one. Never from behind.
TEST_F(Enemies, TheFirstUpdateAttacksOnlyAHeroInFrontWithinReach) {
    const TriggerCase cases[] = {
        {"melee, in the range box", 0, 120, true},
        {"melee, boxes touching", 0, 170, true},
        {"melee, just out", 0, 171, false},
        {"melee, boxes overlap but the hero is past", 0, -10, false},
        {"melee, same x", 2, 0, false},
        {"ranged, just within", 1, 799, true},
        {"ranged, one reach away", 3, 800, false},
        {"ranged, far", 1, 1500, false},
        {"ranged, the hero is past", 3, -100, false},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.what);
        game_->getEnemyBullets()->removeAllObjects();
        heroAt(c.distance);
        EnemyBase* enemy = c.row == 1 || c.row == 3
                               ? static_cast<EnemyBase*>(addEnemy<RemoteEnemy>(c.row, kEnemyX))
                               : static_cast<EnemyBase*>(addEnemy<CloseEnemy>(c.row, kEnemyX));
        ASSERT_NE(enemy, nullptr);
        tern::testing::runFrames(1);
        EXPECT_EQ(enemy->getRoleAttState(), c.attacks ? 2 : 0);
        EXPECT_EQ(movementOf(enemy), c.attacks ? "attack-1" : "stand");
        bool ranged = c.row == 1 || c.row == 3;
        EXPECT_EQ(game_->getEnemyBullets()->count(), ranged && c.attacks ? 1u : 0u);
        enemy->getRemoved();
    }
}

// Closing in within the same reach length never changes the count, so a ranged enemy fires once and
// then waits for good; its shot leaves from where it stands.
TEST_F(Enemies, ARangedEnemyFiresOnceWhileTheHeroKeepsApproaching) {
    heroAt(700);
    auto* enemy = addEnemy<RemoteEnemy>(3, kEnemyX);
    ASSERT_NE(enemy, nullptr);
    audio().clearCalls();
    tern::testing::runFrames(1);
    ASSERT_EQ(game_->getEnemyBullets()->count(), 1u);
    auto* shot = game_->getEnemyBullets()->at<EnemyBullet>(0);
    EXPECT_EQ(shot->getEnemyId(), 3);
    EXPECT_TRUE(isChildOf(shot, game_));
    EXPECT_EQ(shot->getPosition(), tern::Point(kEnemyX, kGroundY));
    for (int f = 1; f < 400; ++f) {
        heroAt(700 - f * 1.5f);
        tern::testing::runFrames(1);
    }
    EXPECT_EQ(soundCount("enemy_attack_remote.mp3"), 1u);
    EXPECT_EQ(enemy->getRoleAttState(), 1);
    EXPECT_EQ(enemy->getCurTimes(), 0);
    EXPECT_EQ(enemy->getOldTimes(), 0);
    EXPECT_FLOAT_EQ(enemy->getXDistToPlayer(), kEnemyX - hero_->getPositionX());
}

// The count changing after an attack (the hero stepping back a whole reach) re-arms the enemy.
TEST_F(Enemies, ARangedEnemyFiresAgainWhenTheReachCountChangesAfterItsAttack) {
    heroAt(500);
    auto* enemy = addEnemy<RemoteEnemy>(1, kEnemyX);
    ASSERT_NE(enemy, nullptr);
    tern::testing::runFrames(40);
    ASSERT_EQ(enemy->getRoleAttState(), 1);
    heroAt(900);
    tern::testing::runFrames(1);
    EXPECT_EQ(enemy->getRoleAttState(), 0);
    heroAt(500);
    tern::testing::runFrames(1);
    EXPECT_EQ(enemy->getRoleAttState(), 2);
    EXPECT_EQ(game_->getEnemyBullets()->count(), 2u);
}

struct CloudCase {
    int row;
    bool sky;
    const char* stand;
    const char* attack;
    const char* death;
};

// An enemy on a cloud plays the cloud movements and, like one on the ground, goes back to standing
// after its attack and leaves the map when its death has played.
TEST_F(Enemies, CloudEnemiesUseTheCloudMovementsThroughTheWholeCycle) {
    const CloudCase cases[] = {
        {2, true, "cloud-stand", "cloud-attack-1", "cloud-death"},
        {2, false, "stand", "attack-1", "death"},
    };
    for (const CloudCase& c : cases) {
        SCOPED_TRACE(c.sky ? "on a cloud" : "on the ground");
        heroAt(100);
        auto* enemy = CloseEnemy::nodeWithTheGame(game_, ParamManager::getEnemyBase(c.row));
        ASSERT_NE(enemy, nullptr);
        enemy->setIsInSky(c.sky);
        enemy->playAnimNormal();
        enemy->setPosition(kEnemyX, kGroundY);
        game_->addChild(enemy, GameLayer::kEnemyZ);
        game_->getEnemyArr()->addObject(enemy);
        EXPECT_EQ(movementOf(enemy), c.stand);
        tern::testing::runFrames(1);
        EXPECT_EQ(movementOf(enemy), c.attack);
        tern::testing::runFrames(10);
        EXPECT_TRUE(enemy->getIsAttActive());
        tern::testing::runFrames(26);
        EXPECT_EQ(enemy->getRoleAttState(), 1);
        EXPECT_EQ(movementOf(enemy), c.stand);
        tern::RefPtr<CloseEnemy> keep(enemy);
        enemy->doHurt(0);
        EXPECT_EQ(movementOf(enemy), c.death);
        tern::testing::runFrames(36);
        EXPECT_EQ(enemy->getParent(), nullptr) << "removed when its death has played";
    }
}

// A one-point enemy dies on the first hit: it leaves the list at once, stays on the map for its death
// movement and then goes; further hits change nothing.
TEST_F(Enemies, AHitKillsAOnePointEnemyOnceAndItsBodyGoesWhenItsDeathHasPlayed) {
    heroAt(400);
    auto* enemy = addEnemy<CloseEnemy>(0, kEnemyX);
    ASSERT_NE(enemy, nullptr);
    tern::RefPtr<CloseEnemy> keep(enemy);
    audio().clearCalls();
    enemy->doHurt(0);
    EXPECT_TRUE(enemy->getIsDead());
    EXPECT_TRUE(enemy->getIsHurt());
    EXPECT_EQ(enemy->getRoleHP(), 0);
    EXPECT_FALSE(game_->getEnemyArr()->containsObject(enemy));
    EXPECT_EQ(movementOf(enemy), "death");
    enemy->doHurt(0);
    EXPECT_EQ(soundCount("enemy_dead.mp3"), 1u);
    EXPECT_EQ(enemy->getRoleHP(), 0);
    heroAt(100);
    tern::testing::runFrames(35);
    EXPECT_TRUE(isChildOf(enemy, game_));
    EXPECT_EQ(enemy->getRoleAttState(), 0) << "a dying enemy does not attack";
    tern::testing::runFrames(1);
    EXPECT_EQ(enemy->getParent(), nullptr);
}

// The boss's row is never lowered by the enemy's own rule (the boss lowers its health itself).
TEST_F(Enemies, TheBossRowKeepsItsHealthThroughTheEnemyHitAndSoundsHurt) {
    auto* boss = addEnemy<CloseEnemy>(4, kEnemyX);
    ASSERT_NE(boss, nullptr);
    audio().clearCalls();
    boss->doHurt(5);
    EXPECT_EQ(boss->getRoleHP(), 15);
    EXPECT_TRUE(boss->getIsHurt());
    EXPECT_FALSE(boss->getIsDead());
    EXPECT_EQ(soundCount("boss_hurt.mp3"), 1u);
    boss->setRoleHP(0);
    int before = hero_->getKilledBoss();
    boss->doHurt(5);
    EXPECT_TRUE(boss->getIsDead());
    EXPECT_EQ(hero_->getKilledBoss(), before + 1);
    EXPECT_EQ(soundCount("boss_dead.mp3"), 1u);
}

struct WindowCase {
    int row;
    bool ranged;
    float nearEnd;  // the perfect window spans these centre distances
    float farEnd;
    float swordReach;
    float ownReach;
};

TEST_F(Enemies, ThePerfectWindowLiesHalfwayBetweenTheSwordsReachAndTheEnemysOwn) {
    const WindowCase cases[] = {
        {0, false, 145, 195, 220, 120},
        {2, false, 145, 195, 220, 120},
        {1, true, 115, 165, 220, 60},
        {3, true, 115, 165, 220, 60},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.row);
        EnemyBase* enemy = c.ranged ? static_cast<EnemyBase*>(addEnemy<RemoteEnemy>(c.row, kEnemyX))
                                    : static_cast<EnemyBase*>(addEnemy<CloseEnemy>(c.row, kEnemyX));
        ASSERT_NE(enemy, nullptr);
        const tern::Rect& w = enemy->getPerfectRect();
        EXPECT_FLOAT_EQ(w.getMinX(), -c.farEnd);
        EXPECT_FLOAT_EQ(w.getMaxX(), -c.nearEnd);
        EXPECT_FLOAT_EQ(w.getMinY(), -50);
        EXPECT_FLOAT_EQ(w.size.height, 100);
        EXPECT_FLOAT_EQ(enemy->getSwordReach(), c.swordReach);
        EXPECT_FLOAT_EQ(enemy->getOwnReach(), c.ownReach);
        enemy->getRemoved();
    }
}

struct BarCase {
    int row;
    float distance;
    bool shown;
    int percent;  // of the filling bar, when shown
};

// Drawn each frame: the bar is full when the sword starts to reach, empty where the enemy's own reach
// begins, hidden outside (the ends excluded). The pack's bar is 80 wide: 0.8 bar points a point of
// approach for a melee enemy, 0.5 for a ranged one.
TEST_F(Enemies, ThePerfectBarFollowsTheHerosApproachBetweenTheTwoReaches) {
    const BarCase cases[] = {
        {0, 221, false, 0}, {0, 220, false, 0}, {0, 219, true, 99}, {0, 170, true, 50},
        {0, 121, true, 1},  {0, 120, false, 0}, {1, 219, true, 99}, {1, 140, true, 50},
        {1, 61, true, 0},   {1, 60, false, 0},  {1, 30, false, 0},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " at " + std::to_string(c.distance));
        // Far away first, so that the enemy stays idle and the bar is made by the drawing itself.
        heroAt(2000);
        bool ranged = c.row == 1;
        EnemyBase* enemy = ranged ? static_cast<EnemyBase*>(addEnemy<RemoteEnemy>(c.row, kEnemyX))
                                  : static_cast<EnemyBase*>(addEnemy<CloseEnemy>(c.row, kEnemyX));
        ASSERT_NE(enemy, nullptr);
        tern::testing::runFrames(1);
        heroAt(c.distance);
        tern::testing::runFrames(1);
        if (!c.shown) {
            EXPECT_TRUE(!enemy->getProcessBg() || !enemy->getProcessBg()->isVisible());
            enemy->getRemoved();
            continue;
        }
        ASSERT_NE(enemy->getProcessBg(), nullptr);
        EXPECT_TRUE(enemy->getProcessBg()->isVisible());
        EXPECT_TRUE(enemy->getPlayerBar()->isVisible());
        EXPECT_TRUE(enemy->getPerfectBar()->isVisible());
        EXPECT_EQ(enemy->getPlayerBar()->getPercent(), c.percent);
        EXPECT_TRUE(enemy->getPlayerBar()->isFromRight());
        EXPECT_FLOAT_EQ(enemy->getProcessBg()->getPositionX(), -40);
        EXPECT_FLOAT_EQ(enemy->getProcessBg()->getPositionY(), 80);
        // The marker covers the window: 145-195 points on the melee bar, 115-165 on the ranged one.
        float k = ranged ? 0.5f : 0.8f;
        float farEnd = ranged ? 165 : 195;
        tern::Rect mark = enemy->getPerfectBar()->getBoundingBox();
        EXPECT_NEAR(mark.getMinX(), -40 + (220 - farEnd) * k, 1e-3);
        EXPECT_NEAR(mark.size.width, 50 * k, 1e-3);
        EXPECT_FLOAT_EQ(mark.getMinY(), 81);
        enemy->getRemoved();
    }
}

// The bar goes as soon as the enemy dies, even with the hero in the window.
TEST_F(Enemies, ADeadEnemyShowsNoBar) {
    heroAt(2000);
    auto* enemy = addEnemy<CloseEnemy>(0, kEnemyX);
    ASSERT_NE(enemy, nullptr);
    tern::RefPtr<CloseEnemy> keep(enemy);
    heroAt(170);
    tern::testing::runFrames(1);
    ASSERT_TRUE(enemy->getProcessBg()->isVisible());
    enemy->doHurt(0);
    tern::testing::runFrames(1);
    EXPECT_FALSE(enemy->getProcessBg()->isVisible());
    EXPECT_FALSE(enemy->getPlayerBar()->isVisible());
    EXPECT_FALSE(enemy->getPerfectBar()->isVisible());
}

TEST_F(Enemies, ARowWithoutItsArmatureOrNoRowMakesNoEnemy) {
    _EnemyParam unknown = *ParamManager::getEnemyBase(0);
    unknown.armName = "no-such-enemy";
    EXPECT_EQ(CloseEnemy::nodeWithTheGame(game_, &unknown), nullptr);
    EXPECT_EQ(RemoteEnemy::nodeWithTheGame(game_, nullptr), nullptr);
    EXPECT_EQ(CloseEnemy::nodeWithTheGame(nullptr, ParamManager::getEnemyBase(0)), nullptr);
}

}  // namespace
