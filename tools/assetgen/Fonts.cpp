// Fonts. Lines of fonts.txt:
//   bmfont <file.fnt> <source font> <size> <colour> <outline colour> "<characters>"
//   ttf <file.ttf> <source font> [fallback fonts...]
// A bitmap font is one page PNG beside its .fnt (AngelCode text format); each glyph is rendered with
// a two-pixel outline so that numbers stay readable over any background.

#include <filesystem>

#include "tools/assetgen/FontWriter.h"
#include "tools/assetgen/Modules.h"

namespace assetgen {

namespace {

void copyTrueType(BuildContext& ctx, const ManifestLine& line) {
    for (size_t i = 2; i < line.fields.size(); ++i) {
        std::error_code ec;
        if (!std::filesystem::exists(line.field(i), ec)) continue;
        std::string dest = ctx.out(line.field(1));
        makeParentDirs(dest);
        std::filesystem::copy_file(line.field(i), dest, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec) ctx.fail(line.where(), "cannot copy " + line.field(i));
        return;
    }
    ctx.fail(line.where(), "none of the source fonts exists");
}

void bitmapFont(BuildContext& ctx, const ManifestLine& line) {
    BitmapFontDesign design;
    design.file = line.field(1);
    design.pointSize = std::atoi(line.field(3).c_str());
    design.colour = Rgba::parse(line.field(4));
    design.outline = Rgba::parse(line.field(5));
    design.characters = line.field(6);
    TextRenderer renderer(line.field(2));
    if (line.fields.size() < 7 || design.pointSize <= 0 || !renderer.isOpen()) {
        ctx.fail(line.where(),
                 "expected: bmfont file source size colour outline \"characters\" (source readable)");
        return;
    }
    if (!FontWriter::write(ctx.outDir, design, renderer)) ctx.fail(line.where(), "font not written");
}

}  // namespace

void buildFonts(BuildContext& ctx) {
    for (const ManifestLine& line : ctx.lines("fonts.txt")) {
        if (line.field(0) == "ttf" && line.fields.size() >= 3) {
            copyTrueType(ctx, line);
        } else if (line.field(0) == "bmfont") {
            bitmapFont(ctx, line);
        } else {
            ctx.fail(line.where(), "expected a bmfont or ttf line");
        }
    }
}

}  // namespace assetgen
