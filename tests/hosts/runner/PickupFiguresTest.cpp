// The runner's line reports the run's pickups as they stand: coins collected against coins made, items
// and obstacles made from the chunks, the item objects the factory ever made, the effects running now
// and the power-ups taken by name, and the hero's health.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/ItemFactory.h"
#include "hosts/runner/RunScenes.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

class PickupFigures : public CombatTestEnv {
protected:
    static nlohmann::json line() {
        nlohmann::json out;
        reportRun(out);
        return out;
    }
};

TEST_F(PickupFigures, TheLineCarriesTheRunsPickupsAndTheHerosEffects) {
    startStill(false, 300);
    nlohmann::json start = line();
    EXPECT_EQ(start["run"]["coins"], 0);
    EXPECT_EQ(start["run"]["spawned"]["items"], game_->getSpawnedItems());
    EXPECT_EQ(start["run"]["spawned"]["coins"], game_->getSpawnedCoins());
    EXPECT_EQ(start["run"]["spawned"]["obstacles"], game_->getSpawnedObstacles());
    EXPECT_GT(game_->getSpawnedCoins(), 0) << "the first chunks hold coins";
    EXPECT_EQ(start["run"]["items_created"], 110);
    EXPECT_EQ(start["hero"]["powerups"],
              nlohmann::json({{"sprint", 0}, {"shield", 0}, {"magnet", 0}, {"invincible", 0}}));
    EXPECT_EQ(start["hero"]["effects"], nlohmann::json::array());
    EXPECT_EQ(start["hero"]["max_hp"], hero_->getMaxHP());

    game_->removeAllItems();
    ItemFactory::getInstance()->createItem(12, hero_->getPosition());
    hero_->checkCollWithItems();
    hero_->doGetItem(34, 0);
    hero_->doGetItem(34, 0);
    hero_->doGetItem(33, 0);
    hero_->changeRoleHP(-1);

    nlohmann::json now = line();
    EXPECT_EQ(now["run"]["coins"], 1);
    EXPECT_EQ(now["hero"]["powerups"],
              nlohmann::json({{"sprint", 0}, {"shield", 1}, {"magnet", 1}, {"invincible", 0}}))
        << "the second magnet did nothing";
    EXPECT_EQ(now["hero"]["effects"], nlohmann::json({"magnet", "shield"}));
    EXPECT_EQ(now["hero"]["hp"], hero_->getMaxHP() - 1);
    EXPECT_EQ(now["run"]["items_created"], 110) << "the pool did not grow";
}

}  // namespace
