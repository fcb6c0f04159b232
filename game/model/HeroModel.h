#pragma once
// The hero's movement as plain rules over plain values: the speed by distance, gravity, the run states
// and their changes, the four terrain probes and how a probe that hits pushes the hero out, and the
// scroll that keeps the hero on screen. The run's Player and GameLayer run exactly these rules; the
// level validator and the autoplay run them ahead to see where the hero can go, so a rule changed here
// changes for all of them at once.

#include <optional>
#include <tuple>
#include <vector>

#include "engine/base/Geometry.h"

namespace heromodel {

// Frames run at 60 per second; gravity integrates at most a thirtieth of a second per update.
constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.0f / kFramesPerSecond;
constexpr float kMaxGravityStep = 1.0f / 30.0f;
// The run speeds up by a tenth every 30000 points of distance, up to double speed.
constexpr double kSpeedUpDistance = 30000;
constexpr int kMaxSpeedLevel = 10;
constexpr int kMaxJumps = 2;
// The hit box relative to the hero's position: the feet are 45 points below it.
constexpr float kBoxLeft = -20;
constexpr float kBoxBottom = -45;
constexpr float kBoxWidth = 40;
constexpr float kBoxHeight = 100;
// The feet are probed 7 points either side of the middle, the front 17 points above and below it.
constexpr float kFeetProbeSpread = 7;
constexpr float kFrontProbeSpread = 17;
// The view keeps the hero this far from the screen's left edge; a hero behind that place catches up
// by a third of its step each frame.
constexpr float kHeroScreenX = 210;
constexpr float kCatchUpShare = 1.0f / 3.0f;
// The world: chunks 1600 points wide on a screen 480 points high.
constexpr float kChunkWidth = 1600;
constexpr float kChunkHeight = 480;

// The balance table's speeds: the run and sprint steps per 1/60 s frame, the rest per second.
struct Tuning {
    float runStep = 329.0f / 60.0f;
    float sprintStep = 1250.0f / 60.0f;
    float jumpSpeed = 800.0f;
    float gravity = 2666.6665f;
    float enterRewardSpeed = 850.0f;
    float inRewardSpeed = 700.0f;
};

enum class RunState { Run = 1, JumpUp = 2, JumpDown = 3, Blocked = 4, RunHand = 5, RunHandBlocked = 6 };
enum class Probe { Top = 1, Bottom = 2, Left = 3, Right = 4 };
// The run's scenery: the normal map, the change into the reward map, the reward map, the change back.
enum class Scenery { Normal = 0, Entering = 1, Reward = 2, Leaving = 3 };

struct Body {
    float x = 0, y = 0;
    float ySpeed = 0;
    // The vertical move of the last gravity step, in points.
    float yStep = 0;
    int jumpNum = 0;
    RunState state = RunState::JumpDown;

    bool grounded() const { return state == RunState::Run || state == RunState::RunHand; }
    bool blocked() const { return state == RunState::Blocked || state == RunState::RunHandBlocked; }
    bool airborne() const { return state == RunState::JumpUp || state == RunState::JumpDown; }
    float feet() const { return y + kBoxBottom; }
};

using Rects = std::vector<tern::Rect>;

// The speed level of a distance in points from the run's start: 0 to 10.
int speedLevel(double distance);
// The horizontal step of an update of dt seconds at a distance.
float runStep(const Tuning& tuning, double distance, bool sprinting, Scenery scenery, float dt);

tern::Rect hitBox(const Body& body);
// Gravity for a hero in the air: up while jumping, down while falling.
void fall(Body& body, const Tuning& tuning, float dt);
// Whether the probe of a side touches a rectangle (edges included).
bool touches(const Body& body, Probe side, const tern::Rect& rect);
// Moves the hero out of a rectangle its probe touches, leaving the probe point 0.1 inside.
void resolve(Body& body, Probe side, const tern::Rect& rect);
// The first rectangle the probe touches pushes the hero out; false when none does.
bool probe(Body& body, Probe side, const Rects& rects);

// One update of the run state, moving by the step; the state to enter when the move asks for one.
std::optional<RunState> move(Body& body, const Rects& rects, float xStep);
// The moves of the states that move: running on the ground, on a ceiling, rising and falling.
std::optional<RunState> moveOnGround(Body& body, const Rects& rects, float xStep);
std::optional<RunState> moveOnCeiling(Body& body, const Rects& rects, float xStep);
std::optional<RunState> moveUp(Body& body, const Rects& rects, float xStep);
std::optional<RunState> moveDown(Body& body, const Rects& rects, float xStep);
// The jump control: the state to enter, or none when the press is ignored (after two jumps).
std::optional<RunState> press(Body& body);
// What entering a state does to the movement: landing and clinging reset the jumps.
void enter(Body& body, RunState state, const Tuning& tuning);

// The world scrolls left by the step; a free hero behind its place on screen catches up.
void scroll(Body& body, float& layerX, float xStep);
// Lost to the scroll (its middle left of the screen) or to a fall (its middle below the screen).
bool leftBehind(const Body& body, float layerX);
bool fellOut(const Body& body);

// A hero and the scroll of its world, as a whole frame of the run plays them.
struct Frame {
    Body body;
    float layerX = 0;
    bool lost = false;

    // How far the hero is behind its place on screen.
    float lag() const { return kHeroScreenX - (layerX + body.x); }
};

// A frame of the run without sprint: gravity, the move and its state change, the scroll.
void step(Frame& frame, const Rects& rects, const Tuning& tuning, float xStep);
// The jump control on a frame.
void jump(Frame& frame, const Tuning& tuning);

// A coarse fingerprint of a frame; frames that share one behave alike for a search over jump presses.
using FrameKey = std::tuple<int, int, int, int, int, int>;
FrameKey keyOf(const Frame& frame);

}  // namespace heromodel
