// The boss: its strength by the bosses before it, its lead over the hero, its sweep, its damage by the
// hero's fight value, the escape after its distance, and the tutorial's boss that cannot die.
#include <gtest/gtest.h>

#include <climits>

#include "data/GameUtils.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "game/actors/Boss.h"
#include "game/actors/HeroDamage.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/widgets/ZoHealthBar.h"

namespace {

class BossFight : public CombatTestEnv {
protected:
    // A boss placed as the run controller places it, `lead` points ahead of the hero.
    Boss* addBoss(float lead = 600) {
        Boss* boss = Boss::nodeWithTheGame(game_, ParamManager::getEnemyBase(EnemyBase::kBossId));
        EXPECT_NE(boss, nullptr);
        if (!boss) return nullptr;
        float x = hero_->getPositionX() + lead;
        boss->setPosition(x, 120);
        game_->addChild(boss, GameLayer::kEnemyZ);
        game_->getEnemyArr()->addObject(boss);
        boss->setStartPosX(x);
        return boss;
    }
};

// Touching the boss's body hurts the hero as the boss, not as an enemy.
TEST_F(BossFight, TouchingTheBossHurtsAsTheBoss) {
    startStill();
    HeroDamage::resetProcessTally();
    Boss* boss = addBoss(100);
    ASSERT_NE(boss, nullptr);
    tern::Rect body = GameUtils::getActualRect(boss, boss->refreshHitBox());
    hero_->setPosition(body.getMidX(), body.getMidY());
    int hp = hero_->getRoleHP();
    hero_->checkCollWithEnemy();
    EXPECT_EQ(hero_->getRoleHP(), hp - 1);
    EXPECT_EQ(HeroDamage::getProcessTally().hurts[HeroDamage::kBoss], 1);
    EXPECT_EQ(HeroDamage::getProcessTally().hurts[HeroDamage::kEnemy], 0);
}

// The bar shows when the boss arrives within its lead of the hero; the next boss of the run starts it
// full again, whatever the last one left.
TEST_F(BossFight, TheBarShowsAtTheBosssArrivalAndStartsFullForTheNextBoss) {
    startStill();
    ZoHealthBar* bar = game_->getHudLayer()->getBossHPBar();
    Boss* first = addBoss(600);
    tern::RefPtr<Boss> keep(first);
    first->update(0);
    EXPECT_FALSE(bar->isVisible()) << "still on its way";
    hero_->setPositionX(first->getPositionX() - Boss::kLead);
    first->update(0);
    EXPECT_TRUE(bar->isVisible()) << "arrived";
    for (int i = 0; i < 10; ++i) first->doHurt(5);
    ASSERT_LT(bar->getPercent(), 100);
    game_->setBossTimes(1);
    addBoss(600);
    EXPECT_EQ(bar->getPercent(), 100);
}

TEST_F(BossFight, EachBossIsStrongerAndSweepsMoreOften) {
    const struct {
        int before;
        int hp;
        float sweep;
    } cases[] = {{0, 26000, 0.1f}, {1, 33800, 0.2f}, {9, 275710, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        startStill();
        game_->setBossTimes(c.before);
        Boss* boss = addBoss();
        EXPECT_EQ(boss->getRoleHP(), c.hp);
        EXPECT_EQ(boss->getMaxHP(), c.hp);
        EXPECT_FLOAT_EQ(boss->getSweepChance(), c.sweep);
        EXPECT_EQ(game_->getHudLayer()->getBossHPBar()->getPercent(), 100);
        tern::Director::destroyInstance();
    }
}

TEST_F(BossFight, DartsAndShotsTakeTheFightValueAndTheNineteenthOfFourteenHundredKills) {
    startStill();
    Boss* boss = addBoss();
    tern::RefPtr<Boss> keep(boss);
    game_->getHero()->setPlayerLevel(1);
    int fight = hero_->getFight();
    ASSERT_GT(fight, 0);
    int hits = 0;
    while (!boss->getIsDead() && hits < 1000) {
        boss->doHurt(5);
        ++hits;
    }
    EXPECT_EQ(hits, (26000 + fight - 1) / fight);
    EXPECT_TRUE(boss->getIsDead());
    EXPECT_EQ(hero_->getKilledBoss(), 1);
    EXPECT_FALSE(game_->getEnemyArr()->containsObject(boss));
    EXPECT_FALSE(game_->getHudLayer()->getBossHPBar()->isVisible());
}

// A long run's bosses have health in the tens of millions, up to the largest the counter holds; the
// bar still reads their share left.
TEST_F(BossFight, TheBarOfALateBossShowsItsShareLeft) {
    for (int before : {30, 200}) {
        SCOPED_TRACE(before);
        startStill();
        game_->setBossTimes(before);
        Boss* boss = addBoss();
        ASSERT_GT(boss->getMaxHP(), INT_MAX / 100);
        boss->doHurt(5);
        EXPECT_EQ(game_->getHudLayer()->getBossHPBar()->getPercent(), 99);
        tern::Director::destroyInstance();
    }
}

TEST_F(BossFight, TheTutorialBossNeverDies) {
    startStill(true);
    Boss* boss = addBoss();
    boss->setIsInGuide(true);
    for (int i = 0; i < 200; ++i) boss->doHurt(5);
    EXPECT_LT(boss->getRoleHP(), 0);
    EXPECT_FALSE(boss->getIsDead());
    EXPECT_TRUE(game_->getEnemyArr()->containsObject(boss));
    EXPECT_EQ(game_->getHudLayer()->getBossHPBar()->getPercent(), 0) << "a negative share shows as empty";
}

// Once the hero has caught up the boss keeps its lead; after 9630 points it leaves, and only then.
TEST_F(BossFight, TheBossKeepsItsLeadAndEscapesAfterItsDistance) {
    startStill();
    Boss* boss = addBoss(600);
    tern::RefPtr<Boss> keep(boss);
    boss->update(0);
    EXPECT_FLOAT_EQ(boss->getPositionX() - hero_->getPositionX(), 600) << "not yet caught up";
    const struct {
        float heroAdvance;
        bool escaped;
    } steps[] = {{200, false}, {9520, false}, {1, true}};
    for (const auto& s : steps) {
        hero_->setPositionX(hero_->getPositionX() + s.heroAdvance);
        boss->update(0);
        EXPECT_FLOAT_EQ(boss->getPositionX() - hero_->getPositionX(), Boss::kLead);
        EXPECT_EQ(boss->getIsEscape(), s.escaped) << boss->getPositionX() - boss->getStartPosX();
    }
    EXPECT_FALSE(game_->getEnemyArr()->containsObject(boss));
    EXPECT_EQ(game_->getBossesEscaped(), 1);
    tern::ActionManager& actions = tern::Director::getInstance()->getActionManager();
    for (int i = 0; i < 29; ++i) {
        actions.update(1.0f / 60);
        boss->update(1.0f / 60);
    }
    EXPECT_NE(boss->getParent(), nullptr) << "still dropping";
    actions.update(1.0f / 60);
    boss->update(1.0f / 60);
    EXPECT_NEAR(boss->getPositionY(), -50, 0.01);
    EXPECT_EQ(boss->getParent(), nullptr) << "it dropped out of sight and left";
}

// A sweep hurts a hero inside the band in front of the boss once the blow lands; above it, it misses.
TEST_F(BossFight, TheSweepHitsOnlyInsideItsBand) {
    const struct {
        const char* what;
        float heroY;
        bool hit;
    } cases[] = {{"on the ground of the band", 150, true}, {"above the band", 360, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startStill();
        HeroDamage::resetProcessTally();
        hero_->setPositionY(c.heroY);
        Boss* boss = addBoss(Boss::kLead);
        boss->setRoleState(EnemyBase::kAttacking);
        boss->setAttType(Boss::kSweep);
        int hp = hero_->getRoleHP();
        boss->update(0);
        EXPECT_EQ(hero_->getRoleHP(), c.hit ? hp - 1 : hp);
        EXPECT_EQ(HeroDamage::getProcessTally().hurts[HeroDamage::kBoss], c.hit ? 1 : 0);
        tern::Director::destroyInstance();
    }
}

TEST_F(BossFight, TheHitBoxIsTheHeadBonesDisplay) {
    startStill();
    Boss* boss = addBoss();
    EXPECT_EQ(boss->getRoleHitBox().size.width, 0) << "nothing to hit before it is drawn";
    tern::Rect head = boss->refreshHitBox();
    EXPECT_GT(head.size.width, 0);
    EXPECT_EQ(head, boss->getArmature()->getBoneBoundingBox("boss-head-top"));
    tern::testing::runFrames(1);
    EXPECT_GT(boss->getRoleHitBox().size.height, 0) << "the draw hook keeps it up to date";
}

}  // namespace
