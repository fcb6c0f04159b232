#pragma once
// Chunks to and from TMX text: an orthogonal 50 x 15 map of 32-point tiles (1600 x 480 points) whose
// one tile layer, hidden, paints the terrain for a map editor, and whose object groups carry the data
// the game reads. Objects are written with y measured from the top edge, as the format has it.

#include <optional>
#include <string>

#include "tools/mapgen/Chunk.h"

namespace mapgen {

// The tileset picture the maps refer to, in the same folder as the maps.
constexpr const char* kTilesetImage = "chunk-tiles.png";
constexpr int kTileSize = 32;
constexpr int kTilesetTiles = 4;

std::string writeTmx(const Chunk& chunk);
// Reads the object groups back through the engine's own TMX reader; nothing for text it rejects.
std::optional<Chunk> readTmx(const std::string& text, int set, int index);
// Writes the tileset picture; false when the file cannot be written.
bool writeTileset(const std::string& path);

}  // namespace mapgen
