// Items and obstacles from a chunk's object groups: a random power-up becomes each of the four with
// the same chance, a lightning stands on the top edge of its rectangle and a thorn on the bottom, a
// chunk without an "items" group adds nothing, obstacles spring up once and go when they have passed
// the screen's left edge, and the run counts what it made.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "data/ToolsUtil.h"
#include "engine/armature/Armature.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/ItemBase.h"
#include "game/ObstacleBase.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

// Chunks are put together as XML text, loaded through MapObjects::chunk and handed to the game
// layer's addItems or addObstacles; the tests then read the layer's lists and spawn counters.
// Where no map is needed, an obstacle is made directly and its update is stepped by hand. A test
// calls start first, to get a running game without items or obstacles. Tests that start again for
// each case destroy the Director at the end of the case.
std::string chunkXml(const std::string& groups) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.0\" orientation=\"orthogonal\" width=\"50\" height=\"15\" tilewidth=\"32\" "
           "tileheight=\"32\">\n"
           " <objectgroup name=\"collision\">\n"
           "  <object x=\"0\" y=\"380\" width=\"1600\" height=\"100\" type=\"14\"/>\n"
           " </objectgroup>\n" +
           groups + "</map>\n";
}

// Here y is the rectangle's top edge, counted down from the top of the map as in the TMX format;
// once loaded, y is its bottom edge, counted upwards.
std::string object(float x, float y, float w, float h, int type) {
    return "  <object x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" type=\"" + std::to_string(type) +
           "\"/>\n";
}

// With no objects this still writes the group, which lets a test tell an empty group from one that
// is absent.
std::string group(const std::string& name, const std::string& objects) {
    return " <objectgroup name=\"" + name + "\">\n" + objects + " </objectgroup>\n";
}

class MapObjects : public CombatTestEnv {
protected:
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; a chunk that
    // fails to load is reported and returned as null. The x places the chunk within the run.
    tern::TMXTiledMap* chunk(const std::string& groups, float x = 0) {
        tern::TMXTiledMap* map = ToolsUtil::initTileMap(chunkXml(groups), "maps");
        EXPECT_NE(map, nullptr);
        if (map) map->setPosition(x, 0);
        return map;
    }
    void start() {
        startStill(false, 300);
        game_->removeAllItems();
        game_->removeAllObstacles();
    }
};

TEST_F(MapObjects, ARandomPowerUpIsEachOfTheFourWithTheSameChance) {
    start();
    std::string items;
    const int n = 400;
    for (int i = 0; i < n; ++i) items += object(2000.0f + (i % 40) * 30, 100, 20, 20, 31);
    int spawned = game_->getSpawnedItems();
    std::map<int, int> byType;
    // Item by item, so that the pool never holds more than one live item.
    for (int i = 0; i < n; i += 40) {
        std::string some;
        // Ten chunks of 40 give the 400 items. The positions repeat from chunk to chunk, which is
        // harmless because the list is cleared after each.
        for (int j = 0; j < 40; ++j) some += object(2000.0f + j * 30, 100, 20, 20, 31);
        game_->addItems(chunk(group("items", some)));
        for (tern::Ref* entry : *game_->getGameItems())
            ++byType[static_cast<ItemBase*>(entry)->getItemType()];
        game_->removeAllItems();
    }
    EXPECT_EQ(game_->getSpawnedItems() - spawned, n);
    // Checked before the loop, since byType[type] would add a missing type with a count of 0. A
    // size of 4 also shows that no item kept the type 31.
    ASSERT_EQ(byType.size(), 4u);
    for (int type = 32; type <= 35; ++type) {
        // The bounds are 100 - 40 and 100 + 40, so each type must come up 61 to 139 times. With a
        // standard deviation near 9, a fair draw hardly ever falls outside.
        EXPECT_GT(byType[type], n / 4 - n / 10) << "type " << type;
        EXPECT_LT(byType[type], n / 4 + n / 10) << "type " << type;
    }
}

TEST_F(MapObjects, ALightningStandsOnTheTopEdgeAThornOnTheBottomEdge) {
    start();
    // A chunk away from 0 shows that its own position is added: the first obstacle's centre is
    // 1600 + 300 + 40 / 2 = 1920.
    const float chunkX = 1600;
    tern::TMXTiledMap* map =
        chunk(group("obstacle", object(300, 100, 40, 230, 0) + object(500, 320, 40, 60, 1) +
                                    object(700, 300, 40, 80, 2) + object(900, 300, 40, 80, 7)),
              chunkX);
    int spawned = game_->getSpawnedObstacles();
    game_->addObstacles(map);
    ASSERT_EQ(game_->getObstacles()->count(), 3u) << "type 7 makes no obstacle";
    EXPECT_EQ(game_->getSpawnedObstacles() - spawned, 3);
    tern::Array* objects = map->objectGroupNamed("obstacle")->getObjects();
    // Objects and obstacles are paired by index. This works because type 7, which makes no
    // obstacle, comes last in the group; placed earlier it would shift the pairs.
    for (size_t i = 0; i < 3; ++i) {
        auto* rect = objects->at<tern::Dictionary>(i);
        auto* obstacle = game_->getObstacles()->at<ObstacleBase>(i);
        SCOPED_TRACE(obstacle->getObstacleType());
        float cx = chunkX + rect->floatValue("x") + rect->floatValue("width") / 2;
        float bottom = rect->floatValue("y"), top = bottom + rect->floatValue("height");
        EXPECT_EQ(obstacle->getPosition(), tern::Point(cx, i == 0 ? top : bottom));
        EXPECT_EQ(obstacle->getParent(), game_);
        ASSERT_NE(obstacle->getArmature(), nullptr);
        EXPECT_EQ(movementOf(obstacle->getArmature()), "stand");
    }
}

