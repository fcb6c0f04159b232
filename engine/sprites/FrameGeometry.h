#pragma once
// Where a point of a frame's picture lies in its texture; shared by the nodes that draw frames.

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace tern {

// `rect` is the frame's rectangle (picture size, unrotated); `picturePoint` is in pixels from the
// picture's top-left corner. A rotated picture is stored turned 90° clockwise, so its left column runs
// along the top of its texture region, right to left.
inline Point frameTexCoord(const Texture* texture, const Rect& rect, bool rotated, Point picturePoint) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return Point();
    Point texel =
        rotated ? Point(rect.origin.x + rect.size.height - picturePoint.y, rect.origin.y + picturePoint.x)
                : Point(rect.origin.x + picturePoint.x, rect.origin.y + picturePoint.y);
    return Point(texel.x / static_cast<float>(texture->getPixelsWide()),
                 texel.y / static_cast<float>(texture->getPixelsHigh()));
}

}  // namespace tern
