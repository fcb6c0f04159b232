// Enemies from the chunks: the "enemy" group's types become melee, ranged and cloud enemies placed at
// their objects' centres, and enemies that have scrolled past the screen's left edge are taken away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ToolsUtil.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

// Writes small tile maps as XML in memory, lets the game layer create enemies from them and checks
// which appear, where, and when they leave. chunk() parses the text and moves the map to the x
// where it starts, which has to come before addEnemies() because that x is added to each object's.
// The results are read from the layer's enemy list, which keeps the order of the objects. No test
// runs a frame after startStill(), so enemies stay where they were put unless a called method
// moves or removes them.
std::string chunkXml(const std::string& groups) {
    // The map is 50 x 32 = 1600 points wide and 15 x 32 = 480 high; the collision object spans the
    // full width and ends at 380 + 100 = 480, the map's bottom edge.
    return "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"orthogonal\" width=\"50\" "
           "height=\"15\" tilewidth=\"32\" tileheight=\"32\">"
           "<objectgroup name=\"collision\">"
           "<object x=\"0\" y=\"380\" width=\"1600\" height=\"100\" type=\"14\"/>"
           "</objectgroup>" +
           groups + "</map>";
}

std::string enemyObject(int type, int x, int y = 200, int w = 40, int h = 100) {
    return "<object x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" type=\"" + std::to_string(type) +
           "\"/>";
}

class EnemyPopulation : public CombatTestEnv {
protected:
    void SetUp() override {
        CombatTestEnv::SetUp();
        startStill();
    }

    tern::TMXTiledMap* chunk(const std::string& groups, float x0) {
        tern::TMXTiledMap* map = ToolsUtil::initTileMap(chunkXml(groups), "maps");
        EXPECT_NE(map, nullptr);
        if (map) map->setPosition(x0, 0);
        return map;
    }

    std::vector<EnemyBase*> enemies() const {
        std::vector<EnemyBase*> out;
        for (tern::Ref* entry : *game_->getEnemyArr()) out.push_back(dynamic_cast<EnemyBase*>(entry));
        return out;
    }
};

// What a spawned enemy of one type must look like. Type 4 has the same row twice, as it has no
// choice of row, and so skips the test's half-and-half check.
struct TypeCase {
    int type;
    bool ranged;
    int rowA, rowB;  // the two rows it may become
    bool sky;
};

// Each object becomes an enemy of its kind, at the object's centre with the chunk's x added, on the
// layer at the enemies' z and in the enemy list; each type's two rows both turn up.
TEST_F(EnemyPopulation, EachEnemyTypeBecomesItsKindAtTheObjectsCentre) {
    const TypeCase cases[] = {
        {0, false, 0, 2, false}, {2, false, 0, 2, false}, {1, true, 1, 3, false},
        {3, true, 1, 3, false},  {4, false, 2, 2, true},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        game_->removeAllEnemies();
        int before = game_->getSpawnedEnemies();
        std::string group = "<objectgroup name=\"enemy\">";
        constexpr int kCount = 40;
        for (int i = 0; i < kCount; ++i) group += enemyObject(c.type, 30 * i, 200, 40, 100);
        tern::TMXTiledMap* map = chunk(group + "</objectgroup>", 1600);
        ASSERT_NE(map, nullptr);
        tern::TMXObjectGroup* objects = map->objectGroupNamed("enemy");
        game_->addEnemies(map);
        std::vector<EnemyBase*> made = enemies();
        ASSERT_EQ(made.size(), static_cast<size_t>(kCount));
        EXPECT_EQ(game_->getSpawnedEnemies(), before + kCount);
        int rowA = 0;
        for (int i = 0; i < kCount; ++i) {
            EnemyBase* enemy = made[i];
            ASSERT_NE(enemy, nullptr);
            EXPECT_EQ(dynamic_cast<RemoteEnemy*>(enemy) != nullptr, c.ranged);
            EXPECT_EQ(dynamic_cast<CloseEnemy*>(enemy) != nullptr, !c.ranged);
            int row = enemy->getEnemyParam()->id;
            EXPECT_TRUE(row == c.rowA || row == c.rowB) << row;
            rowA += row == c.rowA ? 1 : 0;
            EXPECT_EQ(enemy->getIsInSky(), c.sky);
            EXPECT_EQ(movementOf(enemy), c.sky ? "cloud-stand" : "stand");
            auto* object = static_cast<tern::Dictionary*>(objects->getObjects()->objectAtIndex(i));
            // For i = 3 this is 1600 + 90 + 20 = 1710. The y below comes from the parsed object,
            // not from the 200 in the XML, because the parser may turn the y axis.
            EXPECT_FLOAT_EQ(enemy->getPositionX(), 1600 + 30 * i + 20);
            EXPECT_FLOAT_EQ(enemy->getPositionY(), object->floatValue("y") + 50);
            EXPECT_TRUE(isChildOf(enemy, game_));
            EXPECT_EQ(enemy->getZOrder(), GameLayer::kEnemyZ);
        }
        if (c.rowA != c.rowB) {
            // For 40 enemies the limits are 10 and 30, both excluded, so 11 to 29 of the first row
            // pass: a loose band round the expected 20.
            EXPECT_GT(rowA, kCount / 4) << "row " << c.rowA << " about half the time";
            EXPECT_LT(rowA, kCount * 3 / 4) << "row " << c.rowB << " about half the time";
        }
    }
}

