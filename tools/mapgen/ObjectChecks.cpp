/*
 * Checks a designed set of chunks against the game's own pickup, obstacle and supply rules. The
 * small helpers place a chunk in its boss cycle and count its items. The two check functions build
 * on them and append one readable line to problems for each broken rule, so an untouched list
 * means that the rules hold. Nothing here changes a chunk or stops at the first fault.
 */
#include "tools/mapgen/ObjectChecks.h"

#include <algorithm>

#include "game/model/ObstacleModel.h"
#include "game/model/PickupModel.h"
#include "game/model/SupplyModel.h"

namespace mapgen {

namespace {

// Only set 1 has arenas. In other sets a chunk at the same place of the cycle is an ordinary one.
bool isArena(const Chunk& c) {
    int place = cyclePlace(c.index);
    return c.set == 1 && place >= kFirstArenaPlace && place <= kLastArenaPlace;
}

// Chunk indices start at 1, so the subtraction keeps the last chunk of a cycle in that cycle. The
// result counts from 0, while bossHP and the printed messages count from 1.
int cycleOf(const Chunk& c) {
    return (c.index - 1) / kBossCycle;
}

int countOf(const Chunk& c, int type) {
    const std::vector<MapObject>& items = c.group("items");
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [&](const MapObject& o) { return o.type == type; }));
}

}  // namespace

heromodel::Rects hazardsOf(const Chunk& chunk) {
    heromodel::Rects out;
    for (const MapObject& o : chunk.group("obstacle")) {
        // Object types without an obstacle kind have no hurting box and are left out.
        if (!obstaclemodel::kindOf(o.type)) continue;
        tern::Point at = obstaclemodel::placeOf(o.type, tern::Rect(o.x, o.y, o.width, o.height));
        out.push_back(obstaclemodel::hurtBox(o.type, at));
    }
    return out;
}

int groundItemsOf(const Chunk& chunk) {
    return static_cast<int>(chunk.group("items").size());
}

int arenaDartHits(const std::vector<Chunk>& chunks, int cycle) {
    int packs = 0;
    for (const Chunk& c : chunks)
        if (isArena(c) && cycleOf(c) == cycle) packs += countOf(c, pickupmodel::kDarts);
    return packs * pickupmodel::kDartsPerPack;
}

// The chunk data's cycles meet the run's bosses in order: the first cycle's arena the first boss.
int bossHitsOfCycle(int cycle) {
    return supplymodel::hitsToKill(supplymodel::bossHP(cycle + 1), supplymodel::roleFight(kSupplyHeroLevel));
}

// Any two chunks may be held at once (a run takes them in order, and reward chunks follow any), so
// the two fullest of the whole set must fit the pool together.
void checkGroundItemBound(const std::vector<Chunk>& chunks, std::vector<std::string>& problems) {
    int most = 0, next = 0;
    std::string mostName, nextName;
    for (const Chunk& c : chunks) {
        int n = groundItemsOf(c);
        // The old leader moves down to second place before it is replaced. Counts of 3, 7 and 5
        // give 3 and 0, then 7 and 3, then 7 and 5, a sum of 12. A second chunk that equals the
        // leader lands in next, so ties are counted too.
        if (n > most) {
            next = most;
            nextName = mostName;
            most = n;
            mostName = c.fileName();
        } else if (n > next) {
            next = n;
            nextName = c.fileName();
        }
    }
    if (most + next <= pickupmodel::kGroundPool) return;
    problems.push_back(mostName + " and " + nextName + " hold " + std::to_string(most + next) +
                       " ground items together, more than the pool's " +
                       std::to_string(pickupmodel::kGroundPool));
}

void checkBossSupply(const std::vector<Chunk>& chunks, std::vector<std::string>& problems) {
    int cycles = 0;
    // The highest index in set 1 decides how many cycles are checked. A cycle below it without
    // arena chunks has 0 hits and is reported if its boss needs more.
    for (const Chunk& c : chunks)
        if (c.set == 1) cycles = std::max(cycles, cycleOf(c) + 1);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        int hits = arenaDartHits(chunks, cycle), needed = bossHitsOfCycle(cycle);
        if (hits < needed)
            problems.push_back("boss cycle " + std::to_string(cycle + 1) +
                               ": its arena hands out darts for " + std::to_string(hits) +
                               " hits; its boss takes " + std::to_string(needed));
    }
    // Mana is asked of each arena chunk on its own, not of the cycle as a whole.
    for (const Chunk& c : chunks)
        if (isArena(c) && countOf(c, pickupmodel::kManaStone) == 0)
            problems.push_back(c.fileName() + ": an arena chunk without a mana stone");
}

}  // namespace mapgen
