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
    // The run step at a speed level (0 to the top level) on the normal map.
    static float stepAtLevel(int level);

    // Whether the hero crosses pressing jump at these frames (ascending), the sword swinging at each
    // chance of a perfect hit: it reaches the seam ground at the right edge with every foe beaten and
    // no hazard touched. Presses come no sooner than a person's press gap after the last one.
    static bool plays(const heromodel::Rects& rects, const std::vector<Foe>& foes, float runStep,
                      const heromodel::Rects& hazards, const std::vector<int>& jumps);
    // The presses moved, one after the other with those after it, to the middle of the frames at which
    // the crossing still plays: where a person would aim.
    static std::vector<int> centred(const heromodel::Rects& rects, const std::vector<Foe>& foes,
                                    float runStep, const heromodel::Rects& hazards, std::vector<int> jumps);
    // The widest reach N (up to `cap`) such that the crossing still plays with every press of the
    // plan N frames early or late or anything between (the person model's patterns of offsets).
    static constexpr int kMaxReach = 6;
    static int jitterReach(const heromodel::Rects& rects, const std::vector<Foe>& foes, float runStep,
                           const heromodel::Rects& hazards, const std::vector<int>& jumps,
                           int cap = kMaxReach);
    // Whether the crossing plays with every pattern of offsets of the person model at this reach.
    static bool survives(const heromodel::Rects& rects, const std::vector<Foe>& foes, float runStep,
                         const heromodel::Rects& hazards, const std::vector<int>& jumps, int reach);
    // Whether every way of crossing the chunk (see personReach) survives this reach.
    static bool personSurvives(const Chunk& chunk, float runStep, int reach);
    // The reach a chunk's crossing survives at a run step: the least over the ways its enemies may turn
    // out and with and without its safety floors, each crossing aimed as a person aims it; 0 when the
    // chunk cannot be crossed at all. Reaches above `cap` are not tried.
    static int personReach(const Chunk& chunk, float runStep, int cap = kMaxReach);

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
