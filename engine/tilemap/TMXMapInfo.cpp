/*
 * Turns the XML text of an orthogonal tile map into plain structs that no longer depend on the XML
 * document. TMXMapInfo::parse loads the document and readMap walks the children of the map
 * element, passing each to the reader for its kind. Readers throw ParseError from any depth when
 * the data cannot be used; parse catches it, logs one line and returns nothing, so a caller does
 * not get a half-read map. Tile data passes through decoding, optional inflating and conversion to
 * gids, and its count is checked against the layer size at the end.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace tern {

namespace {

using tinyxml2::XMLElement;

// Tiled keeps flip and rotation flags in the top bits of a gid.
constexpr uint32_t kGidMask = 0x1FFFFFFFu;
// No texture is larger; a tileset measure beyond it (or negative) would only give nonsense tiles.
constexpr float kMaxTilesetPixels = 65536;

// Carries the text for the log from a reader up to parse, which is where it is caught.
struct ParseError {
    std::string what;
};

// strtof directly: the library's own attribute conversion goes through sscanf, which is slow.
float floatAttribute(const XMLElement* e, const char* name, float fallback = 0) {
    const char* text = e->Attribute(name);
    if (!text) return fallback;
    char* end = nullptr;
    float value = std::strtof(text, &end);
    // strtof leaves end at the start when it finds no number, so "abc" gives the fallback, while
    // "12px" gives 12.
    return end == text ? fallback : value;
}

TMXProperties readProperties(const XMLElement* owner) {
    TMXProperties out;
    const XMLElement* props = owner->FirstChildElement("properties");
    if (!props) return out;
    for (const XMLElement* p = props->FirstChildElement("property"); p;
         p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        if (!name) continue;
        const char* value = p->Attribute("value");
        // Multi-line properties keep their value as element text.
        if (!value) value = p->GetText();
        // A repeated name keeps its last value, and a property with neither a value nor text is
        // stored as an empty string.
        out[name] = value ? value : "";
    }
    return out;
}

std::vector<uint8_t> decodeBase64(const char* text) {
    // Maps a character to its 6-bit value, with -1 for those outside the alphabet. It is filled on
    // the first call and kept for later ones.
    static int8_t table[256];
    static bool ready = false;
    if (!ready) {
        std::memset(table, -1, sizeof(table));
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
        ready = true;
    }
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char* c = text; *c; ++c) {
        // The cast keeps bytes above 127 from becoming negative indices where char is signed.
        int8_t v = table[static_cast<uint8_t>(*c)];
        if (v < 0) {
            if (*c == '=') break;
            if (*c == ' ' || *c == '\n' || *c == '\r' || *c == '\t') continue;
            throw ParseError{"bad character in base64 tile data"};
        }
        // bits counts the low bits of buffer not yet written out; older bits above them are
        // ignored. "AQAA" has the values 0, 16, 0, 0: after the second, 12 bits are held, the
        // upper 8 give the byte 1 and 4 remain. The next two complete two zero bytes.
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
    // zlib's input pointer is not const by default, but inflating does not write to the input.
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (inflateInit2(&stream, 15 + 32) != Z_OK) throw ParseError{"cannot start inflating tile data"};
    // The leading :: picks zlib's function over this one of the same name. The whole stream is
    // inflated in one call, since the output buffer already has its full size.
    int result = ::inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    // Runs before the check below so that zlib's state is released on the failing path too.
    inflateEnd(&stream);
    // Catches both wrong sizes: a stream that is too long cannot reach its end in the buffer, and
    // one that is too short ends with fewer bytes than expected.
    if (result != Z_STREAM_END || produced != expected)
        throw ParseError{"compressed tile data is broken or has the wrong size"};
    return out;
}

std::vector<uint32_t> gidsFromBytes(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> gids(bytes.size() / 4);
    for (size_t i = 0; i < gids.size(); ++i) {
        const uint8_t* b = &bytes[i * 4];
        // Puts the bytes together lowest first, whatever the byte order of the machine, then masks
        // the flags away: 05 00 00 80 reads as 0x80000005 and is stored as 5.
        gids[i] = (static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                   static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24) &
                  kGidMask;
    }
    return gids;
}

std::vector<uint32_t> gidsFromCsv(const char* text) {
    std::vector<uint32_t> gids;
    const char* p = text;
    while (*p) {
        while (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (!*p) break;
        char* end = nullptr;
        unsigned long v = std::strtoul(p, &end, 10);
        // Without this check a character that is no number would leave p in place and the loop
        // would not end.
        if (end == p) throw ParseError{"bad number in CSV tile data"};
        gids.push_back(static_cast<uint32_t>(v) & kGidMask);
        p = end;
    }
    return gids;
}

// count is the layer's width times height. Data without an encoding attribute lists one tile
// element per cell, and an element without a gid counts as 0. For compressed data the count also
// fixes the inflated size, at 4 bytes per gid: a layer of 10 by 8 needs 320 bytes.
std::vector<uint32_t> readTileData(const XMLElement* data, size_t count) {
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    const char* text = data->GetText();
    std::vector<uint32_t> gids;
    if (!encoding) {
        for (const XMLElement* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile"))
            gids.push_back(t->UnsignedAttribute("gid") & kGidMask);
    } else if (std::strcmp(encoding, "csv") == 0) {
        gids = gidsFromCsv(text ? text : "");
    } else if (std::strcmp(encoding, "base64") == 0) {
        std::vector<uint8_t> bytes = decodeBase64(text ? text : "");
        if (compression && (std::strcmp(compression, "zlib") == 0 || std::strcmp(compression, "gzip") == 0)) {
            bytes = inflate(bytes, count * 4);
        } else if (compression) {
            throw ParseError{std::string("unsupported tile compression ") + compression};
        }
        gids = gidsFromBytes(bytes);
    } else {
        throw ParseError{std::string("unsupported tile encoding ") + encoding};
    }
    // Holds for every encoding, so a layer that was read has exactly width * height gids and can
    // be indexed by row * width + column.
    if (gids.size() != count) throw ParseError{"tile data does not fill the layer"};
    return gids;
}

TMXTilesetInfo readTileset(const XMLElement* e) {
    if (e->Attribute("source")) throw ParseError{"external tilesets (.tsx) are not supported"};
    TMXTilesetInfo ts;
    ts.name = e->Attribute("name") ? e->Attribute("name") : "";
    ts.firstGid = e->UnsignedAttribute("firstgid", 1);
    ts.tileSize = Size(floatAttribute(e, "tilewidth"), floatAttribute(e, "tileheight"));
    ts.spacing = floatAttribute(e, "spacing");
    ts.margin = floatAttribute(e, "margin");
    if (const XMLElement* image = e->FirstChildElement("image")) {
        ts.imageSource = image->Attribute("source") ? image->Attribute("source") : "";
        ts.imageSize = Size(floatAttribute(image, "width"), floatAttribute(image, "height"));
    }
    // strtof also accepts "inf" and "nan", so finiteness is tested along with the range.
    // rectForGid divides by these measures and relies on spacing not being negative.
    for (float measure : {ts.tileSize.width, ts.tileSize.height, ts.spacing, ts.margin, ts.imageSize.width,
                          ts.imageSize.height}) {
        if (!std::isfinite(measure) || measure < 0 || measure > kMaxTilesetPixels)
            throw ParseError{"tileset \"" + ts.name + "\" has a size, spacing or margin out of range"};
    }
    return ts;
}

TMXLayerInfo readLayer(const XMLElement* e) {
    TMXLayerInfo layer;
    layer.name = e->Attribute("name") ? e->Attribute("name") : "";
    layer.width = e->IntAttribute("width");
    layer.height = e->IntAttribute("height");
    // Checked before the sizes are used for memory: a negative one would turn into a huge size_t.
    // The limit is 16777216 cells, so 4096 by 4096 just passes.
    if (layer.width < 0 || layer.height < 0 || static_cast<long>(layer.width) * layer.height > (1 << 24))
        throw ParseError{"layer size out of range"};
    layer.visible = e->IntAttribute("visible", 1) != 0;
    // Clamped to 0..1 before scaling, because a value outside the byte's range could not be
    // converted; the fraction is cut off, so 0.5 gives 127.
    layer.opacity =
        static_cast<uint8_t>(255 * std::min(1.0f, std::max(0.0f, e->FloatAttribute("opacity", 1))));
    layer.properties = readProperties(e);
    const XMLElement* data = e->FirstChildElement("data");
    if (!data) throw ParseError{"layer without data"};
    layer.gids = readTileData(data, static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height));
    return layer;
}

// Tiled measures objects from the top edge down; the engine measures from the bottom up.
TMXObjectInfo readObject(const XMLElement* e, float mapHeight) {
    // The order of the steps decides which value wins: the raw attributes come first, the
    // converted y replaces the one from the file, and custom properties come last, so one named
    // like an attribute overrides it.
    TMXObjectInfo object;
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
        object.fields[a->Name()] = a->Value();
    // Lets readers look under "type" alone, whichever of the two attributes the file uses.
    if (!object.fields.count("type") && e->Attribute("class")) object.fields["type"] = e->Attribute("class");
    float y = floatAttribute(e, "y");
    float height = floatAttribute(e, "height");
    char text[32];
    // Gives the object's bottom edge: on a map 320 high, an object at y 32 with height 16 gets 320
    // - 32 - 16 = 272. to_chars writes the shortest text that reads back as the same float,
    // regardless of locale, and adds no terminating zero, so the string is built up to
    // written.ptr.
    auto written = std::to_chars(text, text + sizeof(text), mapHeight - y - height);
    object.fields["y"] = std::string(text, written.ptr);
    for (const auto& [key, value] : readProperties(e)) object.fields[key] = value;
    return object;
}

TMXObjectGroupInfo readObjectGroup(const XMLElement* e, float mapHeight) {
    TMXObjectGroupInfo group;
    group.name = e->Attribute("name") ? e->Attribute("name") : "";
    group.properties = readProperties(e);
    for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object"))
        group.objects.push_back(readObject(o, mapHeight));
    return group;
}

TMXMapInfo readMap(const XMLElement* map) {
    const char* orientation = map->Attribute("orientation");
    // A map without the attribute is taken as orthogonal.
    if (orientation && std::strcmp(orientation, "orthogonal") != 0)
        throw ParseError{std::string("unsupported orientation ") + orientation};
    TMXMapInfo info;
    info.mapSize = Size(floatAttribute(map, "width"), floatAttribute(map, "height"));
    info.tileSize = Size(floatAttribute(map, "tilewidth"), floatAttribute(map, "tileheight"));
    info.properties = readProperties(map);
    // In points, and needed before the loop because every object's y is converted with it: 20 rows
    // of 16 give 320.
    float mapHeight = info.mapSize.height * info.tileSize.height;
    // Children are read in document order, so tilesets, layers and object groups each keep their
    // order from the file.
    for (const XMLElement* e = map->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Name();
        if (std::strcmp(name, "tileset") == 0) {
            info.tilesets.push_back(readTileset(e));
        } else if (std::strcmp(name, "layer") == 0) {
            info.layers.push_back(readLayer(e));
        } else if (std::strcmp(name, "objectgroup") == 0) {
            info.objectGroups.push_back(readObjectGroup(e, mapHeight));
        }
    }
    return info;
}

}  // namespace

// Numbers tiles row by row from the top left. With tiles of 32, no margin or spacing, an image 256
// wide and firstGid 1, gid 11 is local tile 10: column 2, row 1, at (64, 32). A gid below firstGid
// gives an empty rectangle; the upper end is not tested, so the caller picks the matching tileset
// first.
Rect TMXTilesetInfo::rectForGid(uint32_t gid) const {
    if (tileSize.width <= 0 || tileSize.height <= 0 || gid < firstGid) return Rect();
    uint32_t local = gid - firstGid;
    // Tiles narrower than a pixel would make the count overflow; no image holds more per row.
    const float across = (imageSize.width - margin * 2 + spacing) / (tileSize.width + spacing);
    // At least 1, as the column and row below are found by dividing by it.
    const uint32_t perRow = across >= 1 ? static_cast<uint32_t>(std::min(across, kMaxTilesetPixels)) : 1;
    float x = margin + static_cast<float>(local % perRow) * (tileSize.width + spacing);
    float y = margin + static_cast<float>(local / perRow) * (tileSize.height + spacing);
    return Rect(x, y, tileSize.width, tileSize.height);
}

std::optional<TMXMapInfo> TMXMapInfo::parse(const std::string& xml) {
    // Map files carry no character entities worth decoding; skipping them halves the parse.
    tinyxml2::XMLDocument doc(false);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log(LogLevel::Error, "tile map: broken XML (%s)", doc.ErrorStr());
        return std::nullopt;
    }
    const XMLElement* map = doc.FirstChildElement("map");
    if (!map) {
        log(LogLevel::Error, "tile map: no <map> element");
        return std::nullopt;
    }
    // Only ParseError is turned into an empty result; other exceptions, such as a failed
    // allocation, pass on to the caller.
    try {
        return readMap(map);
    } catch (const ParseError& e) {
        log(LogLevel::Error, "tile map: %s", e.what.c_str());
        return std::nullopt;
    }
}

}  // namespace tern
