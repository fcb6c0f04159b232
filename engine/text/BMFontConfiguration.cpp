/*
 * Turns the text form of a .fnt file into a font's metrics, glyphs, kerning pairs and page
 * textures, and shares each loaded font by the full path of its file. create() looks in the shared
 * map first and otherwise reads the file and passes its text to createWithText(), which runs a
 * Parser over it and loads the page images only once the whole text has been accepted. The Parser
 * writes straight into the font it is given, line by line, and leaves the checks that need every
 * line to finish(). The lookups at the end read the filled tables and change nothing.
 */
#include "engine/text/BMFontConfiguration.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/TextureCache.h"

namespace tern {

namespace {

// A function-local static, built on first use. Its RefPtr entries keep each font alive until
// purgeCache().
std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> fonts;
    return fonts;
}

// Order counts: the first character fills the high 32 bits, so (65, 86) and (86, 65) are different
// keys and a pair can be kerned one way only.
uint64_t pairKey(char32_t first, char32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
}

// The key=value pairs after a line's tag; values may be quoted and then hold spaces.
std::map<std::string, std::string> fieldsOf(const std::string& line, size_t start) {
    // For ` face="Open Sans" size=-32` this gives face as Open Sans and size as -32. A key given
    // twice keeps its last value.
    std::map<std::string, std::string> fields;
    size_t pos = start;
    while (pos < line.size()) {
        pos = line.find_first_not_of(" \t\r", pos);
        if (pos == std::string::npos) break;
        size_t eq = line.find('=', pos);
        size_t space = line.find_first_of(" \t\r", pos);
        // The next '=' lies beyond a space, so it belongs to a later field and this bare word is
        // skipped. With no '=' and no space left, pos becomes npos, which ends the loop.
        if (eq == std::string::npos || (space != std::string::npos && space < eq)) {
            pos = space;
            continue;
        }
        std::string key = line.substr(pos, eq - pos);
        size_t valueStart = eq + 1;
        size_t valueEnd;
        if (valueStart < line.size() && line[valueStart] == '"') {
            valueEnd = line.find('"', valueStart + 1);
            // Without a closing quote the value runs to the end of the line.
            if (valueEnd == std::string::npos) valueEnd = line.size();
            fields[key] = line.substr(valueStart + 1, valueEnd - valueStart - 1);
            pos = valueEnd + 1;
        } else {
            valueEnd = line.find_first_of(" \t\r", valueStart);
            if (valueEnd == std::string::npos) valueEnd = line.size();
            fields[key] = line.substr(valueStart, valueEnd - valueStart);
            pos = valueEnd;
        }
    }
    return fields;
}

}  // namespace

// Reads the lines of a .fnt file. A malformed line metrics or page line, or a line without a field it
// needs (a file cut short), makes the whole font broken; a bad value on a glyph or kerning line (tools
// write "char id=-1" for their missing-glyph box, some write fractions) only loses that glyph or pair,
// with a log line.
class BMFontConfiguration::Parser {
public:
    // The font and the log name are held by reference, so both must outlive the parser.
    Parser(BMFontConfiguration& font, std::string pageDirectory, const std::string& nameForLog)
        : font_(font), pageDirectory_(std::move(pageDirectory)), nameForLog_(nameForLog) {}

    bool parse(const std::string& text) {
        // The format's other two forms say what they are at once; the lines below would only find no
        // line metrics in them.
        if (text.compare(0, 3, "BMF") == 0) return fail("the binary form is not supported");
        // The bytes of a UTF-8 byte order mark are skipped along with white space, so that an XML
        // file starting with one is still recognised.
        size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
        if (first != std::string::npos && text[first] == '<') return fail("the XML form is not supported");
        std::istringstream in(text);
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            // number() only ever sets this flag, so it has to be cleared before each line or one
            // missing field would affect how later lines are judged.
            missing_ = false;
            if (parseLine(line)) continue;
            if (!skippable_ || missing_) {
                error_ = "line " + std::to_string(lineNumber) + ": " + error_;
                return false;
            }
            log(LogLevel::Warning, "bitmap font %s: line %d skipped (%s)", nameForLog_.c_str(), lineNumber,
                error_.c_str());
        }
        return finish();
    }
    const std::string& error() const { return error_; }

