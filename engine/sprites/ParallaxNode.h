#pragma once
// Children that move at their own fraction of the node's movement (far views scroll slower).

#include <vector>

#include "engine/scene/Node.h"

namespace tern {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create() { return createObject<ParallaxNode>(); }

    // The child appears at offset + ratio × (the node's position, ancestors' positions included),
    // component-wise; a ratio of 0 keeps it fixed while the node (or a layer holding it) moves, 1 moves it
    // with the node.
    void addChild(Node* child, int zOrder, const Point& ratio, const Point& offset);
    // Without a ratio a child moves with the node, at the position it has now.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void describe(NodeDescription& description) const override;

private:
    struct Entry {
        Node* child;  // owned through the children list
        Point ratio;
        Point offset;
    };
    void placeChild(const Entry& entry) const;
    Point absolutePosition() const;

    std::vector<Entry> entries_;
    Point placedFor_;
    bool placed_ = false;
};

}  // namespace tern
