#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace tern {

struct SdlRenderer::Batch {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), batch_(std::make_unique<Batch>()) {}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log(LogLevel::Error, "cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log(LogLevel::Error, "cannot create a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto out = std::make_unique<SdlRenderer>(renderer);
    out->surface_ = surface;
    out->ownsRenderer_ = true;
    return out;
}

SdlRenderer::~SdlRenderer() {
    // Textures keep backend copies made by this renderer; they are freed with the renderer below.
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::beginFrame(Size designSize, Color4B clear) {
    stats_ = Stats();
    clips_.clear();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    scaleX_ = designSize.width > 0 ? static_cast<float>(w) / designSize.width : 1;
    scaleY_ = designSize.height > 0 ? static_cast<float>(h) / designSize.height : 1;
    designHeight_ = designSize.height;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    if (!texture || texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0) return nullptr;
    auto* cached = static_cast<SDL_Texture*>(texture->getBackendHandle());
    if (cached && texture->getBackendVersion() == texture->getVersion()) return cached;
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         texture->getPixelsWide(), texture->getPixelsHigh());
    if (!sdl) {
        log(LogLevel::Error, "cannot upload texture %s: %s", texture->getName().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(sdl, nullptr, texture->getPixels().data(), texture->getPixelsWide() * 4);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, texture->isNearestFilter() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The texture owns the copy: it frees it when it dies, and this renderer frees it on re-upload.
    const_cast<Texture*>(texture)->setBackendHandle(
        sdl, texture->getVersion(), [](void* h) { SDL_DestroyTexture(static_cast<SDL_Texture*>(h)); });
    return sdl;
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                                const uint16_t* indices, size_t indexCount, BlendMode blend) {
    stats_.drawCalls++;
    stats_.triangles += indexCount / 3;
    if (batch_->texture != texture || batch_->blend != blend) flush();
    batch_->texture = texture;
    batch_->blend = blend;
    int base = static_cast<int>(batch_->vertices.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position.x = v.position.x * scaleX_;
        out.position.y = (designHeight_ - v.position.y) * scaleY_;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
        batch_->vertices.push_back(out);
    }
    for (size_t i = 0; i < indexCount; ++i) batch_->indices.push_back(base + indices[i]);
}

void SdlRenderer::flush() {
    if (batch_->indices.empty()) return;
    SDL_Texture* sdl = textureFor(batch_->texture);
    if (sdl) {
        SDL_SetTextureBlendMode(
            sdl, batch_->blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(
            renderer_, batch_->blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    if (batch_->texture && !sdl) {
        // A texture that could not be uploaded draws nothing rather than a flat block.
    } else {
        SDL_RenderGeometry(renderer_, sdl, batch_->vertices.data(), static_cast<int>(batch_->vertices.size()),
                           batch_->indices.data(), static_cast<int>(batch_->indices.size()));
    }
    batch_->vertices.clear();
    batch_->indices.clear();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    SDL_Rect pixels;
    pixels.x = static_cast<int>(std::floor(r.getMinX() * scaleX_));
    pixels.y = static_cast<int>(std::floor((designHeight_ - r.getMaxY()) * scaleY_));
    pixels.w = static_cast<int>(std::ceil(r.size.width * scaleX_));
    pixels.h = static_cast<int>(std::ceil(r.size.height * scaleY_));
    // SDL treats an empty clip rectangle as "no clipping"; a 0-size clip must hide everything.
    if (pixels.w <= 0 || pixels.h <= 0) pixels = SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &pixels);
}

void SdlRenderer::pushClip(const Rect& rect) {
    flush();
    stats_.clips++;
    Rect clip = clips_.empty() ? rect : clips_.back().intersection(rect);
    clips_.push_back(clip);
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::endFrame() {
    flush();
    if (!surface_) SDL_RenderPresent(renderer_);
}

std::vector<uint8_t> SdlRenderer::readPixels() const {
    std::vector<uint8_t> out;
    if (!surface_) return out;
    SDL_LockSurface(surface_);
    out.resize(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h) * 4);
    for (int y = 0; y < surface_->h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
        std::copy(row, row + surface_->w * 4, out.begin() + static_cast<long>(y) * surface_->w * 4);
    }
    SDL_UnlockSurface(surface_);
    return out;
}

bool SdlRenderer::savePng(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log(LogLevel::Error, "cannot write screenshot %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace tern
