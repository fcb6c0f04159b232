/*
 * Shows one rectangle of a texture as a quad, whether it comes from an image file, a texture or a
 * sheet frame. The different ways in meet in the long setTextureRect, which stores rectangle,
 * rotation and trim offset and sets the content size. Changes there, to the texture or to the
 * flips only raise quadDirty_; getLocalQuad rebuilds the node-space quad when somebody asks for
 * it. Drawing then transforms that quad and adds the displayed colour and opacity.
 */
#include "engine/sprites/Sprite.h"

#include "engine/base/Log.h"
#include "engine/sprites/FrameGeometry.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace tern {

Sprite* Sprite::create() {
    return createObject<Sprite>();
}

Sprite* Sprite::create(const std::string& fileName) {
    return createObjectWith<Sprite>([&](Sprite& s) { return s.initWithFile(fileName, nullptr); });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    return createObjectWith<Sprite>([&](Sprite& s) { return s.initWithFile(fileName, &rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    // Checked here because the texture's size is read before initWithTexture can refuse a null.
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Point(), texture->getContentSize()), false);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return createObjectWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createObjectWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init() {
    // The other init functions call this as well, so sprites made from files, textures or frames
    // also start with a centred anchor.
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& fileName, const Rect* rect) {
    Texture* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) return false;
    if (!initWithTexture(texture, rect ? *rect : Rect(Point(), texture->getContentSize()), false))
        return false;
    // Set last, because initWithTexture has just put the texture's own name there.
    displayName_ = fileName;
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    init();
    texture_ = texture;
    displayName_ = texture->getName();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    init();
    setDisplayFrame(frame);
    return true;
}

// Null leaves the sprite as it was, which setDisplayFrameWithName relies on for unknown names.
// Flips, anchor and blend mode carry over to the new frame.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->getTexture();
    // A frame without a name borrows the texture's name, if there is a texture.
    displayName_ = frame->getName().empty() && texture_ ? texture_->getName() : frame->getName();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize(), frame->getOffset());
}

void Sprite::setDisplayFrameWithName(const std::string& name) {
    setDisplayFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

SpriteFrame* Sprite::displayFrame() const {
    // Changing the texture or rectangle does not clear frame_, so it has to be checked against
    // what is shown. When it no longer matches, each call builds another frame and does not keep
    // it; compare with isFrameDisplayed rather than by pointer.
    if (frame_ && isFrameDisplayed(frame_.get())) return frame_.get();
    SpriteFrame* frame = SpriteFrame::create(texture_.get(), rect_, rotated_, offset_, getContentSize());
    frame->setName(displayName_);
    return frame;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Trim offset and untrimmed size are not compared, so frames differing only in those count as
    // the same.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

void Sprite::setTextureRect(const Rect& rect) {
    // Also drops any rotation and trim offset left from an earlier frame.
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize, const Point& offset) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    setContentSize(untrimmedSize);
    quadDirty_ = true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    // Only a sprite whose rectangle has no size takes over the whole texture. A null texture keeps
    // the rectangle for the next one.
    if (texture && rect_.size == Size()) setTextureRect(Rect(Point(), texture->getContentSize()));
    quadDirty_ = true;
}

void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    quadDirty_ = true;
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    quadDirty_ = true;
}

// Can be const because the quad and its flag are mutable. The pointer refers to the sprite's own
// array, whose contents change with the next rebuild.
const Vertex* Sprite::getLocalQuad() const {
    if (quadDirty_) updateQuad();
    return localQuad_;
}

void Sprite::updateQuad() const {
    const Size& content = getContentSize();
    const float w = rect_.size.width, h = rect_.size.height;
    // The trimmed picture sits at the centre of the untrimmed size, moved by the offset (y up).
    float x0 = (content.width - w) / 2 + offset_.x;
    float y0 = (content.height - h) / 2 + offset_.y;
    // Mirroring happens within the untrimmed size, so uneven margins swap sides. With content
    // width 100, picture width 60 and offset 5, x0 is 25 and becomes 15 when flipped.
    if (flipX_) x0 = content.width - x0 - w;
    if (flipY_) y0 = content.height - y0 - h;
    const Point corners[4] = {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}};
    // The same corners in picture pixels from its top-left, mirrored when flipped.
    const float left = flipX_ ? w : 0, right = flipX_ ? 0 : w;
    const float top = flipY_ ? h : 0, bottom = flipY_ ? 0 : h;
    // A flip swaps only the picture coordinates; the positions keep their corner order, which
    // users of the quad such as ProgressTimer build on.
    const Point picture[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    for (int i = 0; i < 4; ++i) {
        localQuad_[i].position = corners[i];
        localQuad_[i].uv = frameTexCoord(texture_.get(), rect_, rotated_, picture[i]);
    }
    quadDirty_ = false;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    // A renderer that only counts is handed the quad unfilled: headless runs draw thousands a frame.
    if (!renderer.countsOnly()) {
        const Vertex* local = getLocalQuad();
        const Color4B color(getDisplayedColor(), getDisplayedOpacity());
        for (int i = 0; i < 4; ++i) {
            worldQuad_[i].position = nodeToWorld.apply(local[i].position);
            worldQuad_[i].uv = local[i].uv;
            worldQuad_[i].color = color;
        }
    }
    renderer.drawQuad(texture_.get(), worldQuad_, blend_);
}

void Sprite::describe(NodeDescription& description) const {
    description.kind = "Sprite";
    description.extra["frame"] = displayName_;
}

}  // namespace tern
