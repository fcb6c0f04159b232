#pragma once
// What a TMX map (the Tiled editor's XML format, orthogonal maps) holds, parsed but not yet turned into
// nodes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace tern {

using TMXProperties = std::map<std::string, std::string>;

// A gid holds the tile's id in its low 28 bits and how the tile is turned in its top bits. The diagonal
// flip (a swap of the tile's axes) applies first, then the horizontal and vertical flips.
constexpr uint32_t kTMXFlipHorizontal = 0x80000000u;
constexpr uint32_t kTMXFlipVertical = 0x40000000u;
constexpr uint32_t kTMXFlipDiagonal = 0x20000000u;
constexpr uint32_t kTMXRotateHexagonal = 0x10000000u;  // hexagonal maps only; orthogonal maps ignore it
constexpr uint32_t kTMXFlagMask = 0xF0000000u;
constexpr uint32_t kTMXGidMask = 0x0FFFFFFFu;

struct TMXTilesetInfo {
    std::string name;
    std::string source;  // the .tsx file it was read from, relative to the map's folder; empty when inline
    uint32_t firstGid = 1;
    uint32_t tileCount = 0;
    Size tileSize;
    float spacing = 0;
    float margin = 0;
    std::string imageSource;  // relative to the map's resource folder
    Size imageSize;
    // Where a tile object's x and y sit on its tile, as fractions of its width from the left and of its
    // height from the top: the bottom-left corner unless the tile set says otherwise.
    Point objectAnchor{0, 1};

    bool holds(uint32_t gid) const {
        uint32_t id = gid & kTMXGidMask;
        return id >= firstGid && id - firstGid < tileCount;
    }
    // Tiles in one row of the image (at least 1).
    uint32_t columns() const;
    // The tile's rectangle in the tileset image, in pixels, origin top-left; flip flags are ignored.
    Rect rectForGid(uint32_t gid) const;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;  // in tiles
    int height = 0;
    bool visible = true;
    uint8_t opacity = 255;
    Point offset;                  // in points, y upwards: the layer's and its enclosing groups' offsets
    std::vector<uint32_t> gids;    // row-major, top row first; flip flags kept in the top bits
    std::vector<size_t> tilesets;  // the map's tile sets its tiles come from, in the order of first use
    TMXProperties properties;
};

struct TMXObjectInfo {
    // Every attribute ("name", "type", "x", "y", "width", "height", ...) and custom property as text, a
    // template's fields under the object's own. "x" is the left edge and "y" the bottom edge measured up
    // from the map's bottom edge, the layer offsets included; a point, polygon or polyline has no size
    // and (x, y) is its anchor. Decoded extras: a tile object's "gid" without its flip flags and "flipx",
    // "flipy", "flipd" set to "1" for the flips it has; "shape" ("ellipse", "point", "polygon",
    // "polyline", "text") for anything but a rectangle or tile; "points" of a polygon or polyline
    // relative to the anchor, y upwards; "text" of a text object. A property of class type gives one
    // entry per member, named "property.member".
    TMXProperties fields;
};

struct TMXObjectGroupInfo {
    std::string name;
    TMXProperties properties;
    std::vector<TMXObjectInfo> objects;
};

struct TMXMapInfo {
    Size mapSize;   // in tiles
    Size tileSize;  // in points
    TMXProperties properties;
    std::vector<TMXTilesetInfo> tilesets;  // in the order of their first gids
    std::vector<TMXLayerInfo> layers;      // those inside groups too, in drawing order
    std::vector<TMXObjectGroupInfo> objectGroups;

    // Parses TMX text; external tile sets (.tsx) and object templates (.tx) are read relative to
    // `folder` through the file utilities. Malformed or truncated text, a feature the engine does not
    // draw right (another orientation, infinite maps, image layers, image-collection tiles in a layer),
    // tile ids outside the tile sets or tile data of the wrong size give nothing and one log line
    // naming the fault.
    static std::optional<TMXMapInfo> parse(const std::string& xml, const std::string& folder = "");
};

}  // namespace tern
