/*
 * Keeps the inherited per-frame counters up to date without touching geometry, and tracks clip
 * nesting separately from the clip total.
 */
#pragma once
// The headless backend: draws nothing, counts everything, so traversal and draw hooks still run.

#include <vector>

#include "engine/render/Renderer.h"

namespace tern {

class NullRenderer : public Renderer {
public:
    void beginFrame(Size, Color4B) override {
        stats_ = Stats();
        // Clips left open in one frame do not carry over into the next.
        clipDepth_ = 0;
    }
    void drawTriangles(const Texture*, const Vertex*, size_t, const uint16_t*, size_t indexCount,
                       BlendMode) override {
        // Three indices make one triangle; only the count is used.
        stats_.triangles += indexCount / 3;
        stats_.drawCalls++;
    }
    void pushClip(const Rect&) override {
        stats_.clips++;
        clipDepth_++;
    }
    void popClip() override {
        // An unmatched pop is ignored, so the depth never goes negative.
        if (clipDepth_ > 0) clipDepth_--;
    }
    void endFrame() override {}
    bool needsPixels() const override { return false; }
    bool countsOnly() const override { return true; }

    int clipDepth() const { return clipDepth_; }

private:
    int clipDepth_ = 0;
};

}  // namespace tern
