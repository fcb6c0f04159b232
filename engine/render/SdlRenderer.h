#pragma once
// Draws through an SDL_Renderer with SDL_RenderGeometry: a window's renderer, or a software renderer on an
// off-screen surface for screenshots. Consecutive triangles of one texture and blend go out in one call.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace tern {

class SdlRenderer : public Renderer {
public:
    // Draws with an existing renderer (not owned). One SdlRenderer per process owns textures' backend copies.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // A software renderer drawing into its own width × height surface (no display needed).
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;

    void beginFrame(Size designSize, Color4B clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    void endFrame() override;

    // Off-screen only: writes the surface as PNG.
    bool savePng(const std::string& path) const;
    // Off-screen only: the surface's pixels, RGBA bytes, top row first (empty for a window renderer).
    std::vector<uint8_t> readPixels() const;
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    struct Batch;
    void flush();
    SDL_Vertex toSdl(const Vertex& v) const;
    bool drawTurnedQuad(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                        const uint16_t* indices, size_t indexCount, BlendMode blend);
    SDL_Texture* textureFor(const Texture* texture);
    void applyClip();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;  // off-screen target, owned
    bool ownsRenderer_ = false;
    bool software_ = false;  // SDL's software renderer, which needs turned pictures drawn apart
    float scaleX_ = 1, scaleY_ = 1;
    float designHeight_ = 480;
    std::unique_ptr<Batch> batch_;
    std::vector<Rect> clips_;  // in design points, each already intersected with the one below
};

}  // namespace tern
