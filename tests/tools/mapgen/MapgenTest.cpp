/*
 * Runs the validator over hand-built chunks and a fixture, then writes the designer's full set as
 * map text, reads it back and compares the two. The validator tests mostly change one group of a
 * small chunk and look for fragments of the problem messages, so rewording a message can break
 * them. Reachability is asked either with bare rectangles and a run step or through the whole
 * check, which takes no step. The step constants are shared because the same ground can be
 * crossable at one speed and not at another.
 */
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

// Binary mode keeps the fixture's bytes as they are on disk. A file that cannot be opened gives an
// empty string here, not an error.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(RUNNER_TEST_FIXTURES) + "/mapgen/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hero's steps per frame at the start of a run, at double speed and in the reward map.
const heromodel::Tuning kTuning;
// These steps read kTuning while they are initialised, and objects at this scope are initialised
// from top to bottom, so kTuning has to stay above them.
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

// One ground rectangle runs from edge to edge at seam height. The role keeps its default, and the
// tests add or replace groups on their own copy.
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
    // With start 0, rfind tries the first position only, so it returns 0 just when the message
    // begins with the chunk's file name.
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
        // The second ground takes up the rest of the chunk, so only the gap varies: a gap of 560
        // starts it at 960 and leaves it kChunkWidth - 960 wide. That gap is tried at two steps,
        // blocked at the base one and crossable at the fast one.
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
        // The two grounds leave a hole from 400 to 900, 500 wide and so just beyond a double jump
        // at this step. The ceiling case keeps the hole, and the slab from 300 to 1000 is what
        // carries the hero over.
        heromodel::Rects rects{{0, 0, 400, kSeamTop}, {900, 0, kChunkWidth - 900, kSeamTop}};
        // The label picks the geometry: a case without the word "ceiling" has its first ground
        // widened to 600, where it meets the extra block (600 to 900), so height alone decides.
        // Rewording a label can change what its case tests.
        if (std::string(c.what).find("ceiling") == std::string::npos) rects[0].size.width = 600;
        rects.insert(rects.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(ChunkValidator::canCross(rects, kBaseRunStep), c.crossable) << c.what;
    }
}

TEST(ChunkValidatorTest, SoundChunkPassesAndMissingCollisionFails) {
    // The flat chunk is the control: it gives no problems, so a complaint in the tests that start
    // from it comes from what they changed.
    EXPECT_TRUE(ChunkValidator::check(flatChunk()).empty());
    Chunk empty = flatChunk();
    empty.groups.erase("collision");
    EXPECT_TRUE(mentions(ChunkValidator::check(empty), "\"collision\" group is missing"));
}

// An enemy object standing on ground whose top is at `top`.
MapObject enemyAt(float x, float top, int type) {
    return {x, top, 60, 90, type, ""};
}