private:
    bool parseLine(const std::string& line) {
        size_t tagStart = line.find_first_not_of(" \t\r");
        if (tagStart == std::string::npos) return true;
        size_t tagEnd = line.find_first_of(" \t\r", tagStart);
        std::string tag =
            line.substr(tagStart, tagEnd == std::string::npos ? std::string::npos : tagEnd - tagStart);
        fields_ = fieldsOf(line, tagEnd == std::string::npos ? line.size() : tagEnd);
        // Set before the line is parsed, because parse() reads it after a failure to choose
        // between skipping the line and giving up the font.
        skippable_ = tag == "char" || tag == "kerning";
        if (tag == "info") return parseInfo();
        if (tag == "common") return parseCommon();
        if (tag == "page") return parsePage();
        if (tag == "char") return parseChar();
        if (tag == "kerning") return parseKerning();
        return true;  // chars, kernings and unknown lines carry nothing the labels need
    }

    // The whole value must be a decimal integer from -100000 to 100000: "12.5" stops strtol at the
    // dot and is refused. Numbers in this range also convert to float exactly. `out` may have been
    // written even when the result is false, so callers use it only after success.
    bool number(const char* key, long& out) {
        auto it = fields_.find(key);
        if (it == fields_.end()) {
            missing_ = true;
            return fail(std::string("missing ") + key);
        }
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // make a good number look bad.
        errno = 0;
        char* end = nullptr;
        out = std::strtol(it->second.c_str(), &end, 10);
        if (it->second.empty() || *end != '\0' || errno == ERANGE || out < -100000 || out > 100000)
            return fail(std::string("bad ") + key + " \"" + it->second + "\"");
        return true;
    }

    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

    // The face size is optional (only screen checks read it); a negative size (matched to the glyphs'
    // cell height) counts by its magnitude.
    bool parseInfo() {
        if (fields_.count("size") == 0) return true;
        long size = 0;
        // An info line is not skippable, so a size that is present but malformed breaks the font,
        // while an absent one does not.
        if (!number("size", size)) return false;
        font_.faceSize_ = static_cast<float>(size < 0 ? -size : size);
        return true;
    }

    bool parseCommon() {
        long lineHeight = 0, base = 0, w = 0, h = 0;
        if (!number("lineHeight", lineHeight) || !number("base", base) || !number("scaleW", w) ||
            !number("scaleH", h))
            return false;
        // `base` is not checked for sign. The font is written to only after all four numbers have
        // passed.
        if (lineHeight <= 0 || w <= 0 || h <= 0) return fail("lineHeight and page sizes must be positive");
        font_.lineHeight_ = static_cast<float>(lineHeight);
        font_.base_ = static_cast<float>(base);
        font_.pageSize_ = Size(static_cast<float>(w), static_cast<float>(h));
        haveCommon_ = true;
        return true;
    }

    bool parsePage() {
        long id = 0;
        if (!number("id", id)) return false;
        auto file = fields_.find("file");
        if (file == fields_.end() || file->second.empty()) return fail("page without file");
        if (id < 0 || id > 255) return fail("page id out of range");
        // Pages may come in any order. If id 2 comes first, the list grows to three names with 0
        // and 1 empty until their own lines fill them; finish() refuses any still empty.
        if (font_.pageFiles_.size() <= static_cast<size_t>(id))
            font_.pageFiles_.resize(static_cast<size_t>(id) + 1);
        font_.pageFiles_[static_cast<size_t>(id)] = pageDirectory_ + file->second;
        return true;
    }

    bool parseChar() {
        long id, x, y, w, h, xo, yo, adv, page = 0;
        if (!number("id", id) || !number("x", x) || !number("y", y) || !number("width", w) ||
            !number("height", h) || !number("xoffset", xo) || !number("yoffset", yo) ||
            !number("xadvance", adv))
            return false;
        // The page field is optional and means page 0 when left out.
        if (fields_.count("page") && !number("page", page)) return false;
        // "id=-1" is a valid number and is refused only here, with missing_ still false, so
        // parse() logs the line and goes on. Zero width or height is accepted, and offsets may be
        // negative.
        if (id < 0 || w < 0 || h < 0 || page < 0) return fail("negative char id, size or page");
        Glyph g;
        g.rect =
            Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
        g.xOffset = static_cast<float>(xo);
        g.yOffset = static_cast<float>(yo);
        g.xAdvance = static_cast<float>(adv);
        g.page = static_cast<int>(page);
        font_.glyphs_[static_cast<char32_t>(id)] = g;
        return true;
    }

    bool parseKerning() {
        long first, second, amount;
        if (!number("first", first) || !number("second", second) || !number("amount", amount)) return false;
        if (first < 0 || second < 0) return fail("negative kerning id");
        font_.kerning_[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] =
            static_cast<float>(amount);
        return true;
    }

    // These checks wait for the end because lines may come in any order. A glyph on a page that
    // was never declared fails the whole font here, although a bad value on its line would have
    // cost only that glyph.
    bool finish() {
        if (!haveCommon_) return fail("no common line");
        if (font_.pageFiles_.empty()) return fail("no page");
        for (const std::string& file : font_.pageFiles_)
            if (file.empty()) return fail("page ids have a gap");
        for (const auto& [id, g] : font_.glyphs_)
            if (static_cast<size_t>(g.page) >= font_.pageFiles_.size()) return fail("char on a missing page");
        return true;
    }

    BMFontConfiguration& font_;
    std::string pageDirectory_;
    const std::string& nameForLog_;
    std::map<std::string, std::string> fields_;
    std::string error_;
    bool skippable_ = false;
    bool missing_ = false;  // the last failure was a field left out, not a bad value
    bool haveCommon_ = false;
};

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fntFile);
    auto it = cache().find(path);
    if (it != cache().end()) return it->second.get();
    std::string text = files->getStringFromFile(path);
    if (text.empty()) {
        log(LogLevel::Error, "bitmap font: cannot read %s", path.c_str());
        return nullptr;
    }
    // Page names are built from the directory of the name as given, not of the resolved path:
    // "fonts/a.fnt" gives "fonts/", and "a.fnt" gives an empty prefix.
    size_t slash = fntFile.rfind('/');
    std::string directory = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
    BMFontConfiguration* font = createWithText(text, directory, path);
    // Only fonts that loaded are kept, so a failed one is read and logged again at the next call.
    if (font) cache()[path] = font;
    return font;
}

