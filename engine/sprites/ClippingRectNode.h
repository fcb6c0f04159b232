#pragma once
// Draws its children only inside a rectangle of its own space (scissor clipping).

#include "engine/scene/Node.h"

namespace tern {

class ClippingRectNode : public Node {
public:
    static ClippingRectNode* create() { return createObject<ClippingRectNode>(); }
    static ClippingRectNode* create(const Rect& region);
    bool init() override { return true; }
    bool init(const Rect& region);

    // In node space; by default the node's content rectangle.
    void setClippingRegion(const Rect& region);
    Rect getClippingRegion() const;
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    // The clipping region in world (design) space under a node-to-world transform: the bounding box of
    // the transformed rectangle, so negative scales give a non-negative rectangle.
    static Rect worldRect(const Rect& region, const AffineTransform& nodeToWorld);

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void describe(NodeDescription& description) const override;

private:
    Rect region_;
    bool hasRegion_ = false;
    bool enabled_ = true;
};

}  // namespace tern
