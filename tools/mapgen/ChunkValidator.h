#pragma once
// The geometry rules every chunk must keep, checked before a chunk is written; the build fails on any
// problem. The rules: the "collision" group exists; every object lies inside the chunk; terrain types
// are kind x 10 + style with kinds 1 to 5 (styles 1 to 4 where the style draws); the ground at both
// edges is at the seam height; and the hero, moving by its own rules, can run from the left edge to the
// right edge at every speed it may have there, with and without the safety floors.

#include <optional>
#include <string>
#include <vector>

#include "game/model/HeroModel.h"
#include "tools/mapgen/Chunk.h"

namespace mapgen {

class ChunkValidator {
public:
    // Problems of one chunk, each a line naming the chunk; empty when the chunk is sound.
    static std::vector<std::string> check(const Chunk& chunk);
    // Rules over a whole set: every kind and style used somewhere, the tutorial's markers in order.
    static std::vector<std::string> checkSet(const std::vector<Chunk>& chunks);

    // Whether some sequence of jump presses takes the hero, moving by the game's hero model and starting
    // on the seam ground at the left edge, to the seam ground at the right edge at this run step
    // (points per frame).
    static bool canCross(const heromodel::Rects& rects, float runStep);
    // The frames (from the start, ascending) at which to press jump for such a crossing; nothing when
    // the chunk cannot be crossed.
    static std::optional<std::vector<int>> crossingPresses(const heromodel::Rects& rects, float runStep);
    // Where a crossing starts: on the seam ground near the left edge, in the hero's place on screen.
    static heromodel::Frame crossingStart();
    // The run steps the hero may have over a chunk of this role.
    static std::vector<float> runStepsFor(ChunkRole role);

private:
    static void checkBounds(const Chunk& chunk, std::vector<std::string>& problems);
    static void checkTypes(const Chunk& chunk, std::vector<std::string>& problems);
    static void checkSeams(const Chunk& chunk, std::vector<std::string>& problems);
    static void checkCrossing(const Chunk& chunk, std::vector<std::string>& problems);
    static void checkTutorialMarkers(const std::vector<Chunk>& chunks, std::vector<std::string>& problems);
};

heromodel::Rects solidsOf(const std::vector<MapObject>& objects);

}  // namespace mapgen
