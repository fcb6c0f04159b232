// The autoplay fighting on the generated chunks: it meets the enemies placed there, swings only by
// touching the attack half of the screen, and lands its blows inside the enemies' perfect windows, so
// that its kills chain into a combo.
#include <gtest/gtest.h>

#include "game/actors/CloseEnemy.h"
#include "hosts/runner/Autoplay.h"
#include "tests/game/combat/CombatTestEnv.h"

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
    EXPECT_EQ(tally.killsBy(attackmodel::KillMeans::Sword), tally.totalKills()) << "no dart was thrown";
    EXPECT_GE(tally.perfectHits * 2, tally.killsBy(attackmodel::KillMeans::Sword));
    EXPECT_GE(game->getHero()->getMaxComboCount(), 3);
    EXPECT_EQ(autoplay_.getFirstLossChunk(), -1) << "the hero is never lost";
    nlohmann::json line;
    autoplay_.report(line);
    EXPECT_LE(line["autoplay"]["swings"].get<long>(), tally.killsBy(attackmodel::KillMeans::Sword))
        << "every swing the autoplay makes lands";
}

// An enemy set ahead of the running hero on flat ground is struck once, from inside its window.
TEST_F(AutoplayFight, SwingsOnceWhenTheEnemyStandsInsideItsWindow) {
    GameLayer* game = startRun(false)->getGameLayer();
    game->removeAllEnemies();
    Player* hero = game->getHero();
    for (int i = 0; i < 300 && hero->getRunState() != 1; ++i) play(1);
    ASSERT_EQ(hero->getRunState(), 1) << "the hero runs on the first chunk's ground";
    CloseEnemy* enemy = CloseEnemy::nodeWithTheGame(game, ParamManager::getEnemyBase(0));
    ASSERT_NE(enemy, nullptr);
    tern::RefPtr<CloseEnemy> keep(enemy);
    enemy->setPosition(hero->getPositionX() + 400, hero->getPositionY());
    game->addChild(enemy, GameLayer::kEnemyZ);
    game->getEnemyArr()->addObject(enemy);
    int perfectBefore = hero->getAttackTally().perfectHits;
    float struckAt = 0;
    for (int i = 0; i < 120 && !enemy->getIsDead(); ++i) {
        struckAt = enemy->getPositionX() - hero->getPositionX();
        play(1);
    }
    EXPECT_TRUE(enemy->getIsDead());
    EXPECT_EQ(hero->getAttackTally().perfectHits, perfectBefore + 1);
    EXPECT_GT(struckAt, std::fabs(enemy->getPerfectRect().getMaxX()));
    EXPECT_LT(struckAt, std::fabs(enemy->getPerfectRect().getMinX()));
}

}  // namespace
