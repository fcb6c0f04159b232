/*
 * Scrolls a container node behind a fixed window by dragging, flicking or animation. A separate
 * watcher follows the touch ahead of the buttons and decides whether it is a drag, while the
 * view's own handler only marks a press when no button took the touch. When the finger lifts, a
 * press becomes a tap, and a drag becomes a flick or a return to the allowed range. Flicks and
 * animations share one scheduled tick and one motion state, so starting one replaces the other.
 * New offsets go through applyOffset, which moves the container and then reports the change.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace tern {

namespace {
// Share of a flick's speed kept per 1/60 s, and the speed below which it stops.
constexpr float kDeceleration = 0.95f;
constexpr float kStopSpeed = 0.5f;
// The most frames that may pass between the last move and the lift for the drag still to count as
// a flick.
constexpr unsigned long kFlickFrames = 2;

TouchDispatcher& dispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}
}  // namespace

// Sees touches before the menus so that a drag starting on a button still scrolls (see the header).
class ScrollView::DragWatcher : public TouchHandler {
public:
    explicit DragWatcher(ScrollView& owner) : owner_(owner) {}
    bool onTouchBegan(Touch* touch) override { return owner_.beginTracking(touch); }
    // The watcher names itself as the mover, so that cancelling the touch for the other handlers
    // leaves it receiving the moves.
    void onTouchMoved(Touch* touch) override { owner_.trackMove(touch, this); }
    void onTouchEnded(Touch* touch) override { owner_.endTracking(touch, false); }
    void onTouchCancelled(Touch* touch) override { owner_.endTracking(touch, true); }

private:
    ScrollView& owner_;
};

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createObjectWith<ScrollView>(
        [&](ScrollView& view) { return view.initWithViewSize(viewSize, container); });
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    container_ = container ? container : Node::create();
    if (container_->getParent()) return false;
    container_->ignoreAnchorPointForPosition(false);
    // With the anchor at the bottom-left corner the container's position is the content offset
    // itself, and scaling keeps that corner in place.
    container_->setAnchorPoint(Point());
    container_->setPosition(Point());
    addChild(container_);
    setContentSize(viewSize);
    setTouchEnabled(true);
    return true;
}

ScrollView::ScrollView() : watcher_(std::make_unique<DragWatcher>(*this)) {}
ScrollView::~ScrollView() = default;

void ScrollView::setViewSize(const Size& size) {
    setContentSize(size);
    onScrolled();
}

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
    onScrolled();
}

const Size& ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

// --- Offsets ---

Point ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Point ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    Size content(getContainerSize().width * container_->getScaleX(),
                 getContainerSize().height * container_->getScaleY());
    // For a 100 by 100 view and 300 by 400 content this gives (-200, -300). Content only 60 high
    // gives y 40, which rests it against the top edge.
    return Point(std::min(0.0f, view.width - content.width), view.height - content.height);
}

Point ScrollView::maxContainerOffset() const {
    const Size& view = getViewSize();
    float contentHeight = getContainerSize().height * container_->getScaleY();
    // Content shorter than the view gets the same y here as in the minimum, 40 in a view of 100
    // with content of 60, so it has no vertical play. Taller content gets 0.
    return Point(0, std::max(0.0f, view.height - contentHeight));
}

Point ScrollView::clampOffset(Point offset) const {
    Point lo = minContainerOffset(), hi = maxContainerOffset();
    // std::clamp needs its low bound not above its high one. That holds because the lowest x is at
    // most 0 and the highest y is at least the lowest.
    return Point(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // Ends any running motion first, as its next tick would otherwise overwrite the new offset.
    stopMotion();
    applyOffset(clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Point offset, float duration) {
    // Written this way round to catch NaN as well as zero and negative durations; tickAnimate
    // divides by the duration.
    if (!(duration > 0)) {
        setContentOffset(offset, false);
        return;
    }
    animFrom_ = getContentOffset();
    animTo_ = clampOffset(offset);
    animTime_ = 0;
    animDuration_ = duration;
    startMotion(Motion::Animating);
}

void ScrollView::applyOffset(Point offset) {
    container_->setPosition(offset);
    onScrolled();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

Point ScrollView::axisMask(Point delta) const {
    switch (direction_) {
        case Direction::Horizontal:
            return Point(delta.x, 0);
        case Direction::Vertical:
            return Point(0, delta.y);
        case Direction::Both:
            break;
    }
    return delta;
}

void ScrollView::moveBy(Point delta) {
    Point offset = getContentOffset() + delta;
    // A bounceable view may be dragged past its edges; relocate brings it back after the lift.
    applyOffset(bounceable_ ? offset : clampOffset(offset));
}

// --- Motion after the finger lifts ---

void ScrollView::startMotion(Motion motion) {
    motion_ = motion;
    if (!isScheduled(&ScrollView::tick)) schedule(&ScrollView::tick);
}

void ScrollView::stopMotion() {
    motion_ = Motion::None;
    unschedule(&ScrollView::tick);
}

void ScrollView::tick(float dt) {
    if (motion_ == Motion::Decelerating) {
        tickDecelerate(dt);
    } else if (motion_ == Motion::Animating) {
        tickAnimate(dt);
    } else {
        stopMotion();
    }
}

void ScrollView::tickDecelerate(float dt) {
    // velocity_ is a distance per 1/60 s, so longer frames count for more. A dt of 1/30 s moves
    // the content by twice the velocity and multiplies the speed by 0.95 twice, about 0.90.
    float frames = dt * 60.0f;
    Point offset = getContentOffset() + velocity_ * frames;
    velocity_ = velocity_ * std::pow(kDeceleration, frames);
    Point clamped = clampOffset(offset);
    bool outside = clamped != offset;
    applyOffset(bounceable_ ? offset : clamped);
    // Crossing an edge ends the flick at once. If bouncing let the content overshoot, relocate
    // animates it back; otherwise it is already in range and relocate does nothing.
    if (outside || velocity_.length() < kStopSpeed) {
        stopMotion();
        relocate();
    }
}

void ScrollView::tickAnimate(float dt) {
    animTime_ += dt;
    float k = std::min(1.0f, animTime_ / animDuration_);
    // Eases out: halfway through the time the content has covered 0.75 of the way.
    float eased = 1 - (1 - k) * (1 - k);
    // Stops before the last offset is applied, so that a scroll handler may start a new motion
    // without having it cancelled here.
    if (k >= 1) stopMotion();
    applyOffset(animFrom_ + (animTo_ - animFrom_) * eased);
}

void ScrollView::relocate() {
    Point target = clampOffset(getContentOffset());
    if (target != getContentOffset()) setContentOffsetInDuration(target, kAnimationDuration);
}

// --- Touches ---

Rect ScrollView::getViewRectInWorld() const {
    const Size& view = getViewSize();
    return nodeToWorldTransform().apply(Rect(0, 0, view.width, view.height));
}

bool ScrollView::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return isRunning();
}

void ScrollView::registerWithTouchDispatcher() {
    // Taken off first so that registering again does not leave the watcher in the dispatcher
    // twice.
    dispatcher().removeHandler(watcher_.get());
    Layer::registerWithTouchDispatcher();
    // One below the lower of the two priorities puts the watcher ahead of both the menus and this
    // view. It does not swallow the touch, so buttons and the own handler still get it.
    dispatcher().addTargetedHandler(watcher_.get(),
                                    std::min(getTouchPriority(), TouchDispatcher::kMenuPriority) - 1, false);
}

void ScrollView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    if (!enabled) dispatcher().removeHandler(watcher_.get());
}

bool ScrollView::beginTracking(Touch* touch) {
    // Only one finger is followed at a time; a second one is refused until the first ends.
    if (tracked_ || !isShownOnScreen() || !getViewRectInWorld().containsPoint(touch->getLocation()))
        return false;
    tracked_ = touch;
    pressed_ = false;
    dragging_ = false;
    velocity_ = Point();
    // A finger on a moving list stops it where it is; that touch is not a tap on what lies under it.
    stoppedMotion_ = isMoving();
    // Must come after the motion has been noted above, since this clears it.
    stopMotion();
    return true;
}

// The own handler: reached only when nothing before it swallowed the touch, i.e. it is not on a button.
bool ScrollView::onTouchBegan(Touch* touch) {
    if (touch != tracked_ || dragging_) return false;
    // The touch is claimed but not marked as a press, so its end produces no tap.
    if (stoppedMotion_) return true;
    pressed_ = true;
    onPress(touch);
    return true;
}

// The watcher, asked earlier, drives tracking; the own handler's later events would repeat them.
void ScrollView::onTouchMoved(Touch*) {}
void ScrollView::onTouchEnded(Touch*) {}
void ScrollView::onTouchCancelled(Touch*) {}

void ScrollView::trackMove(Touch* touch, TouchHandler* mover) {
    if (touch != tracked_) return;
    RefPtr<ScrollView> keep(this);  // the scroll handler may remove the view
    if (!dragging_) {
        // Up to this distance the touch may still become a tap, so nothing scrolls yet.
        if (touch->getLocation().distance(touch->getStartLocation()) <= kDragThreshold) return;
        dragging_ = true;
        if (pressed_) onPressEnded();
        pressed_ = false;
        dispatcher().cancelTouchForOthers(touch, mover);
        // The first step covers the whole way from the start of the touch, so the content does not
        // trail the finger by the threshold.
        moveBy(axisMask(touch->getLocation() - touch->getStartLocation()));
        return;
    }
    velocity_ = axisMask(touch->getDelta());
    lastMoveFrame_ = Director::getInstance()->getTotalFrames();
    moveBy(velocity_);
}

void ScrollView::endTracking(Touch* touch, bool cancelled) {
    if (touch != tracked_) return;
    RefPtr<ScrollView> keep(this);  // a tap handler may remove the view
    // Cleared before any handler runs, so that code called from here finds no touch in progress.
    tracked_ = nullptr;
    bool wasPressed = pressed_;
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        // A finger that rested for a few frames before lifting does not flick.
        bool rested = Director::getInstance()->getTotalFrames() - lastMoveFrame_ > kFlickFrames;
        // If the last move came in frame 100, a lift in frame 102 still flicks but one in frame
        // 103 does not.
        if (!cancelled && !rested && velocity_.length() >= kStopSpeed) {
            startMotion(Motion::Decelerating);
        } else {
            relocate();
        }
        return;
    }
    // No press means that a button took the touch or that it stopped a moving list; neither is a
    // tap.
    if (!wasPressed) return;
    onPressEnded();
    if (!cancelled) onTap(touch);
}

void ScrollView::onExit() {
    // The touch is forgotten below and its end will be ignored, so the press has to be ended here.
    if (tracked_ && pressed_) onPressEnded();
    tracked_ = nullptr;
    pressed_ = dragging_ = false;
    dispatcher().removeHandler(watcher_.get());
    Layer::onExit();
}

// --- Drawing ---

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const Size& view = getViewSize();
    // The clip uses the transform passed down for this draw and is set in world space. Each push
    // needs its pop after the children are drawn, or the clip would also cut whatever is drawn
    // later.
    renderer.pushClip((parentToWorld * nodeToParentTransform()).apply(Rect(0, 0, view.width, view.height)));
    Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

void ScrollView::describe(NodeDescription& description) const {
    description.kind = "ScrollView";
    description.extra["offsetX"] = static_cast<double>(getContentOffset().x);
    description.extra["offsetY"] = static_cast<double>(getContentOffset().y);
}

}  // namespace tern
