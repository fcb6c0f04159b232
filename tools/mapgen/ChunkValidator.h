#pragma once
// The geometry rules every chunk must keep, checked before a chunk is written; the build fails on any
// problem. The rules: the "collision" group exists; every object lies inside the chunk; terrain types
// are kind x 10 + style with kinds 1 to 5 (styles 1 to 4 where the style draws); the ground at both
// edges is at the seam height; every enemy object makes an enemy; and the hero, moving and fighting by
// the game's own rules, can run from the left edge to the right edge at every speed it may have there,
// with and without the safety floors, beating every enemy of the chunk on the way with a perfect sword
// hit (so none is left standing where it cannot be reached, or reached only from inside its own reach),
// whichever row of the enemy table each enemy turns out to be.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/model/HeroModel.h"
#include "tools/mapgen/Chunk.h"

namespace mapgen {

// One enemy of a chunk as a fight sees it, in chunk coordinates: where it stands, its body and the
// window (relative to it) in which a sword hit is perfect.
struct Foe {
    float x = 0, y = 0;
    tern::Rect body;
    tern::Rect perfect;

    bool operator==(const Foe& o) const {
        return x == o.x && y == o.y && body == o.body && perfect == o.perfect;
    }
};

// The presses of a crossing, in frames from its start (ascending): jumps, and swings of the sword.
struct Crossing {
    std::vector<int> jumps;
    std::vector<int> swings;
};

class ChunkValidator {
public:
    // Problems of one chunk, each a line naming the chunk; empty when the chunk is sound.
    static std::vector<std::string> check(const Chunk& chunk);
    // Rules over a whole set: every kind and style used somewhere, the tutorial's markers in order, the
    // item pool's bound and the boss arenas' supply (see ObjectChecks).
    static std::vector<std::string> checkSet(const std::vector<Chunk>& chunks);

    // Whether some sequence of jump presses takes the hero, moving by the game's hero model and starting
    // on the seam ground at the left edge, to the seam ground at the right edge at this run step
    // (points per frame).
    static bool canCross(const heromodel::Rects& rects, float runStep);
    // The frames (from the start, ascending) at which to press jump for such a crossing; nothing when
    // the chunk cannot be crossed.
    static std::optional<std::vector<int>> crossingPresses(const heromodel::Rects& rects, float runStep);
    // A crossing that beats every foe (in list order, as the run adds them) with a perfect sword hit
    // before the hero comes nearer than the foe's window, and never touches a hazard (the boxes of the
    // chunk's obstacles); nothing when there is none.
    static std::optional<Crossing> crossingWithFoes(const heromodel::Rects& rects,
                                                    const std::vector<Foe>& foes, float runStep,
                                                    const heromodel::Rects& hazards = {});
    // Every way the chunk's enemies may turn out, one list of foes each (rows alike in their boxes
    // count once).
    static std::vector<std::vector<Foe>> foeSetsOf(const Chunk& chunk);
    // Where a crossing starts: on the seam ground near the left edge, in the hero's place on screen.
    static heromodel::Frame crossingStart();
    // The run steps the hero may have over a chunk of this role.
    static std::vector<float> runStepsFor(ChunkRole role);

    // The tutorial as its lessons let a player play it, its chunks in a row from the first: the jump can
    // be pressed only while the lessons leave it open, each step marker's lesson is pressed where the
    // marker stops the world, and a lock marker closes everything. The frames (from the start) of every
    // jump press of a play that reaches the end marker, the lessons' presses among them; or where the
    // hero gets no further.
    struct TutorialPlay {
        bool reachesEnd = false;
        std::vector<int> jumps;
        float furthestX = 0;  // absolute, from the first chunk's left edge
        int lessonsPassed = 0;
    };
    static TutorialPlay playTutorial(const std::vector<Chunk>& chunks);

private:
    static void checkBounds(const Chunk& chunk, std::vector<std::string>& problems);
    static void checkTypes(const Chunk& chunk, std::vector<std::string>& problems);
    static void checkSeams(const Chunk& chunk, std::vector<std::string>& problems);
    static void checkCrossing(const Chunk& chunk, std::vector<std::string>& problems);
    static void checkTutorialMarkers(const std::vector<Chunk>& chunks, std::vector<std::string>& problems);
    static void checkTutorialPlay(const std::vector<Chunk>& chunks, std::vector<std::string>& problems);
};

heromodel::Rects solidsOf(const std::vector<MapObject>& objects);

}  // namespace mapgen
