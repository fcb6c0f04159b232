// Single pictures. A line of pictures.txt:  <file> <W>x<H> <style> <colour> [caption]
// ".jpg" files are written as JPEG, everything else as PNG (a ".pvr.ccz" name is written as the PNG of
// the same stem, which is what the engine loads for it).

#include "tools/assetgen/Modules.h"

namespace assetgen {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string fileFor(const std::string& name) {
    const std::string ccz = ".pvr.ccz";
    return endsWith(name, ccz) ? name.substr(0, name.size() - ccz.size()) + ".png" : name;
}

}  // namespace

void buildPictures(BuildContext& ctx) {
    for (const ManifestLine& line : ctx.lines("pictures.txt")) {
        PaintDesign design;
        if (line.fields.size() < 4 || !Painter::parseSize(line.field(1), design.width, design.height)) {
            ctx.fail(line.where(), "expected: file WxH style colour [caption]");
            continue;
        }
        design.style = line.field(2);
        design.colour = Rgba::parse(line.field(3));
        design.caption = line.rest(4);
        if (!ctx.painter.hasStyle(design.style)) ctx.fail(line.where(), "unknown style " + design.style);
        Image img = ctx.painter.paint(design);
        ctx.recordTexts(line.field(0), img);
        std::string path = ctx.out(fileFor(line.field(0)));
        bool ok =
            makeParentDirs(path) && (endsWith(path, ".jpg") ? img.saveJpg(path, 90) : img.savePng(path));
        if (!ok) ctx.fail(line.where(), "cannot write " + path);
    }
}

}  // namespace assetgen
