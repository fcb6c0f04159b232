#include "engine/tilemap/TMXMapInfo.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace tern {

namespace {

namespace fs = std::filesystem;
using pugi::xml_node;

// Larger than any texture a phone can hold; bounds every size that later becomes a tile count.
constexpr float kLargestPixels = 65536;

struct ParseError {
    std::string what;
};

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A text equal to a word known when compiling; stops at the first difference, so it never reads past
// the end of the shorter one.
template <size_t N>
bool is(const char* text, const char (&word)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (text[i] != word[i]) return false;
    return true;
}

std::string quoted(const char* text) {
    return std::string("\"") + text + "\"";
}

std::string number(float value) {
    // Whole numbers below 100000 print the same in fixed notation, which the shortest form picks for
    // them; they are most of what a map holds and need no float formatting. Minus zero keeps its sign.
    bool minusZero = value == 0 && std::signbit(value);
    if (value > -100000 && value < 100000 && value == static_cast<float>(static_cast<int>(value)) &&
        !minusZero)
        return std::to_string(static_cast<int>(value));
    char text[32];
    auto written = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, written.ptr);
}

// Whole numbers only: no sign, no fraction, at most 32 bits.
bool parseUnsigned(const char*& p, uint32_t& out) {
    if (*p < '0' || *p > '9') return false;
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > 0xFFFFFFFFu) return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

// from_chars first: it is several times faster than strtof and rounds the same way; strtof still reads
// what it does not (leading blanks or '+', hexadecimal, "inf").
float floatOf(const char* text, float fallback = 0) {
    const char* p = text;
    uint32_t whole = 0;
    if (parseUnsigned(p, whole) && !*p && whole < (1u << 24)) return static_cast<float>(whole);  // exact
    float value = 0;
    auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    if (error == std::errc() && *end == '\0') return value;
    char* stop = nullptr;
    value = std::strtof(text, &stop);
    return stop == text ? fallback : value;
}

float floatAttribute(xml_node e, const char* name, float fallback = 0) {
    return floatOf(e.attribute(name).value(), fallback);
}

// A size the tile set's geometry is built from: finite and within [least, kLargestPixels].
float boundedAttribute(xml_node e, const char* name, float least, const std::string& owner) {
    const char* text = e.attribute(name).value();
    float value = floatOf(text);
    if (!std::isfinite(value) || value < least || value > kLargestPixels)
        throw ParseError{owner + ": " + name + " " + quoted(text) + " is out of range"};
    return value;
}

uint32_t unsignedAttribute(xml_node e, const char* name, uint32_t fallback, const char* what) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) return fallback;
    const char* p = a.value();
    uint32_t value = 0;
    if (!parseUnsigned(p, value) || *p)
        throw ParseError{std::string("bad ") + what + " " + quoted(a.value())};
    return value;
}

// Properties of class type hold their members as nested properties; each becomes "name.member".
void readProperties(xml_node owner, TMXProperties& out, const std::string& prefix = std::string()) {
    for (xml_node p : owner.child("properties").children("property")) {
        const char* name = p.attribute("name").value();
        if (!*name) continue;
        std::string key = prefix + name;
        if (is(p.attribute("type").value(), "class")) {
            readProperties(p, out, key + ".");
            continue;
        }
        // Multi-line properties keep their value as element text.
        pugi::xml_attribute value = p.attribute("value");
        out.insert_or_assign(std::move(key), value ? value.value() : p.child_value());
    }
}

TMXProperties propertiesOf(xml_node owner) {
    TMXProperties out;
    readProperties(owner, out);
    return out;
}

// --- tile data ---

