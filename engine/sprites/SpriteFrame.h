#pragma once
// A named piece of a texture: the rectangle a sprite shows, as packed in a sprite sheet.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace tern {

class SpriteFrame : public Ref {
public:
    // `rect` is in texture pixels, origin top-left. A rotated frame is stored turned 90° clockwise in the
    // texture, so its rect there is `rect.size` swapped. `offset` moves the trimmed picture from the centre
    // of `originalSize` (y up); `originalSize` is the untrimmed size the sprite takes as content size.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize) {
        return createObjectWith<SpriteFrame>(
            [&](SpriteFrame& frame) { return frame.init(texture, rect, rotated, offset, originalSize); });
    }
    // The whole texture as one frame.
    static SpriteFrame* create(Texture* texture) {
        Size s = texture ? texture->getContentSize() : Size();
        return create(texture, Rect(Point(), s), false, Point(), s);
    }

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Point& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The sheet's frame name, when it came from one.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    friend class ObjectFactory;
    SpriteFrame() = default;
    bool init(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
              const Size& originalSize) {
        texture_ = texture;
        rect_ = rect;
        rotated_ = rotated;
        offset_ = offset;
        originalSize_ = originalSize;
        return true;
    }

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace tern
