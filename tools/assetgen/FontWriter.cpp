/*
 * Renders the wanted characters one by one, packs their images into a single page and describes
 * each place on it in a text file. The glyphs and their sizes are collected first because the page
 * can only be created once the packer has given its dimensions. Drawing and the text then go
 * through the glyphs in that same order.
 */
#include "tools/assetgen/FontWriter.h"

#include <algorithm>
#include <set>

#include "tools/assetgen/BuildContext.h"
#include "tools/assetgen/ShelfPacker.h"

namespace assetgen {

namespace {

// Also added to each advance and to the baseline, to make room for the border: an advance of 12
// becomes 14.
const int kOutline = 2;

// With baseName, "fonts/number.fnt" becomes "fonts/number" and then "number"; the .fnt names its
// page without a folder.
std::string stemOf(const std::string& file) {
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Glyph {
    int id = 0;
    int advance = 0;
    Image image;
};

}  // namespace

bool FontWriter::write(const std::string& outDir, const BitmapFontDesign& design, TextRenderer& renderer) {
    // The set drops repeated characters and sorts them by code: "2112" gives space, 1, 2.
    std::set<char> chars(design.characters.begin(), design.characters.end());
    chars.insert(' ');
    std::vector<Glyph> glyphs;
    std::vector<PackedRect> sizes;
    int lineHeight = 0;
    for (char c : chars) {
        GlyphMetrics m;
        // A character without metrics is left out, so the count written below comes from glyphs,
        // not from chars.
        if (!renderer.glyph(uint8_t(c), design.pointSize, m)) continue;
        Glyph g{
            uint8_t(c), m.advance + kOutline,
            renderer.render(std::string(1, c), design.pointSize, design.colour, kOutline, design.outline)};
        if (g.image.width() == 0) g.image = Image(1, 1);  // the space: nothing to draw, only an advance
        lineHeight = std::max(lineHeight, g.image.height());
        // sizes and glyphs must grow together, since placed[i] is later used for glyphs[i].
        sizes.push_back(PackedRect{0, 0, g.image.width(), g.image.height()});
        glyphs.push_back(std::move(g));
    }
    std::vector<PackedRect> placed;
    int width = 0, height = 0;
    if (!ShelfPacker::pack(sizes, 1, placed, width, height)) return false;
    Image page(width, height);
    std::string stem = stemOf(design.file);
    std::string fnt = "info face=\"" + baseName(stem) + "\" size=" + std::to_string(design.pointSize) +
                      " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
                      "spacing=1,1\n";
    fnt += "common lineHeight=" + std::to_string(lineHeight) +
           " base=" + std::to_string(renderer.ascent(design.pointSize) + kOutline) +
           " scaleW=" + std::to_string(width) + " scaleH=" + std::to_string(height) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"" + baseName(stem) + ".png\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const PackedRect& r = placed[i];
        page.draw(glyphs[i].image, r.x, r.y);
        fnt += "char id=" + std::to_string(glyphs[i].id) + " x=" + std::to_string(r.x) +
               " y=" + std::to_string(r.y) + " width=" + std::to_string(r.w) +
               " height=" + std::to_string(r.h) +
               " xoffset=0 yoffset=0 xadvance=" + std::to_string(glyphs[i].advance) + " page=0 chnl=15\n";
    }
    std::string png = outDir + stem + ".png";
    // The order matters: savePng does not create folders, and the .fnt is written only once its
    // page exists.
    return makeParentDirs(png) && page.savePng(png) && writeFile(outDir + design.file, fnt);
}

}  // namespace assetgen
