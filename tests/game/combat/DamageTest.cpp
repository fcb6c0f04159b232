// What hurts and kills the hero: a shield takes one hit, each hit starts two seconds of safety, the
// death checks report their cause once, a revive brings full health and five seconds of safety, and
// the tutorial cannot be lost by hits.
#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "game/ObstacleBase.h"
#include "game/actors/HeroDamage.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

// Drives the hero's damage, death and revive calls directly and reads the result from its health,
// timed effects, the HUD's skill state and HeroDamage's tally. No test runs a frame after
// startStill(), so safety times do not run down and a collision or death check happens only where
// a test calls it. The tally belongs to the process, not to a run: table tests that count reset it
// after starting each run, while single-run tests that count need it at zero when they begin.
// Tests that start a run per case destroy the director afterwards, so that the next startStill()
// builds a fresh one.
class Damage : public CombatTestEnv {
protected:
    // An obstacle of a type whose box covers the hero where it stands.
    ObstacleBase* addObstacleOnHero(int type) {
        ObstacleBase* obstacle = ObstacleBase::nodeWithTheGame(game_, type);
        EXPECT_NE(obstacle, nullptr);
        obstacle->setPosition(hero_->getPosition());
        // The box is relative to the obstacle's own position: with the hero at (300, 200) it spans
        // 280 to 320 across and 180 to 220 up.
        obstacle->setObstacleBox(tern::Rect(-20, -20, 40, 40));
        game_->addChild(obstacle);
        game_->getObstacles()->addObject(obstacle);
        return obstacle;
    }
    static long deaths(int source) { return HeroDamage::getProcessTally().deaths[source]; }
    static long hurts(int source) { return HeroDamage::getProcessTally().hurts[source]; }
};

TEST_F(Damage, AShieldTakesOneHitAndTheNextCostsTheLastPoint) {
    startStill();
    // With one point left, a hit that gets through shows as a death. The two hits follow with no
    // time between, so the second lands only because the broken shield started no safety.
    hero_->setRoleHP(1);
    hero_->doReleaseItemSkill(Player::kShieldItem, 0);
    ASSERT_TRUE(hero_->getIsProtect());

    hero_->doHurt(HeroDamage::kEnemy);
    EXPECT_FALSE(hero_->getIsProtect()) << "the shield broke";
    EXPECT_EQ(hero_->getRoleHP(), 1);
    EXPECT_FALSE(hero_->getSpecialEffect(Player::Invincible).active) << "a broken shield grants no safety";
    // The absorbed hit counts as a hurt although health stays at 1.
    EXPECT_EQ(hurts(HeroDamage::kEnemy), 1);

    hero_->doHurt(HeroDamage::kEnemy);
    EXPECT_EQ(hero_->getRoleHP(), 0);
    EXPECT_TRUE(hero_->getIsDead());
    EXPECT_EQ(deaths(HeroDamage::kEnemy), 1);
    EXPECT_EQ(hurts(HeroDamage::kEnemy), 1) << "the killing hit is a death, not a hurt";
}

