/*
 * Draws a picture as a 3 by 3 grid of quads whose corners keep their size while the rest
 * stretches. The factories turn a file, frame name or frame into a SpriteFrame and hand it to
 * init(), which builds the fixed index list and sets the default insets and size. Changing the
 * size or the insets only marks the geometry dirty; the next draw() rebuilds the node-space
 * vertices through updateGeometry(), then transforms and tints them into one drawTriangles call.
 */
#include "engine/sprites/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/sprites/FrameGeometry.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace tern {

namespace {

Scale9Sprite* make(SpriteFrame* frame, const Rect& capInsets, const std::string& displayName) {
    if (!frame) return nullptr;
    return createObjectWith<Scale9Sprite>(
        [&](Scale9Sprite& sprite) { return sprite.init(frame, capInsets, displayName); });
}

// Splits a length into the two fixed ends and the stretched middle: the ends keep their size while they
// fit and shrink in proportion when they do not. The inner edges fall on whole points, so slices side by
// side meet without a gap where a renderer rounds each slice to whole pixels.
void splitAxis(float target, float start, float end, float out[4]) {
    float scale = start + end > target && start + end > 0 ? target / (start + end) : 1.0f;
    out[0] = 0;
    out[1] = std::round(start * scale);
    // Rounding can make the ends overlap: target 5 with ends of 5 and 5 scales both to 2.5, each
    // rounds to 3, and 5 - 3 = 2 lies left of 3. The max holds the edge at 3, so the middle is
    // empty rather than inside out.
    out[2] = std::max(out[1], target - std::round(end * scale));
    out[3] = target;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& fileName, const Rect& capInsets) {
    Texture* texture = TextureCache::getInstance()->addImage(fileName);
    return texture ? make(SpriteFrame::create(texture), capInsets, fileName) : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return make(SpriteFrameCache::getInstance()->spriteFrameByName(name), capInsets, name);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make(frame, capInsets, frame ? frame->getName() : std::string());
}

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets, const std::string& displayName) {
    if (!frame || !frame->getTexture()) return false;
    // Set before the calls below, because setCapInsets() and getOriginalSize() read the picture's
    // size through frame_.
    frame_ = frame;
    displayName_ = displayName;
    setAnchorPoint(Point(0.5f, 0.5f));
    for (size_t s = 0; s < kSlices; ++s) {
        const uint16_t base = static_cast<uint16_t>(s * 4);
        // Two triangles sharing the edge 1-2; slice 1 starts at vertex 4 and gets 4, 5, 6, 6, 5,
        // 7. The corner order must match the one in updateGeometry().
        const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
        for (size_t i = 0; i < 6; ++i) indices_[s * 6 + i] = static_cast<uint16_t>(base + quad[i]);
    }
    setCapInsets(capInsets);
    setContentSize(getOriginalSize());
    return true;
}

Size Scale9Sprite::getOriginalSize() const {
    // The packed rectangle, not the frame's untrimmed size, so trimmed borders and the trim offset
    // take no part in the layout.
    return frame_->getRect().size;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f)));
    dirty_ = true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const Size picture = getOriginalSize();
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        // Whole pixels: a slice edge inside a pixel would show as a seam.
        const float capX = std::floor(picture.width / 3), capY = std::floor(picture.height / 3);
        // The centre takes the remainder: a width of 10 gives caps of 3 and a centre of 4.
        insets_ = Rect(capX, capY, picture.width - 2 * capX, picture.height - 2 * capY);
    } else {
        Rect inside = insets.intersection(Rect(Point(), picture));
        if (inside != insets)
            log(LogLevel::Warning, "nine-slice %s: cap insets clipped to the picture", displayName_.c_str());
        insets_ = inside;
    }
    dirty_ = true;
}

void Scale9Sprite::updateGeometry() {
    const Size picture = getOriginalSize();
    const Size& size = getContentSize();
    const float left = insets_.getMinX(), right = picture.width - insets_.getMaxX();
    const float top = insets_.getMinY(), bottom = picture.height - insets_.getMaxY();
    float xs[4], ys[4];
    splitAxis(size.width, left, right, xs);
    // Bottom comes first because node space runs upwards, while the insets are measured from the
    // top.
    splitAxis(size.height, bottom, top, ys);
    // Slice edges in picture pixels: columns from the left, rows measured up from the bottom.
    const float px[4] = {0, left, picture.width - right, picture.width};
    const float pyUp[4] = {0, bottom, picture.height - top, picture.height};
    const Texture* texture = frame_->getTexture();
    const Rect& rect = frame_->getRect();
    const bool rotated = frame_->isRotated();
    Vertex* v = local_;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            for (int corner = 0; corner < 4; ++corner, ++v) {
                // Bit 0 of corner picks the right edge and bit 1 the upper one, giving
                // bottom-left, bottom-right, top-left, top-right.
                const int c = col + (corner & 1), r = row + (corner >> 1);
                v->position = Point(xs[c], ys[r]);
                // Flips the row back to a distance from the top: in a picture 30 high, an edge 10
                // up becomes 20 down.
                v->uv = frameTexCoord(texture, rect, rotated, Point(px[c], picture.height - pyUp[r]));
            }
        }
    }
    dirty_ = false;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (dirty_) updateGeometry();
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Done on each draw, since the transform, colour and opacity can change without setting
    // dirty_.
    for (size_t i = 0; i < kSlices * 4; ++i) {
        world_[i].position = nodeToWorld.apply(local_[i].position);
        world_[i].uv = local_[i].uv;
        world_[i].color = color;
    }
    renderer.drawTriangles(frame_->getTexture(), world_, kSlices * 4, indices_, kSlices * 6,
                           BlendMode::Alpha);
}

void Scale9Sprite::describe(NodeDescription& description) const {
    description.kind = "Scale9Sprite";
    description.extra["frame"] = displayName_;
}

}  // namespace tern
