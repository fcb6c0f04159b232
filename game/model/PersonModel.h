#pragma once
// A person at the controls, as plain rules over plain values: they see only the screen, so they press
// no sooner than a reaction time after a hazard or an enemy first shows on it; they press at the frame
// they meant give or take a jitter, uniform over ±N frames; and a finger cannot press twice within a
// few frames. The level validator judges each chunk by how much jitter its crossing survives, and the
// autoplay plays this way when asked to, so both measure the same person.

#include <cstdint>
#include <vector>

namespace personmodel {

constexpr int kReactionFrames = 15;
constexpr int kDefaultJitter = 4;
constexpr int kMinPressGap = 6;
// Plans with more presses than this many combinations of offsets are judged on a fixed sample.
constexpr long kMaxCombinations = 1000;
constexpr int kSampleSize = 1000;
constexpr uint32_t kSampleSeed = 32;

// Uniform whole-number draws from -reach to +reach (xorshift, the same on every build).
class Jitter {
public:
    Jitter(uint32_t seed, int reach);
    int draw();
    int reach() const { return reach_; }

private:
    uint32_t state_;
    int reach_;
};

// The frame a person presses a press meant for `planned`, `offset` frames off: never before the thing
// it answers has been on screen for the reaction time (`shown` is the frame it came on screen, or a
// very negative number when it always was), never within the press gap of the last press (`last`, or a
// very negative number when there was none).
int pressFrame(int planned, int offset, int shown, int last);

// The offsets a plan of `presses` presses is judged on at a reach of ±reach frames: every combination
// while there are at most kMaxCombinations of them, otherwise kSampleSize draws from kSampleSeed
// (every press at its extremes among them). One vector of offsets per pattern.
std::vector<std::vector<int>> offsetPatterns(int presses, int reach);

}  // namespace personmodel
