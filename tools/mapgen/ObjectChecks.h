#pragma once
// The rules of a set's pickups and obstacles, by the game's own pickup, obstacle and supply rules: the
// hazards a crossing must not touch, the bound of the item pool over any two chunks held at once, and
// the darts the boss arenas hand out against each cycle's boss.

#include <string>
#include <vector>

#include "game/model/HeroModel.h"
#include "tools/mapgen/Chunk.h"

namespace mapgen {

// The hero of a normal run's supply check: a new hero of level 1.
constexpr int kSupplyHeroLevel = 1;
// The places of the boss cycle the boss fights over.
constexpr int kFirstArenaPlace = 17;
constexpr int kLastArenaPlace = 22;

// The hurting boxes of the chunk's obstacles, in chunk coordinates.
heromodel::Rects hazardsOf(const Chunk& chunk);
// Items on the ground in a chunk (every item a chunk holds lies on the ground).
int groundItemsOf(const Chunk& chunk);
// Dart hits the arena chunks of a normal chunk's cycle hand out, and the hits that cycle's boss takes.
int arenaDartHits(const std::vector<Chunk>& chunks, int cycle);
int bossHitsOfCycle(int cycle);

// No two chunks of a set together hold more ground items than the pool.
void checkGroundItemBound(const std::vector<Chunk>& chunks, std::vector<std::string>& problems);
// Every cycle's arena chunks hand out enough darts, and some mana, to kill its boss.
void checkBossSupply(const std::vector<Chunk>& chunks, std::vector<std::string>& problems);

}  // namespace mapgen
