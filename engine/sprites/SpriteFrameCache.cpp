/*
 * Turns sprite-sheet property lists into sprite frames and looks them up by name. An add call
 * tries restoreSheet, which puts back the frames of a sheet loaded earlier without touching its
 * file. Otherwise readSheet supplies the list, TextureCache or the caller the texture, and
 * loadSheet has makeFrame check and build the frames. Lookups use frames_, while sheets_ records
 * what each file contributed, so that its frames can be restored or removed later. A list read
 * ahead waits in prefetched_ until a load takes it.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include <cstdlib>

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/sprites/TextureCache.h"

namespace tern {

namespace {

// Reads the numbers of "{{x,y},{w,h}}" or "{x,y}"; false unless there are exactly `count`.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Braces become spaces, so nested groups flatten to one comma-separated row: "{{2,3},{10,20}}"
    // is read as 2, 3, 10, 20. The spaces left behind are skipped by strtof before a number and by
    // the loop after it.
    std::string plain = text;
    for (char& c : plain) {
        if (c == '{' || c == '}') c = ' ';
    }
    const char* p = plain.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        // strtof leaves `end` at the start when it finds no number, as for the second value of
        // "{1,}".
        if (end == p) return false;
        p = end;
        while (*p == ' ') ++p;
        if (i + 1 < count) {
            if (*p != ',') return false;
            ++p;
        }
    }
    // Text left over means too many values: "{1,2,3}" read with a count of 2 stops at the second
    // comma and fails.
    return *p == '\0';
}

bool readRect(const PlistValue& value, Rect& rect) {
    float n[4];
    if (!value.isString() || !parseNumbers(value.asString(), n, 4)) return false;
    rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPoint(const PlistValue& value, Point& point) {
    float n[2];
    if (!value.isString() || !parseNumbers(value.asString(), n, 2)) return false;
    point = Point(n[0], n[1]);
    return true;
}

bool readSize(const PlistValue& value, Size& size) {
    Point p;
    if (!readPoint(value, p)) return false;
    size = Size(p.x, p.y);
    return true;
}

// Leaves `out` untouched when the key is absent or not a number, which lets readFormat0 ignore the
// result for optional fields and keep their defaults.
bool readNumber(const PlistValue& dict, const char* key, float& out) {
    const PlistValue* v = dict.find(key);
    if (!v || !v->isNumber()) return false;
    out = static_cast<float>(v->asReal());
    return true;
}

// The common form of all formats. `rect.size` is the upright picture's size, even when the picture
// lies turned in the texture; readFormat3 converts to that.
struct FrameFields {
    Rect rect;
    Point offset;
    Size originalSize;
    bool rotated = false;
};

// Format 0: loose numbers.
bool readFormat0(const PlistValue& d, FrameFields& f) {
    float x, y, w, h;
    // All four numbers are required, and the chain stops at the first one missing, so the
    // variables are used only once each has been set.
    if (!readNumber(d, "x", x) || !readNumber(d, "y", y) || !readNumber(d, "width", w) ||
        !readNumber(d, "height", h)) {
        return false;
    }
    f.rect = Rect(x, y, w, h);
    readNumber(d, "offsetX", f.offset.x);
    readNumber(d, "offsetY", f.offset.y);
    readNumber(d, "originalWidth", f.originalSize.width);
    readNumber(d, "originalHeight", f.originalSize.height);
    return true;
}

// Formats 1, 2 and 3 hold the same fields as texts, under other keys in format 3: the rectangle is
// required, offset and source size are optional.
struct TextKeys {
    const char* rect;
    const char* offset;
    const char* sourceSize;
    const char* rotated;
};
// Also serves format 1, since makeFrame picks the keys by the rectangle's name alone.
constexpr TextKeys kFormat2Keys{"frame", "offset", "sourceSize", "rotated"};
constexpr TextKeys kFormat3Keys{"textureRect", "spriteOffset", "spriteSourceSize", "textureRotated"};

bool readTextFormat(const PlistValue& d, const TextKeys& keys, FrameFields& f) {
    if (!readRect(d[keys.rect], f.rect)) return false;
    // An optional field may be absent, but one that is present and malformed rejects the whole
    // frame instead of being taken as a default.
    if (d.find(keys.offset) && !readPoint(d[keys.offset], f.offset)) return false;
    if (d.find(keys.sourceSize) && !readSize(d[keys.sourceSize], f.originalSize)) return false;
    f.rotated = d[keys.rotated].asBoolean(false);
    return true;
}

// Format 3's texture rectangle is the region the picture covers in the texture, so a rotated picture's
// width and height are swapped there; the picture's own size is its sprite size.
bool readFormat3(const PlistValue& d, FrameFields& f) {
    if (!readTextFormat(d, kFormat3Keys, f)) return false;
    // Only the size is replaced; the origin still comes from the texture rectangle. Without a
    // sprite size, a rotated picture covering 50x30 in the texture is swapped back to 30x50.
    if (d.find("spriteSize")) return readSize(d["spriteSize"], f.rect.size);
    if (f.rotated) f.rect.size = Size(f.rect.size.height, f.rect.size.width);
    return true;
}

// Checks that the frame lies inside its texture, so that no texture coordinate points outside it.
bool fitsTexture(const FrameFields& f, const Texture& texture) {
    // Goes from the upright size to the region covered. A rotated 30x50 picture at x 90 reaches 90
    // + 50 = 140 and is refused in a texture 128 wide, while unrotated it ends at 120 and fits.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    // Ending exactly on the texture's edge is allowed. A NaN, which strtof can read from text,
    // fails these comparisons, so it is refused too.
    return f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && f.rect.size.width > 0 && f.rect.size.height > 0 &&
           f.rect.origin.x + w <= static_cast<float>(texture.getPixelsWide()) &&
           f.rect.origin.y + h <= static_cast<float>(texture.getPixelsHigh());
}

// Gives null with the reason in `why` for loadSheet to log. `texture` must not be null, as the
// bounds check dereferences it.
SpriteFrame* makeFrame(const std::string& name, const PlistValue& d, Texture* texture, std::string& why) {
    if (!d.isDict()) {
        why = "not a dictionary";
        return nullptr;
    }
    // A polygon frame's picture is only its triangles; its rectangle also covers its neighbours.
    if (d.find("triangles")) {
        why = "polygon frames are not supported";
        return nullptr;
    }
    FrameFields f;
    // The format is told by which rectangle key the frame holds, not by a number in the metadata.
    // Loose numbers are the last resort, so a frame with no rectangle at all fails there.
    bool ok = d.find(kFormat3Keys.rect)   ? readFormat3(d, f)
              : d.find(kFormat2Keys.rect) ? readTextFormat(d, kFormat2Keys, f)
                                          : readFormat0(d, f);
    if (!ok) {
        why = "missing or malformed fields";
        return nullptr;
    }
    if (!fitsTexture(f, *texture)) {
        why = "rectangle outside the texture";
        return nullptr;
    }
    // Without a usable source size the picture counts as untrimmed; one bad dimension replaces
    // both.
    if (f.originalSize.width <= 0 || f.originalSize.height <= 0) f.originalSize = f.rect.size;
    SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
    frame->setName(name);
    return frame;
}

// Keeps the final slash so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, so "v1.2/hero" becomes "v1.2/hero.png"
    // rather than "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    return LazyInstance<SpriteFrameCache>::get();
}

void SpriteFrameCache::destroyInstance() {
    LazyInstance<SpriteFrameCache>::destroy();
}

// Names that resolve to the same full path share one entry. Every access to sheets_ and
// prefetched_ by sheet has to go through this key.
std::string SpriteFrameCache::sheetKey(const std::string& plist) {
    return FileUtils::getInstance()->fullPathForFilename(plist);
}

// Names in the metadata are relative to the sheet's folder, so "menu.pvr.ccz" in "ui/menu.plist"
// gives "ui/menu.pvr.ccz", which TextureCache then maps to the PNG. The fallback already carries
// the folder in `plist`.
std::string SpriteFrameCache::textureNameFor(const std::string& plist, const PlistValue& metadata) {
    std::string name = metadata["realTextureFileName"].asString();
    if (name.empty()) name = metadata["textureFileName"].asString();
    if (name.empty()) return replaceExtension(plist, ".png");
    return directoryOf(plist) + name;
}

PlistValue SpriteFrameCache::readSheet(const std::string& plist) {
    auto it = prefetched_.find(sheetKey(plist));
    if (it == prefetched_.end()) return PropertyList::readDictionary(plist);
    // A list read ahead serves one load: it is moved out before its entry is erased, and a later
    // load reads the file again.
    PlistValue root = std::move(it->second);
    prefetched_.erase(it);
    return root;
}

void SpriteFrameCache::prefetchSpriteFramesWithFile(const std::string& plist) {
    std::string key = sheetKey(plist);
    if (sheets_.count(key) || prefetched_.count(key)) return;
    PlistValue root = PropertyList::readDictionary(plist);
    if (root["frames"].isDict())
        TextureCache::getInstance()->prefetchImage(textureNameFor(plist, root["metadata"]));
    // Stored even without a frames dictionary, so that the problem is logged by the load that
    // follows. The move comes last because the texture name is taken from `root` above.
    prefetched_[key] = std::move(root);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (restoreSheet(plist)) return true;
    PlistValue root = readSheet(plist);
    // The texture is only worth loading for a sheet that has frames.
    Texture* texture = root["frames"].isDict()
                           ? TextureCache::getInstance()->addImage(textureNameFor(plist, root["metadata"]))
                           : nullptr;
    return loadSheet(plist, root, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureName) {
    // For a sheet already loaded, the given texture name is not looked at; the restored frames
    // keep the texture they were made with.
    if (restoreSheet(plist)) return true;
    PlistValue root = readSheet(plist);
    Texture* texture = root["frames"].isDict() ? TextureCache::getInstance()->addImage(textureName) : nullptr;
    return loadSheet(plist, root, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    if (restoreSheet(plist)) return true;
    return loadSheet(plist, readSheet(plist), texture);
}

// Collects the frames in a local Sheet and publishes them at the end, so the early failures leave
// the cache unchanged. Bad frames are skipped one by one, and the result is true even if some
// were.
bool SpriteFrameCache::loadSheet(const std::string& plist, const PlistValue& root, Texture* texture) {
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        log(LogLevel::Error, "sprite sheet %s: no frames dictionary", plist.c_str());
        return false;
    }
    if (!texture) {
        log(LogLevel::Error, "sprite sheet %s: no texture", plist.c_str());
        return false;
    }
    Sheet sheet;
    size_t skipped = 0;
    std::string firstProblem;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string& name = frames.keys()[i];
        std::string why;
        if (SpriteFrame* frame = makeFrame(name, frames.items()[i], texture, why)) {
            sheet.frames.emplace_back(name, frame);
            // Identical pictures are packed once and listed under the other names as aliases.
            for (const PlistValue& alias : frames.items()[i]["aliases"].items())
                if (alias.isString() && !alias.asString().empty())
                    sheet.frames.emplace_back(alias.asString(), frame);
        } else if (skipped++ == 0) {
            // Only the first reason is kept, which gives a broken sheet one log line instead of
            // one per frame.
            firstProblem = name + ": " + why;
        }
    }
    if (skipped > 0) {
        log(LogLevel::Error, "sprite sheet %s: %zu frame(s) skipped (%s)", plist.c_str(), skipped,
            firstProblem.c_str());
    }
    // A name already in the cache is replaced, so the sheet loaded last wins. This runs before the
    // move below, which empties `sheet`.
    for (const auto& [name, frame] : sheet.frames) frames_[name] = frame;
    sheets_[sheetKey(plist)] = std::move(sheet);
    return true;
}

bool SpriteFrameCache::restoreSheet(const std::string& plist) {
    auto it = sheets_.find(sheetKey(plist));
    if (it == sheets_.end()) return false;
    // Unlike loadSheet, emplace leaves a name that is present alone, so a frame another sheet has
    // put there since is not overwritten.
    for (const auto& [name, frame] : it->second.frames) frames_.emplace(name, frame);
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    prefetched_.erase(sheetKey(plist));
    auto it = sheets_.find(sheetKey(plist));
    if (it == sheets_.end()) return;
    for (const auto& [name, frame] : it->second.frames) {
        auto found = frames_.find(name);
        // Compares the frame itself, not just the name. If sheets A and B both define "icon" and B
        // was loaded later, removing A leaves B's icon in place.
        if (found != frames_.end() && found->second == frame) frames_.erase(found);
    }
    sheets_.erase(it);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    return sheets_.count(sheetKey(plist)) != 0;
}

std::vector<std::string> SpriteFrameCache::frameNamesOfFile(const std::string& plist) const {
    std::vector<std::string> names;
    auto it = sheets_.find(sheetKey(plist));
    if (it == sheets_.end()) return names;
    // Taken from the sheet's record, so names removed from the cache one by one are still listed.
    for (const auto& entry : it->second.frames) names.push_back(entry.first);
    return names;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    log(LogLevel::Warning, "sprite frame \"%s\" not found", name.c_str());
    return nullptr;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // A frame registered under a further name keeps the name it already had.
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet's record still holds the frame, so adding that sheet again brings it back.
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // With the records gone too, the next add reads the file afresh instead of restoring.
    sheets_.clear();
    prefetched_.clear();
}

}  // namespace tern
