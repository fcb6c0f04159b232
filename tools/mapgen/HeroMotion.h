#pragma once
// How the hero moves, as the chunk designer and the validator must assume it. These are the game's own
// rules (the hero's movement and the balance tables); when one of them changes in the game it has to
// change here too, or the generated chunks may stop being playable.

namespace mapgen {

// Frames run at 60 per second; gravity integrates one frame at a time.
constexpr float kFrame = 1.0f / 60.0f;

// Base run step: 329/60 points per 1/60 s frame (balance table, horizontal speed).
constexpr float kBaseRunStep = 329.0f / 60.0f;
// The run speeds up by 10 % every 30000 points of distance, up to double speed at 300000 points.
constexpr float kSpeedUpDistance = 30000.0f;
constexpr float kMaxSpeedFactor = 2.0f;
// Inside the reward map the hero runs at a fixed 700 points per second whatever the distance.
constexpr float kRewardRunStep = 700.0f * kFrame;

// A jump starts at 800 points per second upwards; gravity is 8000/3 points per second squared. Two jumps
// are allowed before landing; a jump into a ceiling makes the hero cling to it and run upside down.
constexpr float kJumpSpeed = 800.0f;
constexpr float kGravity = 8000.0f / 3.0f;
constexpr int kMaxJumps = 2;

// The hero's hit box relative to its position: (-20, -45, 40, 100). Feet are 45 below the position.
constexpr float kBoxLeft = -20.0f;
constexpr float kBoxBottom = -45.0f;
constexpr float kBoxWidth = 40.0f;
constexpr float kBoxHeight = 100.0f;
// The terrain probes: the feet test two points 7 left and right of the middle, the front two points 17
// above and below the middle.
constexpr float kFeetProbeSpread = 7.0f;
constexpr float kFrontProbeSpread = 17.0f;

// The view keeps the hero 210 points from the screen's left edge; a hero held back by a wall is carried
// left by the scroll, catches up at a third of its step when free, and is lost once its middle passes
// the left edge. It is also lost when its middle falls below the bottom of the screen.
constexpr float kHeroScreenX = 210.0f;
constexpr float kCatchUpShare = 1.0f / 3.0f;

// The world: chunks 1600 points wide on an 800 x 480 screen.
constexpr float kChunkWidth = 1600.0f;
constexpr float kChunkHeight = 480.0f;

// Derived heights: a single jump lifts the feet by v^2 / 2g = 120 points, two by about 240.
constexpr float kSingleJumpRise = kJumpSpeed * kJumpSpeed / (2.0f * kGravity);

}  // namespace mapgen
