/*
 * Turns a chunk into TMX text and back, and draws the tileset picture that the text refers to.
 * writeTmx puts the painted tile layer first and then each object group. readTmx takes only the
 * object groups, so the tiles are a picture for the editor and never become data again. The tile
 * numbers in gidFor, the order of colours in writeTileset and the tileset's firstgid of 1 must
 * stay in step.
 */
#include "tools/mapgen/TmxFormat.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/tilemap/TMXMapInfo.h"
#include "tools/assetgen/Image.h"

namespace mapgen {

namespace {

constexpr int kColumns = static_cast<int>(kChunkWidth) / kTileSize;
constexpr int kRows = static_cast<int>(kChunkHeight) / kTileSize;
// Tile gids: 1 ground, 2 slab, 3 crate, 4 safety floor.
int gidFor(const std::string& group, int type) {
    // The group is tested first, so the type of a safety floor does not matter. Otherwise the tens
    // digit of a two-digit type chooses the tile: 25 gives kind 2, a slab, and both 31 and 40 give
    // a crate.
    if (group == "collision1") return 4;
    int kind = type / 10;
    return kind == 2 ? 2 : kind == 3 || kind == 4 ? 3 : 1;
}

// The %g format drops trailing zeros and keeps six significant digits, so 96 is written as 96 and
// 12.5 as 12.5.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Rounds outwards, so a cell that the object only partly covers is painted as well. From x = 40 to
// a right edge of 90 the columns run from 1 up to, but not including, 3. Rows count down from the
// top while chunk y counts up: an object from y = 0 to 64 fills rows 13 and 14.
void paint(std::vector<int>& cells, const MapObject& o, int gid) {
    int c0 = static_cast<int>(std::floor(o.x / kTileSize));
    int c1 = static_cast<int>(std::ceil(o.right() / kTileSize));
    int r0 = static_cast<int>(std::floor((kChunkHeight - o.top()) / kTileSize));
    int r1 = static_cast<int>(std::ceil((kChunkHeight - o.y) / kTileSize));
    // The limits cut off what reaches past the map; without them the index would leave the vector.
    for (int r = std::max(0, r0); r < std::min(kRows, r1); ++r)
        for (int c = std::max(0, c0); c < std::min(kColumns, c1); ++c) cells[r * kColumns + c] = gid;
}

std::string tileLayer(const Chunk& chunk) {
    std::vector<int> cells(kColumns * kRows, 0);
    // The safety floor is painted first, so that terrain in the same cell covers it. Cells that
    // stay 0 have no tile.
    for (const char* group : {"collision1", "collision"})
        for (const MapObject& o : chunk.group(group)) paint(cells, o, gidFor(group, o.type));
    std::string out = " <layer name=\"terrain\" width=\"" + std::to_string(kColumns) + "\" height=\"" +
                      std::to_string(kRows) + "\" visible=\"0\">\n  <data encoding=\"csv\">\n";
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            out += std::to_string(cells[r * kColumns + c]);
            // Each number but the very last gets a comma, also at the end of a row, because the
            // CSV data is one running list.
            if (r + 1 < kRows || c + 1 < kColumns) out += ",";
        }
        out += "\n";
    }
    return out + "  </data>\n </layer>\n";
}

std::string objectXml(const MapObject& o) {
    std::string at = "x=\"" + number(o.x) + "\" y=\"" + number(kChunkHeight - o.top()) + "\" width=\"" +
                     number(o.width) + "\" height=\"" + number(o.height) + "\"";
    // A named object carries its type as a property and an unnamed one as an attribute. readTmx
    // looks for one field called type in either case.
    if (!o.name.empty())
        return "  <object name=\"" + o.name + "\" " + at +
               ">\n   <properties><property name=\"type\" value=\"" + std::to_string(o.type) +
               "\"/></properties>\n  </object>\n";
    return "  <object " + at + " type=\"" + std::to_string(o.type) + "\"/>\n";
}

}  // namespace

std::string writeTmx(const Chunk& chunk) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
           std::to_string(kColumns) + "\" height=\"" + std::to_string(kRows) + "\" tilewidth=\"" +
           std::to_string(kTileSize) + "\" tileheight=\"" + std::to_string(kTileSize) + "\">\n";
    out +=
        " <tileset firstgid=\"1\" name=\"chunk-tiles\" tilewidth=\"32\" tileheight=\"32\">\n  <image "
        "source=\"" +
        std::string(kTilesetImage) + "\" width=\"" + std::to_string(kTileSize * kTilesetTiles) +
        "\" height=\"" + std::to_string(kTileSize) + "\"/>\n </tileset>\n";
    out += tileLayer(chunk);
    for (const auto& [name, objects] : chunk.groups) {
        out += " <objectgroup name=\"" + name + "\">\n";
        for (const MapObject& o : objects) out += objectXml(o);
        out += " </objectgroup>\n";
    }
    return out + "</map>\n";
}

std::optional<Chunk> readTmx(const std::string& text, int set, int index) {
    std::optional<tern::TMXMapInfo> info = tern::TMXMapInfo::parse(text);
    if (!info) return std::nullopt;
    Chunk chunk;
    chunk.set = set;
    chunk.index = index;
    // The text holds neither set nor index, so the caller supplies them and the role is worked out
    // again.
    chunk.role = roleOf(set, index);
    for (const tern::TMXObjectGroupInfo& group : info->objectGroups) {
        auto& objects = chunk.add(group.name);
        for (const tern::TMXObjectInfo& object : group.objects) {
            // A missing field gives an empty string, which strtof and atoi turn into 0. y is taken
            // as the engine's reader delivers it, without undoing the flip of objectXml here.
            auto field = [&](const char* key) {
                auto it = object.fields.find(key);
                return it == object.fields.end() ? std::string() : it->second;
            };
            objects.push_back(
                {std::strtof(field("x").c_str(), nullptr), std::strtof(field("y").c_str(), nullptr),
                 std::strtof(field("width").c_str(), nullptr), std::strtof(field("height").c_str(), nullptr),
                 std::atoi(field("type").c_str()), field("name")});
        }
    }
    return chunk;
}

bool writeTileset(const std::string& path) {
    static const char* const kColours[kTilesetTiles] = {"#8d5a2b", "#6d6d7a", "#c28e4f", "#4fa36b"};
    assetgen::Image image(kTileSize * kTilesetTiles, kTileSize);
    for (int i = 0; i < kTilesetTiles; ++i) {
        assetgen::Rgba colour = assetgen::Rgba::parse(kColours[i]);
        // The darker square fills the whole tile and the plain colour then covers all but a border
        // of 2 pixels. The order matters, as the second fill lies inside the first. Tile 1 starts
        // at x = 32 and its inner square at 34.
        image.fillRect(i * kTileSize, 0, kTileSize, kTileSize, colour.scaled(0.7f));
        image.fillRect(i * kTileSize + 2, 2, kTileSize - 4, kTileSize - 4, colour);
    }
    return image.savePng(path);
}

}  // namespace mapgen
