/*
 * Each action does its work in update(), which ActionInstant::step() calls with progress 1 and
 * which a sequence or spawn calls directly in the same way. The actions that change the node do
 * nothing while no target is bound, whereas the function calls need only a function.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace tern {

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAction<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn, Ref* keepAlive) {
    fn_ = std::move(fn);
    keepAlive_ = keepAlive;
    return true;
}

void CallFunc::update(float) {
    if (!fn_) return;
    // The call may stop this action and drop the last other reference to it.
    RefPtr<CallFunc> self(this);
    // A copy is called, so the running function stays intact even if the call gives this action a
    // new one through init().
    auto fn = fn_;
    fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAction<CallFuncN>(std::move(fn));
}

bool CallFuncN::init(std::function<void(Node*)> fn, Ref* keepAlive) {
    fn_ = std::move(fn);
    keepAlive_ = keepAlive;
    return true;
}

void CallFuncN::update(float) {
    if (!fn_) return;
    RefPtr<CallFuncN> self(this);
    auto fn = fn_;
    // The target is read at this moment, so the function receives null if the action is not bound
    // to a node.
    fn(target_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAction<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Show* Show::create() {
    return createAction<Show>();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createAction<Hide>();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Point& position) {
    return createAction<Place>(position);
}

bool Place::init(const Point& position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace tern