TEST(ChunkValidatorTest, EveryEnemyMustFallToAPerfectHitOnTheWay) {
    const MapObject flat{0, 0, kChunkWidth, kSeamTop, 14, ""};
    const std::vector<MapObject> pit = {{0, 0, 600, kSeamTop, 13, ""}, {800, 0, 800, kSeamTop, 12, ""}};
    // The refused pair stands 50 apart, with centres at 830 and 880. Their perfect windows, 195 to
    // 145 before the centres, are 635 to 685 and 685 to 735, so both swings would have to fall
    // within 100 points.
    const struct {
        const char* what;
        std::vector<MapObject> ground;
        std::vector<MapObject> enemies;
        bool fought;
    } cases[] = {
        {"a melee enemy on the ground", {flat}, {enemyAt(800, kSeamTop, 0)}, true},
        {"a ranged enemy on the ground", {flat}, {enemyAt(800, kSeamTop, 3)}, true},
        {"an enemy on a cloud, met by a jump", {flat}, {enemyAt(800, kSeamTop + 150, 4)}, true},
        {"three enemies well apart",
         {flat},
         {enemyAt(500, kSeamTop, 0), enemyAt(900, kSeamTop, 1), enemyAt(1300, kSeamTop, 2)},
         true},
        {"an enemy down in a pit the hero jumps over", pit, {{670, 0, 60, 40, 0, ""}}, false},
        {"two enemies closer than a swing's cooldown",
         {flat},
         {enemyAt(800, kSeamTop, 0), enemyAt(850, kSeamTop, 0)},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Chunk chunk = flatChunk();
        chunk.groups["collision"] = c.ground;
        chunk.groups["enemy"] = c.enemies;
        std::vector<std::string> problems = ChunkValidator::check(chunk);
        // The message is built only on failure, and a case that expected problems fails with an
        // empty list, where front() would be undefined; hence the second test of empty().
        EXPECT_EQ(problems.empty(), c.fought) << (problems.empty() ? "" : problems.front());
        if (!c.fought) {
            EXPECT_TRUE(mentions(problems, "an enemy cannot be beaten with a perfect hit"));
            // An enemy out of reach must not be reported as impassable ground, so the two
            // complaints are told apart here.
            EXPECT_FALSE(mentions(problems, "cannot cross it")) << "the ground alone can be crossed";
            continue;
        }
        for (const std::vector<Foe>& foes : ChunkValidator::foeSetsOf(chunk)) {
            heromodel::Rects rects = solidsOf(chunk.group("collision"));
            std::optional<Crossing> crossing = ChunkValidator::crossingWithFoes(rects, foes, kFastRunStep);
            ASSERT_TRUE(crossing.has_value());
            EXPECT_EQ(crossing->swings.size(), c.enemies.size()) << "one swing beats each enemy";
        }
    }
}

TEST(ChunkValidatorTest, EnemyTypesBecomeTheirRowsAndOtherTypesAreRefused) {
    Chunk chunk = flatChunk();
    chunk.groups["enemy"] = {enemyAt(500, kSeamTop, 0), enemyAt(900, kSeamTop, 1),
                             enemyAt(1300, kSeamTop, 4)};
    std::vector<std::vector<Foe>> sets = ChunkValidator::foeSetsOf(chunk);
    // Rows 0 and 2 (and 1 and 3) share their boxes, so each enemy has one shape to fight.
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].size(), 3u);
    // The left edge 500 plus half the width of 60 gives 530: a foe's x and y are the centre of its
    // box, and its perfect window is measured from there.
    EXPECT_FLOAT_EQ(sets[0][0].x, 530);
    EXPECT_FLOAT_EQ(sets[0][0].y, kSeamTop + 45);
    // A melee enemy's window lies 145 to 195 points before it, a ranged one's 115 to 165.
    EXPECT_FLOAT_EQ(sets[0][0].perfect.getMinX(), -195);
    EXPECT_FLOAT_EQ(sets[0][0].perfect.getMaxX(), -145);
    EXPECT_FLOAT_EQ(sets[0][1].perfect.getMinX(), -165);
    EXPECT_FLOAT_EQ(sets[0][1].perfect.getMaxX(), -115);
    chunk.groups["enemy"].push_back(enemyAt(700, kSeamTop, 9));
    EXPECT_TRUE(mentions(ChunkValidator::check(chunk), "enemy type 9 makes no enemy"));
}

TEST(ChunkDesignerTest, TheWholeSetIsValidDeterministicAndReadsBack) {
    DesignedSet first = designAllChunks();
    EXPECT_TRUE(first.problems.empty()) << first.problems.front();
    ASSERT_EQ(first.chunks.size(), 154u);
    // A second design run is compared with the first as map text, so a difference in any written
    // field fails, not just in the fields compared below.
    DesignedSet second = designAllChunks();
    int tutorialSteps = 0, mists = 0, plain = 0, fights = 0;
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
        if (chunk.role == ChunkRole::Plain) {
            ++plain;
            fights += !chunk.group("enemy").empty();
        }
    }
    // This is "more than 80 percent" in whole numbers: with 100 plain chunks, 81 fights pass and
    // 80 do not.
    EXPECT_GT(fights * 10, plain * 8) << fights << " of " << plain << " plain chunks hold a fight";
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
