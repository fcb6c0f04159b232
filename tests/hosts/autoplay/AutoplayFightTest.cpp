// The autoplay fighting on the generated chunks: it meets the enemies placed there, swings only by
// touching the attack half of the screen, and lands its blows inside the enemies' perfect windows, so
// that its kills chain into a combo.
#include <gtest/gtest.h>

#include "engine/input/MenuItem.h"
#include "game/actors/CloseEnemy.h"
#include "hosts/runner/Autoplay.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/run/HudLayer.h"

namespace {

class AutoplayFight : public CombatTestEnv {
protected:
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            autoplay_.beforeFrame();
            tern::Director::getInstance()->mainLoop(tern::testing::kFrameStep);
            autoplay_.afterFrame();
        }
    }

    Autoplay autoplay_;
};

TEST_F(AutoplayFight, BeatsTheEnemiesOfTheFirstChunksWithPerfectHits) {
    GameLayer* game = startRun(false)->getGameLayer();
    play(3600);
    const HeroAttack::Tally& tally = game->getHero()->getAttackTally();
    int spawned = game->getSpawnedEnemies();
    ASSERT_GT(spawned, 3) << "the first chunks hold fights";
    EXPECT_GE(tally.totalKills() * 2, spawned);
    // A sprint taken on the way kills what it runs into; the autoplay itself throws no dart.
    EXPECT_EQ(tally.killsBy(attackmodel::KillMeans::Dart), 0) << "no dart was thrown";
    EXPECT_GE(tally.perfectHits * 2, tally.killsBy(attackmodel::KillMeans::Sword));
    EXPECT_GE(game->getHero()->getMaxComboCount(), 3);
    EXPECT_EQ(autoplay_.getFirstLossChunk(), -1) << "the hero is never lost";
    nlohmann::json line;
    autoplay_.report(line);
    EXPECT_LE(line["autoplay"]["swings"].get<long>(), tally.killsBy(attackmodel::KillMeans::Sword))
        << "every swing the autoplay makes lands";
}

// An enemy set ahead of the running hero is struck once, from inside its window: on the ground as the
// hero runs, on a cloud by a jump the autoplay chooses for it.
TEST_F(AutoplayFight, StrikesALoneEnemyOnceFromInsideItsWindow) {
    const struct {
        const char* what;
        float rise;
        bool sky;
    } cases[] = {{"on the ground", 0, false}, {"on a cloud", 150, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameLayer* game = startRun(false)->getGameLayer();
        game->removeAllEnemies();
        Player* hero = game->getHero();
        for (int i = 0; i < 300 && hero->getRunState() != 1; ++i) play(1);
        ASSERT_EQ(hero->getRunState(), 1) << "the hero runs on the first chunk's ground";
        CloseEnemy* enemy = CloseEnemy::nodeWithTheGame(game, ParamManager::getEnemyBase(2));
        ASSERT_NE(enemy, nullptr);
        tern::RefPtr<CloseEnemy> keep(enemy);
        enemy->setIsInSky(c.sky);
        enemy->setPosition(hero->getPositionX() + 900, hero->getPositionY() + c.rise);
        game->addChild(enemy, GameLayer::kEnemyZ);
        game->getEnemyArr()->addObject(enemy);
        int perfectBefore = hero->getAttackTally().perfectHits;
        float struckAt = 0;
        for (int i = 0; i < 300 && !enemy->getIsDead(); ++i) {
            struckAt = enemy->getPositionX() - hero->getPositionX();
            play(1);
        }
        EXPECT_TRUE(enemy->getIsDead());
        EXPECT_EQ(hero->getAttackTally().perfectHits, perfectBefore + 1);
        EXPECT_GT(struckAt, std::fabs(enemy->getPerfectRect().getMaxX()));
        EXPECT_LT(struckAt, std::fabs(enemy->getPerfectRect().getMinX()));
    }
}

// Full mana offers the automatic attack; the autoplay takes it by touching the skill button, once.
TEST_F(AutoplayFight, TouchesTheSkillButtonWhenTheManaIsFull) {
    GameLayer* game = startRun(false)->getGameLayer();
    Player* hero = game->getHero();
    play(30);
    ASSERT_EQ(hero->getAutoAttTime(), 0);
    hero->changeRoleMP(hero->getMaxMP());
    ASSERT_TRUE(HudLayer::of(game->getGameScene())->getBtnSkill()->isEnabled());
    play(1);
    EXPECT_GT(hero->getAutoAttTime(), 0) << "the automatic attack runs";
    EXPECT_FALSE(HudLayer::of(game->getGameScene())->getBtnSkill()->isEnabled());
    play(30);
    nlohmann::json line;
    autoplay_.report(line);
    EXPECT_EQ(line["autoplay"]["skills"], 1);
}

}  // namespace
