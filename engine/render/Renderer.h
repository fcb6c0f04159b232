#pragma once
// The interface every drawing node hands its geometry to; backends turn it into pixels (or just count it).

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace tern {

class Texture;

// One corner of a drawn triangle: design-space position, texture coordinate (0..1), tint with alpha.
struct Vertex {
    Point position;
    Point uv;
    Color4B color;
};

enum class BlendMode { Alpha, Additive };

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame of the given design size (800 × 480) cleared to the colour.
    virtual void beginFrame(Size designSize, Color4B clear) = 0;
    // Triangles from a vertex list and index triples. A null texture draws flat colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount, BlendMode blend) = 0;
    // Restricts drawing to a design-space rectangle, intersected with the enclosing clip.
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // False for backends that never look at texture pixels, so that nodes can skip rasterising text.
    virtual bool needsPixels() const { return true; }
    // True for backends that draw nothing and only count what they are handed: they never read the
    // vertices or indices, so drawers may skip filling them in (the counts must still be right).
    virtual bool countsOnly() const { return false; }

    // A quad given as bottom-left, bottom-right, top-left, top-right.
    void drawQuad(const Texture* texture, const Vertex quad[4], BlendMode blend = BlendMode::Alpha) {
        static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
        drawTriangles(texture, quad, 4, kQuadIndices, 6, blend);
    }

    // Counters of the current frame, kept by every backend.
    struct Stats {
        size_t triangles = 0;
        size_t drawCalls = 0;  // calls into drawTriangles
        size_t clips = 0;
    };
    const Stats& stats() const { return stats_; }

protected:
    Stats stats_;
};

}  // namespace tern
