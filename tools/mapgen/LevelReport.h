#pragma once
// What the level asks of a person, printed by the level build and checked with it: how much jitter each
// chunk's crossing survives at every speed it can be met at (the person model's reach), and each boss
// cycle's gaps and enemies per chunk after the run's opening, against the cycle's floor.

#include <string>
#include <vector>

#include "tools/mapgen/Chunk.h"

namespace mapgen {

// The run's opening: the first three seconds at the starting speed from the hero's place in the first
// chunk, with a margin, hold nothing that hurts.
constexpr float kHeroStartX = 210;
constexpr float kOpeningSeconds = 3;
float openingEndX();

// The speed levels a normal chunk can be met at: its first cycle's, then every later pass and any
// start the development options give it, so all of them.
std::vector<int> levelsMetAt(const Chunk& chunk);
// The speed levels of a chunk's first pass, from the run's start.
std::vector<int> firstPassLevels(const Chunk& chunk);
// The reach a chunk must survive at a speed level: the first cycle's chunks ±4 on their first pass,
// every chunk ±2 everywhere.
int requiredReach(const Chunk& chunk, int level);

// The run step of a chunk at a speed level (the reward map has its own).
float stepFor(const Chunk& chunk, int level);
// The levels the build holds a chunk to its reach at: those of its first pass, the slowest, the
// middle and the fastest.
std::vector<int> checkedLevels(const Chunk& chunk);
// Whether the chunk's crossing survives the reach it needs at every speed it can be met at.
bool survivesPerson(const Chunk& chunk);

struct ChunkReach {
    const Chunk* chunk;
    std::vector<int> levels;
    std::vector<int> reach;  // by entry of `levels`
};
std::vector<ChunkReach> reachOfChunks(const std::vector<Chunk>& chunks);
std::string reachReport(const std::vector<ChunkReach>& reaches);
void checkReach(const std::vector<ChunkReach>& reaches, std::vector<std::string>& problems);

// Gaps in the ground and enemies of a boss cycle (1 to 5), per chunk, outside the opening.
struct CycleFigures {
    double gaps = 0;
    double enemies = 0;
};
CycleFigures figuresOfCycle(const std::vector<Chunk>& chunks, int cycle);
// Each cycle's figures against its floor and the figures of the level before this design.
std::string floorReport(const std::vector<Chunk>& chunks);
void checkFloors(const std::vector<Chunk>& chunks, std::vector<std::string>& problems);

}  // namespace mapgen
