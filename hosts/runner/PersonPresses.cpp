/*
 * Holds at most one drawn press and releases it once its frame has come, the press gap has passed
 * and its threat has been in view long enough. Call see() on every frame, because pressNow() looks
 * up the edge recorded kReactionFrames earlier.
 */
#include "hosts/runner/PersonPresses.h"

#include <algorithm>

namespace {

// The extra slot keeps the oldest edge needed from being overwritten: with a reaction of 3 there
// are 4 slots, so frame 10 writes slot 2 while frame 7 is still in slot 3.
constexpr size_t kHistory = personmodel::kReactionFrames + 1;

}  // namespace

void PersonPresses::enable(int reach, uint32_t seed) {
    if (reach > 0) jitter_.emplace(seed, reach);
}

void PersonPresses::reset(long frame) {
    pending_.reset();
    lastPress_ = -1000000;
    firstFrame_ = frame;
}

void PersonPresses::see(long frame, float screenRight) {
    screenRight_[static_cast<size_t>(frame) % kHistory] = screenRight;
}

void PersonPresses::schedule(long planned) {
    if (!jitter_ || pending_) return;
    pending_ = planned + jitter_->draw();
}

// What was on screen the reaction time ago has been seen long enough; before the run has lasted that
// long, nothing has.
bool PersonPresses::shownLongEnough(long frame, float x) const {
    long then = frame - personmodel::kReactionFrames;
    if (then < firstFrame_) return false;
    return screenRight_[static_cast<size_t>(then) % kHistory] >= x;
}

bool PersonPresses::pressNow(long frame, float threatX) {
    if (!pending_ || frame < *pending_ || frame < lastPress_ + personmodel::kMinPressGap) return false;
    if (!shownLongEnough(frame, threatX)) return false;
    pending_.reset();
    lastPress_ = frame;
    return true;
}

int PersonPresses::earliestPress(long frame) const {
    if (!jitter_) return 0;
    return static_cast<int>(std::max(0L, lastPress_ + personmodel::kMinPressGap - frame));
}

void PersonPresses::shift(float dx) {
    // Recorded edges move with the world, so they stay comparable with later threat positions.
    for (float& x : screenRight_) x -= dx;
}
