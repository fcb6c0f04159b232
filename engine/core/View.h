#pragma once
// The window (or surface) the game is shown in, and how design points map onto its pixels.

#include "engine/base/Geometry.h"

namespace tern {

enum class ResolutionPolicy {
    ExactFit,  // the design area fills the frame on both axes; the aspect ratio is not kept
};

class View {
public:
    // The process-wide view that the host (or the app's Java side) sizes.
    static View* sharedView();

    void setFrameSize(float width, float height) { frameSize_ = Size(width, height); }
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    float getScaleX() const { return designSize_.width > 0 ? frameSize_.width / designSize_.width : 1; }
    float getScaleY() const { return designSize_.height > 0 ? frameSize_.height / designSize_.height : 1; }
    // With exact fit the whole design area is visible.
    Size getVisibleSize() const { return designSize_; }
    Point getVisibleOrigin() const { return Point(); }

    // A window pixel (origin top-left, y down) to a design point (origin bottom-left, y up).
    Point windowToDesign(Point pixel) const {
        return Point(pixel.x / getScaleX(), designSize_.height - pixel.y / getScaleY());
    }
    Point designToWindow(Point design) const {
        return Point(design.x * getScaleX(), (designSize_.height - design.y) * getScaleY());
    }

private:
    Size frameSize_{800, 480};
    Size designSize_{800, 480};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace tern
