#pragma once
// Writes one bitmap font: the glyphs packed into "<stem>.png" and their metrics in "<stem>.fnt".

#include <string>

#include "tools/assetgen/Image.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

struct BitmapFontDesign {
    std::string file;  // relative to the pack, e.g. "fonts/number.fnt"
    int pointSize = 24;
    Rgba colour;
    Rgba outline;
    std::string characters;  // ASCII characters to include; a space is always added
};

class FontWriter {
public:
    static bool write(const std::string& outDir, const BitmapFontDesign& design, TextRenderer& renderer);
};

}  // namespace assetgen