std::vector<uint8_t> decodeBase64(const char* text) {
    static const auto table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
        return t;
    }();
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char* c = text; *c; ++c) {
        int8_t v = table[static_cast<uint8_t>(*c)];
        if (v < 0) {
            if (*c == '=') break;
            if (isSpace(*c)) continue;
            throw ParseError{"bad character in base64 tile data"};
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// zlib or gzip streams (windowBits 15 + 32 detects either); the size is known from the layer.
std::vector<uint8_t> inflate(const std::vector<uint8_t>& in, size_t expected) {
    std::vector<uint8_t> out(expected);
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (inflateInit2(&stream, 15 + 32) != Z_OK) throw ParseError{"cannot start inflating tile data"};
    int result = ::inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != expected)
        throw ParseError{"compressed tile data is broken or has the wrong size"};
    return out;
}

std::vector<uint32_t> gidsFromBytes(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> gids(bytes.size() / 4);
    for (size_t i = 0; i < gids.size(); ++i) {
        const uint8_t* b = &bytes[i * 4];
        gids[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                  static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    return gids;
}

// Written for the common text, mostly one-digit ids between commas: digits first, separators next.
std::vector<uint32_t> gidsFromCsv(const char* p, size_t count) {
    std::vector<uint32_t> gids(count);
    size_t n = 0;
    for (;;) {
        char c = *p;
        if (c >= '0' && c <= '9') {
            uint32_t gid = 0;
            if (!parseUnsigned(p, gid) || (*p && *p != ',' && !isSpace(*p)))
                throw ParseError{"bad number in CSV tile data"};
            if (n == count) throw ParseError{"tile data does not fill the layer"};
            gids[n++] = gid;
        } else if (c == ',' || isSpace(c)) {
            ++p;
        } else if (!c) {
            break;
        } else {
            throw ParseError{c == '-' ? "negative tile id in CSV tile data" : "bad number in CSV tile data"};
        }
    }
    gids.resize(n);
    return gids;
}

std::vector<uint32_t> readTileData(xml_node data, size_t count) {
    if (data.child("chunk"))
        throw ParseError{"infinite maps (tile data in chunks) are not supported; give the map a fixed size"};
    const char* encoding = data.attribute("encoding").value();
    const char* compression = data.attribute("compression").value();
    const char* text = data.child_value();
    std::vector<uint32_t> gids;
    if (!*encoding) {
        for (xml_node t : data.children("tile")) gids.push_back(unsignedAttribute(t, "gid", 0, "tile id"));
    } else if (is(encoding, "csv")) {
        gids = gidsFromCsv(text, count);
    } else if (is(encoding, "base64")) {
        std::vector<uint8_t> bytes = decodeBase64(text);
        if (is(compression, "zlib") || is(compression, "gzip")) {
            bytes = inflate(bytes, count * 4);
        } else if (*compression) {
            throw ParseError{std::string("unsupported tile compression ") + compression};
        }
        gids = gidsFromBytes(bytes);
    } else {
        throw ParseError{std::string("unsupported tile encoding ") + encoding};
    }
    if (gids.size() != count) throw ParseError{"tile data does not fill the layer"};
    return gids;
}

// --- objects ---

// What an object is drawn as, when not a rectangle or a tile.
struct Shape {
    const char* kind = nullptr;  // a literal
    std::string points;
    std::string text;
};

// "x,y x,y ..." with each y negated, so that the points run upwards like the engine's axes.
std::string upwardPoints(const char* points) {
    std::string out;
    const char* p = points;
    while (*p) {
        while (isSpace(*p)) ++p;
        if (!*p) break;
        const char* comma = std::strchr(p, ',');
        if (!comma) throw ParseError{"bad polygon points " + quoted(points)};
        const char* end = comma + 1;
        while (*end && !isSpace(*end)) ++end;
        std::string y(comma + 1, end);
        if (y.empty()) throw ParseError{"bad polygon points " + quoted(points)};
        if (!out.empty()) out += ' ';
        out.append(p, comma + 1);
        if (y[0] == '-') {
            out.append(y, 1);
        } else {
            if (floatOf(y.c_str()) != 0) out += '-';
            out += y;
        }
        p = end;
    }
    return out;
}

// The kinds are literals, not the element's names: a template's shape outlives its document.
Shape readShape(xml_node object) {
    Shape shape;
    for (xml_node child : object.children()) {
        const char* name = child.name();
        if (is(name, "ellipse")) {
            shape.kind = "ellipse";
        } else if (is(name, "point")) {
            shape.kind = "point";
        } else if (is(name, "polygon") || is(name, "polyline")) {
            shape.kind = is(name, "polygon") ? "polygon" : "polyline";
            shape.points = upwardPoints(child.attribute("points").value());
        } else if (is(name, "text")) {
            shape.kind = "text";
            shape.text = child.child_value();
        }
    }
    return shape;
}

// An object template's own fields, its tile's gid already in the map's numbering.
struct TemplateObject {
    TMXProperties attributes;
    TMXProperties properties;
    Shape shape;
};

// Offsets of the layer and the groups around it, in points with y downwards as the file has them, and
// what the groups do to drawing.
struct Frame {
    float offsetX = 0;
    float offsetY = 0;
    float opacity = 1;
    bool visible = true;

    Frame inside(xml_node e) const {
        Frame f = *this;
        f.offsetX += floatAttribute(e, "offsetx");
        f.offsetY += floatAttribute(e, "offsety");
        if (!std::isfinite(f.offsetX) || !std::isfinite(f.offsetY))
            throw ParseError{"layer " + quoted(e.attribute("name").value()) + " has an offset out of range"};
        float opacity = floatAttribute(e, "opacity", 1);
        f.opacity *= opacity > 0 ? std::min(opacity, 1.0f) : 0;  // a NaN reads as transparent
        f.visible = f.visible && floatAttribute(e, "visible", 1) != 0;
        return f;
    }
};

// Reads one map; files the map refers to are looked up relative to `folder`.
class MapReader {
public:
    explicit MapReader(std::string folder) : folder_(std::move(folder)) {}

    TMXMapInfo read(xml_node map) {
        const char* orientation = map.attribute("orientation").value();
        if (*orientation && !is(orientation, "orthogonal"))
            throw ParseError{std::string("unsupported orientation ") + orientation};
        if (floatAttribute(map, "infinite") != 0)
            throw ParseError{
                "infinite maps (tile data in chunks) are not supported; give the map a fixed size"};
        info_.mapSize = Size(floatAttribute(map, "width"), floatAttribute(map, "height"));
        info_.tileSize = Size(floatAttribute(map, "tilewidth"), floatAttribute(map, "tileheight"));
        info_.properties = propertiesOf(map);
        mapHeight_ = info_.mapSize.height * info_.tileSize.height;
        // Tile sets first, wherever they stand: layers and tile objects are checked against them.
        for (xml_node e : map.children("tileset")) info_.tilesets.push_back(readTileset(e));
        std::stable_sort(
            info_.tilesets.begin(), info_.tilesets.end(),
            [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
        readLayers(map, Frame());
        return std::move(info_);
    }

private:
    // --- files the map refers to ---

    // A reference relative to the folder of the file that makes it (`from`, relative to the map's
    // folder), as a path relative to the map's folder. Absolute paths, and paths that climb out of the
    // asset root, are refused: a map names files beside it, not anywhere on the device.
    std::string resolve(const std::string& from, const char* name) const {
        fs::path reference(name);
        if (!*name || reference.is_absolute()) throw ParseError{"bad file reference " + quoted(name)};
        fs::path relative = (fs::path(from).parent_path() / reference).lexically_normal();
        fs::path full = (fs::path(folder_) / relative).lexically_normal();
        if (fs::path(folder_).is_relative() && !full.empty() && *full.begin() == "..")
            throw ParseError{"file reference " + quoted(name) + " leaves the asset folder"};
        return relative.generic_string();
    }

    // Parses a file the map refers to; its root element must be `root`.
    xml_node load(pugi::xml_document& doc, const std::string& file, const char* root) const {
        std::string path = folder_.empty() ? file : (fs::path(folder_) / file).generic_string();
        std::string text = FileUtils::getInstance()->getStringFromFile(path);
        if (text.empty()) throw ParseError{"cannot read " + quoted(file.c_str())};
        pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        if (!result) throw ParseError{quoted(file.c_str()) + " is broken XML (" + result.description() + ")"};
        xml_node node = doc.child(root);
        if (!node) throw ParseError{quoted(file.c_str()) + " has no <" + root + "> element"};
        return node;
    }

    // --- tile sets ---

    TMXTilesetInfo readTileset(xml_node e) {
        uint32_t firstGid = unsignedAttribute(e, "firstgid", 1, "first gid");
        if (firstGid == 0 || firstGid > kTMXGidMask) throw ParseError{"bad first gid"};
        pugi::xml_attribute source = e.attribute("source");
        if (!source) return readTilesetBody(e, firstGid, std::string(), std::string());
        std::string file = resolve(std::string(), source.value());
        pugi::xml_document doc;
        return readTilesetBody(load(doc, file, "tileset"), firstGid, file, file);
    }

    // `file` is the .tsx the tile set came from, whose folder its image is relative to.
    TMXTilesetInfo readTilesetBody(xml_node e, uint32_t firstGid, std::string source,
                                   const std::string& file) {
        TMXTilesetInfo ts;
        ts.name = e.attribute("name").value();
        ts.source = std::move(source);
        ts.firstGid = firstGid;
        std::string owner = "tile set " + quoted(ts.name.c_str());
        ts.tileSize =
            Size(boundedAttribute(e, "tilewidth", 1, owner), boundedAttribute(e, "tileheight", 1, owner));
        ts.spacing = boundedAttribute(e, "spacing", 0, owner);
        ts.margin = boundedAttribute(e, "margin", 0, owner);
        ts.objectAnchor = objectAnchor(e.attribute("objectalignment").value(), owner);
        uint32_t capacity = 0;
        if (xml_node image = e.child("image")) {
            const char* imageSource = image.attribute("source").value();
            ts.imageSource = file.empty() ? std::string(imageSource) : resolve(file, imageSource);
            ts.imageSize =
                Size(boundedAttribute(image, "width", 1, owner), boundedAttribute(image, "height", 1, owner));
            capacity = tilesInImage(ts);
        } else {
            // An image collection: each tile has a picture of its own.
            for (xml_node tile : e.children("tile"))
                capacity = std::max(capacity, unsignedAttribute(tile, "id", 0, "tile id") + 1);
        }
        ts.tileCount = unsignedAttribute(e, "tilecount", capacity, "tile count");
        if (ts.tileCount > capacity)
            throw ParseError{owner + " claims " + std::to_string(ts.tileCount) + " tiles but holds " +
                             std::to_string(capacity)};
        if (ts.tileCount > kTMXGidMask - firstGid) throw ParseError{owner + " runs past the largest tile id"};
        return ts;
    }

    static uint32_t tilesInImage(const TMXTilesetInfo& ts) {
        auto fitting = [&](float room, float tile) {
            float n = (room - ts.margin * 2 + ts.spacing) / (tile + ts.spacing);
            return n >= 1 ? static_cast<uint64_t>(n) : 0;
        };
        uint64_t count =
            fitting(ts.imageSize.width, ts.tileSize.width) * fitting(ts.imageSize.height, ts.tileSize.height);
        return static_cast<uint32_t>(std::min<uint64_t>(count, kTMXGidMask));
    }

    static Point objectAnchor(const char* alignment, const std::string& owner) {
        static const struct {
            const char* name;
            Point anchor;
        } kAlignments[] = {
            {"", {0, 1}},
            {"unspecified", {0, 1}},
            {"bottomleft", {0, 1}},
            {"bottom", {0.5f, 1}},
            {"bottomright", {1, 1}},
            {"left", {0, 0.5f}},
            {"center", {0.5f, 0.5f}},
            {"right", {1, 0.5f}},
            {"topleft", {0, 0}},
            {"top", {0.5f, 0}},
            {"topright", {1, 0}},
        };
        for (const auto& a : kAlignments)
            if (std::strcmp(a.name, alignment) == 0) return a.anchor;
        throw ParseError{owner + ": unknown object alignment " + quoted(alignment)};
    }

    // The tile set a tile id belongs to, as the editor finds it: the last one starting at or before it.
    const TMXTilesetInfo* tilesetHolding(uint32_t gid) const {
        uint32_t id = gid & kTMXGidMask;
        const TMXTilesetInfo* found = nullptr;
        for (const TMXTilesetInfo& ts : info_.tilesets) {
            if (ts.firstGid > id) break;
            found = &ts;
        }
        return found && found->holds(id) ? found : nullptr;
    }

    // --- layers ---

    void readLayers(xml_node parent, const Frame& frame) {
        for (xml_node e : parent.children()) {
            const char* name = e.name();
            if (is(name, "layer")) {
                info_.layers.push_back(readLayer(e, frame.inside(e)));
            } else if (is(name, "objectgroup")) {
                info_.objectGroups.push_back(readObjectGroup(e, frame.inside(e)));
            } else if (is(name, "group")) {
                readLayers(e, frame.inside(e));
            } else if (is(name, "imagelayer")) {
                throw ParseError{"image layers are not supported (layer " +
                                 quoted(e.attribute("name").value()) + ")"};
            }
        }
    }

    TMXLayerInfo readLayer(xml_node e, const Frame& frame) {
        TMXLayerInfo layer;
        layer.name = e.attribute("name").value();
        uint32_t width = unsignedAttribute(e, "width", 0, "layer width");
        uint32_t height = unsignedAttribute(e, "height", 0, "layer height");
        if (static_cast<uint64_t>(width) * height > (1u << 24)) throw ParseError{"layer size out of range"};
        layer.width = static_cast<int>(width);
        layer.height = static_cast<int>(height);
        layer.visible = frame.visible;
        layer.opacity = static_cast<uint8_t>(255 * frame.opacity);
        layer.offset = Point(frame.offsetX, -frame.offsetY);
        layer.properties = propertiesOf(e);
        xml_node data = e.child("data");
        if (!data) throw ParseError{"layer without data"};
        layer.gids = readTileData(data, static_cast<size_t>(width) * height);
        findTilesets(layer);
        return layer;
    }

    // Checks that every tile has a tile set that can draw it, and lists those tile sets.
    void findTilesets(TMXLayerInfo& layer) const {
        // The ids [first, end) of the tile set found last: neighbouring tiles mostly share it.
        uint32_t first = 0, end = 0;
        for (uint32_t gid : layer.gids) {
            uint32_t id = gid & kTMXGidMask;
            if (id - first < end - first || id == 0) continue;
            const TMXTilesetInfo* last = tilesetHolding(id);
            if (!last)
                throw ParseError{"tile id " + std::to_string(id) + " in layer " + quoted(layer.name.c_str()) +
                                 " is beyond the tile sets"};
            if (last->imageSource.empty())
                throw ParseError{"layer " + quoted(layer.name.c_str()) + " draws tiles of " +
                                 quoted(last->name.c_str()) +
                                 ", a tile set without one image, which is not supported"};
            first = last->firstGid;
            end = last->firstGid + last->tileCount;
            auto index = static_cast<size_t>(last - info_.tilesets.data());
            if (std::find(layer.tilesets.begin(), layer.tilesets.end(), index) == layer.tilesets.end())
                layer.tilesets.push_back(index);
        }
    }

    // --- object groups ---

    TMXObjectGroupInfo readObjectGroup(xml_node e, const Frame& frame) {
        TMXObjectGroupInfo group;
        group.name = e.attribute("name").value();
        group.properties = propertiesOf(e);
        auto objects = e.children("object");
        group.objects.reserve(static_cast<size_t>(std::distance(objects.begin(), objects.end())));
        for (xml_node o : objects) group.objects.push_back(readObject(o, frame));
        return group;
    }

    // Kept to one pass over the attributes in the common case: the place is worked out from the texts
    // as they go by.
    TMXObjectInfo readObject(xml_node e, const Frame& frame) {
        TMXObjectInfo object;
        TMXProperties& fields = object.fields;
        Anchoring at(fields.end());
        for (pugi::xml_attribute a : e.attributes()) at.note(fields.emplace(a.name(), a.value()).first);
        const TemplateObject* base = at.templateFile ? &templateAt(at.templateFile) : nullptr;
        if (base) {
            // The object's own attributes over the template's.
            TMXProperties own = std::move(fields);
            own.erase("template");
            fields = base->attributes;
            for (auto& [key, value] : own) fields.insert_or_assign(key, std::move(value));
            at = Anchoring(fields.end());
            for (auto it = fields.begin(); it != fields.end(); ++it) at.note(it);
        }
        if (!at.typed && at.kind) fields.emplace("type", at.kind);
        // Most objects are bare rectangles, with no child to look through for a shape or properties.
        bool bare = !e.first_child();
        Shape shape;
        if (!bare) shape = readShape(e);
        place(fields, at, shape.kind || !base ? shape : base->shape, frame);
        if (base)
            for (const auto& [key, value] : base->properties) fields.insert_or_assign(key, value);
        if (!bare) readProperties(e, fields);
        return object;
    }

    // The texts an object's place is worked out from.
    struct Anchoring {
        const char* x = nullptr;
        const char* y = nullptr;
        const char* width = nullptr;
        const char* height = nullptr;
        const char* gid = nullptr;
        const char* kind = nullptr;  // the editor's newer name for "type"
        const char* templateFile = nullptr;
        bool typed = false;
        TMXProperties::iterator yField;  // where the bottom edge goes

        explicit Anchoring(TMXProperties::iterator none) : yField(none) {}

        // Looks at a field just stored.
        void note(TMXProperties::iterator field) {
            const char* name = field->first.c_str();
            const char* value = field->second.c_str();
            switch (name[0]) {
                case 'x':
                    if (!name[1]) x = value;
                    break;
                case 'y':
                    if (!name[1]) {
                        y = value;
                        yField = field;
                    }
                    break;
                case 'w':
                    if (is(name, "width")) width = value;
                    break;
                case 'h':
                    if (is(name, "height")) height = value;
                    break;
                case 'g':
                    if (is(name, "gid")) gid = value;
                    break;
                case 't':
                    if (is(name, "type"))
                        typed = true;
                    else if (is(name, "template"))
                        templateFile = value;
                    break;
                case 'c':
                    if (is(name, "class")) kind = value;
                    break;
            }
        }
    };

    // Moves an object into the engine's frame: x its left edge, y its bottom edge measured upwards.
    // Only the numbers a move needs are read: most objects are plain rectangles with no layer offset.
    void place(TMXProperties& fields, const Anchoring& at, const Shape& shape, const Frame& frame) const {
        Point anchor(0, 0);  // rectangles, ellipses and texts hang from their top-left corner
        float width = at.width ? floatOf(at.width) : 0;
        float height = at.height ? floatOf(at.height) : 0;
        if (at.gid) {
            const TMXTilesetInfo& ts = placeTile(fields, at.gid);
            anchor = ts.objectAnchor;
            if (!at.width) fields.emplace("width", number(width = ts.tileSize.width));
            if (!at.height) fields.emplace("height", number(height = ts.tileSize.height));
        }
        if (frame.offsetX != 0 || anchor.x != 0) {
            float x = at.x ? floatOf(at.x) : 0;
            fields.insert_or_assign("x", number(x + frame.offsetX - anchor.x * width));
        }
        float y = at.y ? floatOf(at.y) : 0;
        std::string bottom = number(mapHeight_ - (y + frame.offsetY) - (1 - anchor.y) * height);
        if (at.yField != fields.end()) {
            at.yField->second = std::move(bottom);
        } else {
            fields.insert_or_assign("y", std::move(bottom));
        }
        if (!shape.kind) return;
        fields["shape"] = shape.kind;
        if (!shape.points.empty()) fields["points"] = shape.points;
        if (is(shape.kind, "text")) fields["text"] = shape.text;
    }

    // A tile object: its gid split into tile and flips; gives the tile set of its tile.
    const TMXTilesetInfo& placeTile(TMXProperties& fields, const char* gidText) const {
        const char* p = gidText;
        uint32_t gid = 0;
        if (!parseUnsigned(p, gid) || *p) throw ParseError{"bad object gid " + quoted(gidText)};
        const TMXTilesetInfo* ts = tilesetHolding(gid);
        if (!ts)
            throw ParseError{"object gid " + std::to_string(gid & kTMXGidMask) + " is beyond the tile sets"};
        fields.insert_or_assign("gid", std::to_string(gid & kTMXGidMask));
        if (gid & kTMXFlipHorizontal) fields["flipx"] = "1";
        if (gid & kTMXFlipVertical) fields["flipy"] = "1";
        if (gid & kTMXFlipDiagonal) fields["flipd"] = "1";
        return *ts;
    }

    // --- templates ---

    const TemplateObject& templateAt(const char* name) {
        std::string file = resolve(std::string(), name);
        auto known = templates_.find(file);
        if (known != templates_.end()) return known->second;
        pugi::xml_document doc;
        xml_node root = load(doc, file, "template");
        xml_node object = root.child("object");
        if (!object) throw ParseError{"template " + quoted(file.c_str()) + " holds no object"};
        TemplateObject t;
        for (pugi::xml_attribute a : object.attributes()) t.attributes.insert_or_assign(a.name(), a.value());
        auto gid = t.attributes.find("gid");
        if (gid != t.attributes.end()) gid->second = std::to_string(mapTemplateGid(root, file, gid->second));
        readProperties(object, t.properties);
        t.shape = readShape(object);
        return templates_.emplace(file, std::move(t)).first->second;
    }

    // A template numbers its tile within its own tile set; the map holds the same .tsx at another gid.
    uint32_t mapTemplateGid(xml_node root, const std::string& file, const std::string& gidText) const {
        const char* p = gidText.c_str();
        uint32_t gid = 0;
        if (!parseUnsigned(p, gid) || *p) throw ParseError{"bad object gid " + quoted(gidText.c_str())};
        xml_node tileset = root.child("tileset");
        if (!tileset)
            throw ParseError{"template " + quoted(file.c_str()) + " shows a tile but names no tile set"};
        uint32_t first = unsignedAttribute(tileset, "firstgid", 1, "first gid");
        std::string source = resolve(file, tileset.attribute("source").value());
        uint32_t id = gid & kTMXGidMask;
        for (const TMXTilesetInfo& ts : info_.tilesets) {
            if (ts.source != source || id < first) continue;
            uint32_t mapped = ts.firstGid + (id - first);
            if (!ts.holds(mapped)) break;
            return (gid & kTMXFlagMask) | mapped;
        }
        throw ParseError{"template " + quoted(file.c_str()) + " shows a tile of " + quoted(source.c_str()) +
                         ", which the map does not hold"};
    }

    std::string folder_;
    float mapHeight_ = 0;
    TMXMapInfo info_;
    std::map<std::string, TemplateObject> templates_;
};

}  // namespace

uint32_t TMXTilesetInfo::columns() const {
    float n = (imageSize.width - margin * 2 + spacing) / (tileSize.width + spacing);
    // Written so that a NaN fails the test too.
    return n >= 1 && n < 1e9f ? static_cast<uint32_t>(n) : 1;
}

Rect TMXTilesetInfo::rectForGid(uint32_t gid) const {
    uint32_t id = gid & kTMXGidMask;
    if (!(tileSize.width > 0) || !(tileSize.height > 0) || id < firstGid) return Rect();  // NaN fails too
    uint32_t local = id - firstGid;
    uint32_t perRow = columns();
    float x = margin + static_cast<float>(local % perRow) * (tileSize.width + spacing);
    float y = margin + static_cast<float>(local / perRow) * (tileSize.height + spacing);
    return Rect(x, y, tileSize.width, tileSize.height);
}

std::optional<TMXMapInfo> TMXMapInfo::parse(const std::string& xml, const std::string& folder) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        log(LogLevel::Error, "tile map: broken XML (%s at byte %td)", result.description(), result.offset);
        return std::nullopt;
    }
    xml_node map = doc.child("map");
    if (!map) {
        log(LogLevel::Error, "tile map: no <map> element");
        return std::nullopt;
    }
    try {
        return MapReader(folder).read(map);
    } catch (const ParseError& e) {
        log(LogLevel::Error, "tile map: %s", e.what.c_str());
        return std::nullopt;
    }
}

}  // namespace tern
