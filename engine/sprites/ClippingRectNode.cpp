/*
 * Clips a subtree by pushing a world-space rectangle on the renderer, visiting the node as usual
 * and popping the rectangle again. With clipping off, the visit goes straight to Node.
 */
#include "engine/sprites/ClippingRectNode.h"

#include "engine/render/Renderer.h"

namespace tern {

ClippingRectNode* ClippingRectNode::create(const Rect& region) {
    return createObject<ClippingRectNode>(region);
}

bool ClippingRectNode::init(const Rect& region) {
    setClippingRegion(region);
    return true;
}

void ClippingRectNode::setClippingRegion(const Rect& region) {
    region_ = region;
    hasRegion_ = true;
}

Rect ClippingRectNode::getClippingRegion() const {
    // Without a set region the content size is read on each call, so the clip follows later
    // resizing. A region once set stays in force, even an empty one.
    return hasRegion_ ? region_ : Rect(Point(), getContentSize());
}

Rect ClippingRectNode::worldRect(const Rect& region, const AffineTransform& nodeToWorld) {
    return nodeToWorld.apply(region);
}

void ClippingRectNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                             const Color3B& parentColor) {
    if (!isVisible()) return;
    if (!enabled_) {
        Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // The region is in node space, so the node's own transform is joined to the parent's here;
    // Node::visit() below still takes the parent's alone.
    renderer.pushClip(worldRect(getClippingRegion(), parentToWorld * nodeToParentTransform()));
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

void ClippingRectNode::describe(NodeDescription& description) const {
    description.kind = "ClippingRectNode";
    description.extra["clipping"] = enabled_;
}

}  // namespace tern
