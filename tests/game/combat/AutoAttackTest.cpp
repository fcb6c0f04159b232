// Mana, anger and the automatic attack in a run: the gauge fills to anger, the skill button starts the
// attack, which fires at the latest enemy in reach every 0.4 s for the skill's time and then spends the
// mana.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/input/MenuItem.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "game/actors/PlayerAutoBullet.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

constexpr float kHeroX = 300;
constexpr int kTick = 24;  // frames of 0.4 s

class AutoAttack : public CombatTestEnv {
protected:
    void SetUp() override {
        CombatTestEnv::SetUp();
        startStill(false, kHeroX);
        hud_ = HudLayer::of(scene_);
        ASSERT_NE(hud_, nullptr);
    }

    // The hero's timers run while it stays where the test put it.
    void letTimersRun() {
        hero_->unscheduleUpdate();
        hero_->resumeSchedulerAndActions();
    }
    // Full mana, then a finger on the skill button once the gauge has moved to offer it, as a player
    // starts the attack.
    void startBySkillButton() {
        hero_->changeRoleMP(hero_->getMaxMP());
        ASSERT_TRUE(hud_->getBtnSkill()->isEnabled());
        tern::testing::runFrames(30);
        tern::Point at = hud_->getSkillNode()->getPosition();
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(1, at);
        touches.touchesEnded(1, at);
        ASSERT_FALSE(hud_->getBtnSkill()->isEnabled()) << "the touch at " << at.x << "," << at.y;
    }
    // Every automatic shot made so far, held so that none is mistaken for another.
    void collectShots() {
        for (tern::Ref* entry : *game_->getPlayerBullets()) {
            auto* shot = dynamic_cast<PlayerAutoBullet*>(entry);
            bool known = false;
            for (const auto& s : shots_) known = known || s.get() == shot;
            if (shot && !known) shots_.emplace_back(shot);
        }
    }
    void runCollecting(int frames) {
        for (int f = 0; f < frames; ++f) {
            tern::testing::runFrames(1);
            collectShots();
        }
    }
    bool angerShown() const {
        for (tern::Node* child : hero_->getChildren()) {
            auto* effect = dynamic_cast<tern::Armature*>(child);
            if (effect && effect->isVisible() && movementOf(effect) == "roundfire") return true;
        }
        return false;
    }

    HudLayer* hud_ = nullptr;
    std::vector<tern::RefPtr<PlayerAutoBullet>> shots_;
};

struct ManaStep {
    int delta;
    int mp;
    bool anger;
    float percent;
    bool offered;  // the skill button is enabled
};

// Gains count until the gauge is full, which starts the anger and offers the skill; gains in anger are
// lost, drains count only in anger, and a drain below 1 ends it.
TEST_F(AutoAttack, ManaFillsToAngerAndIsSpentOnlyInAnger) {
    const ManaStep steps[] = {
        {1, 1, false, 0, false},    {-5, 1, false, 0, false},    {100, 101, false, 50, false},
        {0, 101, false, 50, false}, {98, 199, false, 99, false}, {5, 200, true, 100, true},
        {3, 200, true, 100, true},  {-150, 50, true, 100, true}, {-50, 0, false, 100, false},
        {-1, 0, false, 100, false}, {2, 2, false, 1, false},
    };
    for (const ManaStep& s : steps) {
        SCOPED_TRACE(std::to_string(s.delta) + " to " + std::to_string(s.mp));
        hero_->changeRoleMP(s.delta);
        EXPECT_EQ(hero_->getRoleMP(), s.mp);
        EXPECT_EQ(hero_->getIsAnger(), s.anger);
        EXPECT_FLOAT_EQ(hud_->getMpTimer()->getPercentage(), s.percent);
        EXPECT_EQ(hud_->getBtnSkill()->isEnabled(), s.offered);
    }
}

