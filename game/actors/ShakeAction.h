#pragma once
// Jitters a node around where it stood, more and more strongly towards the end of the duration, never to
// the right of x = 0 (a shaken screen layer must not uncover the left edge); stopping puts it back.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

class ShakeAction : public tern::ActionInterval {
public:
    static ShakeAction* create(float duration, float strength) {
        return createWithStrength(duration, strength, strength);
    }
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(tern::Node* target) override;
    void update(float t) override;
    void stop() override;

    const tern::Point& getStartPosition() const { return start_; }

private:
    tern::Point start_;
    float strengthX_ = 0;
    float strengthY_ = 0;
};
