// The set's pickup and obstacle rules: a crossing never touches an obstacle's box, the two fullest
// chunks fit the item pool, every boss arena hands out the darts its boss takes, and the designed set
// keeps its hazards and supply growing from cycle to cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/PickupModel.h"
#include "game/model/SupplyModel.h"
#include "tools/mapgen/ChunkDesigner.h"
#include "tools/mapgen/ChunkValidator.h"
#include "tools/mapgen/ObjectChecks.h"

using namespace mapgen;

namespace {

const float kRunStep =
    heromodel::runStep(heromodel::Tuning(), 0, false, heromodel::Scenery::Normal, heromodel::kFrame);

// The role follows from the index, so the index a test passes also decides which kind of chunk it
// gets.
Chunk flatChunk(int index = 3) {
    Chunk chunk;
    chunk.set = 1;
    chunk.index = index;
    chunk.role = roleOf(1, index);
    chunk.add("collision").push_back({0, 0, kChunkWidth, kSeamTop, 14, ""});
    return chunk;
}

// The boxes are 30 wide but only 10 apart, so they overlap; these tests vary how many there are,
// and 95 of them end at 1070. With n at 0 nothing is added to the chunk.
void addItems(Chunk& chunk, int type, int n) {
    for (int i = 0; i < n; ++i) chunk.add("items").push_back({100.0f + i * 10, 200, 30, 30, type, ""});
}

bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

TEST(ObjectChecksTest, ACrossingMustClearEveryObstacle) {
    // The thorn row starts at 700 and repeats after 60 points with boxes 40 wide, which leaves 20
    // between neighbours. Its twelve thorns end at 1400, a stretch of 700 points to clear.
    const struct {
        const char* what;
        std::vector<MapObject> obstacles;
        bool crossable;
    } cases[] = {
        {"a small thorn is jumped", {{800, kSeamTop, 40, 60, 1, ""}}, true},
        {"a big thorn is jumped", {{800, kSeamTop, 40, 80, 2, ""}}, true},
        {"a lightning high over the ground is run under", {{800, kSeamTop, 40, 230, 0, ""}}, true},
        {"a lightning low enough to strike a runner is jumped over", {{800, kSeamTop, 40, 140, 0, ""}}, true},
        {"thorns too close together to land between",
         {{700, kSeamTop, 40, 80, 2, ""},
          {760, kSeamTop, 40, 80, 2, ""},
          {820, kSeamTop, 40, 80, 2, ""},
          {880, kSeamTop, 40, 80, 2, ""},
          {940, kSeamTop, 40, 80, 2, ""},
          {1000, kSeamTop, 40, 80, 2, ""},
          {1060, kSeamTop, 40, 80, 2, ""},
          {1120, kSeamTop, 40, 80, 2, ""},
          {1180, kSeamTop, 40, 80, 2, ""},
          {1240, kSeamTop, 40, 80, 2, ""},
          {1300, kSeamTop, 40, 80, 2, ""},
          {1360, kSeamTop, 40, 80, 2, ""}},
         false},
        {"an unknown obstacle type hurts nothing", {{800, kSeamTop, 40, 480, 9, ""}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Chunk chunk = flatChunk();
        chunk.add("obstacle") = c.obstacles;
        heromodel::Rects ground = solidsOf(chunk.group("collision"));
        bool clear = ChunkValidator::crossingWithFoes(ground, {}, kRunStep, hazardsOf(chunk)).has_value();
        EXPECT_EQ(clear, c.crossable);
        // The search over ground and hazards, with no enemies, and the full check must agree: a
        // complaint is wanted exactly when no crossing is expected.
        EXPECT_EQ(mentions(ChunkValidator::check(chunk), "without touching an obstacle"), !c.crossable);
    }
}

TEST(ObjectChecksTest, TheTwoFullestChunksMustFitTheItemPool) {
    // The cases put the limit at 100 for the two largest counts: 60 + 40 fits and 60 + 41 does
    // not. Three times 50 fits though the sum is 150, and 10, 10, 95 fails at 105 with the fullest
    // chunk last.
    const struct {
        int a, b, c;
        bool fits;
    } cases[] = {{50, 50, 50, true}, {60, 40, 10, true}, {60, 41, 0, false}, {10, 10, 95, false}};
    for (const auto& c : cases) {
        std::vector<Chunk> set{flatChunk(3), flatChunk(4), flatChunk(5)};
        addItems(set[0], 11, c.a);
        addItems(set[1], 11, c.b);
        addItems(set[2], 11, c.c);
        std::vector<std::string> problems;
        checkGroundItemBound(set, problems);
        EXPECT_EQ(problems.empty(), c.fits) << c.a << ", " << c.b << ", " << c.c;
    }
}

TEST(ObjectChecksTest, EachArenaHandsOutTheDartsItsBossTakes) {
    EXPECT_EQ(bossHitsOfCycle(0), 26) << "26000 health against a fight value of 1000";
    EXPECT_EQ(bossHitsOfCycle(1), 34);
    // 26000 / 1400 is about 18.6, and the last, partial hit counts as a whole one, which gives 19.
    EXPECT_EQ(supplymodel::hitsToKill(26000, 1400), 19);
    const struct {
        int packsPerArena;
        bool enough;
    } cases[] = {{5, true}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        std::vector<Chunk> set;
        for (int place = kFirstArenaPlace; place <= kLastArenaPlace; ++place) {
            set.push_back(flatChunk(place));
            addItems(set.back(), pickupmodel::kDarts, c.packsPerArena);
            // The stone goes in last, so the pop_back below takes it away and leaves the dart
            // packs. It also keeps the list from being empty there when a case has 0 packs.
            addItems(set.back(), pickupmodel::kManaStone, 1);
        }
        std::vector<std::string> problems;
        checkBossSupply(set, problems);
        EXPECT_EQ(problems.empty(), c.enough)
            << c.packsPerArena << " packs per arena chunk (30 darts for 26 hits)";
        set.back().groups["items"].pop_back();
        // The list is reused, so what the first call reported is cleared out of the second result.
        problems.clear();
        checkBossSupply(set, problems);
        EXPECT_TRUE(mentions(problems, "without a mana stone"));
    }
}

// Obstacles stand in every cycle and more of them later; every cycle's arena is supplied.
TEST(ObjectChecksTest, TheDesignedSetGrowsItsHazardsAndSuppliesEveryBoss) {
    DesignedSet set = designAllChunks();
    ASSERT_TRUE(set.problems.empty()) << set.problems.front();
    int hazards[5] = {}, busy[5] = {}, plain[5] = {};
    for (const Chunk& c : set.chunks) {
        if (c.set != 1) continue;
        // Indexes start at 1, so 1 is taken off before dividing: index kBossCycle still belongs to
        // cycle 0 and the next one to cycle 1.
        int cycle = (c.index - 1) / kBossCycle, place = cyclePlace(c.index);
        hazards[cycle] += static_cast<int>(c.group("obstacle").size());
        if (place < 3 || place > 15) continue;
        ++plain[cycle];
        busy[cycle] += !c.group("obstacle").empty() || !c.group("enemy").empty();
    }
    for (int cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_GT(hazards[cycle], 0);
        // With 13 chunks counted, 8 busy ones pass (80 against 78) and 7 do not (70).
        EXPECT_GE(busy[cycle] * 10, plain[cycle] * 6)
            << "at least 60% of the plain chunks hold a fight or a hazard";
        EXPECT_GE(arenaDartHits(set.chunks, cycle), bossHitsOfCycle(cycle));
    }
    // Pairs of cycles are compared, so a single cycle may hold fewer obstacles than the one before
    // it; the middle cycle is left out.
    EXPECT_GT(hazards[3] + hazards[4], hazards[0] + hazards[1]);
}

}  // namespace
