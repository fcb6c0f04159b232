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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), batch_(std::make_unique<Batch>()) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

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
    const std::vector<uint8_t>& pixels = texture->getPixels();
    if (pixels.empty()) return nullptr;  // its image file no longer decodes; the texture said why
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         texture->getPixelsWide(), texture->getPixelsHigh());
    if (!sdl) {
        log(LogLevel::Error, "cannot upload texture %s: %s", texture->getName().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(sdl, nullptr, pixels.data(), texture->getPixelsWide() * 4);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, texture->isNearestFilter() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The texture owns the copy: it frees it when it dies, and this renderer frees it on re-upload.
    auto* owner = const_cast<Texture*>(texture);
    owner->setBackendHandle(sdl, texture->getVersion(),
                            [](void* h) { SDL_DestroyTexture(static_cast<SDL_Texture*>(h)); });
    // With the copy on the device, the memory copy of an image file's pixels only takes room. The
    // software renderer keeps it: it draws turned pictures from those pixels, frame after frame.
    if (!software_) owner->releasePixels();
    return sdl;
}

SDL_Vertex SdlRenderer::toSdl(const Vertex& v) const {
    SDL_Vertex out;
    out.position.x = v.position.x * scaleX_;
    out.position.y = (designHeight_ - v.position.y) * scaleY_;
    out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    out.tex_coord.x = v.uv.x;
    out.tex_coord.y = v.uv.y;
    return out;
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                                const uint16_t* indices, size_t indexCount, BlendMode blend) {
    stats_.drawCalls++;
    stats_.triangles += indexCount / 3;
    if (software_ && drawTurnedQuad(texture, vertices, vertexCount, indices, indexCount, blend)) return;
    if (batch_->texture != texture || batch_->blend != blend) flush();
    batch_->texture = texture;
    batch_->blend = blend;
    int base = static_cast<int>(batch_->vertices.size());
    for (size_t i = 0; i < vertexCount; ++i) batch_->vertices.push_back(toSdl(vertices[i]));
    for (size_t i = 0; i < indexCount; ++i) batch_->indices.push_back(base + indices[i]);
}

namespace {

// Two triangles over the four corners of one rectangle, each corner used.
bool isQuad(const uint16_t* indices, size_t indexCount) {
    if (indexCount != 6) return false;
    int seen[4] = {};
    for (size_t i = 0; i < 6; ++i) {
        if (indices[i] > 3) return false;
        ++seen[indices[i]];
    }
    for (size_t t = 0; t < 6; t += 3)
        if (indices[t] == indices[t + 1] || indices[t + 1] == indices[t + 2] || indices[t] == indices[t + 2])
            return false;
    return seen[0] && seen[1] && seen[2] && seen[3];
}

// The picture stored turned clockwise in a texture region (rw × rh at rx, ry), upright: rh wide and rw
// high, its pixel (x, y) being the region's (rw - 1 - y, x). It sits inside a clear border of one
// pixel, as a frame sits inside its sheet: SDL copies the whole of a texture by another path than a
// part of one, and the two round differently.
std::vector<uint8_t> uprightCopy(const Texture& texture, int rx, int ry, int rw, int rh) {
    const size_t tw = static_cast<size_t>(texture.getPixelsWide());
    const size_t uw = static_cast<size_t>(rh) + 2;
    std::vector<uint8_t> upright(uw * (static_cast<size_t>(rw) + 2) * 4, 0);
    const std::vector<uint8_t>& pixels = texture.getPixels();
    for (int y = 0; y < rw; ++y)
        for (int x = 0; x < rh; ++x) {
            size_t from = (static_cast<size_t>(ry + x) * tw + static_cast<size_t>(rx + rw - 1 - y)) * 4;
            size_t to = (static_cast<size_t>(y + 1) * uw + static_cast<size_t>(x + 1)) * 4;
            std::copy_n(&pixels[from], 4, &upright[to]);
        }
    return upright;
}

}  // namespace

// SDL's software renderer draws two triangles that make an upright rectangle as a plain copy of their
// texture rectangle, mirrored at most, so a picture stored turned in its texture (a rotated sheet
// frame) would come out sideways. Such a quad is drawn from an upright copy of its texture region,
// through the same copy as any upright picture, so that both draw alike to the pixel.
bool SdlRenderer::drawTurnedQuad(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                                 const uint16_t* indices, size_t indexCount, BlendMode blend) {
    if (!texture || vertexCount != 4 || !isQuad(indices, indexCount)) return false;
    SDL_Vertex out[4];
    for (int i = 0; i < 4; ++i) out[i] = toSdl(vertices[i]);
    auto [minU, maxU] =
        std::minmax({out[0].tex_coord.x, out[1].tex_coord.x, out[2].tex_coord.x, out[3].tex_coord.x});
    auto [minV, maxV] =
        std::minmax({out[0].tex_coord.y, out[1].tex_coord.y, out[2].tex_coord.y, out[3].tex_coord.y});
    int topLeft = -1, topRight = -1;  // the corners showing the texture region's top corners
    for (int i = 0; i < 4; ++i) {
        if (out[i].tex_coord.y != minV) continue;
        if (out[i].tex_coord.x == minU) topLeft = i;
        if (out[i].tex_coord.x == maxU) topRight = i;
    }
    // Turned when the region's top edge runs up or down the screen.
    if (topLeft < 0 || topRight < 0 || out[topLeft].position.x != out[topRight].position.x ||
        out[topLeft].position.y == out[topRight].position.y)
        return false;
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    const int rx = static_cast<int>(std::lround(minU * static_cast<float>(tw)));
    const int ry = static_cast<int>(std::lround(minV * static_cast<float>(th)));
    const int rw = static_cast<int>(std::lround(maxU * static_cast<float>(tw))) - rx;
    const int rh = static_cast<int>(std::lround(maxV * static_cast<float>(th))) - ry;
    if (rw <= 0 || rh <= 0 || rx < 0 || ry < 0 || rx + rw > tw || ry + rh > th) return false;
    if (texture->getPixels().empty()) return true;  // drawn as nothing, as a texture that cannot be uploaded
    const int uw = rh + 2, uh = rw + 2;
    std::vector<uint8_t> upright = uprightCopy(*texture, rx, ry, rw, rh);
    for (SDL_Vertex& v : out) {
        float u = v.tex_coord.x * static_cast<float>(tw) - static_cast<float>(rx);
        float w = v.tex_coord.y * static_cast<float>(th) - static_cast<float>(ry);
        v.tex_coord = SDL_FPoint{(w + 1) / static_cast<float>(uw),
                                 (static_cast<float>(rw) - u + 1) / static_cast<float>(uh)};
    }
    flush();
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, uw, uh);
    if (!sdl) return true;  // nothing to draw, as with a texture that cannot be uploaded
    SDL_UpdateTexture(sdl, nullptr, upright.data(), uw * 4);
    SDL_SetTextureScaleMode(sdl, texture->isNearestFilter() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(sdl, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    int order[6];
    for (size_t i = 0; i < 6; ++i) order[i] = indices[i];
    SDL_RenderGeometry(renderer_, sdl, out, 4, order, 6);
    SDL_DestroyTexture(sdl);  // SDL draws what is queued with it first
    return true;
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
