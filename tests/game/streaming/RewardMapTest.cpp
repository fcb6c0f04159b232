// Streaming as the world scrolls, and the trip into the reward map after a beaten boss and back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sprites/SpriteBatchNode.h"
#include "tests/game/streaming/StreamingTestEnv.h"

namespace {

using streamingtest::StreamingTest;

// Frames until the scenery reaches `state`, at most `limit`.
int framesUntilScenery(GameLayer* game, int state, int limit) {
    int frames = 0;
    // If the state never comes, the loop stops at `limit` and returns it, so the caller's check of
    // the count fails instead of the test hanging.
    while (game->getSceneryState() != state && frames < limit) {
        tern::testing::runFrames(1);
        ++frames;
    }
    return frames;
}

float screenLeft(GameLayer* game) {
    // The layer moves left as the world scrolls, so the world x under the screen's left edge is
    // minus the layer's x: a layer at -1200 gives 1200.
    return -game->getPositionX();
}

size_t terrainSprites(GameLayer* game) {
    return game->getTerrain()->getTerrainBatch()->getChildrenCount();
}

// The scenery state goes 0, 1, 2, 3 and back to 0: doBossDead starts the entry, chunk 24 opens the
// reward map about 36 frames later, adding chunk 30 starts the leave, and about 36 more frames
// bring the normal world back.
TEST_F(StreamingTest, BeatenBossLeadsThroughTheRewardMapAndBack) {
    GameLayer* game = startWithChunks(false, 145);
    SpyHud* hud = addSpyHud(game->getGameScene());
    for (int n = 2; n <= 20; ++n) game->addMap(n);
    ASSERT_EQ(game->getEnemyArr()->count(), 1u) << "the boss of place 17";
    tern::Node* boss = game->getEnemyArr()->at<tern::Node>(0);
    // Keeps the boss alive after the enemy list and the layer let it go, so that its parent can
    // still be read below.
    tern::RefPtr<tern::Node> holdBoss(boss);

    audio().clearCalls();
    game->doBossDead();
    EXPECT_EQ(game->getSceneryState(), 1);
    std::vector<std::string> sounds = soundCalls("playEffect");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "enter_awards.mp3 loop=0"), 1);
    EXPECT_EQ(terrainSprites(game), 0u);
    EXPECT_TRUE(game->getCollObjs()->empty());
    EXPECT_TRUE(game->getGameItems()->empty());
    EXPECT_TRUE(game->getEnemyArr()->empty());
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_TRUE(game->getHero()->getSpecialEffect(Player::Sprint).active);

    // Nothing streams while the scenery changes, however far the world scrolls.
    int frames = framesUntilScenery(game, 2, 120);
    EXPECT_NEAR(frames, 36, 1) << "0.6 s at 60 frames a second";
    EXPECT_EQ(game->getMapIndex(), 24);
    TerrainNode* terrain = game->getTerrain();
    EXPECT_NEAR(terrain->getHeadPosX(), screenLeft(game), 30) << "chunk 24 starts at the screen's left edge";
    // This has to be read before another chunk is added, because entryBuiltAt looks at the last
    // collision rectangle. Chunks count from 1 and list entries from 0, so chunk 24 shows entry
    // 23.
    EXPECT_EQ(entryBuiltAt(game, terrain->getHeadPosX()), 23);
    EXPECT_FALSE(game->getIsBossDead()) << "place 24 clears the flag";

    for (int n = 25; n <= 29; ++n) EXPECT_EQ(addAndSee(game, n), n - 1);
    EXPECT_EQ(game->getSceneryState(), 2);

    // Hidden by hand, so that finding it visible at the end shows that adding chunk 30 again ran
    // its event.
    hud->hideDistProg();
    game->addMap(30);
    EXPECT_EQ(game->getSceneryState(), 3);
    EXPECT_EQ(game->getMapIndex(), 30);
    EXPECT_EQ(terrainSprites(game), 0u);
    EXPECT_TRUE(game->getCollObjs()->empty());
    EXPECT_FALSE(hud->isDistProgVisible()) << "the request only starts the leave";

    frames = framesUntilScenery(game, 0, 120);
    EXPECT_NEAR(frames, 36, 1);
    EXPECT_EQ(game->getMapIndex(), 30);
    EXPECT_NEAR(terrain->getHeadPosX(), screenLeft(game), 30);
    EXPECT_EQ(entryBuiltAt(game, terrain->getHeadPosX()), 29) << "chunk 30 re-added as a normal chunk";
    EXPECT_TRUE(hud->isDistProgVisible()) << "with its place-1 event";
}

