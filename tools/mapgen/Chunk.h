#pragma once
// One level chunk as the generator builds it: named groups of map objects in chunk coordinates
// (points, y upwards, (x, y) the bottom-left corner).

#include <map>
#include <string>
#include <vector>

#include "game/model/HeroModel.h"

namespace mapgen {

// The world's measures are the game's own.
using heromodel::kChunkHeight;
using heromodel::kChunkWidth;

struct MapObject {
    float x = 0, y = 0, width = 0, height = 0;
    int type = 0;
    std::string name;  // only "mist" in the "setting" group

    float right() const { return x + width; }
    float top() const { return y + height; }
};

// Which part of the game plays a chunk decides how fast the hero runs over it.
enum class ChunkRole { Tutorial, Plain, BossFight, Reward };

struct Chunk {
    int set = 1;    // 1 normal runs, 0 the tutorial
    int index = 1;  // 1-based place in its set
    ChunkRole role = ChunkRole::Plain;
    std::map<std::string, std::vector<MapObject>> groups;

    // "maps/map1-1-7.tmx" and the like.
    std::string fileName() const;
    const std::vector<MapObject>& group(const std::string& name) const;
    std::vector<MapObject>& add(const std::string& name) { return groups[name]; }
};

// The height of the ground every chunk has at its left and right edges, so that chunks join in any order.
constexpr float kSeamTop = 96.0f;

constexpr int kNormalChunks = 145;
constexpr int kTutorialChunks = 9;
constexpr int kBossCycle = 29;

// The place of a normal chunk in the boss cycle, 1 to 29.
inline int cyclePlace(int index) {
    return (index - 1) % kBossCycle + 1;
}
ChunkRole roleOf(int set, int index);

}  // namespace mapgen