// From the touch on the skill button: a shot every 0.4 s, none before; 6 s at the skill's first level,
// then the mana is spent, the anger and its fire end and nothing more is fired.
TEST_F(AutoAttack, TheSkillButtonFiresEveryFourTenthsOfASecondForTheSkillsTime) {
    letTimersRun();
    CloseEnemy* boss = addEnemy<CloseEnemy>(EnemyBase::kBossId, kHeroX + 300);
    ASSERT_NE(boss, nullptr);
    startBySkillButton();
    EXPECT_TRUE(angerShown());
    EXPECT_FLOAT_EQ(hero_->getAutoAttTime(), 6);
    struct Check {
        int frame;
        size_t shots;
    };
    const Check checks[] = {{kTick - 1, 0}, {kTick, 1}, {2 * kTick - 1, 1}, {2 * kTick, 2}, {10 * kTick, 10}};
    int at = 0;
    for (const Check& c : checks) {
        runCollecting(c.frame - at);
        at = c.frame;
        EXPECT_EQ(shots_.size(), c.shots) << "frame " << c.frame;
    }
    runCollecting(15 * kTick - at);
    EXPECT_EQ(shots_.size(), 15u);
    EXPECT_FLOAT_EQ(hero_->getAutoAttTime(), 0);
    EXPECT_EQ(hero_->getRoleMP(), 0);
    EXPECT_FALSE(hero_->getIsAnger());
    EXPECT_FALSE(angerShown());
    EXPECT_FALSE(hud_->getBtnSkill()->isEnabled());
    runCollecting(5 * kTick);
    EXPECT_EQ(shots_.size(), 15u) << "the attack has stopped";
    EXPECT_FALSE(hero_->isScheduled(&Player::autoAttEnemy));
}

// The tick goes on while nobody is in reach, and while sprinting, without firing.
TEST_F(AutoAttack, TheTickFiresOnlyAtAnEnemyLessThan550PointsAhead) {
    letTimersRun();
    CloseEnemy* far = addEnemy<CloseEnemy>(0, kHeroX + 550);
    CloseEnemy* behind = addEnemy<CloseEnemy>(0, kHeroX - 10);
    ASSERT_TRUE(far && behind);
    far->setPositionY(2000);
    startBySkillButton();
    runCollecting(3 * kTick);
    EXPECT_TRUE(shots_.empty());
    far->setPositionX(kHeroX + 549);
    hero_->setSpecialEffects(Player::Sprint, 1, 100);
    runCollecting(kTick);
    EXPECT_TRUE(shots_.empty()) << "nothing is fired during a sprint";
    hero_->setSpecialEffects(Player::Sprint, 0, 0);
    runCollecting(kTick);
    EXPECT_EQ(shots_.size(), 1u);
    EXPECT_NEAR(hero_->getAutoAttTime(), 6 - 5 * 0.4f, 1e-4);
}

struct AimCase {
    const char* what;
    int row;
    float dy;       // the target's height above the hero
    float aimedDy;  // where the shot levels out, above the hero
};

// A shot leaves from the hero and levels out at its target's height over 0.4 s, 90 points higher on
// the boss (its head); it goes for the latest enemy in reach.
TEST_F(AutoAttack, AShotClimbsToItsTargetsHeightAndHigherOnTheBoss) {
    const AimCase cases[] = {
        {"enemy above", 0, 60, 60},
        {"enemy below", 2, -80, -80},
        {"boss", EnemyBase::kBossId, 0, 90},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.what);
        CloseEnemy* decoy = addEnemy<CloseEnemy>(0, kHeroX + 200, kGroundY + 300);
        CloseEnemy* target = addEnemy<CloseEnemy>(c.row, kHeroX + 450, kGroundY + c.dy);
        ASSERT_TRUE(decoy && target);
        decoy->setRoleHitBox(tern::Rect());
        target->setRoleHitBox(tern::Rect());
        hero_->startAutoAttEnemy();
        hero_->autoAttEnemy(0.4f);
        collectShots();
        ASSERT_EQ(shots_.size(), 1u);
        PlayerAutoBullet* shot = shots_.back().get();
        EXPECT_EQ(shot->getPosition(), hero_->getPosition());
        EXPECT_EQ(shot->getZOrder(), BulletBase::kBulletZ);
        tern::testing::runFrames(12);
        EXPECT_NEAR(shot->getPositionY(), kGroundY + c.aimedDy / 2, 0.05f);
        tern::testing::runFrames(12);
        EXPECT_NEAR(shot->getPositionY(), kGroundY + c.aimedDy, 0.05f);
        hero_->stopAutoAttEnemy();
        for (auto& s : shots_) s->getRemoved();
        shots_.clear();
        decoy->getRemoved();
        target->getRemoved();
    }
}

// The tutorial opens the skill button by its lesson, without full mana: the attack still ends with its
// fire put out.
TEST_F(AutoAttack, AnAttackStartedWithoutFullManaStillEndsItsFire) {
    letTimersRun();
    hud_->menuOnSkill(nullptr);
    EXPECT_TRUE(angerShown());
    runCollecting(15 * kTick);
    EXPECT_FLOAT_EQ(hero_->getAutoAttTime(), 0);
    EXPECT_FALSE(angerShown());
    EXPECT_EQ(hero_->getRoleMP(), 0);
}

}  // namespace
