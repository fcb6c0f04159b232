#pragma once
// A bitmap font in the text form of the .fnt format: line metrics, page images, glyph rectangles and
// kerning pairs. Parsed once per file and shared by every label that uses it.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace tern {

class BMFontConfiguration : public Ref {
public:
    struct Glyph {
        Rect rect;  // in the page image, pixels, origin top-left
        float xOffset = 0;
        float yOffset = 0;  // from the top of the line down to the top of the glyph
        float xAdvance = 0;
        int page = 0;
    };

    // The cached font of a file (an asset name or an absolute path); null, with a log line, when the file
    // is missing or broken. Page images are looked up next to the .fnt file.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Parses .fnt text; `pageDirectory` is prefixed to the page file names. Null when the text is broken.
    static BMFontConfiguration* createWithText(const std::string& text, const std::string& pageDirectory,
                                               const std::string& nameForLog);
    static void purgeCache();

    float getLineHeight() const { return lineHeight_; }
    // The point size the font was made at ("info size="), 0 when the file does not say.
    float getFaceSize() const { return faceSize_; }
    float getBase() const { return base_; }
    Size getPageSize() const { return pageSize_; }
    size_t getPageCount() const { return pageFiles_.size(); }
    const std::string& getPageFile(size_t page) const { return pageFiles_[page]; }
    // The page image; null when it could not be loaded.
    Texture* getPageTexture(size_t page) const;
    const Glyph* glyph(char32_t id) const;
    float kerning(char32_t first, char32_t second) const;

private:
    friend class ObjectFactory;
    BMFontConfiguration() = default;
    class Parser;

    float lineHeight_ = 0;
    float faceSize_ = 0;
    float base_ = 0;
    Size pageSize_;
    std::vector<std::string> pageFiles_;
    std::vector<RefPtr<Texture>> pageTextures_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
};

}  // namespace tern
