#pragma once
// Shows a horizontal fraction of one sprite, the left part or the right part, by clipping its drawing to
// a scissor rectangle: changing the fraction costs nothing. The building block of the bars.

#include "engine/scene/Node.h"

namespace tern {
class Sprite;
}

class ZoClipSprite : public tern::Node {
public:
    // Null without a sprite.
    static ZoClipSprite* nodeWithSprite(tern::Sprite* sprite, bool fromRight);
    using tern::Node::init;
    bool init(tern::Sprite* sprite, bool fromRight);

    // Negative values count as 0; values above 100 are kept (the clip then reaches past the sprite).
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    bool isFromRight() const { return fromRight_; }
    tern::Sprite* getSprite() const { return sprite_; }

    // The sprite's rectangle on screen: the node's origin in world space and its size scaled by the node
    // and every ancestor; a negative scale flips the rectangle back so that its size stays positive.
    tern::Rect getViewRect() const;
    // The part of the view rectangle drawn at the current percentage.
    tern::Rect getClipRect() const;

    void visit(tern::Renderer& renderer, const tern::AffineTransform& parentToWorld, uint8_t parentOpacity,
               const tern::Color3B& parentColor) override;
    void describe(tern::NodeDescription& description) const override;

private:
    tern::Sprite* sprite_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int percent_ = 100;
    bool fromRight_ = false;
};
