#pragma once
// A clipped window onto a larger container that the finger drags around, with deceleration after a
// flick and a bounce back inside the limits.
//
// Touches: the view claims touches that begin inside its visible rectangle through two handlers.
//  - Its own handler, at its touch priority (default 0, swallowing), gets touches that nothing asked
//    earlier swallowed; only such touches can be taps (TableView selects the cell under the finger).
//  - A drag watcher just before the menus (at min(priority, menu priority) - 1, not swallowing) sees
//    touches that begin on buttons inside the view too. When any tracked touch moves farther than
//    kDragThreshold, the view starts dragging and takes the touch away from everyone else: the button
//    under the finger is unselected and does not fire.
// So a tap on a button in a cell presses the button, a tap elsewhere in the view is a tap on the view,
// and a drag from anywhere inside scrolls. A touch that comes down while the view is still moving only
// stops it.

#include <memory>

#include "engine/scene/Layer.h"

namespace tern {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };
    // Distance in points a finger must move before a touch becomes a drag.
    static constexpr float kDragThreshold = 7.0f;
    // Time a programmatic animated scroll and the bounce back take, in seconds.
    static constexpr float kAnimationDuration = 0.15f;

    // The container (created when null) is what scrolls; the view's own content size is the view size.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override { return initWithViewSize(Size(200, 200), nullptr); }
    bool initWithViewSize(const Size& viewSize, Node* container);
    ScrollView();
    ~ScrollView() override;

    Node* getContainer() const { return container_; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    // The size of the scrolled content.
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const;

    Direction getDirection() const { return direction_; }
    void setDirection(Direction direction) { direction_ = direction; }
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }

    // The container's position. Limits: the container's far edge may come to the view's edge and no
    // further; a container smaller than the view rests at the view's top (and left) edge.
    Point getContentOffset() const;
    // Clamped into the limits; animated moves take kAnimationDuration.
    void setContentOffset(Point offset, bool animated = false);
    void setContentOffsetInDuration(Point offset, float duration);
    Point minContainerOffset() const;
    Point maxContainerOffset() const;
    bool isDragging() const { return dragging_; }
    // True while a flick decelerates or an animated move runs.
    bool isMoving() const { return motion_ != Motion::None; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // The view's rectangle in world space; touches outside it are not claimed.
    Rect getViewRectInWorld() const;
    bool isShownOnScreen() const;

    void registerWithTouchDispatcher() override;
    void setTouchEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void describe(NodeDescription& description) const override;

protected:
    // Runs after every change of the offset, before the delegate hears of it.
    virtual void onScrolled() {}
    // A touch of the view's own handler that ended without becoming a drag.
    virtual void onTap(Touch*) {}
    // The view's own handler claimed a touch / the touch became a drag or was cancelled before a tap.
    virtual void onPress(Touch*) {}
    virtual void onPressEnded() {}
    Point clampOffset(Point offset) const;

private:
    class DragWatcher;
    enum class Motion { None, Decelerating, Animating };

    bool beginTracking(Touch* touch);
    void trackMove(Touch* touch, TouchHandler* mover);
    void endTracking(Touch* touch, bool cancelled);
    void moveBy(Point delta);
    void applyOffset(Point offset);
    void startMotion(Motion motion);
    void stopMotion();
    void tick(float dt);
    void tickDecelerate(float dt);
    void tickAnimate(float dt);
    void relocate();
    Point axisMask(Point delta) const;

    Node* container_ = nullptr;
    ScrollViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;

    std::unique_ptr<DragWatcher> watcher_;
    const Touch* tracked_ = nullptr;
    bool pressed_ = false;  // the own handler claimed the tracked touch
    bool dragging_ = false;
    bool stoppedMotion_ = false;  // the tracked touch came down on a moving view
    Point velocity_;              // points per frame at 60 frames per second
    unsigned long lastMoveFrame_ = 0;
    Motion motion_ = Motion::None;
    Point animFrom_, animTo_;
    float animTime_ = 0, animDuration_ = 0;
};

}  // namespace tern
