// Which chunk data is built for a chunk number, and what each place of the 29-chunk boss cycle does.
#include <gtest/gtest.h>

#include "tests/game/streaming/StreamingTestEnv.h"

namespace {

using streamingtest::BossRecord;
using streamingtest::StreamingTest;

// Asks the controller for chunks by number, without waiting for the world to scroll to them, and
// checks which entry of the chunk list was built and what else the request did. startWithChunks
// starts a run with a list of the given length, and addAndSee requests one chunk and gives back
// the entry it built, counted from 0. The controller's map index can jump ahead of the requested
// number when a boss survives, so the tests check both.
TEST_F(StreamingTest, ChunkDataRepeatsEvery145Chunks) {
    GameLayer* game = startWithChunks(false, 145);
    // The entry is (n - 1) % 145: 146 gives 0 and 290 gives 144. As 145 is five cycles of 29,
    // repeated data keeps its place in the boss cycle. None of these numbers falls on place 23,
    // which could change the index.
    const struct { int n, entry; } cases[] = {{2, 1}, {145, 144}, {146, 0}, {147, 1}, {290, 144}, {291, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(addAndSee(game, c.n), c.entry) << "chunk " << c.n;
        EXPECT_EQ(game->getMapIndex(), c.n);
    }
}

TEST_F(StreamingTest, RunShortOfChunkFilesRepeatsTheChunksItHas) {
    GameLayer* game = startWithChunks(false, 3);
    // The number is wrapped at 145 first and by the list's length second: 146 gives 145 % 145 = 0
    // and then entry 0, whereas 145 % 3 alone would give 1.
    const struct { int n, entry; } cases[] = {{2, 1}, {3, 2}, {4, 0}, {5, 1}, {146, 0}};
    for (const auto& c : cases) EXPECT_EQ(addAndSee(game, c.n), c.entry) << "chunk " << c.n;
}

// Each case sets the flags it starts from, requests one chunk and looks at what the request did.
TEST_F(StreamingTest, EveryPlaceOfTheBossCycleRunsItsEvent) {
    GameLayer* game = startWithChunks(false, 145);
    SpyHud* hud = addSpyHud(game->getGameScene());
    // The cases share one run, so each states the flags it starts from. A surviving boss at place
    // 23 adds 7 to the number, 23 to 30 and 81 to 88, and the bar stays hidden although place 1
    // would show it.
    const struct {
        const char* what;
        int n;
        bool bossDeadBefore, barBefore;
        int mapIndexAfter, entry;
        bool bossDeadAfter, barAfter;
        std::vector<std::string> sounds;
        size_t tips, bosses;
    } cases[] = {
        {"k 1 shows the distance bar", 30, false, false, 30, 29, false, true, {}, 0, 0},
        {"k 2 clears the boss-dead flag", 31, true, true, 31, 30, false, true, {}, 0, 0},
        {"k 3 is plain", 3, true, true, 3, 2, true, true, {}, 0, 0},
        {"k 16 warns of the boss", 16, false, true, 16, 15, false, true, {"boss_come.mp3 loop=0"}, 1, 0},
        {"k 17 brings the boss and hides the bar", 17, false, true, 17, 16, false, false, {}, 0, 1},
        {"k 22 is a fight chunk", 22, false, false, 22, 21, false, false, {}, 0, 0},
        {"k 23 with the boss alive skips to the next cycle without its events",
         23,
         false,
         false,
         30,
         29,
         false,
         false,
         {"boss_leave.mp3 loop=0"},
         1,
         0},
        {"k 23 of the third cycle skips to 88",
         81,
         false,
         false,
         88,
         87,
         false,
         false,
         {"boss_leave.mp3 loop=0"},
         1,
         0},
        {"k 23 with the boss beaten is built as it is", 23, true, false, 23, 22, true, false, {}, 0, 0},
        {"k 24 clears the boss-dead flag", 24, true, false, 24, 23, false, false, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag decides what place 23 does, so it has to be set before the request.
        game->setIsBossDead(c.bossDeadBefore);
        c.barBefore ? hud->showDistProg() : hud->hideDistProg();
        audio().clearCalls();
        // Taken after the bar is set and before the request, so the difference counts just the
        // tips added by this chunk.
        size_t hudChildren = hud->getChildrenCount();
        // Clears enemies left by an earlier case, so a boss found below came from this request.
        game->removeAllEnemies();
        // The new chunk starts at the terrain's rear edge, and adding it moves that edge, so it
        // has to be read first.
        float x0 = game->getTerrain()->getRearPosX();

        EXPECT_EQ(addAndSee(game, c.n), c.entry);
        EXPECT_EQ(game->getMapIndex(), c.mapIndexAfter);
        EXPECT_EQ(game->getIsBossDead(), c.bossDeadAfter);
        EXPECT_EQ(hud->isDistProgVisible(), c.barAfter);
        EXPECT_EQ(soundCalls("playEffect"), c.sounds);
        EXPECT_EQ(hud->getChildrenCount() - hudChildren, c.tips) << "a tip is shown on the HUD";
        std::vector<BossRecord> bosses = bossesOf(game);
        ASSERT_EQ(bosses.size(), c.bosses);
        if (c.bosses == 0) continue;
        EXPECT_FLOAT_EQ(bosses[0].startX, x0 + 720);
        EXPECT_FALSE(bosses[0].inGuide);
        // The count covers the whole run, and place 17 is the one case here that brings a boss.
        EXPECT_EQ(game->getBossTimes(), 1);
        ASSERT_EQ(game->getEnemyArr()->count(), 1u);
        auto* boss = game->getEnemyArr()->at<Boss>(0);
        EXPECT_EQ(boss->getParent(), game);
        EXPECT_EQ(boss->getZOrder(), GameLayer::kEnemyZ);
        EXPECT_EQ(boss->getPosition(), tern::Point(x0 + 720, 120));
    }
}

// Streaming a whole cycle with a boss that never dies: no reward chunk is ever built.
TEST_F(StreamingTest, BossSurvivingToPlace23LeadsToChunk30) {
    GameLayer* game = startWithChunks(false, 145);
    // Chunk 1 is built when the run starts, so the requests begin with 2. Each asks for the number
    // after the current index, which is how the jump to 30 carries on with 31.
    std::vector<int> built;
    while (game->getMapIndex() < 32) built.push_back(addAndSee(game, game->getMapIndex() + 1));
    std::vector<int> expected;
    // Entries 1 to 21 are chunks 2 to 22. The request for 23 builds 30, entry 29, so entries 22 to
    // 28 must not appear.
    for (int entry = 1; entry <= 21; ++entry) expected.push_back(entry);
    expected.insert(expected.end(), {29, 30, 31});
    EXPECT_EQ(built, expected);
    EXPECT_EQ(bossesOf(game).size(), 1u);
}

TEST_F(StreamingTest, TutorialHasNineChunksAndAPracticeBossAtTheSeventh) {
    GameLayer* game = startWithChunks(true, 9);
    std::vector<int> built;
    for (int n = 2; n <= 9; ++n) {
        // Read before the request, while it still marks where the new chunk will begin.
        float x0 = game->getTerrain()->getRearPosX();
        built.push_back(addAndSee(game, n));
        if (n != 7) continue;
        std::vector<BossRecord> bosses = bossesOf(game);
        ASSERT_EQ(bosses.size(), 1u);
        EXPECT_FLOAT_EQ(bosses[0].startX, x0 + 720);
        // The mark sets the practice boss apart from the one a normal run brings at place 17.
        EXPECT_TRUE(bosses[0].inGuide);
    }
    EXPECT_EQ(built, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(game->getBossTimes(), 1);

    // Rear edge and rectangle count are kept to show that requests past the ninth chunk build
    // nothing.
    float rear = game->getTerrain()->getRearPosX();
    size_t rects = game->getCollObjs()->count();
    // 10 is the next number, 17 would bring a boss in a normal run and 30 would start a new cycle;
    // in the tutorial the index stays at 9 for them all.
    for (int n : {10, 11, 17, 30}) {
        game->addMap(n);
        EXPECT_EQ(game->getMapIndex(), 9) << "request " << n;
    }
    EXPECT_FLOAT_EQ(game->getTerrain()->getRearPosX(), rear);
    EXPECT_EQ(game->getCollObjs()->count(), rects);
    EXPECT_EQ(bossesOf(game).size(), 1u);
}

}  // namespace
