#pragma once
// Movements as key frames: each motion name ("run", "swing", "burst"...) poses the bones of a figure
// (body, head, weapon) or the single picture bone of an effect ("fx") over the movement's duration.
// Figures that face left (enemies) get mirrored rotations and offsets.

#include <string>
#include <vector>

#include "tools/assetgen/SkeletonModel.h"

namespace assetgen {

class Motions {
public:
    static bool knows(const std::string& motion);
    static std::vector<std::string> names();
    // Fills the movement's tracks; `facing` is 1 for a figure looking right, -1 looking left.
    static void apply(const std::string& motion, MovementDef& movement, float facing);
};

}  // namespace assetgen
