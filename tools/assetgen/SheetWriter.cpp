/*
 * Turns a list of named pictures into a PNG texture and the property list that tells where each
 * picture lies in it. write() collects the sizes, has ShelfPacker place them, draws the pictures
 * there and hands the same places to atlasXml(). Sizes, places and frames are matched by index, so
 * none of them may be sorted or filtered alone.
 */
#include "tools/assetgen/SheetWriter.h"

#include "engine/files/PropertyList.h"
#include "tools/assetgen/BuildContext.h"
#include "tools/assetgen/Log.h"
#include "tools/assetgen/ShelfPacker.h"

namespace assetgen {

namespace {

// pair(3, 4) gives "{3,4}"; two of these inside another pair of braces describe a rectangle.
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
    using tern::PlistValue;
    PlistValue frameDict = PlistValue::makeDict();
    // `placed` must hold an entry for every frame, in the same order.
    for (size_t i = 0; i < frames.size(); ++i) {
        const PackedRect& r = placed[i];
        PlistValue f = PlistValue::makeDict();
        f.set("frame", PlistValue::makeString("{" + pair(r.x, r.y) + "," + pair(r.w, r.h) + "}"));
        // Pictures are packed whole and upright, so the offset is zero and the source rectangle
        // covers the full size.
        f.set("offset", PlistValue::makeString("{0,0}"));
        f.set("rotated", PlistValue::makeBoolean(false));
        f.set("sourceColorRect", PlistValue::makeString("{{0,0}," + pair(r.w, r.h) + "}"));
        f.set("sourceSize", PlistValue::makeString(pair(r.w, r.h)));
        frameDict.set(frames[i].name, std::move(f));
    }
    PlistValue meta = PlistValue::makeDict();
    meta.set("format", PlistValue::makeInteger(2));
    meta.set("realTextureFileName", PlistValue::makeString(textureName));
    meta.set("size", PlistValue::makeString(pair(width, height)));
    meta.set("textureFileName", PlistValue::makeString(textureName));
    PlistValue root = PlistValue::makeDict();
    root.set("frames", std::move(frameDict));
    root.set("metadata", std::move(meta));
    return tern::PropertyList::toXml(root);
}

bool SheetWriter::write(const std::string& outDir, const std::string& stem,
                        const std::vector<NamedImage>& frames) {
    std::vector<PackedRect> sizes, placed;
    for (const NamedImage& f : frames) sizes.push_back(PackedRect{0, 0, f.image.width(), f.image.height()});
    int width = 0, height = 0;
    // Packing fails only for an empty list.
    if (!ShelfPacker::pack(sizes, 2, placed, width, height)) {
        logLine("%s: a sheet without frames", stem.c_str());
        return false;
    }
    Image texture(width, height);
    for (size_t i = 0; i < frames.size(); ++i) texture.draw(frames[i].image, placed[i].x, placed[i].y);
    // `outDir` is joined as it stands, so it must bring its own trailing separator.
    std::string png = outDir + stem + ".png";
    if (!makeParentDirs(png) || !texture.savePng(png)) {
        logLine("%s: cannot write the texture", png.c_str());
        return false;
    }
    // The texture is already on disk here, so a failure leaves a PNG without its new atlas. The
    // atlas names the texture without a folder: "ui/commonui" gives "commonui.png".
    return writeFile(outDir + stem + ".plist",
                     atlasXml(baseName(stem) + ".png", width, height, frames, placed));
}

}  // namespace assetgen
