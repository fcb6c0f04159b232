// The runner's line reports the hero's fighting as it stands: combo and best combo, darts, perfect hits,
// kills by how they were made, score and mana, and the run's spawned enemies and live projectiles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/actors/EnemyBullet.h"
#include "game/actors/PlayerBullet.h"
#include "hosts/runner/RunScenes.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

class FightFigures : public CombatTestEnv {
protected:
    static nlohmann::json line() {
        nlohmann::json out;
        reportRun(out);
        return out;
    }
};

TEST_F(FightFigures, TheLineCarriesTheHerosFightAndTheRunsEnemiesAndProjectiles) {
    startStill(false, 300);
    nlohmann::json start = line();
    EXPECT_EQ(start["run"]["spawned"]["enemies"], game_->getSpawnedEnemies());
    EXPECT_EQ(start["hero"]["kills_by"],
              nlohmann::json({{"sword", 0}, {"dart", 0}, {"sprint", 0}, {"auto", 0}}));
    EXPECT_EQ(start["hero"]["max_mp"], 200);

    // A perfect kill, a general kill, a dart thrown at nobody with one left, a sprint kill.
    addEnemy<CloseEnemy>(0, 470);
    hero_->onAttackEvent();
    hero_->updateAttCD(0.3f);
    addEnemy<CloseEnemy>(2, 370);
    hero_->onAttackEvent();
    hero_->updateAttCD(0.3f);
    hero_->setDartCount(2);
    hero_->onAttackEvent();
    hero_->setSpecialEffects(Player::Sprint, 1, 1);
    hero_->setSpecialEffects(Player::SprintAttack, 1, 1);
    addEnemy<CloseEnemy>(0, 500);
    hero_->checkSprintAttWithEnemy();
    hero_->changeRoleMP(37);
    EnemyBullet* shot = EnemyBullet::nodeWithTheGame(game_, 1);
    ASSERT_NE(shot, nullptr);
    shot->setPosition(2000, 2000);
    game_->getEnemyBullets()->addObject(shot);
    game_->addChild(shot, BulletBase::kBulletZ);

    nlohmann::json now = line();
    const nlohmann::json& hero = now["hero"];
    EXPECT_EQ(hero["combo"], 1);
    EXPECT_EQ(hero["max_combo"], 1);
    EXPECT_EQ(hero["darts"], 1);
    EXPECT_EQ(hero["perfect_hits"], 1);
    EXPECT_EQ(hero["kills"], 3);
    EXPECT_EQ(hero["kills_by"], nlohmann::json({{"sword", 2}, {"dart", 0}, {"sprint", 1}, {"auto", 0}}));
    EXPECT_EQ(hero["score"], 400 + 100 + 400);
    EXPECT_EQ(hero["mp"], 37);
    EXPECT_EQ(hero["max_mp"], 200);
    EXPECT_EQ(now["run"]["bullets"], 2) << "the dart and the enemy's shot";
    EXPECT_EQ(now["run"]["spawned"]["enemies"], start["run"]["spawned"]["enemies"])
        << "enemies placed by hand are not the chunks'";
}

}  // namespace
