#include "tools/assetgen/SheetWriter.h"

#include "tools/assetgen/BuildContext.h"
#include "tools/assetgen/Log.h"
#include "tools/assetgen/PlistWriter.h"
#include "tools/assetgen/ShelfPacker.h"

namespace assetgen {

namespace {

std::string pair(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

std::string baseName(const std::string& stem) {
    size_t slash = stem.rfind('/');
    return slash == std::string::npos ? stem : stem.substr(slash + 1);
}

}  // namespace

std::string SheetWriter::atlasXml(const std::string& textureName, int width, int height,
                                  const std::vector<NamedImage>& frames,
                                  const std::vector<PackedRect>& placed) {
    PlistValue root = PlistValue::dict();
    PlistValue& dict = root.set("frames", PlistValue::dict());
    for (size_t i = 0; i < frames.size(); ++i) {
        const PackedRect& r = placed[i];
        PlistValue& f = dict.set(frames[i].name, PlistValue::dict());
        f.set("frame", PlistValue::string("{" + pair(r.x, r.y) + "," + pair(r.w, r.h) + "}"));
        f.set("offset", PlistValue::string("{0,0}"));
        f.set("rotated", PlistValue::boolean(false));
        f.set("sourceColorRect", PlistValue::string("{{0,0}," + pair(r.w, r.h) + "}"));
        f.set("sourceSize", PlistValue::string(pair(r.w, r.h)));
    }
    PlistValue& meta = root.set("metadata", PlistValue::dict());
    meta.set("format", PlistValue::integer(2));
    meta.set("realTextureFileName", PlistValue::string(textureName));
    meta.set("size", PlistValue::string(pair(width, height)));
    meta.set("textureFileName", PlistValue::string(textureName));
    return root.toXml();
}

bool SheetWriter::write(const std::string& outDir, const std::string& stem,
                        const std::vector<NamedImage>& frames) {
    std::vector<PackedRect> sizes, placed;
    for (const NamedImage& f : frames) sizes.push_back(PackedRect{0, 0, f.image.width(), f.image.height()});
    int width = 0, height = 0;
    if (!ShelfPacker::pack(sizes, 2, placed, width, height)) {
        logLine("%s: a sheet without frames", stem.c_str());
        return false;
    }
    Image texture(width, height);
    for (size_t i = 0; i < frames.size(); ++i) texture.draw(frames[i].image, placed[i].x, placed[i].y);
    std::string png = outDir + stem + ".png";
    if (!makeParentDirs(png) || !texture.savePng(png)) {
        logLine("%s: cannot write the texture", png.c_str());
        return false;
    }
    return writeFile(outDir + stem + ".plist",
                     atlasXml(baseName(stem) + ".png", width, height, frames, placed));
}

}  // namespace assetgen
