#pragma once
// A frame-by-frame model of the hero's movement against terrain rectangles: the run states, gravity,
// the four terrain probes and their resolution, the scroll that carries a blocked hero away, and the
// two ways of being lost (falling out, left behind). The validator drives it to prove a chunk playable.

#include <tuple>
#include <vector>

namespace mapgen {

struct SolidRect {
    float x = 0, y = 0, width = 0, height = 0;
    // Edges count as inside, as the game's point test does.
    bool contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

enum class RunState { Run = 1, JumpUp = 2, JumpDown = 3, Blocked = 4, RunHand = 5, RunHandBlocked = 6 };

struct HeroState {
    float x = 0, y = 0;
    float ySpeed = 0;
    int jumpNum = 0;
    RunState state = RunState::JumpDown;
    // How far the hero is behind its usual place on screen (210 points from the left edge).
    float lag = 0;
    bool lost = false;

    float feet() const;
};

class HeroSim {
public:
    explicit HeroSim(const std::vector<SolidRect>& rects) : rects_(rects) {}

    // The jump button: ignored after two jumps; drops the hero from a ceiling.
    static void jump(HeroState& hero);
    // One frame with the given horizontal step (points per frame).
    void step(HeroState& hero, float runStep) const;

private:
    enum class Probe { Top, Bottom, Left, Right };
    bool probe(HeroState& hero, Probe direction) const;
    static void resolve(HeroState& hero, Probe direction, const SolidRect& rect);
    static void enter(HeroState& hero, RunState state);
    void move(HeroState& hero, float runStep) const;

    const std::vector<SolidRect>& rects_;
};

// A coarse fingerprint of a hero state; states that share one behave alike for a search over jump presses.
using HeroStateKey = std::tuple<int, int, int, int, int, int>;
HeroStateKey fingerprintOf(const HeroState& h);

}  // namespace mapgen
