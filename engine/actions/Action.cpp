/*
 * Turns frame steps into progress for update(): timed actions add up dt and divide by the
 * duration, instant ones go straight to 1 and count as done.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace tern {

bool ActionInterval::initWithDuration(float duration) {
    setDuration(std::max(duration, 0.0f));
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float duration = getDuration();
    // A duration of zero goes straight to 1, which also keeps it out of the division.
    float t = duration <= 0 || elapsed_ + kTimeEpsilon >= duration ? 1.0f : elapsed_ / duration;
    update(std::clamp(t, 0.0f, 1.0f));
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= getDuration();
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace tern
