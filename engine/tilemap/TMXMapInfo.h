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

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;
    float spacing = 0;
    float margin = 0;
    std::string imageSource;  // relative to the map's resource folder
    Size imageSize;

    // The tile's rectangle in the tileset image, in pixels, origin top-left.
    Rect rectForGid(uint32_t gid) const;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;  // in tiles
    int height = 0;
    bool visible = true;
    uint8_t opacity = 255;
    std::vector<uint32_t> gids;  // row-major, top row first; flip flags already masked off
    TMXProperties properties;
};

struct TMXObjectInfo {
    // Every attribute ("name", "type", "x", "y", "width", "height", ...) and custom property as text; "y"
    // is measured from the map's bottom edge to the object's bottom edge.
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
    std::vector<TMXTilesetInfo> tilesets;
    std::vector<TMXLayerInfo> layers;
    std::vector<TMXObjectGroupInfo> objectGroups;

    // Parses TMX text. Malformed or truncated text, an unsupported orientation or encoding, or tile data of
    // the wrong size gives nothing and one log line naming the fault.
    static std::optional<TMXMapInfo> parse(const std::string& xml);
};

}  // namespace tern
