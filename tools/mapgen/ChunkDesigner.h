#pragma once
// Lays out the level chunks: ground runs with gaps and steps, floating slabs, ceilings to cling to,
// crates, safety floors under the gaps, and the pickups, enemies, obstacles and tutorial markers on
// them. Everything follows from the chunk's set, index and a try number, so the output is the same on
// every build; a try the validator rejects is followed by the next try.

#include <cstdint>
#include <vector>

#include "tools/mapgen/Chunk.h"

namespace mapgen {

class ChunkDesigner {
public:
    ChunkDesigner(int set, int index, int attempt);
    Chunk design();

    // How hard a chunk is, 0 to 1: it grows along the boss cycle and from cycle to cycle.
    static float difficultyOf(int set, int index);

private:
    struct Segment {
        float x0, x1, top;
        int kind;
    };
    struct Gap {
        float x0, x1;
        bool ceiling;
    };

    // Deterministic draws (xorshift), independent of the standard library's distributions.
    uint32_t next();
    int pick(int lo, int hi);  // inclusive
    float grid(int lo, int hi, int unit = 16) {
        return static_cast<float>(pick(lo / unit, hi / unit) * unit);
    }
    bool chance(float p) { return static_cast<float>(next() % 10000) < p * 10000.0f; }

    // The first chunk of every run: nothing in it hurts.
    bool opening() const { return chunk_.set == 1 && chunk_.index == 1; }
    void layGround();
    void emitGround();
    void addSafetyFloors();
    void addCeilings();
    void addSlabs();
    void addCrates();
    void addCoins();
    void addPickups();
    void addArenaSupply();
    void addEnemies();
    void addObstacles();
    void addSetting();
    Chunk designTutorial();
    void layTutorialGround();
    void addTutorialLessons();

    // A free spot on a segment, `margin` away from its ends, away from crates and hazards, and not left
    // of `from` (in the chunk); false when none.
    bool freeSpot(const Segment& s, float width, float& x, float margin = 120, float from = 0);
    void occupy(float x0, float x1) { used_.push_back({x0, x1}); }
    void item(float cx, float cy, int type);

    Chunk chunk_;
    float difficulty_;
    uint32_t state_;
    std::vector<Segment> segments_;
    std::vector<Gap> gaps_;
    std::vector<std::pair<float, float>> used_;
};

// All chunks of both sets, each the first try its validator accepts (or the last try, with problems).
struct DesignedSet {
    std::vector<Chunk> chunks;
    std::vector<std::string> problems;
};
DesignedSet designAllChunks();

}  // namespace mapgen
