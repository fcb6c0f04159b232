/*
 * Draws one child sprite through a scissor rectangle worked out afresh on each visit. The stored
 * percentage and the size taken at init give that rectangle in world space. A new percentage
 * therefore shows at the next draw, and the sprite itself is left as it is.
 */
#include "ui/widgets/ZoClipSprite.h"

#include "engine/render/Renderer.h"
#include "engine/sprites/Sprite.h"

using namespace tern;

ZoClipSprite* ZoClipSprite::nodeWithSprite(Sprite* sprite, bool fromRight) {
    return createObject<ZoClipSprite>(sprite, fromRight);
}

bool ZoClipSprite::init(Sprite* sprite, bool fromRight) {
    if (!sprite) return false;
    sprite_ = sprite;
    fromRight_ = fromRight;
    // The size is read once here, so a later change of the sprite's content size does not move the
    // clip.
    width_ = static_cast<int>(sprite->getContentSize().width);
    height_ = static_cast<int>(sprite->getContentSize().height);
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(Point(0, 0));
    addChild(sprite);
    return true;
}

void ZoClipSprite::setPercent(int percent) {
    percent_ = percent < 0 ? 0 : percent;
}

Rect ZoClipSprite::getViewRect() const {
    Point origin = convertToWorldSpace(Point(0, 0));
    float scaleX = 1;
    float scaleY = 1;
    for (const Node* node = this; node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    // With a negative scale the sprite extends left of its origin: at origin 300, width 50 and
    // scale -2 the rectangle starts at 200 and is 100 wide.
    if (scaleX < 0) {
        origin.x += static_cast<float>(width_) * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        origin.y += static_cast<float>(height_) * scaleY;
        scaleY = -scaleY;
    }
    return Rect(origin.x, origin.y, static_cast<float>(width_) * scaleX,
                static_cast<float>(height_) * scaleY);
}

Rect ZoClipSprite::getClipRect() const {
    const Rect view = getViewRect();
    const float shown = view.size.width * static_cast<float>(percent_) / 100;
    // For a view at x 100 and 200 wide, 25 percent covers 100 to 150 from the left, or 250 to 300
    // from the right.
    const float x = fromRight_ ? view.origin.x + view.size.width * static_cast<float>(100 - percent_) / 100
                               : view.origin.x;
    return Rect(x, view.origin.y, shown, view.size.height);
}

void ZoClipSprite::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                         const Color3B& parentColor) {
    if (!isVisible()) return;
    // Push and pop must stay paired, so the hidden case returns before the push.
    renderer.pushClip(getClipRect());
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

void ZoClipSprite::describe(NodeDescription& description) const {
    description.kind = "ZoClipSprite";
    description.extra["percent"] = static_cast<double>(percent_);
}