// The first obstacle's hit starts the safety that the second one meets.
TEST_F(Damage, ObstaclesTouchedInOneUpdateCostOnePoint) {
    const struct {
        const char* what;
        int firstType, secondType;
        int source;
    } cases[] = {
        {"two thorns", 1, 2, HeroDamage::kThorn},
        {"two lightnings", 0, 0, HeroDamage::kLightning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startStill();
        // Reset after the run has started, so that neither the previous case nor the start itself
        // shows in the counts.
        HeroDamage::resetProcessTally();
        int hp = hero_->getRoleHP();
        // At least two points, so that the hit leaves the hero alive and is tallied as a hurt, not
        // as a death.
        ASSERT_GE(hp, 2);
        addObstacleOnHero(c.firstType);
        addObstacleOnHero(c.secondType);
        hero_->checkCollWithObstacles();
        EXPECT_EQ(hero_->getRoleHP(), hp - 1);
        EXPECT_EQ(hurts(c.source), 1);
        const Player::TimedEffect& safety = hero_->getSpecialEffect(Player::Invincible);
        EXPECT_TRUE(safety.active);
        EXPECT_FLOAT_EQ(safety.remaining, HeroDamage::kHurtInvincible);
        EXPECT_TRUE(hero_->getIsHurt());
        EXPECT_EQ(movementOf(hero_), "beaten");
        tern::Director::destroyInstance();
    }
}

// Lost below the screen or behind its left edge: one death, reported once with its cause, whatever
// the death checks that follow see.
TEST_F(Damage, ADeathCheckReportsItsCauseOnce) {
    // Each row breaks one limit. The second hero stands at a normal height, but x 300 on a layer
    // at -400 is 300 - 400 = -100 on the screen, left of its edge.
    const struct {
        const char* what;
        float x, y, layerX;
        int source;
    } cases[] = {
        {"fallen out", 300, -60, 0, HeroDamage::kFall},
        {"left behind", 300, 200, -400, HeroDamage::kBehind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startStill();
        HeroDamage::resetProcessTally();
        game_->setPositionX(c.layerX);
        hero_->setPosition(c.x, c.y);
        hero_->checkDead();
        hero_->checkDead();
        EXPECT_TRUE(hero_->getIsDead());
        EXPECT_EQ(movementOf(hero_), "death");
        // Summing over the sources shows that the second check added no death under another cause
        // either.
        long all = 0;
        for (long n : HeroDamage::getProcessTally().deaths) all += n;
        EXPECT_EQ(deaths(c.source), 1);
        EXPECT_EQ(all, 1);
        tern::Director::destroyInstance();
    }
}

TEST_F(Damage, TheCauseNamesOfTheSources) {
    // Indexed by source: 1 to 7 have names of their own, while 0, 8 and the negative value below
    // get the fallback.
    const char* names[] = {"unknow", "lightning", "thorn",  "enemy", "boss",
                           "bullet", "fall",      "behind", "unknow"};
    for (int source = 0; source <= 8; ++source) EXPECT_STREQ(HeroDamage::causeName(source), names[source]);
    EXPECT_STREQ(HeroDamage::causeName(-3), "unknow");
}

TEST_F(Damage, ARevivePutsTheHeroBackWithFullHealthAndSafety) {
    startStill();
    game_->setPositionX(-1234);
    hero_->setRoleHP(1);
    hero_->doHurt(HeroDamage::kBullet);
    ASSERT_TRUE(hero_->getIsDead());
    hero_->doRelive();
    EXPECT_FALSE(hero_->getIsDead());
    EXPECT_EQ(hero_->getRoleHP(), hero_->getMaxHP()) << "6 points are clamped to the most the hero has";
    const Player::TimedEffect& safety = hero_->getSpecialEffect(Player::Invincible);
    EXPECT_TRUE(safety.active);
    EXPECT_FLOAT_EQ(safety.remaining, HeroDamage::kReviveInvincible);
    EXPECT_EQ(hero_->getPosition(), tern::Point(210 + 1234, 400));
    EXPECT_EQ(hero_->getRunState(), Player::JumpDown);
    EXPECT_EQ(hero_->getJumpNum(), 0);
    EXPECT_FLOAT_EQ(game_->getProtectEndX(), 1234 + 1600) << "a safety floor under the next 1600 points";
}

// A hit that costs a point tints the hero red for its safety; the end of the blinking takes it off.
TEST_F(Damage, AHitTintsTheHeroRedUntilItsSafetyEnds) {
    startStill();
    tern::Armature* armature = hero_->getArmature();
    ASSERT_NE(armature, nullptr);
    hero_->doHurt(HeroDamage::kEnemy);
    EXPECT_EQ(armature->getColor(), tern::Color3B(255, 38, 0));
    hero_->hurtAnimEndCB();
    EXPECT_EQ(armature->getColor(), tern::Color3B(255, 255, 255));
}

TEST_F(Damage, HitsAreIgnoredWhileSafeDeadOrInTheTutorial) {
    const struct {
        const char* what;
        bool guide, invincible, dead;
    } cases[] = {
        {"tutorial", true, false, false},
        {"invincible", false, true, false},
        {"dead", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startStill(c.guide);
        HeroDamage::resetProcessTally();
        if (c.invincible) hero_->setSpecialEffects(Player::Invincible, 1, 1);
        // Health is set straight to 0, without a hit, so that no death enters the tally
        // beforehand.
        if (c.dead) hero_->setRoleHP(0);
        int hp = hero_->getRoleHP();
        hero_->doHurt(HeroDamage::kThorn);
        EXPECT_EQ(hero_->getRoleHP(), hp);
        // Unlike a hit on a shield, an ignored hit is not tallied at all.
        EXPECT_EQ(hurts(HeroDamage::kThorn) + deaths(HeroDamage::kThorn), 0);
        tern::Director::destroyInstance();
    }
}

// A fall kills without taking the hearts: a touch after it hurts nothing and is no second death.
TEST_F(Damage, AHeroLostToAFallIsHurtByNothing) {
    startStill();
    hero_->setRoleHP(1);
    hero_->setPosition(300, -60);
    hero_->checkDead();
    ASSERT_TRUE(hero_->getIsDead());
    HeroDamage::resetProcessTally();
    hero_->doHurt(HeroDamage::kEnemy);
    EXPECT_EQ(hero_->getRoleHP(), 1);
    EXPECT_EQ(hurts(HeroDamage::kEnemy) + deaths(HeroDamage::kEnemy), 0) << "no hurt, no second death";
}

TEST_F(Damage, ManaGainedDuringAngerIsLost) {
    startStill();
    hero_->changeRoleMP(hero_->getMaxMP());
    ASSERT_TRUE(hero_->getIsAnger());
    hero_->changeRoleMP(30);
    EXPECT_EQ(hero_->getRoleMP(), hero_->getMaxMP());
    // Taking away exactly the maximum shows that the 30 were not stored: had they been, 30 would
    // remain instead of 0.
    hero_->changeRoleMP(-hero_->getMaxMP());
    EXPECT_FALSE(hero_->getIsAnger());
    EXPECT_EQ(hero_->getRoleMP(), 0);
}

TEST_F(Damage, TouchingTheBodyOfAnEnemyHurtsAsAnEnemy) {
    startStill(false, 300);
    int hp = hero_->getRoleHP();
    // The centres are 10 points apart, so the bodies overlap. No frame runs, so the enemy does not
    // swing and contact alone does the damage.
    addEnemy<CloseEnemy>(0, 310);
    hero_->checkCollWithEnemy();
    EXPECT_EQ(hero_->getRoleHP(), hp - 1);
    EXPECT_EQ(hurts(HeroDamage::kEnemy), 1);
    hero_->checkCollWithEnemy();
    EXPECT_EQ(hero_->getRoleHP(), hp - 1) << "safe for two seconds";
}

// The shield hero answers a broken shield with a sprint: with its skill spent the shield comes back
// after a cooldown, with the skill ready at once; while it cools down nothing more happens.
TEST_F(Damage, TheShieldHeroSprintsWhenItsShieldBreaks) {
    // The rows chain together: a break with the skill ready returns the shield and spends the
    // skill, the next break starts the cooldown, and a break during the cooldown gives neither
    // sprint nor shield.
    const struct {
        const char* what;
        int stateBefore;
        bool sprints, shieldAfter;
        int stateAfter;
    } cases[] = {
        {"skill spent", HudLayer::kSkillSpent, true, false, HudLayer::kSkillCooling},
        {"skill ready", HudLayer::kSkillReady, true, true, HudLayer::kSkillSpent},
        {"cooling down", HudLayer::kSkillCooling, false, false, HudLayer::kSkillCooling},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startStill();
        hero_->setRoleId(1);
        HudLayer* hud = game_->getHudLayer();
        if (c.stateBefore == HudLayer::kSkillCooling) hud->showRoleSkillCD(30);
        if (c.stateBefore == HudLayer::kSkillSpent) hud->showRoleSkillCD(-1);
        if (c.stateBefore == HudLayer::kSkillReady) hud->resetRoleSkill();
        hero_->doReleaseItemSkill(Player::kShieldItem, 0);
        int hp = hero_->getRoleHP();
        hero_->doHurt(HeroDamage::kThorn);
        EXPECT_EQ(hero_->getRoleHP(), hp);
        EXPECT_EQ(hero_->getSpecialEffect(Player::Sprint).active != 0, c.sprints);
        EXPECT_EQ(hero_->getIsProtect(), c.shieldAfter);
        EXPECT_EQ(hud->getRoleSkillState(), c.stateAfter);
        tern::Director::destroyInstance();
    }
}

// The revive hero with its skill ready comes back at once, and the death still counts; with the skill
// spent it dies as any hero.
TEST_F(Damage, TheReviveHeroComesBackByItselfOnceItsSkillIsReady) {
    startStill();
    hero_->setRoleId(2);
    HudLayer* hud = game_->getHudLayer();
    ASSERT_EQ(hud->getRoleSkillState(), HudLayer::kSkillReady);
    hero_->setRoleHP(1);
    hero_->doHurt(HeroDamage::kBullet);
    EXPECT_FALSE(hero_->getIsDead());
    EXPECT_EQ(hero_->getRoleHP(), hero_->getMaxHP());
    EXPECT_TRUE(hero_->getSpecialEffect(Player::Invincible).active);
    EXPECT_EQ(hud->getRoleSkillState(), HudLayer::kSkillSpent);
    EXPECT_EQ(deaths(HeroDamage::kBullet), 1) << "a self-revive is a death";

    // No time has passed since the revive, so its safety would swallow the next hit; ending it by
    // hand lets the hit through.
    hero_->setSpecialEffects(Player::Invincible, 0, 0);
    hero_->setRoleHP(1);
    hero_->doHurt(HeroDamage::kBullet);
    EXPECT_TRUE(hero_->getIsDead());
    EXPECT_EQ(deaths(HeroDamage::kBullet), 2);
}

}  // namespace