TEST_F(EnemyPopulation, OtherTypesAndChunksWithoutEnemiesAddNothing) {
    int before = game_->getSpawnedEnemies();
    // In turn: no enemy group, an empty one, types on either side of the valid 0 to 4, and a valid
    // type in a group of another name.
    const std::string groups[] = {
        "",
        "<objectgroup name=\"enemy\"/>",
        "<objectgroup name=\"enemy\">" + enemyObject(5, 100) + enemyObject(-1, 200) + "</objectgroup>",
        "<objectgroup name=\"items\">" + enemyObject(0, 100) + "</objectgroup>",
    };
    for (const std::string& g : groups) {
        SCOPED_TRACE(g);
        tern::TMXTiledMap* map = chunk(g, 0);
        ASSERT_NE(map, nullptr);
        game_->addEnemies(map);
        EXPECT_TRUE(game_->getEnemyArr()->empty());
    }
    EXPECT_EQ(game_->getSpawnedEnemies(), before);
}

// A chunk coming in brings its enemies, as part of its build.
TEST_F(EnemyPopulation, AChunkBuiltOnTheRunBringsItsEnemies) {
    tern::Array* list = scene_->getMapTMX();
    // With this map alone in the list, the new chunk can only be built from it.
    list->removeAllObjects();
    std::string group = "<objectgroup name=\"enemy\">" + enemyObject(0, 400) + enemyObject(1, 800) +
                        enemyObject(4, 1200) + "</objectgroup>";
    list->addObject(ToolsUtil::initTileMap(chunkXml(group), "maps"));
    int before = game_->getSpawnedEnemies();
    // Read before addMap(), which moves the rear on; it is where the new chunk begins, so the
    // first enemy stands at x0 + 400 + 20.
    float x0 = game_->getTerrain()->getRearPosX();
    game_->addMap(game_->getMapIndex() + 1);
    std::vector<EnemyBase*> made = enemies();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(game_->getSpawnedEnemies(), before + 3);
    EXPECT_FLOAT_EQ(made[0]->getPositionX(), x0 + 420);
    EXPECT_NE(dynamic_cast<RemoteEnemy*>(made[1]), nullptr);
    EXPECT_TRUE(made[2]->getIsInSky());
}

struct EdgeCase {
    const char* what;
    float layerX;
    float enemyX;
    bool stays;
};

// An enemy whose centre is exactly on the screen's left edge stays; left of it, it goes. All go when
// the scenery changes.
TEST_F(EnemyPopulation, EnemiesLeftOfTheScreensEdgeAreTakenAway) {
    // Layer x plus enemy x is the place on the screen: -1000 + 1000 = 0 stays, -1000 + 999.5 =
    // -0.5 goes.
    const EdgeCase cases[] = {
        {"on the edge", 0, 0, true},
        {"just left of it", 0, -0.5f, false},
        {"on the edge of a scrolled layer", -1000, 1000, true},
        {"left of a scrolled layer's edge", -1000, 999.5f, false},
        {"on screen", -1000, 1400, true},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        game_->removeAllEnemies();
        game_->setPositionX(c.layerX);
        EnemyBase* enemy = addEnemy<CloseEnemy>(0, c.enemyX);
        ASSERT_NE(enemy, nullptr);
        // Holds a reference so that the pointer can still be asked for its parent after the layer
        // has let the enemy go.
        tern::RefPtr<EnemyBase> keep(enemy);
        game_->removeUselessEnemies();
        EXPECT_EQ(game_->getEnemyArr()->containsObject(enemy), c.stays);
        EXPECT_EQ(isChildOf(enemy, game_), c.stays);
    }
    // At 1500 - 1000 = 500 on the screen this enemy is in view, yet it goes too.
    addEnemy<RemoteEnemy>(1, 1500);
    game_->removeAllEnemies();
    EXPECT_TRUE(game_->getEnemyArr()->empty());
}

// Moving the world back by the floating origin's shift keeps an enemy on the edge where it was.
TEST_F(EnemyPopulation, AnEnemyOnTheEdgeStaysThroughAnOriginShift) {
    // The two enemies start at 0 and -1 on the screen. The shift takes the first to 4464 and must
    // take the layer to -4464; if the enemies moved alone, the first would land at -65536 on the
    // screen and be removed.
    game_->setPositionX(-70000);
    EnemyBase* onEdge = addEnemy<CloseEnemy>(0, 70000);
    EnemyBase* past = addEnemy<CloseEnemy>(2, 69999);
    ASSERT_TRUE(onEdge && past);
    tern::RefPtr<EnemyBase> keep(past);
    game_->shiftOrigin(65536);
    EXPECT_FLOAT_EQ(onEdge->getPositionX(), 70000 - 65536);
    game_->removeUselessEnemies();
    EXPECT_TRUE(game_->getEnemyArr()->containsObject(onEdge));
    EXPECT_FALSE(game_->getEnemyArr()->containsObject(past));
}

}  // namespace
