#pragma once
// A node that draws one picture: a texture rectangle or a sprite-sheet frame, tinted and faded.

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"

namespace tern {

class Sprite : public Node {
public:
    // An empty sprite: draws nothing until it gets a texture or frame.
    static Sprite* create();
    // A whole image file (TextureCache names); null when it cannot be loaded.
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of a loaded sheet; null when there is no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& fileName, const Rect* rect);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the frame (its texture, rectangle, trim offset and untrimmed size as content size).
    void setDisplayFrame(SpriteFrame* frame);
    // The same by frame name; a missing frame leaves the sprite as it was.
    void setDisplayFrameWithName(const std::string& name);
    // What is shown now as a frame: the frame last set, or a new one when the rectangle changed since.
    SpriteFrame* displayFrame() const;
    // True when the sprite shows that frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The name shown in the tree dump: the frame name or the file name.
    const std::string& getDisplayName() const { return displayName_; }

    // Shows a rectangle of the texture (texture pixels, top-left origin); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    // `untrimmedSize` becomes the content size; the picture sits at its centre moved by `offset`.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize,
                        const Point& offset = Point());
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    const Point& getOffsetPosition() const { return offset_; }

    Texture* getTexture() const { return texture_.get(); }
    // Keeps the current rectangle; a sprite without one shows the whole texture.
    void setTexture(Texture* texture);

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // Additive blending for glows and flashes.
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    // The quad in node space (bottom-left, bottom-right, top-left, top-right) with its texture
    // coordinates; the colour is filled in at draw time.
    const Vertex* getLocalQuad() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

private:
    void updateQuad() const;

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    std::string displayName_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    mutable bool quadDirty_ = true;
    mutable Vertex localQuad_[4];
    Vertex worldQuad_[4];
};

}  // namespace tern
