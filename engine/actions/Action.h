#pragma once
// Actions change a node over time; the action manager steps them once per frame.

#include "engine/base/Ref.h"

namespace tern {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its node and resets it to its beginning.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called once when the action ends or is stopped; the action lets go of its node.
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the state at progress t in [0, 1].
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    void setDuration(float d) { duration_ = d; }

private:
    float duration_ = 0;
};

// Time-based actions: progress is elapsed / duration. The first step after starting counts its whole dt,
// so an action started during frame n and lasting k frame steps ends in frame n + k.
class ActionInterval : public FiniteTimeAction {
public:
    // Frame steps summed in single precision fall a hair short of round durations (60 × 1/60 s < 1 s);
    // what ends within this many seconds ends on that step.
    static constexpr float kTimeEpsilon = 1e-5f;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float duration);

private:
    float elapsed_ = 0;
};

// Actions that happen at once, on their first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// The action factories' convention: unlike createObject, an action whose init rejects its arguments
// (a missing inner action) is still made and simply does nothing, so chained create calls never
// hand a null to a sequence or to runAction.
template <typename T, typename... Args>
T* createAction(Args&&... args) {
    return createObjectWith<T>([&](T& action) {
        action.init(std::forward<Args>(args)...);
        return true;
    });
}

}  // namespace tern
