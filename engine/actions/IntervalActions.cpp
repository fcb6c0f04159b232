/*
 * Implements the timed actions and the containers that combine them. Starting an action records
 * the node's current state, and update(t) then sets the node from that record and the progress t.
 * Sequence, Spawn, Repeat and EaseElasticOut drive their inner actions through startWithTarget,
 * update and stop, turning their own progress into the inner one's. RepeatForever instead steps
 * its inner action, because it relies on that action's elapsed time and isDone(). A stop clears
 * the target, so the updates that touch the node check for it first.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace tern {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rounds to the nearest byte, so halfway from 0 to 255 is 127.5 and gives 128. The clamp comes
// before the cast because an eased t can pass 1: from 200 to 255 at t = 1.2 gives 266, which would
// wrap to 10 instead of stopping at 255.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.0f, 255.0f)));
}

}  // namespace

// --- Moves ---

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return createAction<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Point& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // With previous_ equal to the current position, the first update sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since the last update shifts the start, so parallel moves add up.
    // With start 0, delta 10 and previous 5, a node found at 8 moves the start to 3, and t = 0.6
    // then places it at 9.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    return createAction<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Point& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base call must come first, since it reads start_ from the node.
    delta_ = end_ - start_;
}

// Works from the fixed start and ignores previous_, so movement by others is overwritten and t = 1
// lands on the end position.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// --- Scales ---

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAction<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Differences are taken at start rather than in init, because the node's scale may change
    // between creation and start.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAction<ScaleBy>(duration, scaleX, scaleY);
}

// Here endX_ and endY_ are factors, not final scales, so the deltas from the base call are
// replaced. Starting at 2 with factor 1.5 gives a delta of 3 - 2 = 1 and ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// --- Rotations ---

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAction<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// Sets the angle from the recorded start, so unlike MoveBy it overwrites rotation applied by
// others meanwhile.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAction<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Drops whole turns, so 730 becomes 10; the node looks the same but its stored angle changes
    // on the first update.
    start_ = std::fmod(start_, 360.0f);
    delta_ = std::fmod(end_ - start_, 360.0f);
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes 20, and
    // the node ends at 370, the same direction as 10. Exactly 180 either way is left alone.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

// --- Fades and tints ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAction<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade runs from whatever opacity the node has at start, so a node already at the target
    // opacity shows no change.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    return createAction<FadeIn>(duration, uint8_t{255});
}

FadeOut* FadeOut::create(float duration) {
    return createAction<FadeOut>(duration, uint8_t{0});
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createAction<TintTo>(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& color) {
    to_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

// --- Blink and delay ---

Blink* Blink::create(float duration, unsigned times) {
    return createAction<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned times) {
    // At least one blink, which also keeps update from dividing by zero.
    times_ = std::max(times, 1u);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Visibility must be restored before the base stop, which clears target_. This also covers a
    // blink stopped halfway through.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// Each blink is hidden for its first half and visible for its second. With two blinks a slice is
// 0.5, so t = 0.1 hides, t = 0.3 shows and t = 0.6 hides again. Once isDone() is true, visibility
// is left for stop to settle.
void Blink::update(float t) {
    if (!target_ || isDone()) return;
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

DelayTime* DelayTime::create(float duration) {
    return createAction<DelayTime>(duration);
}

// --- Sequence ---

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    return createAction<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        // Nulls are skipped in both lists, so actions_ and starts_ keep matching indices.
        if (!a) continue;
        actions_.push_back(a);
        starts_.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the running action needs stopping: earlier ones were stopped when they finished, and
    // later ones have not started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Turns progress into seconds and finds the action due at that time. With actions of 1 s and 2 s,
// t = 0.5 is 1.5 s: the first is finished and stopped, and the second gets (1.5 - 1) / 2 = 0.25. A
// long frame can finish several actions in one call.
void Sequence::update(float t) {
    const float now = t * getDuration();
    Node* target = target_;
    // Finish every action whose end time has passed, in order, each exactly once.
    while (current_ < actions_.size()) {
        FiniteTimeAction& action = *actions_[current_];
        float end = starts_[current_] + action.getDuration();
        bool last = current_ + 1 == actions_.size();
        // The epsilon absorbs rounding in the summed times. At t = 1 the last action finishes
        // regardless, even if its computed end lies slightly beyond now.
        if (now + kTimeEpsilon < end && !(last && t >= 1)) break;
        // An action that a long frame skips over still gets its start, so it reads the node's
        // state as its predecessor left it.
        if (!currentStarted_) action.startWithTarget(target);
        action.update(1);
        action.stop();
        currentStarted_ = false;
        ++current_;
        if (!target_) return;  // an inner action stopped this sequence
    }
    if (current_ >= actions_.size()) return;
    FiniteTimeAction& action = *actions_[current_];
    if (!currentStarted_) {
        action.startWithTarget(target);
        currentStarted_ = true;
    }
    float d = action.getDuration();
    // An action may be entered up to kTimeEpsilon early, which would make its progress slightly
    // negative without the clamp.
    action.update(d > 0 ? std::clamp((now - starts_[current_]) / d, 0.0f, 1.0f) : 1.0f);
}

// --- Spawn ---

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    return createAction<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    // One flag per kept action, in the same order as actions_.
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    // The inner actions are started before any of them updates, so they share the same starting
    // state of the node.
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * getDuration();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction& a = *actions_[i];
        float d = a.getDuration();
        float local = d > 0 ? std::min(now / d, 1.0f) : 1.0f;
        a.update(local);
        if (local >= 1) {
            a.stop();
            finished_[i] = true;
        }
    }
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAction<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    inner_ = action;
    // Zero repeats count as one.
    times_ = std::max(times, 1u);
    return initWithDuration(action ? action->getDuration() * static_cast<float>(times_) : 0);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round the inner action has already been stopped by update, so it is not
    // stopped twice.
    if (inner_ && completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

// An inner action of 0.5 s repeated three times lasts 1.5 s. At t = 0.5, now is 0.75: one round
// completes, the inner action restarts, and it gets (0.75 - 0.5) / 0.5 = 0.5.
void Repeat::update(float t) {
    if (!inner_) return;
    Node* target = target_;
    const float round = inner_->getDuration();
    const float now = t * getDuration();
    // Complete every whole round that has passed; an instant inner action runs once per round.
    while (completed_ < times_ &&
           (t >= 1 || now + kTimeEpsilon >= round * static_cast<float>(completed_ + 1))) {
        inner_->update(1);
        inner_->stop();
        ++completed_;
        if (!target_) return;  // the inner action stopped this repeat
        // Restarting makes the inner action read the node again, so a repeated MoveBy continues
        // from where the last round ended.
        if (completed_ < times_) inner_->startWithTarget(target);
    }
    if (completed_ < times_ && round > 0)
        inner_->update(std::clamp((now - round * static_cast<float>(completed_)) / round, 0.0f, 1.0f));
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAction<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    inner_ = action;
    // createAction ignores this result, so an object without an inner action can exist and the
    // other methods check inner_.
    return action != nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    inner_->step(dt);
    // A round that ended mid-frame carries the rest of the step into the next round.
    int guard = 0;
    // The guard bounds the catch-up rounds when a very short inner action meets a long frame.
    // target_ is checked again because the inner step may have stopped this action.
    while (inner_->isDone() && target_ && guard++ < 1000) {
        // Read before the restart, which resets the elapsed time. A 1 s round that reached 1.25 s
        // passes 0.25 s on to the next.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0) break;
        if (over > 0) inner_->step(over);
    }
}

// --- Cardinal spline ---

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Point>& points, float tension) {
    return createAction<CardinalSplineBy>(duration, points, tension);
}

bool CardinalSplineBy::init(float duration, const std::vector<Point>& points, float tension) {
    points_ = points;
    tension_ = tension;
    return initWithDuration(duration);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// Blends four neighbouring points into a curve from p1 at t = 0 to p2 at t = 1, with p0 and p3
// shaping only the bend. The weights add up to 1. A tension of 1 makes s zero, which leaves a
// straight line between p1 and p2.
Point CardinalSplineBy::cardinalSplineAt(Point p0, Point p1, Point p2, Point p3, float tension, float t) {
    float t2 = t * t, t3 = t2 * t;
    float s = (1 - tension) / 2;
    float b1 = s * ((-t3 + (2 * t2)) - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return Point(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4,
                 p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

// Points are offsets from the start position, which follows outside movement as in MoveBy. Five
// points make four segments of 0.25, so t = 0.6 falls in segment 2 with local progress (0.6 - 0.5)
// / 0.25 = 0.4.
void CardinalSplineBy::update(float t) {
    if (!target_ || points_.empty()) return;
    start_ += target_->getPosition() - previous_;
    const size_t n = points_.size();
    if (n == 1) {
        previous_ = start_ + points_[0];
        target_->setPosition(previous_);
        return;
    }
    float segment = 1.0f / static_cast<float>(n - 1);
    size_t p;
    float lt;
    if (t >= 1) {
        p = n - 1;
        lt = 1;
    } else {
        p = static_cast<size_t>(t / segment);
        lt = (t - segment * static_cast<float>(p)) / segment;
    }
    auto at = [&](long i) {
        // Clamping the index reuses the first or last point where a neighbour beyond the ends is
        // needed.
        return points_[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
    };
    long i = static_cast<long>(p);
    Point pos = cardinalSplineAt(at(i - 1), at(i), at(i + 1), at(i + 2), tension_, lt);
    // Ends exactly on the last point, free of rounding.
    if (t >= 1) pos = points_.back();
    previous_ = start_ + pos;
    target_->setPosition(previous_);
}

// --- Elastic ease ---

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAction<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    inner_ = action;
    period_ = period;
    return initWithDuration(action ? action->getDuration() : 0);
}

void EaseElasticOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseElasticOut::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

// A decaying sine around 1 that overshoots before settling: with period 0.3, t = 0.15 gives about
// 1.35. The ends return exact 0 and 1, so the inner action finishes on its true end state.
float EaseElasticOut::ease(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * static_cast<float>(M_PI) / period) + 1;
}

void EaseElasticOut::update(float t) {
    if (inner_) inner_->update(ease(t, period_));
}

// --- Progress ---

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return createAction<ProgressFromTo>(duration, from, to);
}

bool ProgressFromTo::init(float duration, float from, float to) {
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    // A node that is not a PercentageHolder is left untouched.
    if (auto* holder = dynamic_cast<PercentageHolder*>(target_)) holder->setPercentage(lerp(from_, to_, t));
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createAction<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    to_ = percent;
    return initWithDuration(duration);
}

// Replaces from_ with the node's current percentage at start, or 0 if it holds none.
void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    auto* holder = dynamic_cast<PercentageHolder*>(target);
    from_ = holder ? holder->getPercentage() : 0;
    // Going to 100 from 100 restarts from 0, so a full sweep can be replayed.
    if (from_ >= 100 && to_ >= 100) from_ = 0;
}

}  // namespace tern
