/*
 * Measures how forgiving and how busy the generated level is, and turns both into report text and
 * build problems. For jitter, reachOfChunks works out the reach of each chunk of set 1 at each of
 * its levels, reachReport prints the results and checkReach compares them with requiredReach;
 * survivesPerson asks the same question of a single chunk without measuring its full reach. For
 * density, figuresOfCycle counts gaps and enemies per chunk, and floorReport and checkFloors set
 * them against kFloors. The check functions only append to the problem list, which stays as it was
 * when nothing falls short.
 */
#include "tools/mapgen/LevelReport.h"

#include <algorithm>
#include <cstdio>

#include "game/model/HeroModel.h"
#include "tools/mapgen/ChunkValidator.h"
#include "tools/mapgen/Parallel.h"

namespace mapgen {

namespace {

// Sizes kFloors and bounds the cycle loops. A sixth cycle without a row of its own would get
// floors of zero, which no figure can fall below.
constexpr int kCycles = kNormalChunks / kBossCycle;
// Both reaches must stay within ChunkValidator::kMaxReach: personReach tries nothing higher, so
// checkReach would fail every chunk held to a larger one.
constexpr int kFirstCycleReach = 4;
constexpr int kLaterReach = 2;

// Gaps and enemies per chunk of each cycle in the level as it was designed before the person model
// judged it, and the floors this design keeps (none below half of the former figures).
struct CycleFloor {
    double formerGaps, formerEnemies;
    double gaps, enemies;
};
constexpr CycleFloor kFloors[kCycles] = {
    {2.41, 0.55, 1.25, 0.30}, {2.59, 0.66, 1.35, 0.35}, {2.17, 0.93, 1.45, 0.50},
    {2.17, 0.90, 1.55, 0.50}, {2.07, 0.83, 1.65, 0.50},
};

int levelAt(double x) {
    return heromodel::speedLevel(x);
}

// Chunk indices count from 1, so chunk 1 starts at 0 and chunk 2 at 1600.
double chunkStart(int index) {
    return static_cast<double>(index - 1) * kChunkWidth;
}

std::string fixed(double v, int digits = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

}  // namespace

// Dividing the step by the frame time gives points per second. At 329 points per second the
// opening ends at 210 + 987 + 300 = 1497, still inside the first chunk; figuresOfCycle relies on
// that, as it trims chunk 1 alone.
float openingEndX() {
    float step = ChunkValidator::stepAtLevel(0) / heromodel::kFrame;
    return kHeroStartX + step * kOpeningSeconds + 300;
}

std::vector<int> levelsMetAt(const Chunk& chunk) {
    if (chunk.set == 0 || chunk.role == ChunkRole::Reward) return {0};
    std::vector<int> out;
    for (int level = 0; level <= heromodel::kMaxSpeedLevel; ++level) out.push_back(level);
    return out;
}

std::vector<int> firstPassLevels(const Chunk& chunk) {
    // The last point is taken one short of the next chunk, so a level that begins exactly there is
    // not counted. With a level every 30000 points, chunk 19 covers 28800 to 30399 and gets levels
    // 0 and 1.
    int first = levelAt(chunkStart(chunk.index)), last = levelAt(chunkStart(chunk.index + 1) - 1);
    std::vector<int> out;
    for (int level = first; level <= last; ++level) out.push_back(level);
    return out;
}

std::vector<int> checkedLevels(const Chunk& chunk);

int requiredReach(const Chunk& chunk, int level) {
    bool firstCycle = chunk.set == 1 && chunk.index <= kBossCycle;
    // The reward map runs at its own speed on every pass.
    if (chunk.role == ChunkRole::Reward) return firstCycle ? kFirstCycleReach : kLaterReach;
    std::vector<int> first = firstPassLevels(chunk);
    // The stricter reach holds only at first-pass levels: chunk 1 needs 4 at level 0 but 2 at the
    // top level.
    if (firstCycle && std::find(first.begin(), first.end(), level) != first.end()) return kFirstCycleReach;
    return kLaterReach;
}

float stepFor(const Chunk& chunk, int level) {
    if (chunk.role == ChunkRole::Reward) return ChunkValidator::runStepsFor(ChunkRole::Reward).front();
    return ChunkValidator::stepAtLevel(level);
}

std::vector<int> checkedLevels(const Chunk& chunk) {
    if (chunk.role == ChunkRole::Reward) return {0};
    std::vector<int> out = firstPassLevels(chunk);
    // Levels already present are skipped, so none is tested twice.
    for (int level : {0, heromodel::kMaxSpeedLevel / 2, heromodel::kMaxSpeedLevel})
        if (std::find(out.begin(), out.end(), level) == out.end()) out.push_back(level);
    return out;
}

bool survivesPerson(const Chunk& chunk) {
    if (chunk.set != 1) return true;
    for (int level : checkedLevels(chunk)) {
        if (!ChunkValidator::personSurvives(chunk, stepFor(chunk, level), requiredReach(chunk, level)))
            return false;
    }
    return true;
}

std::vector<ChunkReach> reachOfChunks(const std::vector<Chunk>& chunks) {
    std::vector<ChunkReach> out;
    for (const Chunk& c : chunks)
        if (c.set == 1) out.push_back({&c, levelsMetAt(c), {}});
    // The list is complete before the threads start, so no slot moves while jobs write. Each entry
    // points into the caller's chunks, which must outlive the result and not be reallocated.
    parallelFor(out.size(), [&](size_t n) {
        ChunkReach& r = out[n];
        for (int level : r.levels)
            r.reach.push_back(ChunkValidator::personReach(*r.chunk, stepFor(*r.chunk, level)));
    });
    return out;
}

std::string reachReport(const std::vector<ChunkReach>& reaches) {
    std::string out = "jitter each chunk survives (frames early or late, every press), by speed level 0-10";
    out += " (the reward map runs at one speed; " + std::to_string(ChunkValidator::kMaxReach) +
           " means that or more):\n";
    for (const ChunkReach& r : reaches) {
        out += "  " + r.chunk->fileName() + ":";
        for (size_t i = 0; i < r.levels.size(); ++i) out += " " + std::to_string(r.reach[i]);
        out += "\n";
    }
    return out;
}

void checkReach(const std::vector<ChunkReach>& reaches, std::vector<std::string>& problems) {
    for (const ChunkReach& r : reaches) {
        std::vector<int> checked = checkedLevels(*r.chunk);
        for (size_t i = 0; i < r.levels.size(); ++i) {
            // Levels outside checkedLevels appear in the report but cannot fail the build.
            if (std::find(checked.begin(), checked.end(), r.levels[i]) == checked.end()) continue;
            int wanted = requiredReach(*r.chunk, r.levels[i]);
            if (r.reach[i] < wanted)
                problems.push_back(r.chunk->fileName() + ": survives only ±" + std::to_string(r.reach[i]) +
                                   " frames at speed level " + std::to_string(r.levels[i]) + ", needs ±" +
                                   std::to_string(wanted));
        }
    }
}

CycleFigures figuresOfCycle(const std::vector<Chunk>& chunks, int cycle) {
    CycleFigures out;
    int counted = 0;
    float opening = openingEndX();
    for (const Chunk& c : chunks) {
        if (c.set != 1 || (c.index - 1) / kBossCycle != cycle - 1) continue;
        ++counted;
        float from = c.index == 1 ? opening : 0;
        // A gap is counted at the ground piece before it: pieces from 0 to 600 and 750 to 1600
        // make one gap, as the second reaches the chunk's edge.
        for (const MapObject& o : c.group("collision"))
            if (o.y == 0 && o.right() < kChunkWidth && o.right() >= from) ++out.gaps;
        for (const MapObject& o : c.group("enemy"))
            if (o.x >= from) ++out.enemies;
    }
    // A cycle with no chunks keeps zero figures, which checkFloors reports as below the floor.
    if (counted > 0) {
        out.gaps /= counted;
        out.enemies /= counted;
    }
    return out;
}

std::string floorReport(const std::vector<Chunk>& chunks) {
    std::string out = "gaps and enemies per chunk after the opening, by boss cycle (now / floor / before):\n";
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        CycleFigures f = figuresOfCycle(chunks, cycle);
        const CycleFloor& floor = kFloors[cycle - 1];
        out += "  cycle " + std::to_string(cycle) + ": gaps " + fixed(f.gaps) + " / " + fixed(floor.gaps) +
               " / " + fixed(floor.formerGaps) + ", enemies " + fixed(f.enemies) + " / " +
               fixed(floor.enemies) + " / " + fixed(floor.formerEnemies) + "\n";
    }
    return out;
}

void checkFloors(const std::vector<Chunk>& chunks, std::vector<std::string>& problems) {
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        CycleFigures f = figuresOfCycle(chunks, cycle);
        const CycleFloor& floor = kFloors[cycle - 1];
        std::string name = "cycle " + std::to_string(cycle) + ": ";
        // The unrounded figure is compared, so 1.248 fails a floor of 1.25 although the message
        // prints it as 1.25.
        if (f.gaps < floor.gaps)
            problems.push_back(name + fixed(f.gaps) + " gaps per chunk, below its floor " +
                               fixed(floor.gaps));
        if (f.enemies < floor.enemies)
            problems.push_back(name + fixed(f.enemies) + " enemies per chunk, below its floor " +
                               fixed(floor.enemies));
    }
}

}  // namespace mapgen