// Does not touch the font cache: each call parses the text anew and makes another font.
BMFontConfiguration* BMFontConfiguration::createWithText(const std::string& text,
                                                         const std::string& pageDirectory,
                                                         const std::string& nameForLog) {
    BMFontConfiguration* font = createObjectWith<BMFontConfiguration>([&](BMFontConfiguration& made) {
        Parser parser(made, pageDirectory, nameForLog);
        if (parser.parse(text)) return true;
        log(LogLevel::Error, "bitmap font: %s is broken (%s)", nameForLog.c_str(), parser.error().c_str());
        return false;
    });
    if (!font) return nullptr;
    // One entry is added per page even when its image gives null, so that indexes in pageTextures_
    // match the page ids. A missing image does not fail the font.
    for (const std::string& file : font->pageFiles_)
        font->pageTextures_.emplace_back(TextureCache::getInstance()->addImage(file));
    return font;
}

// After this, create() reads font files again. A font still held through another RefPtr lives on,
// apart from any copy loaded later.
void BMFontConfiguration::purgeCache() {
    cache().clear();
}

// Null can mean either an index past the last page or a page whose image did not load.
Texture* BMFontConfiguration::getPageTexture(size_t page) const {
    return page < pageTextures_.size() ? pageTextures_[page].get() : nullptr;
}

// The pointer leads into the font's own table, so it must not be kept longer than the font.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(char32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Gives 0 for a pair that is not listed, so the result can be added to an advance without a check.
float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    auto it = kerning_.find(pairKey(first, second));
    return it == kerning_.end() ? 0 : it->second;
}

}  // namespace tern
