#pragma once
// Finds the TrueType file for a font name and keeps the opened fonts, one per file and point size.

#include <map>
#include <set>
#include <string>
#include <utility>

struct _TTF_Font;

namespace tern {

using TtfFont = _TTF_Font;

class FontRegistry {
public:
    static constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Faces asked, in this order, for a character a label's own font has no glyph for (names in many
    // scripts: Cyrillic, Greek, Hebrew, Arabic, Thai, Devanagari, Bengali, Chinese, Japanese, Korean, ...).
    static constexpr const char* kGlyphFallbacks[] = {
        kSystemFallback, "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSerif.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};

    static FontRegistry* getInstance();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Maps a name to a file (an asset name or an absolute path), for fonts not kept as "fonts/<name>.ttf".
    void registerFont(const std::string& name, const std::string& file);
    // The asset "fonts/<name>.ttf" first, then the registered file, then the system fallback (logged once
    // per name). An empty name means the fallback without a message.
    std::string resolvePath(const std::string& name);
    // The opened font at the size (rounded to whole points, at least 1); null when no file can be opened.
    TtfFont* getFont(const std::string& name, float size);
    // The font that draws `character` at the size of `primary`: `primary` itself when it has the glyph,
    // else the first glyph fallback that has it, else `primary` (which then draws its missing-glyph box).
    TtfFont* fontForGlyph(TtfFont* primary, char32_t character, float size);

    void setFallbackPath(const std::string& path) { fallback_ = path; }
    const std::string& getFallbackPath() const { return fallback_; }
    // Closes every open font (the next getFont opens them again) and forgets the warned names.
    void closeAll();

private:
    FontRegistry();
    TtfFont* openFont(const std::string& path, int size);

    bool ttfReady_ = false;
    std::string fallback_ = kSystemFallback;
    std::map<std::string, std::string> registered_;
    std::set<std::string> warned_;
    std::map<std::pair<std::string, int>, TtfFont*> fonts_;
};

}  // namespace tern
