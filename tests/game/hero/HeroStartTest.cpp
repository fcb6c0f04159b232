// How a run's hero starts: role and level, the fight value with the fight good and the bonuses, the
// starting shield and which goods it spends, its boxes, place and state, and the run-layer nodes.
#include <gtest/gtest.h>

#include "data/ParamManager.h"
#include "engine/armature/Armature.h"
#include "engine/sprites/Sprite.h"
#include "tests/game/run/RunTestEnv.h"

namespace {

// Store ids of the two goods that can be spent at the start of a run. The tests stock them
// beforehand and read the balance afterwards to see whether one was used.
const char* const kFightGood = "itemid_good_fight";
const char* const kProtectGood = "itemid_good_protect";

// Fixture for the moment a run begins. Unlike a fixture that starts the run in SetUp, it leaves
// this to startHero, because stock, bonus and tutorial flag must be set before the hero exists.
class HeroStart : public RunTestEnv {
protected:
    // Only the search path is prepared here; no run is started yet.
    void SetUp() override {
        RunTestEnv::SetUp();
        tern::FileUtils::getInstance()->addSearchPath(RUNNER_TEST_FIXTURES "/hero");
    }
    void TearDown() override {
        tern::FileUtils::getInstance()->clearSearchPaths();
        RunTestEnv::TearDown();
    }
    // Starts a run and returns its hero, which belongs to the scene: the pointer is good only
    // until the director is destroyed. The bonus id is stored before the run starts, as the hero
    // takes it into account while being set up; -1 stands for no bonus.
    Player* startHero(bool guide, int randomId) {
        UserDataManager::sharedUserDataManager()->setRandomId(randomId);
        scene_ = startRun(guide);
        return scene_->getGameLayer()->getHero();
    }
    GameScene* scene_ = nullptr;
};

// The stock and bonus before a run, and what should be left and in effect after its start.
struct StartCase {
    const char* what;
    bool guide;
    int randomId;
    int fightGoods, protectGoods;
    int fightPercent;  // of the role's table value
    int fightGoodsLeft;
    bool shield;
    int protectGoodsLeft;
};

TEST_F(HeroStart, FightBonusAndStartingShieldFollowGoodsBonusesAndTheTutorial) {
    // Percentages add up and are not multiplied: a fight good gives 20 and bonus 108 gives 50, so
    // together 170 and not 180. At most one good of a kind is spent, as 2 leaves 1. With bonus 8
    // or 110 the shield is free and the stock stays. The tutorial uses neither good.
    const StartCase cases[] = {
        {"nothing", false, -1, 0, 0, 100, 0, false, 0},
        {"a fight good", false, -1, 2, 0, 120, 1, false, 0},
        {"a fight good and bonus 6", false, 6, 1, 0, 140, 0, false, 0},
        {"a fight good and bonus 108", false, 108, 1, 0, 170, 0, false, 0},
        {"bonus 108 alone", false, 108, 0, 0, 150, 0, false, 0},
        {"a shield good", false, -1, 0, 2, 100, 0, true, 1},
        {"bonus 8 shields for free", false, 8, 0, 1, 100, 0, true, 1},
        {"bonus 110 shields for free", false, 110, 0, 1, 100, 0, true, 1},
        {"the tutorial spends nothing", true, -1, 1, 1, 100, 1, false, 1},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets emptied stores and a database named after it, so that no balance carries
        // over from the row before.
        resetStores();
        ASSERT_TRUE(inventory().initializeAt("hero-start", dir_.file(std::string(c.what) + ".db")));
        inventory().giveItem(kFightGood, c.fightGoods);
        inventory().giveItem(kProtectGood, c.protectGoods);
        Player* hero = startHero(c.guide, c.randomId);
        ASSERT_NE(hero, nullptr);
        // The tutorial ignores the player's own choice and uses role 0 at its highest level.
        if (c.guide) {
            EXPECT_EQ(hero->getRoleId(), 0);
            EXPECT_EQ(hero->getPlayerLevel(), ParamManager::getRoleMaxLv(0));
        }
        int base = ParamManager::getRoleFight(hero->getRoleId(), hero->getPlayerLevel());
        // Integer arithmetic, multiplying before dividing: a base of 33 at 120 percent is 3960 /
        // 100 = 39, whereas 120 / 100 taken first would lose the bonus.
        EXPECT_EQ(hero->getFight(), base * c.fightPercent / 100);
        EXPECT_EQ(inventory().getItemBalance(kFightGood), c.fightGoodsLeft);
        EXPECT_EQ(hero->getIsProtect(), c.shield);
        EXPECT_EQ(inventory().getItemBalance(kProtectGood), c.protectGoodsLeft);
        // The shield's effect node exists even without a shield; only its visibility follows the
        // state.
        ASSERT_NE(hero->getProtectEffect(), nullptr);
        EXPECT_EQ(hero->getProtectEffect()->isVisible(), c.shield);
        // Ends the row's run, and with it the hero, so that the next row sets up a new one. The
        // hero must not be used after this.
        tern::Director::destroyInstance();
    }
}

TEST_F(HeroStart, TheHeroStartsFallingAt210By400WithItsBoxesAndFullHealth) {
    Player* hero = startHero(false, -1);
    ASSERT_EQ(Player::getInstance(), hero);
    // Boxes are relative to the hero's position: feet 45 below, head 55 above, 20 to each side.
    EXPECT_EQ(hero->getRoleHitBox(), tern::Rect(-20, -45, 40, 100));
    // The attack box has the same height, but starts at the hero's middle and reaches 200 ahead
    // only.
    EXPECT_EQ(hero->getRoleAttBox(), tern::Rect(0, -45, 200, 100));
    EXPECT_EQ(hero->getRoleHP(), ParamManager::getRoleHP(hero->getRoleId(), hero->getPlayerLevel()));
    EXPECT_EQ(hero->getMaxHP(), hero->getRoleHP());
    EXPECT_EQ(hero->getMaxMP(), 200);
    EXPECT_EQ(hero->getJumpNum(), 0);
    // The load's last frames already ran the hero's first updates: it is on its way down from 400.
    EXPECT_LE(hero->getPositionY(), 400);
    // The armature, in contrast to the two nodes below, is the hero's own child and turns over
    // with it.
    EXPECT_EQ(hero->getArmature()->getParent(), hero);
    // The shadow and the second-jump puff belong to the run layer, so that they do not turn over with
    // the hero on a ceiling.
    EXPECT_EQ(hero->getShadow()->getParent(), scene_->getGameLayer());
    EXPECT_EQ(hero->getSecondJumpEffect()->getParent(), scene_->getGameLayer());
    EXPECT_FALSE(hero->getSecondJumpEffect()->isVisible());
}

TEST_F(HeroStart, TheSecondJumpShowsItsPuffUnderTheHero) {
    Player* hero = startHero(false, -1);
    hero->setPosition(500, 145);
    hero->setRunState(Player::Run);
    hero->onJumpEvent();
    // One update between the presses takes the hero off the ground, so that the second press is a
    // jump in the air.
    hero->update(1.0f / 60.0f);
    hero->onJumpEvent();
    tern::Armature* puff = hero->getSecondJumpEffect();
    EXPECT_TRUE(puff->isVisible());
    // The puff is placed at the second jump, 30 below the hero's position. It is compared before
    // another update can move the hero away from it.
    EXPECT_EQ(puff->getPosition(), tern::Point(hero->getPositionX(), hero->getPositionY() - 30));
    EXPECT_EQ(puff->getAnimation()->getCurrentMovementID(), "jump-to-roll");
    // Two movements start together: the puff plays its own on its own armature while the hero goes
    // into its roll.
    EXPECT_EQ(hero->getArmature()->getAnimation()->getCurrentMovementID(), "jump-roll");
}

TEST_F(HeroStart, TheHeroClearsTheInstanceWhenTheRunEnds) {
    startHero(false, -1);
    ASSERT_NE(Player::getInstance(), nullptr);
    // Destroying the director takes the running scene down with the hero in it. The static
    // instance must be null afterwards, or the next run would find a pointer to a dead hero.
    tern::Director::destroyInstance();
    EXPECT_EQ(Player::getInstance(), nullptr);
}

}  // namespace
