#include "engine/sprites/ParallaxNode.h"

#include <algorithm>

namespace tern {

void ParallaxNode::addChild(Node* child, int zOrder, const Point& ratio, const Point& offset) {
    if (!child) return;
    Node::addChild(child, zOrder, child->getTag());
    if (child->getParent() != this) return;
    entries_.push_back(Entry{child, ratio, offset});
    placed_ = false;
}

void ParallaxNode::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    Node::addChild(child, zOrder, tag);
    if (child->getParent() != this) return;
    entries_.push_back(Entry{child, Point(1, 1), child->getPosition()});
    placed_ = false;
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [child](const Entry& e) { return e.child == child; }),
                   entries_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    entries_.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

// The node's position summed with its ancestors': a parallax node inside a scrolling layer moves with
// the layer's scroll too, and its children follow that whole move at their ratio.
Point ParallaxNode::absolutePosition() const {
    Point p = getPosition();
    for (const Node* n = getParent(); n; n = n->getParent()) p = p + n->getPosition();
    return p;
}

// The child lands on offset + ratio × the absolute position: the move of the node and its ancestors is
// taken out again in the proportion the ratio leaves.
void ParallaxNode::placeChild(const Entry& entry) const {
    const Point p = absolutePosition();
    entry.child->setPosition(
        Point(entry.offset.x + p.x * entry.ratio.x - p.x, entry.offset.y + p.y * entry.ratio.y - p.y));
}

void ParallaxNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                         const Color3B& parentColor) {
    if (!placed_ || placedFor_ != absolutePosition()) {
        for (const Entry& entry : entries_) placeChild(entry);
        placedFor_ = absolutePosition();
        placed_ = true;
    }
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

void ParallaxNode::describe(NodeDescription& description) const {
    description.kind = "ParallaxNode";
}

}  // namespace tern
