#pragma once
// Renders captions and glyphs with one TrueType font through SDL2_ttf; opened sizes are cached.

#include <map>
#include <string>

#include "tools/assetgen/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

struct GlyphMetrics {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
};

class TextRenderer {
public:
    explicit TextRenderer(std::string fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool isOpen() { return font(12) != nullptr; }
    // The text in `colour`, surrounded by an `outline`-pixel border (0 for none).
    Image render(const std::string& text, int pointSize, Rgba colour, int outline = 0,
                 Rgba outlineColour = {});
    // The largest rendering (down to 6 points) that fits in maxWidth × maxHeight; `pointSize`, when
    // given, receives the size it was rendered at.
    Image fit(const std::string& text, int maxWidth, int maxHeight, Rgba colour, int outline = 0,
              Rgba outlineColour = {}, int* pointSize = nullptr);
    bool glyph(uint16_t codepoint, int pointSize, GlyphMetrics& m);
    int ascent(int pointSize);

private:
    TTF_Font* font(int pointSize, int outline = 0);
    Image renderPlain(const std::string& text, int pointSize, Rgba colour, int outline);

    std::string path_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

}  // namespace assetgen
