// Maps, tile sets and templates shaped as a map editor saves them: what every feature decodes to, or the
// one log line with which a map is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "tests/engine/text/RecordingRenderer.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace tern;

// Relative to the asset root "/", as the game names its map folder relative to its assets.
const std::string kFolder = std::string(RUNNER_TEST_FIXTURES).substr(1) + "/tilemap/outside";

std::string readFixture(const std::string& name) {
    std::ifstream in("/" + kFolder + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TMXEditorFilesTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->setAssetRoot("/"); }
    void TearDown() override {
        TextureCache::destroyInstance();
        Director::destroyInstance();
    }

    TMXTiledMap* load(const std::string& file) {
        std::string text = readFixture(file);
        EXPECT_FALSE(text.empty()) << file;
        return TMXTiledMap::createWithXML(text, kFolder);
    }
};

TEST_F(TMXEditorFilesTest, UnsupportedOrBrokenFeaturesRefuseTheMapWithOneLine) {
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        {"infinite.tmx", "infinite maps"},
        {"image-layer.tmx", "image layers are not supported (layer \"sky\")"},
        {"csv-negative.tmx", "negative tile id"},
        {"csv-beyond.tmx", "tile id 26 in layer \"ground\" is beyond the tile sets"},
        {"csv-overflow.tmx", "bad number in CSV tile data"},
        {"spacing-negative.tmx", "tile set \"wide\": spacing \"-32\" is out of range"},
        {"image-huge.tmx", "tile set \"huge\": width \"1e12\" is out of range"},
        {"tile-width-nan.tmx", "tile set \"odd\": tilewidth \"nan\" is out of range"},
        {"collection-layer.tmx",
         "layer \"ground\" draws tiles of \"pictures\", a tile set without one image"},
        {"missing-template.tmx", "cannot read \"nowhere.tx\""},
        {"foreign-template.tmx", "shows a tile of \"elsewhere.tsx\", which the map does not hold"},
        {"object-beyond.tmx", "object gid 500 is beyond the tile sets"},
        {"missing-tileset.tmx", "cannot read \"gone.tsx\""},
        {"absolute-tileset.tmx", "bad file reference \"/etc/hostname\""},
        {"climbing-tileset.tmx", "leaves the asset folder"},
        {"offset-overflow.tmx", "layer \"far\" has an offset out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::LogCapture log(LogLevel::Debug);
        EXPECT_EQ(load(c.file), nullptr);
        ASSERT_EQ(log.lines.size(), 1u) << log.text();
        EXPECT_EQ(log.lines[0].rfind("tile map: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    }
}

// Tiles from two external tile sets in one layer, with every flip flag.
TEST_F(TMXEditorFilesTest, TileLayersKeepTileIdsAndFlips) {
    testsupport::LogCapture log(LogLevel::Warning);
    TMXTiledMap* map = load("editor-map.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(log.lines.empty()) << log.text();
    TMXLayer* ground = map->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    const uint32_t H = kTMXFlipHorizontal, V = kTMXFlipVertical, D = kTMXFlipDiagonal;
    struct Case {
        int col, row;
        uint32_t gid, flags;
    } cases[] = {
        {0, 0, 1, 0}, {1, 0, 2, 0}, {2, 0, 0, 0},     {3, 0, 26, 0}, {0, 1, 2, H},
        {1, 1, 3, V}, {2, 1, 4, D}, {0, 2, 1, H | V}, {1, 2, 27, 0}, {3, 2, 28, 0},
    };
    for (const Case& c : cases) {
        Point at(static_cast<float>(c.col), static_cast<float>(c.row));
        EXPECT_EQ(ground->tileGIDAt(at), c.gid) << c.col << "," << c.row;
        EXPECT_EQ(ground->tileFlagsAt(at), c.flags) << c.col << "," << c.row;
    }
    ASSERT_EQ(ground->getTextures().size(), 2u);
    EXPECT_EQ(ground->getTexture()->getPixelsWide(), 100);  // terrain, whose tile comes first
    EXPECT_EQ(ground->getTextures()[1]->getPixelsWide(), 32);

    // The layer inside the group takes the group's offset and opacity on top of its own.
    TMXLayer* overlay = map->layerNamed("overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getPosition(), Point(10, -5));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getOpacity(), 127);
    EXPECT_EQ(overlay->tileGIDAt(Point(1, 1)), 5u);
    EXPECT_EQ(map->getLayers().size(), 2u);
}

// Each tile is drawn from its own tile set's texture, its corners sampling the tile turned as its flags
// say.
TEST_F(TMXEditorFilesTest, TilesDrawFromTheirOwnTextureTurnedByTheirFlips) {
    TMXTiledMap* map = load("editor-map.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* ground = map->layerNamed("ground");
    tern::testing::RecordingRenderer renderer(true);
    ground->draw(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 9u);  // every non-empty tile once

    // Terrain tile 2 lies at (19, 1) in the 100-pixel image; tile 3 at (37, 1), tile 4 at (55, 1).
    auto uvOf = [](float x, float y, float size) { return Rect(x / 100, y / 100, size / 100, size / 100); };
    struct Case {
        size_t call;          // in drawing order: rows from the top, columns from the left
        Rect tile;            // the tile in texture coordinates
        int corners[4][2];    // per drawn corner (BL, BR, TL, TR): which tile corner, 0 min / 1 max in u, v
        const char* texture;  // "terrain" or "props"
    } cases[] = {
        {1, uvOf(19, 1, 16), {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, "terrain"},  // (1,0) as it is
        {3, uvOf(19, 1, 16), {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, "terrain"},  // (0,1) flipped horizontally
        {4, uvOf(37, 1, 16), {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, "terrain"},  // (1,1) flipped vertically
        {5, uvOf(55, 1, 16), {{1, 0}, {1, 1}, {0, 0}, {0, 1}}, "terrain"},  // (2,1) flipped diagonally
        {6, uvOf(1, 1, 16), {{1, 0}, {0, 0}, {1, 1}, {0, 1}}, "terrain"},   // (0,2) both flips
        {2, Rect(0, 0, 0.5f, 0.5f), {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, "props"},
        {7, Rect(0.5f, 0, 0.5f, 0.5f), {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, "props"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const auto& call = renderer.calls[c.call];
        EXPECT_EQ(call.texture, std::string(c.texture) == "terrain" ? ground->getTextures()[0].get()
                                                                    : ground->getTextures()[1].get());
        ASSERT_EQ(call.vertices.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            Point expected(c.corners[i][0] ? c.tile.getMaxX() : c.tile.getMinX(),
                           c.corners[i][1] ? c.tile.getMaxY() : c.tile.getMinY());
            EXPECT_FLOAT_EQ(call.vertices[i].uv.x, expected.x) << "corner " << i;
            EXPECT_FLOAT_EQ(call.vertices[i].uv.y, expected.y) << "corner " << i;
        }
    }
    // The tile at (1, 1) of a 3-row map of 16-point cells sits 16 points up.
    EXPECT_EQ(renderer.calls[4].vertices[0].position, Point(16, 16));
}

TEST_F(TMXEditorFilesTest, PropertiesDecodeEntitiesLinesAndClassMembers) {
    TMXTiledMap* map = load("editor-map.tmx");
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {
        {"title", "Rock & Roll \xC3\xA9"},
        {"note", "line one\nline two"},
        {"spawn.count", "3"},
        {"spawn.where.x", "1.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(map->propertyNamed(c.name), c.value) << c.name;
    EXPECT_EQ(map->getProperties().count("spawn"), 0u) << "a class property is its members";
}

// Every object's fields as the game reads them: x from the left, y from the map's bottom edge (48 points
// up) to the object's bottom edge.
TEST_F(TMXEditorFilesTest, ObjectsGiveTheirFieldsInTheEnginesFrame) {
    TMXTiledMap* map = load("editor-map.tmx");
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* group;
        const char* object;
        const char* field;
        const char* value;  // nullptr: the field is absent
    } cases[] = {
        // A rectangle hangs from its top-left corner.
        {"things", "Fish & Chips", "x", "0"},
        {"things", "Fish & Chips", "y", "32"},
        {"things", "Fish & Chips", "type", "shop"},
        {"things", "Fish & Chips", "motto", "<fresh> \"daily\""},
        // A tile object stands on its bottom-left corner; its flips are split from its gid.
        {"things", "barrel", "y", "0"},
        {"things", "barrel", "gid", "26"},
        {"things", "barrel", "flipx", "1"},
        {"things", "barrel", "flipy", nullptr},
        // A template gives its fields under the object's own, its tile renumbered into the map's tile
        // sets.
        {"things", "crate", "type", "box"},
        {"things", "crate", "x", "48"},
        {"things", "crate", "y", "16"},
        {"things", "crate", "width", "16"},
        {"things", "crate", "gid", "27"},
        {"things", "crate", "weight", "7"},
        {"things", "crate", "colour", "#ff8040c0"},
        {"things", "crate", "template", nullptr},
        {"things", "sign", "shape", "text"},
        {"things", "sign", "text", "Hello & welcome"},
        {"things", "sign", "y", "32"},
        // Shapes other than rectangles say what they are; points have no size.
        {"things", "pond", "shape", "ellipse"},
        {"things", "pond", "y", "38"},
        {"things", "spawn", "shape", "point"},
        {"things", "spawn", "y", "8"},
        {"things", "hill", "shape", "polygon"},
        {"things", "hill", "y", "8"},
        {"things", "hill", "points", "0,0 8,8 16,0"},
        // Numbers come back in their shortest form, as the game has always read them.
        {"things", "ledge", "x", "2.5"},
        {"things", "ledge", "y", "36.25"},
        {"things", "far", "y", "1e+06"},
        // The editor's newer "class" stands in for "type".
        {"things", "coin", "type", "pickup"},
        // Inside a group, the group's offsets add to the layer's.
        {"markers", "flag", "x", "18"},
        {"markers", "flag", "y", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " / " + c.object + " / " + c.field);
        TMXObjectGroup* group = map->objectGroupNamed(c.group);
        ASSERT_NE(group, nullptr);
        Dictionary* object = group->objectNamed(c.object);
        ASSERT_NE(object, nullptr);
        if (c.value) {
            EXPECT_EQ(object->valueForKey(c.field), c.value);
        } else {
            EXPECT_FALSE(object->hasKey(c.field));
        }
    }
}

// Tile sets may anchor tile objects elsewhere than the bottom-left corner; an object without a size
// takes its tile's.
TEST_F(TMXEditorFilesTest, TileObjectsFollowTheirTileSetsAlignment) {
    testsupport::LogCapture log(LogLevel::Warning);
    TMXTiledMap* map = load("aligned.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(log.lines.empty()) << log.text();
    TMXObjectGroup* pieces = map->objectGroupNamed("pieces");
    ASSERT_NE(pieces, nullptr);
    struct Case {
        const char* object;
        const char* field;
        const char* value;
    } cases[] = {
        {"centred", "width", "20"}, {"centred", "height", "10"}, {"centred", "x", "40"},
        {"centred", "y", "13"},     {"turned", "x", "10"},       {"turned", "y", "23"},
        {"turned", "flipy", "1"},   {"turned", "flipd", "1"},    {"picture", "y", "0"},
        {"picture", "gid", "2"},
    };
    for (const Case& c : cases) {
        Dictionary* object = pieces->objectNamed(c.object);
        ASSERT_NE(object, nullptr) << c.object;
        EXPECT_EQ(object->valueForKey(c.field), c.value) << c.object << " " << c.field;
    }
    EXPECT_FALSE(pieces->objectNamed("turned")->hasKey("flipx"));
}

}  // namespace
