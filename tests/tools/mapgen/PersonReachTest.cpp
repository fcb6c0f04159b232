// The level judged as a person plays it: how much jitter a crossing survives, the run's clear
// opening, the reach each chunk must keep and the floors of each cycle.
#include <gtest/gtest.h>

#include "game/model/HeroModel.h"
#include "tools/mapgen/ChunkDesigner.h"
#include "tools/mapgen/ChunkValidator.h"
#include "tools/mapgen/LevelReport.h"

using namespace mapgen;

namespace {

// Ground from x 0 to 600, a hole of the given width, then ground up to the chunk's right edge: a
// gap of 64 puts the second piece at 664. The index matters as much as the shape, since the role
// comes from it, so the same gap can be asked about as an early, late or reward chunk.
Chunk chunkWithGap(int index, float gap) {
    Chunk chunk;
    chunk.set = 1;
    chunk.index = index;
    chunk.role = roleOf(1, index);
    chunk.add("collision").push_back({0, 0, 600, kSeamTop, 13, ""});
    chunk.add("collision").push_back({600 + gap, 0, kChunkWidth - 600 - gap, kSeamTop, 12, ""});
    return chunk;
}

// The same chunk with unbroken ground, for cases where no press is needed.
Chunk floorOnly(int index) {
    Chunk chunk;
    chunk.set = 1;
    chunk.index = index;
    chunk.role = roleOf(1, index);
    chunk.add("collision").push_back({0, 0, kChunkWidth, kSeamTop, 14, ""});
    return chunk;
}

}  // namespace

TEST(PersonReachTest, AWideWindowSurvivesMoreJitterThanANarrowOne) {
    const float step = ChunkValidator::stepAtLevel(0);
    int flat = ChunkValidator::personReach(floorOnly(3), step);
    int narrow = ChunkValidator::personReach(chunkWithGap(3, 64), step);
    // A double jump is needed past about 190 points: its two presses leave little room.
    int wide = ChunkValidator::personReach(chunkWithGap(3, 440), step);
    // With no press to shift, the reach stops at the cap instead of growing without end.
    EXPECT_EQ(flat, ChunkValidator::kMaxReach) << "nothing to press, nothing to miss";
    EXPECT_GE(narrow, 4);
    EXPECT_LT(wide, narrow);
    // A chunk that cannot be crossed reports 0, which falls short of both required reaches, 2 and
    // 4.
    EXPECT_EQ(ChunkValidator::personReach(chunkWithGap(3, 700), step), 0) << "no crossing at all";
    // The yes-or-no question must agree with the measured reach at the same number of frames.
    EXPECT_EQ(ChunkValidator::personSurvives(chunkWithGap(3, 64), step, 4), narrow >= 4);
}

TEST(PersonReachTest, ACentredPlanStillPlaysAndTheWholeRangeAroundItToo) {
    Chunk chunk = chunkWithGap(3, 96);
    heromodel::Rects rects = solidsOf(chunk.group("collision"));
    const float step = ChunkValidator::stepAtLevel(0);
    auto crossing = ChunkValidator::crossingWithFoes(rects, {}, step);
    ASSERT_TRUE(crossing.has_value());
    // Centring moves the presses of the found crossing but must neither add nor drop one.
    std::vector<int> aimed = ChunkValidator::centred(rects, {}, step, {}, crossing->jumps);
    ASSERT_EQ(aimed.size(), crossing->jumps.size());
    EXPECT_TRUE(ChunkValidator::plays(rects, {}, step, {}, aimed));
    int reach = ChunkValidator::jitterReach(rects, {}, step, {}, aimed);
    // All presses move together by the same offset, early and late, with both ends of the range
    // included.
    for (int offset = -reach; offset <= reach; ++offset) {
        std::vector<int> moved = aimed;
        for (int& press : moved) press += offset;
        EXPECT_TRUE(ChunkValidator::plays(rects, {}, step, {}, moved)) << offset;
    }
    // Aiming may not cost reach compared with the plan the search first found.
    EXPECT_GE(reach, ChunkValidator::jitterReach(rects, {}, step, {}, crossing->jumps));
}

TEST(PersonReachTest, TheFirstCycleNeedsFourFramesOnItsFirstPassAndEveryChunkTwo) {
    Chunk first = chunkWithGap(2, 64), later = chunkWithGap(40, 64), reward = chunkWithGap(25, 64);
    EXPECT_EQ(firstPassLevels(first), std::vector<int>{0});
    EXPECT_EQ(requiredReach(first, 0), 4);
    EXPECT_EQ(requiredReach(first, 7), 2) << "chunk 147 brings chunk 2's data back, faster";
    EXPECT_EQ(requiredReach(later, firstPassLevels(later).front()), 2);
    EXPECT_EQ(levelsMetAt(later).size(), static_cast<size_t>(heromodel::kMaxSpeedLevel + 1));
    EXPECT_EQ(levelsMetAt(reward), std::vector<int>{0}) << "the reward map runs at one speed";
    EXPECT_EQ(requiredReach(reward, 0), 4) << "the first cycle's reward map is the first cycle's";
    // Speed level 0 alone does not ask for four frames: chunk 25 needs them at that level, chunk
    // 140 only two.
    EXPECT_EQ(requiredReach(chunkWithGap(140, 64), 0), 2);
}

TEST(PersonReachTest, TheRunOpensOnAChunkWithNothingThatHurts) {
    Chunk opening = ChunkDesigner(1, 1, 0).design();
    // The clear stretch must outlast 180 frames of running at the slowest level's step, three
    // seconds at 60 frames a second.
    EXPECT_GT(openingEndX(), kHeroStartX + 3 * ChunkValidator::stepAtLevel(0) * 60);
    EXPECT_TRUE(opening.group("enemy").empty());
    EXPECT_TRUE(opening.group("obstacle").empty());
    for (const MapObject& o : opening.group("collision"))
        if (o.y == 0) EXPECT_EQ(o.width, kChunkWidth) << "one unbroken floor";
    EXPECT_TRUE(ChunkValidator::check(opening).empty());
}

TEST(PersonReachTest, ACycleBelowItsFloorFailsTheBuild) {
    std::vector<Chunk> flat;
    for (int i = 1; i <= kNormalChunks; ++i) flat.push_back(floorOnly(i));
    std::vector<std::string> problems;
    checkFloors(flat, problems);
    EXPECT_EQ(problems.size(), 10u) << "gaps and enemies of all five cycles";
    std::vector<Chunk> busy;
    for (int i = 1; i <= kNormalChunks; ++i) {
        busy.push_back(chunkWithGap(i, 64));
        // This piece and the next lie within the ground that already runs on from 664, so they add
        // collision pieces without opening another hole.
        busy.back().add("collision").push_back({900, 0, 96, kSeamTop, 12, ""});
        busy.back().add("collision").push_back({1200, 0, 96, kSeamTop, 12, ""});
        busy.back().add("enemy").push_back({1000, kSeamTop, 60, 90, 0, ""});
    }
    problems.clear();
    checkFloors(busy, problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    // One enemy a chunk would average 1; chunk 1's enemy is left out while the chunk still counts
    // in the divisor, giving 28 over 29.
    EXPECT_NEAR(figuresOfCycle(busy, 1).enemies, 28.0 / 29, 1e-9)
        << "the opening chunk's enemy is not counted";
}
