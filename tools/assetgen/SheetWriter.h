#pragma once
// Packs named pictures into one texture and writes "<stem>.png" with its atlas "<stem>.plist"
// (format 2: frame, offset, rotated, sourceSize per frame; the texture's name and size in metadata).

#include <string>
#include <vector>

#include "tools/assetgen/Image.h"
#include "tools/assetgen/ShelfPacker.h"

namespace assetgen {

struct NamedImage {
    std::string name;
    Image image;
};

class SheetWriter {
public:
    // `stem` is relative to `outDir`, e.g. "ui/commonui". False when nothing could be written.
    static bool write(const std::string& outDir, const std::string& stem,
                      const std::vector<NamedImage>& frames);
    static std::string atlasXml(const std::string& textureName, int width, int height,
                                const std::vector<NamedImage>& frames, const std::vector<PackedRect>& placed);
};

}  // namespace assetgen
