/*
 * Moves its target to a fresh random offset on each update, measured from the position noted at
 * the start, so the jitter does not drift.
 */
#include "game/actors/ShakeAction.h"

#include <algorithm>

#include "data/ToolsUtil.h"
#include "engine/scene/Node.h"

using namespace tern;

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    return createObjectWith<ShakeAction>(
        [&](ShakeAction& action) { return action.initWithDuration(duration, strengthX, strengthY); });
}

bool ShakeAction::initWithDuration(float duration, float strengthX, float strengthY) {
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return ActionInterval::initWithDuration(duration);
}

void ShakeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void ShakeAction::update(float t) {
    if (!target_) return;
    const float r1 = ToolsUtil::getRandomFloat(0, 1);
    const float r2 = ToolsUtil::getRandomFloat(0, 1);
    // The random value is spread over -strength to +strength, then scaled by the progress t:
    // strength 10, r1 0.75 and t 0.5 give an offset of 2.5. From a start x of 0 that is cut back
    // to 0 below.
    const float x = (r1 * 2 * strengthX_ - strengthX_) * t + start_.x;
    const float y = (r2 * 2 * strengthY_ - strengthY_) * t + start_.y;
    target_->setPosition(std::min(x, 0.0f), y);
}

void ShakeAction::stop() {
    // The position is restored before the base class ends the action, while target_ is still
    // needed.
    if (target_) target_->setPosition(start_);
    ActionInterval::stop();
}
