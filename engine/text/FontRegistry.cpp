/*
 * Turns a font name and size into an opened SDL_ttf font and keeps it for reuse. A lookup goes
 * from the name to a path and then through a cache keyed by path and whole point size, which the
 * glyph fallbacks share. The registry owns the opened fonts: callers borrow the pointers, which
 * become invalid once closeAll runs.
 */
#include "engine/text/FontRegistry.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace tern {

FontRegistry* FontRegistry::getInstance() {
    static FontRegistry instance;
    return &instance;
}

FontRegistry::FontRegistry() {
    // The font engine needs no display, so labels measure and render in headless runs too.
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady_) log(LogLevel::Error, "fonts: TTF_Init failed: %s", TTF_GetError());
}

FontRegistry::~FontRegistry() {
    closeAll();
}

void FontRegistry::registerFont(const std::string& name, const std::string& file) {
    registered_[name] = file;
}

std::string FontRegistry::resolvePath(const std::string& name) {
    if (name.empty()) return fallback_;
    FileUtils* files = FileUtils::getInstance();
    std::string asset = "fonts/" + name + ".ttf";
    if (files->isFileExist(asset)) return files->fullPathForFilename(asset);
    auto it = registered_.find(name);
    if (it != registered_.end() && files->isFileExist(it->second))
        return files->fullPathForFilename(it->second);
    // insert reports true just the first time a name is added, which limits the warning to one per
    // name until closeAll.
    if (warned_.insert(name).second)
        log(LogLevel::Warning, "fonts: no file for font \"%s\", using %s", name.c_str(), fallback_.c_str());
    return fallback_;
}

TtfFont* FontRegistry::getFont(const std::string& name, float size) {
    if (!ttfReady_) return nullptr;
    // Whole sizes keep the cache small: 11.6 and 12.4 both give 12, while 0.2, negative sizes, NaN
    // and infinity give 1.
    int points = std::isfinite(size) ? std::max(1, static_cast<int>(std::lround(size))) : 1;
    return openFont(resolvePath(name), points);
}

TtfFont* FontRegistry::fontForGlyph(TtfFont* primary, char32_t character, float size) {
    if (!primary || TTF_GlyphIsProvided32(primary, static_cast<Uint32>(character))) return primary;
    int points = std::isfinite(size) ? std::max(1, static_cast<int>(std::lround(size))) : 1;
    for (const char* path : kGlyphFallbacks) {
        TtfFont* font = openFont(path, points);
        // A fallback that could not be opened is null and is passed over.
        if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(character))) return font;
    }
    return primary;
}

TtfFont* FontRegistry::openFont(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    auto it = fonts_.find(key);
    // May be a null remembered from a failed open.
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    // A failure is remembered too, so that a missing file is not retried (and logged) every frame.
    if (!font) log(LogLevel::Error, "fonts: cannot open %s: %s", path.c_str(), TTF_GetError());
    fonts_[key] = font;
    return font;
}

void FontRegistry::closeAll() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    warned_.clear();
}

}  // namespace tern
