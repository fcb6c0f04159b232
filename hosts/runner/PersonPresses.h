#pragma once
// The autoplay's jump presses as a person makes them (the game's person model): a press meant for a
// frame comes up to N frames early or late, drawn uniformly; it waits until the thing it answers has
// been on screen for the reaction time; and it never follows the last press within the press gap. The
// autoplay plans as it always does and hands each planned press here; once a press is drawn the person
// is committed to it, so the autoplay does not plan again until it has been pressed.

#include <array>
#include <cstdint>
#include <optional>

#include "game/model/PersonModel.h"

class PersonPresses {
public:
    // Plays as a person with this reach (0 leaves the presses exact); the draws follow the seed.
    void enable(int reach, uint32_t seed);
    bool isEnabled() const { return jitter_.has_value(); }
    int getReach() const { return jitter_ ? jitter_->reach() : 0; }

    // A new run from this frame on: nothing is pending, nothing was seen.
    void reset(long frame);
    // Before each frame of a run: where the screen's right edge is in the world now.
    void see(long frame, float screenRight);
    // A planned press at this frame, drawn off by the jitter.
    void schedule(long planned);
    bool isPending() const { return pending_.has_value(); }
    // Frames from `frame` until the press gap of the last press has passed (0 when it has).
    int earliestPress(long frame) const;
    // Whether to press now: the drawn frame has come, the thing at `threatX` the press answers has been
    // on screen long enough, and the press gap has passed.
    bool pressNow(long frame, float threatX);
    // The run moved its world back by dx points.
    void shift(float dx);

private:
    bool shownLongEnough(long frame, float x) const;

    std::optional<personmodel::Jitter> jitter_;
    std::optional<long> pending_;
    long lastPress_ = -1000000;
    // The screen's right edge over the last frames, by frame modulo the reaction time.
    std::array<float, personmodel::kReactionFrames + 1> screenRight_{};
    long firstFrame_ = 0;
};
