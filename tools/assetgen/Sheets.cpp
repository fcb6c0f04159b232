// Sprite sheets. A line of sheets.txt:  <sheet stem> <frame name> <W>x<H> <style> <colour> [caption]
// Each sheet becomes one texture; a frame name may belong to one sheet only, since the frame cache is
// shared by the whole game and a second sheet would silently replace the picture.

#include <map>
#include <set>

#include "tools/assetgen/Modules.h"
#include "tools/assetgen/SheetWriter.h"

namespace assetgen {

namespace {

bool paintLine(BuildContext& ctx, const ManifestLine& line, NamedImage& out) {
    PaintDesign design;
    if (line.fields.size() < 5 || !Painter::parseSize(line.field(2), design.width, design.height)) {
        ctx.fail(line.where(), "expected: sheet frame WxH style colour [caption]");
        return false;
    }
    if (!ctx.painter.hasStyle(line.field(3))) ctx.fail(line.where(), "unknown style " + line.field(3));
    design.style = line.field(3);
    design.colour = Rgba::parse(line.field(4));
    design.caption = line.rest(5);
    out = NamedImage{line.field(1), ctx.painter.paint(design)};
    return true;
}

}  // namespace

void buildSheets(BuildContext& ctx) {
    std::map<std::string, std::vector<NamedImage>> sheets;
    std::map<std::string, std::string> owner;  // frame -> sheet
    for (const ManifestLine& line : ctx.lines("sheets.txt")) {
        NamedImage frame;
        if (!paintLine(ctx, line, frame)) continue;
        auto [it, fresh] = owner.emplace(frame.name, line.field(0));
        if (!fresh) {
            ctx.fail(line.where(), "frame " + frame.name + " is already in " + it->second);
            continue;
        }
        ctx.recordTexts(frame.name, frame.image);
        sheets[line.field(0)].push_back(std::move(frame));
    }
    for (const auto& [stem, frames] : sheets)
        if (!SheetWriter::write(ctx.outDir, stem, frames)) ctx.fail(stem, "sheet not written");
}

}  // namespace assetgen
