/*
 * Stands in for a drawing backend in tests by recording draw calls and clips for later inspection,
 * while the constructor's flag decides whether nodes are asked for real pixels.
 */
#pragma once
// A renderer that keeps what it was given, and can claim to need pixels like a real backend.

#include <vector>

#include "engine/render/Renderer.h"

namespace tern::testing {

class RecordingRenderer : public Renderer {
public:
    // Vertices and indices are copied, so they outlive the caller's buffers; the texture is a bare
    // pointer and must be kept alive elsewhere.
    struct Call {
        const Texture* texture;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };

    explicit RecordingRenderer(bool pixels) : pixels_(pixels) {}

    // Starting a frame drops the recorded calls but keeps clips, pops and statistics.
    void beginFrame(Size, Color4B) override { calls.clear(); }
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode) override {
        calls.push_back({texture, std::vector<Vertex>(vertices, vertices + vertexCount),
                         std::vector<uint16_t>(indices, indices + indexCount)});
        stats_.triangles += indexCount / 3;
        stats_.drawCalls++;
    }
    void pushClip(const Rect& rect) override { clips.push_back(rect); }
    void popClip() override { pops++; }
    void endFrame() override {}
    bool needsPixels() const override { return pixels_; }

    std::vector<Call> calls;
    std::vector<Rect> clips;
    int pops = 0;

private:
    bool pixels_;
};

}  // namespace tern::testing
