/*
 * Turns UTF-8 text into RGBA pictures and answers glyph queries through a shared cache of opened
 * fonts. Public calls reach the cache through font(), and drawn text then passes through
 * renderPlain() and toImage(). A font that cannot be opened yields an empty image, false or 0.
 */
#include "tools/assetgen/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace assetgen {

namespace {

// Takes ownership of the surface and frees it on every path. Rows are copied singly because SDL
// may pad them, making pitch exceed width * 4.
Image toImage(SDL_Surface* surface) {
    if (!surface) return Image();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return Image();
    Image out(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + size_t(y) * rgba->w * 4,
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

TextRenderer::TextRenderer(std::string fontPath) : path_(std::move(fontPath)) {
    if (!TTF_WasInit()) TTF_Init();
}

// Must run before TTF_Quit; main's inner block ensures that.
TextRenderer::~TextRenderer() {
    for (auto& entry : fonts_)
        if (entry.second) TTF_CloseFont(entry.second);
}

// The outline is state of the font itself, so each size and outline pair has its own handle. A
// failed open is cached as null and not retried.
TTF_Font* TextRenderer::font(int pointSize, int outline) {
    auto key = std::make_pair(pointSize, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pointSize);
    if (f) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

Image TextRenderer::renderPlain(const std::string& text, int pointSize, Rgba c, int outline) {
    TTF_Font* f = font(pointSize, outline);
    if (!f || text.empty()) return Image();
    return toImage(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{c.r, c.g, c.b, c.a}));
}

Image TextRenderer::render(const std::string& text, int pointSize, Rgba colour, int outline,
                           Rgba outlineColour) {
    Image body = renderPlain(text, pointSize, colour, 0);
    if (outline <= 0 || body.width() == 0) return body;
    Image border = renderPlain(text, pointSize, outlineColour, outline);
    // The outlined text extends `outline` pixels beyond the body on each side, so this offset
    // centres the body.
    border.draw(body, outline, outline);
    return border;
}

Image TextRenderer::fit(const std::string& text, int maxWidth, int maxHeight, Rgba colour, int outline,
                        Rgba outlineColour, int* pointSize) {
    int size = std::max(6, maxHeight);
    // Integer steps of nine tenths: 20, 18, 16, 14, 12, 10, 9, 8, 7, then 6 ends the loop.
    for (; size > 6; size = size * 9 / 10) {
        Image img = render(text, size, colour, outline, outlineColour);
        if (img.width() > maxWidth || img.height() > maxHeight) continue;
        if (pointSize) *pointSize = size;
        return img;
    }
    // Six points is returned unmeasured, so it may exceed the box.
    if (pointSize) *pointSize = 6;
    return render(text, 6, colour, outline, outlineColour);
}

bool TextRenderer::glyph(uint16_t codepoint, int pointSize, GlyphMetrics& m) {
    TTF_Font* f = font(pointSize);
    return f && TTF_GlyphIsProvided(f, codepoint) &&
           TTF_GlyphMetrics(f, codepoint, &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance) == 0;
}

int TextRenderer::ascent(int pointSize) {
    TTF_Font* f = font(pointSize);
    return f ? TTF_FontAscent(f) : 0;
}

}  // namespace assetgen
