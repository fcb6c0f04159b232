#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace tern {

namespace {
// Keeps a reference-counted handler (a layer) alive while it handles an event: it may remove itself
// from the tree, dropping its last other reference.
RefPtr<Ref> keepAlive(TouchHandler* handler) {
    // A handler that is not a Ref gives a null pointer here, so nothing holds it: it must not be
    // destroyed during its own callback.
    return RefPtr<Ref>(dynamic_cast<Ref*>(handler));
}
}  // namespace

TouchHandler::~TouchHandler() {
    // A handler that dies while registered must never be called again.
    if (Director::hasInstance()) Director::getInstance()->getTouchDispatcher().removeHandler(this);
}

void TouchDispatcher::sortEntries() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // The order number breaks ties: priority/order pairs 0/3, -128/7 and 0/1 sort to -128/7,
        // 0/1, 0/3.
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
}

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows) {
    // An entry marked as removed does not count, so a handler that removed itself during a
    // dispatch can register again at once and gets a new order number.
    if (!handler || hasHandler(handler)) return;
    entries_.push_back({handler, priority, nextOrder_++, swallows, false});
    sortEntries();
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    for (Entry& e : entries_)
        if (e.handler == handler) e.removed = true;
    for (auto& [id, active] : touches_) {
        auto& claimed = active.claimedBy;
        // Claims go immediately, even during a dispatch, so a finish loop that is still running
        // sees holdsTouch turn false for this handler.
        claimed.erase(std::remove(claimed.begin(), claimed.end(), handler), claimed.end());
    }
    compact();
}

void TouchDispatcher::compact() {
    // While a dispatch walks the list, entries are only marked; they are dropped once it ends.
    if (dispatching_ != 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
    // setPriority leaves the list unsorted while a dispatch runs; the order is restored here.
    sortEntries();
}

void TouchDispatcher::removeAllHandlers() {
    for (Entry& e : entries_) e.removed = true;
    for (auto& [id, active] : touches_) active.claimedBy.clear();
    compact();
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    for (Entry& e : entries_)
        if (e.handler == handler && !e.removed) e.priority = priority;
    if (dispatching_ == 0) sortEntries();
}

// Compares addresses without dereferencing the handler, so it may be asked about one that has
// already been destroyed.
bool TouchDispatcher::isLive(const TouchHandler* handler) const {
    for (const Entry& e : entries_)
        if (e.handler == handler && !e.removed) return true;
    return false;
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return isLive(handler);
}

size_t TouchDispatcher::handlerCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

namespace {
// Between a scene change's request and the frame that makes it, the screen on stage is leaving: it
// takes no new touch, and a touch it holds ends as cancelled, so none of its buttons fires.
bool sceneIsLeaving() {
    return Director::hasInstance() && Director::getInstance()->isChangingScene();
}
}  // namespace

void TouchDispatcher::touchesBegan(int id, Point location) {
    if (!enabled_ || fingersDown_.count(id) || sceneIsLeaving()) return;
    // Every finger counts, whether or not a handler claimed it.
    if (singleTouch_ && !fingersDown_.empty()) return;
    fingersDown_.insert(id);
    ActiveTouch& active = touches_[id];
    active.touch = Touch::create(id, location);
    RefPtr<Touch> touch = active.touch;

    // Walk a snapshot: handlers added during dispatch wait for the next touch.
    ++dispatching_;
    const int outerId = dispatchingId_;
    dispatchingId_ = id;
    std::vector<Entry> snapshot = entries_;
    std::vector<TouchHandler*> claimed;
    for (const Entry& e : snapshot) {
        if (!isLive(e.handler)) continue;
        RefPtr<Ref> keepHandler = keepAlive(e.handler);
        if (e.handler->onTouchBegan(touch.get())) {
            claimed.push_back(e.handler);
            if (e.swallows) break;
        }
    }
    dispatchingId_ = outerId;
    --dispatching_;
    compact();
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // A handler removed during its own began no longer holds the touch.
    for (TouchHandler* h : claimed)
        if (isLive(h)) it->second.claimedBy.push_back(h);
    if (it->second.claimedBy.empty()) touches_.erase(it);
}

void TouchDispatcher::touchesMoved(int id, Point location) {
    finish(id, location, Phase::Moved);
}
void TouchDispatcher::touchesEnded(int id, Point location) {
    finish(id, location, sceneIsLeaving() ? Phase::Cancelled : Phase::Ended);
}
void TouchDispatcher::touchesCancelled(int id, Point location) {
    finish(id, location, Phase::Cancelled);
}

void TouchDispatcher::finish(int id, Point location, Phase phase) {
    if (phase != Phase::Moved) fingersDown_.erase(id);
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second.touch;
    touch->moveTo(location);
    std::vector<TouchHandler*> claimed = it->second.claimedBy;
    if (phase != Phase::Moved) touches_.erase(it);

    ++dispatching_;
    const int outerId = dispatchingId_;
    dispatchingId_ = id;
    for (TouchHandler* h : claimed) {
        if (!isLive(h)) continue;
        // A handler whose touch was taken away during this move hears nothing more of it.
        if (phase == Phase::Moved && !holdsTouch(id, h)) continue;
        RefPtr<Ref> keepHandler = keepAlive(h);
        switch (phase) {
            case Phase::Moved:
                h->onTouchMoved(touch.get());
                break;
            case Phase::Ended:
                h->onTouchEnded(touch.get());
                break;
            case Phase::Cancelled:
                h->onTouchCancelled(touch.get());
                break;
        }
    }
    dispatchingId_ = outerId;
    --dispatching_;
    compact();
}

void TouchDispatcher::cancelOtherTouches() {
    std::vector<int> others;
    for (const auto& [id, active] : touches_)
        if (id != dispatchingId_) others.push_back(id);
    for (int id : others) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;
        RefPtr<Touch> touch = it->second.touch;
        std::vector<TouchHandler*> claimed = it->second.claimedBy;
        touches_.erase(it);
        cancelFor(claimed, touch.get());
    }
    compact();
}

void TouchDispatcher::cancelFor(const std::vector<TouchHandler*>& handlers, Touch* touch) {
    ++dispatching_;
    for (TouchHandler* h : handlers) {
        if (!isLive(h)) continue;
        RefPtr<Ref> keepHandler = keepAlive(h);
        h->onTouchCancelled(touch);
    }
    --dispatching_;
}

bool TouchDispatcher::holdsTouch(int id, const TouchHandler* handler) const {
    auto it = touches_.find(id);
    if (it == touches_.end()) return false;
    const auto& claimed = it->second.claimedBy;
    return std::find(claimed.begin(), claimed.end(), handler) != claimed.end();
}

void TouchDispatcher::cancelTouchForOthers(const Touch* touch, TouchHandler* keeper) {
    if (!touch) return;
    auto it = touches_.find(touch->getID());
    if (it == touches_.end() || it->second.touch.get() != touch) return;
    RefPtr<Touch> keep = it->second.touch;
    std::vector<TouchHandler*> others;
    for (TouchHandler* h : it->second.claimedBy)
        if (h != keeper) others.push_back(h);
    it->second.claimedBy.erase(std::remove_if(it->second.claimedBy.begin(), it->second.claimedBy.end(),
                                              [keeper](TouchHandler* h) { return h != keeper; }),
                               it->second.claimedBy.end());
    cancelFor(others, keep.get());
    compact();
}

}  // namespace tern
