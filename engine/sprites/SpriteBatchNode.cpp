/*
 * Draws a subtree of sprites that share one texture in as few renderer calls as their order
 * allows. For each visit the node wraps the real renderer in a BatchingRenderer and passes that
 * down the tree. The wrapper gathers matching triangles and hands them on when the texture, blend
 * mode or clip changes or the vertex limit is reached. The vertex and index buffers belong to the
 * node, so their memory is reused from one visit to the next.
 */
#include "engine/sprites/SpriteBatchNode.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"

namespace tern {

namespace {

// Stands between the subtree and the real renderer and merges consecutive triangles of the batch
// texture into one call; anything else (other textures, clips) first flushes what was gathered. For a
// renderer that only counts, the same calls are made with the counts alone and nothing is copied.
class BatchingRenderer : public Renderer {
public:
    BatchingRenderer(Renderer& target, const Texture* texture, std::vector<Vertex>& vertices,
                     std::vector<uint16_t>& indices)
        : target_(target), texture_(texture), vertices_(vertices), indices_(indices) {
        vertices_.clear();
        indices_.clear();
    }

    void beginFrame(Size designSize, Color4B clear) override { target_.beginFrame(designSize, clear); }
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode blend) override {
        // Flushing first keeps the drawing order: what was gathered earlier must end up beneath
        // this call. A single call above the limit could not be indexed within a batch, so it goes
        // through unmerged.
        if (texture != texture_ || vertexCount > kMaxVertices) {
            flush();
            target_.drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
            return;
        }
        // After 16383 quads, 65532 vertices are gathered; four more would exceed 65535, so the
        // next quad starts a new batch.
        if (blend != blend_ || vertexCount_ + vertexCount > kMaxVertices) flush();
        blend_ = blend;
        if (!countsOnly_) {
            // Incoming indices count from the caller's own first vertex. With two quads gathered
            // the base is 8, so index 3 becomes 11. The base must be taken before vertexCount_
            // grows.
            const auto base = static_cast<uint16_t>(vertexCount_);
            vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
            for (size_t i = 0; i < indexCount; ++i)
                indices_.push_back(static_cast<uint16_t>(base + indices[i]));
        }
        vertexCount_ += vertexCount;
        indexCount_ += indexCount;
    }
    void pushClip(const Rect& rect) override {
        // Gathered triangles belong to the clip that was in force when they were issued, so they
        // go out before it changes.
        flush();
        target_.pushClip(rect);
    }
    void popClip() override {
        flush();
        target_.popClip();
    }
    void endFrame() override { target_.endFrame(); }
    bool needsPixels() const override { return target_.needsPixels(); }
    bool countsOnly() const override { return countsOnly_; }

    void flush() {
        // With nothing gathered no call is made, so flushing repeatedly adds no empty draws.
        if (indexCount_ > 0)
            target_.drawTriangles(texture_, vertices_.data(), vertexCount_, indices_.data(), indexCount_,
                                  blend_);
        vertices_.clear();
        indices_.clear();
        vertexCount_ = 0;
        indexCount_ = 0;
    }

private:
    static constexpr size_t kMaxVertices = std::numeric_limits<uint16_t>::max();

    Renderer& target_;
    const Texture* texture_;
    std::vector<Vertex>& vertices_;
    std::vector<uint16_t>& indices_;
    // Initialised from target_, so it must stay declared after it.
    const bool countsOnly_ = target_.countsOnly();
    // Kept apart from the vector sizes, which stay zero when the target only counts.
    size_t vertexCount_ = 0;
    size_t indexCount_ = 0;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileName, size_t capacity) {
    Texture* texture = TextureCache::getInstance()->addImage(fileName);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    return createObject<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(Texture* texture, size_t capacity) {
    if (!texture) return false;
    texture_ = texture;
    // Room for the expected sprites up front, so that the first frames need no allocation.
    vertices_.reserve(capacity * 4);
    // Capacity is only a hint; the vectors grow when more sprites are drawn.
    indices_.reserve(capacity * 6);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // A mismatch is only logged. The child is still added and drawn, but its triangles interrupt
    // the batch.
    if (child && (!sprite || sprite->getTexture() != texture_.get())) {
        log(LogLevel::Warning, "sprite batch %s: child is not a sprite of the batch texture",
            texture_->getName().c_str());
    }
    Node::addChild(child, zOrder, tag);
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                            const Color3B& parentColor) {
    if (!isVisible()) return;
    BatchingRenderer batch(renderer, texture_.get(), vertices_, indices_);
    Node::visit(batch, parentToWorld, parentOpacity, parentColor);
    // The last run is still waiting when the subtree is done; without this flush it would not be
    // drawn.
    batch.flush();
}

void SpriteBatchNode::describe(NodeDescription& description) const {
    description.kind = "SpriteBatchNode";
    description.extra["texture"] = texture_->getName();
}

}  // namespace tern