TEST_F(MapObjects, AChunkWithoutAnItemsGroupAddsNothingAndFailsNothing) {
    start();
    int spawned = game_->getSpawnedItems();
    game_->addItems(chunk(group("obstacle", object(300, 300, 40, 80, 1))));
    game_->addItems(chunk(group("items", "")));
    EXPECT_TRUE(game_->getGameItems()->empty());
    EXPECT_EQ(game_->getSpawnedItems(), spawned);
    game_->addObstacles(chunk(group("items", object(300, 300, 20, 20, 11))));
    EXPECT_TRUE(game_->getObstacles()->empty());
}

TEST_F(MapObjects, CoinsAreCountedAmongTheItems) {
    start();
    int items = game_->getSpawnedItems(), coins = game_->getSpawnedCoins();
    game_->addItems(chunk(group("items", object(300, 300, 20, 20, 11) + object(340, 300, 20, 20, 15) +
                                             object(380, 300, 20, 20, 4) + object(420, 300, 20, 20, 21))));
    EXPECT_EQ(game_->getSpawnedItems() - items, 4);
    // Types 11 and 15 are the coins; 4 and 21 count as items only.
    EXPECT_EQ(game_->getSpawnedCoins() - coins, 2);
}

TEST_F(MapObjects, AnObstacleSpringsUpOnceAndALightningThundersOnce) {
    const struct {
        int type;
        float range;
        const char* sound;
    } cases[] = {{0, 250, "thunder.mp3"}, {2, 400, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        start();
        ObstacleBase* obstacle = ObstacleBase::nodeWithTheGame(game_, c.type);
        ASSERT_NE(obstacle, nullptr);
        obstacle->setPosition(1000, 100);
        game_->addChild(obstacle, 2);
        game_->getObstacles()->addObject(obstacle);
        // Exactly at the range the obstacle must still stand, as the comparison is strict; one
        // unit nearer, at 751 for the lightning, it springs up.
        hero_->setPositionX(1000 - c.range);
        obstacle->update(1.0f / 60);
        EXPECT_FALSE(obstacle->getHasArisen());
        EXPECT_EQ(movementOf(obstacle->getArmature()), "stand");
        size_t thunders = soundCount("thunder.mp3");
        hero_->setPositionX(1000 - c.range + 1);
        obstacle->update(1.0f / 60);
        // The second update finds the hero still in range and must neither strike nor thunder
        // again.
        obstacle->update(1.0f / 60);
        EXPECT_TRUE(obstacle->getHasArisen());
        // rfind with position 0 looks only at the start of the name, so any of the numbered
        // attacks will do.
        EXPECT_EQ(movementOf(obstacle->getArmature()).rfind("attack-", 0), 0u);
        EXPECT_EQ(soundCount("thunder.mp3") - thunders, c.sound ? 1u : 0u);
        tern::Director::destroyInstance();
    }
}

// A lightning strikes in any of its three ways, drawn each time; a thorn always springs up alike.
TEST_F(MapObjects, ALightningStrikesInThreeWaysAndAThornInOne) {
    const struct {
        int type;
        std::set<std::string> strikes;
    } cases[] = {{0, {"attack-1", "attack-2", "attack-3"}}, {2, {"attack-1"}}};
    // A fixed seed makes the 40 draws the same in each run, so whether all three strikes turn up
    // does not depend on luck.
    ToolsUtil::setFixedRandomSeed(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        start();
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            ObstacleBase* obstacle = ObstacleBase::nodeWithTheGame(game_, c.type);
            ASSERT_NE(obstacle, nullptr);
            // A distance of 100 is within the range of both kinds, 250 and 400, so one update is
            // enough to set the obstacle off.
            obstacle->setPosition(hero_->getPositionX() + 100, 100);
            game_->addChild(obstacle, 2);
            obstacle->update(1.0f / 60);
            seen.insert(movementOf(obstacle->getArmature()));
            obstacle->removeFromParent();
        }
        EXPECT_EQ(seen, c.strikes);
        tern::Director::destroyInstance();
    }
    // The seed is not part of the scene that destroyInstance ends, so it has to be cleared
    // separately, or it would carry over into later tests.
    ToolsUtil::clearFixedRandomSeed();
}

TEST_F(MapObjects, AnObstacleLeavesWhenItIsLeftOfTheScreenAndAllLeaveOnASceneryChange) {
    start();
    // The screen's left edge now lies at x 1000 in the layer: an obstacle at 999 is off the
    // screen, one at 1000 is on the edge and stays.
    game_->setPositionX(-1000);
    const struct {
        float x;
        bool stays;
    } cases[] = {{999, false}, {1000, true}, {1500, true}};
    for (const auto& c : cases) {
        ObstacleBase* obstacle = ObstacleBase::nodeWithTheGame(game_, 1);
        obstacle->setPosition(c.x, 100);
        game_->addChild(obstacle, 2);
        game_->getObstacles()->addObject(obstacle);
    }
    game_->removeUselessObstacles();
    ASSERT_EQ(game_->getObstacles()->count(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(game_->getObstacles()->at<ObstacleBase>(i)->getPositionX(), cases[i + 1].x);
    // Holds a reference of its own, so the obstacle outlives its removal and its parent can still
    // be read.
    tern::RefPtr<ObstacleBase> kept(game_->getObstacles()->at<ObstacleBase>(0));
    game_->removeAllObstacles();
    EXPECT_TRUE(game_->getObstacles()->empty());
    EXPECT_EQ(kept->getParent(), nullptr);
}

}  // namespace
