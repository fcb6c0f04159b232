/*
 * Derives a chunk's file name and role from its set and index, and looks up its object groups.
 */
#include "tools/mapgen/Chunk.h"

namespace mapgen {

std::string Chunk::fileName() const {
    return "maps/map" + std::to_string(set) + "-1-" + std::to_string(index) + ".tmx";
}

const std::vector<MapObject>& Chunk::group(const std::string& name) const {
    static const std::vector<MapObject> none;
    auto it = groups.find(name);
    return it == groups.end() ? none : it->second;
}

ChunkRole roleOf(int set, int index) {
    if (set == 0) return ChunkRole::Tutorial;
    // Index 46 is place 17, a boss fight; place 23, between the two ranges, stays plain.
    int k = cyclePlace(index);
    if (k >= 17 && k <= 22) return ChunkRole::BossFight;
    if (k >= 24) return ChunkRole::Reward;
    return ChunkRole::Plain;
}

}  // namespace mapgen
