#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/model/HeroModel.h"
#include "tools/mapgen/ChunkDesigner.h"
#include "tools/mapgen/ChunkValidator.h"
#include "tools/mapgen/TmxFormat.h"

using namespace mapgen;

namespace {

std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(RUNNER_TEST_FIXTURES) + "/mapgen/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hero's steps per frame at the start of a run, at double speed and in the reward map.
const heromodel::Tuning kTuning;
const float kBaseRunStep =
    heromodel::runStep(kTuning, 0, false, heromodel::Scenery::Normal, heromodel::kFrame);
const float kFastRunStep =
    heromodel::runStep(kTuning, 1e6, false, heromodel::Scenery::Normal, heromodel::kFrame);
const float kRewardRunStep =
    heromodel::runStep(kTuning, 0, false, heromodel::Scenery::Reward, heromodel::kFrame);

bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

Chunk flatChunk() {
    Chunk chunk;
    chunk.set = 1;
    chunk.index = 3;
    chunk.add("collision").push_back({0, 0, kChunkWidth, kSeamTop, 14, ""});
    return chunk;
}

TEST(ChunkValidatorTest, CatchesEveryFaultOfABrokenChunkFile) {
    std::optional<Chunk> chunk = readTmx(readFixture("map1-1-3.tmx"), 1, 3);
    ASSERT_TRUE(chunk.has_value());
    std::vector<std::string> problems = ChunkValidator::check(*chunk);
    EXPECT_TRUE(mentions(problems, "lies outside the chunk")) << "the crate past the right edge";
    EXPECT_TRUE(mentions(problems, "terrain type 71")) << "kind 7 does not exist";
    EXPECT_TRUE(mentions(problems, "right edge")) << "no seam ground on the right";
    for (const std::string& p : problems) EXPECT_EQ(p.rfind("maps/map1-1-3.tmx: ", 0), 0u) << p;
}

TEST(ChunkValidatorTest, GapsAreReachableOnlyWithinTheHeroesJumps) {
    // Two seam-height grounds with a gap between them; the widest gap a double jump clears at base speed
    // is a little under 500 points: the hero may drop into the gap before its two jumps.
    const struct {
        float gap;
        float step;
        bool crossable;
    } cases[] = {
        {160, kBaseRunStep, true}, {460, kBaseRunStep, true},   {560, kBaseRunStep, false},
        {560, kFastRunStep, true}, {900, kRewardRunStep, true}, {1100, kRewardRunStep, false},
    };
    for (const auto& c : cases) {
        heromodel::Rects rects{{0, 0, 400, kSeamTop}, {400 + c.gap, 0, kChunkWidth - 400 - c.gap, kSeamTop}};
        EXPECT_EQ(ChunkValidator::canCross(rects, c.step), c.crossable) << c.gap << " at " << c.step;
    }
}

TEST(ChunkValidatorTest, WallsAndCeilingsFollowTheJumpHeight) {
    const struct {
        const char* what;
        heromodel::Rects extra;
        bool crossable;
    } cases[] = {
        {"a step of 100 is jumped", {{600, 0, 300, kSeamTop + 100}}, true},
        {"a step of 300 needs both jumps", {{600, 0, 300, kSeamTop + 300}}, true},
        {"a wall of 400 blocks the way", {{600, 0, 300, kSeamTop + 400}}, false},
        {"a ceiling over a wide gap is clung to", {{300, kSeamTop + 160, 700, 40}}, true},
    };
    for (const auto& c : cases) {
        heromodel::Rects rects{{0, 0, 400, kSeamTop}, {900, 0, kChunkWidth - 900, kSeamTop}};
        if (std::string(c.what).find("ceiling") == std::string::npos) rects[0].size.width = 600;
        rects.insert(rects.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(ChunkValidator::canCross(rects, kBaseRunStep), c.crossable) << c.what;
    }
}

TEST(ChunkValidatorTest, SoundChunkPassesAndMissingCollisionFails) {
    EXPECT_TRUE(ChunkValidator::check(flatChunk()).empty());
    Chunk empty = flatChunk();
    empty.groups.erase("collision");
    EXPECT_TRUE(mentions(ChunkValidator::check(empty), "\"collision\" group is missing"));
}

TEST(ChunkDesignerTest, TheWholeSetIsValidDeterministicAndReadsBack) {
    DesignedSet first = designAllChunks();
    EXPECT_TRUE(first.problems.empty()) << first.problems.front();
    ASSERT_EQ(first.chunks.size(), 154u);
    DesignedSet second = designAllChunks();
    int tutorialSteps = 0, mists = 0;
    for (size_t i = 0; i < first.chunks.size(); ++i) {
        const Chunk& chunk = first.chunks[i];
        std::string text = writeTmx(chunk);
        EXPECT_EQ(text, writeTmx(second.chunks[i])) << chunk.fileName();
        std::optional<Chunk> back = readTmx(text, chunk.set, chunk.index);
        ASSERT_TRUE(back.has_value()) << chunk.fileName();
        for (const auto& [name, objects] : chunk.groups) {
            const std::vector<MapObject>& read = back->group(name);
            ASSERT_EQ(read.size(), objects.size()) << chunk.fileName() << " " << name;
            for (size_t j = 0; j < read.size(); ++j) {
                EXPECT_FLOAT_EQ(read[j].x, objects[j].x);
                EXPECT_FLOAT_EQ(read[j].y, objects[j].y) << "y comes back measured upwards";
                EXPECT_EQ(read[j].type, objects[j].type);
            }
        }
        for (const MapObject& o : chunk.group("guide")) tutorialSteps += o.type == 1;
        for (const MapObject& o : chunk.group("setting")) mists += o.name == "mist" && o.type == 1;
        bool calm = chunk.role == ChunkRole::BossFight || chunk.role == ChunkRole::Reward;
        if (calm) {
            EXPECT_TRUE(chunk.group("enemy").empty()) << chunk.fileName();
        }
    }
    EXPECT_EQ(tutorialSteps, 10);
    EXPECT_GT(mists, 0);
    EXPECT_LT(mists, 20);
}

TEST(ChunkDesignerTest, LaterChunksAreHarder) {
    EXPECT_LT(ChunkDesigner::difficultyOf(1, 3), ChunkDesigner::difficultyOf(1, 14));
    EXPECT_LT(ChunkDesigner::difficultyOf(1, 14), ChunkDesigner::difficultyOf(1, 14 + 29 * 2));
    EXPECT_FLOAT_EQ(ChunkDesigner::difficultyOf(0, 5), 0);
}

}  // namespace
