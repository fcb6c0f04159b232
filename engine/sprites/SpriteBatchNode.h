#pragma once
// A parent for many sprites of one texture, drawn together as one batch of triangles.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace tern {

class Texture;

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    // An image file (TextureCache names); null when it cannot be loaded.
    static SpriteBatchNode* create(const std::string& fileName, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);
    using Node::init;
    bool init(Texture* texture, size_t capacity);

    Texture* getTexture() const { return texture_.get(); }

    // Children are sprites of the batch texture; anything else is still drawn, only not in the batch,
    // and logged as a warning.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;

    // Draws the subtree with consecutive quads of the batch texture merged into single draw calls.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void describe(NodeDescription& description) const override;

private:
    RefPtr<Texture> texture_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace tern