TEST_F(StreamingTest, AtMostOneChunkIsAddedAndOneRemovedPerFrame) {
    GameLayer* game = startWithChunks(false, 145);
    TerrainNode* terrain = game->getTerrain();
    game->setPositionX(game->getPositionX() - 8000);
    int frames = 0;
    while (terrain->isNeedAddMap() || terrain->isNeedRemoveMap()) {
        float rear = terrain->getRearPosX(), head = terrain->getHeadPosX();
        int index = game->getMapIndex();
        tern::testing::runFrames(1);
        EXPECT_LE(terrain->getRearPosX() - rear, TerrainNode::kChunkWidth);
        EXPECT_LE(terrain->getHeadPosX() - head, TerrainNode::kChunkWidth);
        EXPECT_LE(game->getMapIndex() - index, 1);
        ASSERT_LT(++frames, 60) << "streaming catches up";
    }
    // At 1600 points a chunk, 8000 points are five chunks, and with one chunk a frame that takes
    // about five frames.
    EXPECT_GE(frames, 5) << "the jump of 8000 points needs several frames";
}

// A chunk requested when it already lies wholly left of the screen is skipped but keeps its place,
// so the streaming catches up instead of asking for chunk after chunk at the same spot.
TEST_F(StreamingTest, SkippedChunkKeepsItsPlaceAndStreamingRecovers) {
    GameLayer* game = startWithChunks(false, 145);
    TerrainNode* terrain = game->getTerrain();
    float rear = terrain->getRearPosX();
    // The next chunk would start at rear and end at rear + 1600, which is 100 points left of the
    // screen edge now at rear + 1700.
    game->setPositionX(-(rear + 1700));
    int built = terrain->getBuiltMapCount();
    int index = game->getMapIndex();
    game->addMap(index + 1);
    EXPECT_EQ(game->getMapIndex(), index + 1) << "counted";
    EXPECT_EQ(terrain->getBuiltMapCount(), built) << "but not built";
    EXPECT_FLOAT_EQ(terrain->getRearPosX(), rear + 1600);

    for (int frame = 0; frame < 10 && terrain->isNeedAddMap(); ++frame) tern::testing::runFrames(1);
    EXPECT_FALSE(terrain->isNeedAddMap());
    EXPECT_GT(terrain->getBuiltMapCount(), built);
    // The sum is the rear's distance from the screen's left edge; below 850 the terrain asks for
    // another chunk.
    EXPECT_GE(terrain->getRearPosX() + game->getPositionX(), 850);
}

TEST_F(StreamingTest, EnemiesLeaveWhenTheirChunkIsRemoved) {
    GameLayer* game = startWithChunks(false, 145);
    for (int n = 2; n <= 17; ++n) game->addMap(n);
    ASSERT_EQ(game->getEnemyArr()->count(), 1u);
    tern::RefPtr<tern::Node> boss(game->getEnemyArr()->at<tern::Node>(0));
    // Puts the boss at screen x 0, and the second position below puts it at -1, so the two
    // removals pin the comparison as strict.
    game->setPositionX(-boss->getPositionX());
    game->removeMap(0);
    EXPECT_EQ(game->getEnemyArr()->count(), 1u) << "exactly at the left edge it stays";
    game->setPositionX(-boss->getPositionX() - 1);
    game->removeMap(0);
    EXPECT_TRUE(game->getEnemyArr()->empty());
    EXPECT_EQ(boss->getParent(), nullptr);
}

}  // namespace
