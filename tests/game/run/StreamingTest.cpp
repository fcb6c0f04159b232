// Chunk streaming through the boss cycle: which chunk number is added, and the trips into and out of
// the reward map.
#include <gtest/gtest.h>

#include "tests/game/run/RunTestEnv.h"

namespace {

class Streaming : public RunTestEnv {
protected:
    GameLayer* startController() { return startRun(false)->getGameLayer(); }
};

TEST_F(Streaming, ChunkNumbersMapOntoTheBossCycle) {
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {23, 23}, {29, 29}, {30, 1}, {146, 1}, {175, 1}};
    for (const auto& [n, k] : cases) EXPECT_EQ(GameLayer::cyclePlace(n), k) << "chunk " << n;
}

// A boss still alive at place 23 leaves, and the next cycle starts at once.
TEST_F(Streaming, SurvivingBossSkipsTheRewardChunks) {
    GameLayer* game = startController();
    game->setIsBossDead(false);
    game->addMap(23);
    EXPECT_EQ(game->getMapIndex(), 30);
}

TEST_F(Streaming, BeatenBossLeadsThroughTheRewardMapAndBack) {
    GameLayer* game = startController();
    game->doBossDead();
    EXPECT_TRUE(game->getIsBossDead());
    EXPECT_EQ(game->getSceneryState(), 1);
    EXPECT_EQ(game->getCollObjs()->count(), 0u);
    EXPECT_EQ(game->getGameItems()->count(), 0u);
    EXPECT_TRUE(game->getHero()->getSpecialEffect(Player::Sprint).active);
    tern::testing::runFrames(40);
    EXPECT_EQ(game->getSceneryState(), 2);
    EXPECT_EQ(game->getMapIndex(), 24);

    game->addMap(30);
    EXPECT_EQ(game->getSceneryState(), 3);
    EXPECT_EQ(game->getMapIndex(), 30);
    tern::testing::runFrames(40);
    EXPECT_EQ(game->getSceneryState(), 0);
    EXPECT_GE(game->getMapIndex(), 30);
}

TEST_F(Streaming, ChunksStreamInAndOutAsTheWorldScrolls) {
    GameLayer* game = startController();
    tern::testing::runFrames(600);
    TerrainNode* terrain = game->getTerrain();
    EXPECT_GT(game->getMapIndex(), 2);
    // The loaded world reaches at least 850 points past the screen's left edge, and the oldest chunk
    // still held is not wholly off the screen.
    EXPECT_GE(terrain->getRearPosX() + game->getPositionX(), 850 - 1);
    EXPECT_GE(terrain->getHeadPosX() + TerrainNode::kChunkWidth + game->getPositionX(), 0);
}

}  // namespace
