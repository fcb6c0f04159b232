/*
 * The tests build maps from XML text with TMXTiledMap::createWithXML and read back what was kept:
 * sizes, tile ids, objects, properties and textures. The fixture text is read from disk by the
 * test itself, while kFolder goes along as the folder for the map. Input that cannot be used comes
 * back as nullptr, so tests that need a map stop early with ASSERT_NE. The last two tests skip the
 * XML and fill a TMXTilesetInfo by hand to check how a tile id becomes a rectangle.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace tern;

const std::string kFolder = std::string(RUNNER_TEST_FIXTURES) + "/tilemap";

// A fixture that cannot be opened gives an empty string rather than an error; a test that expects
// a map then fails on its null check.
std::string readFixture(const std::string& name) {
    std::ifstream in(kFolder + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->setAssetRoot("/"); }
    void TearDown() override {
        // Filtering is a setting of the texture and one test changes it, so cached textures must
        // not carry over into the next test.
        TextureCache::destroyInstance();
        Director::destroyInstance();
    }
};

// Every data encoding gives the same tiles, with the flip flag of one tile masked off.
TEST_F(TMXTiledMapTest, EveryEncodingReadsTheSameTiles) {
    for (const char* file :
         {"map-csv.tmx", "map-base64.tmx", "map-zlib.tmx", "map-gzip.tmx", "map-xml.tmx"}) {
        SCOPED_TRACE(file);
        TMXTiledMap* map = TMXTiledMap::createWithXML(readFixture(file), kFolder);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getMapSize(), Size(5, 3));
        EXPECT_EQ(map->getTileSize(), Size(32, 32));
        // Tiles times tile size: 5 * 32 = 160 wide and 3 * 32 = 96 high.
        EXPECT_EQ(map->getContentSize(), Size(160, 96));
        TMXLayer* ground = map->layerNamed("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->getLayerSize(), Size(5, 3));
        EXPECT_EQ(ground->tileGIDAt(Point(0, 0)), 1u);
        EXPECT_EQ(ground->tileGIDAt(Point(2, 0)), 0u);
        EXPECT_EQ(ground->tileGIDAt(Point(3, 1)), 6u);
        // TMX keeps the flip flags in the highest bits of the 32-bit id, so without the mask this
        // would be a huge number instead of 9.
        EXPECT_EQ(ground->tileGIDAt(Point(2, 2)), 9u);  // flipped in the file
        // Columns run from 0 to 4, so 5 is the first one past the edge; it reads as 0, just like
        // an empty cell.
        EXPECT_EQ(ground->tileGIDAt(Point(5, 0)), 0u);  // outside
        EXPECT_EQ(ground->propertyNamed("solid"), "1");
        ASSERT_NE(ground->getTexture(), nullptr);
        EXPECT_EQ(ground->getTexture()->getPixelsWide(), 100);
        EXPECT_EQ(map->propertyNamed("theme"), "forest");
        EXPECT_EQ(map->propertyNamed("missing"), "");
    }
}

// Objects keep every field as text; y is turned to count from the map's bottom edge.
TEST_F(TMXTiledMapTest, ObjectGroupsWithPropertiesAndBottomUpY) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(readFixture("map-csv.tmx"), kFolder);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getObjectGroups()->count(), 2u);
    TMXObjectGroup* collision = map->objectGroupNamed("collision");
    ASSERT_NE(collision, nullptr);
    ASSERT_EQ(collision->getObjects()->count(), 2u);
    auto* first = collision->getObjects()->at<Dictionary>(0);
    EXPECT_EQ(first->valueForKey("x"), "0");
    // Map height less the distance from the top less the object's own height: 64 down and 32 high
    // ends on the bottom edge, at 0.
    EXPECT_FLOAT_EQ(first->floatValue("y"), 96 - 64 - 32);
    EXPECT_FLOAT_EQ(first->floatValue("width"), 160);
    EXPECT_EQ(first->intValue("type"), 11);
    auto* second = collision->getObjects()->at<Dictionary>(1);
    EXPECT_FLOAT_EQ(second->floatValue("y"), 96 - 10 - 20);

    TMXObjectGroup* setting = map->objectGroupNamed("setting");
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->propertyNamed("kind"), "options");
    Dictionary* mist = setting->objectNamed("mist");
    ASSERT_NE(mist, nullptr);
    EXPECT_EQ(mist->intValue("type"), 1);
    EXPECT_FLOAT_EQ(mist->floatValue("y"), 96 - 16 - 6);
    EXPECT_EQ(setting->objectNamed("fog"), nullptr);
    EXPECT_EQ(map->objectGroupNamed("enemy"), nullptr);
}

TEST_F(TMXTiledMapTest, TileLayersSwitchToNearestFiltering) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(readFixture("map-csv.tmx"), kFolder);
    ASSERT_NE(map, nullptr);
    for (TMXLayer* layer : map->getLayers()) layer->getTexture()->setAliasTexParameters();
    EXPECT_TRUE(map->layerNamed("ground")->getTexture()->isNearestFilter());
}

// Broken input of every kind gives no map (and a log line), never a crash.
TEST_F(TMXTiledMapTest, BrokenFilesGiveNoMapAndALogLine) {
    testsupport::LogCapture log(LogLevel::Debug);
    std::vector<std::string>& lines = log.lines;
    for (const char* file : {"truncated.tmx", "short-data.tmx", "bad-zlib.tmx", "isometric.tmx"}) {
        SCOPED_TRACE(file);
        // The capture spans the whole loop, so without clearing, the count below would include
        // lines from earlier files.
        lines.clear();
        EXPECT_EQ(TMXTiledMap::createWithXML(readFixture(file), kFolder), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        // rfind with start position 0 can match at the very beginning only, which makes this a
        // prefix test.
        EXPECT_EQ(lines[0].rfind("tile map: ", 0), 0u) << lines[0];
    }
    EXPECT_EQ(TMXTiledMap::createWithXML("", kFolder), nullptr);
    EXPECT_EQ(TMXTiledMap::createWithXML("<html/>", kFolder), nullptr);
    // A file cut anywhere before its end yields no map.
    std::string full = readFixture("map-csv.tmx");
    // Cuts stay below the closing tag, since text that includes it would be a complete map. The
    // first cut, at 0, is the empty string.
    size_t end = full.find("</map>");
    for (size_t cut = 0; cut < end; cut += 7)
        EXPECT_EQ(TMXTiledMap::createWithXML(full.substr(0, cut), kFolder), nullptr) << "cut at " << cut;
}

TEST(TMXTilesetInfo, TileRectanglesHonourMarginAndSpacing) {
    TMXTilesetInfo ts;
    ts.firstGid = 1;
    ts.tileSize = Size(32, 32);
    ts.margin = 1;
    ts.spacing = 2;
    ts.imageSize = Size(100, 100);  // (100 - 2 + 2) / 34 = 2 tiles a row
    // Ids count from firstGid and each step is 32 + 2 = 34. Id 2 is the second column, x = 1 + 34
    // = 35; id 3 wraps to the second row, y = 35. Id 0 means no tile and gives an empty rectangle.
    struct Case {
        uint32_t gid;
        Rect rect;
    } cases[] = {{1, Rect(1, 1, 32, 32)}, {2, Rect(35, 1, 32, 32)}, {3, Rect(1, 35, 32, 32)}, {0, Rect()}};
    for (const Case& c : cases) EXPECT_EQ(ts.rectForGid(c.gid), c.rect) << c.gid;
}

// A tile set the reader would refuse still gives finite rectangles when made by hand: a step of zero,
// a huge image or a NaN size leave one tile a row instead of an undefined conversion.
TEST(TMXTilesetInfo, OutOfRangeTileSetsKeepOneTileARow) {
    struct Case {
        float tileWidth, spacing, imageWidth;
    } cases[] = {{32, -32, 100}, {32, 0, 1e12f}, {std::nanf(""), 0, 100}, {32, 0, INFINITY}};
    for (const Case& c : cases) {
        TMXTilesetInfo ts;
        ts.tileSize = Size(c.tileWidth, 32);
        ts.spacing = c.spacing;
        ts.imageSize = Size(c.imageWidth, 64);
        EXPECT_EQ(ts.columns(), 1u) << c.tileWidth << " " << c.spacing << " " << c.imageWidth;
        // With one column each tile sits in column 0, so x stays at the margin, which is left at
        // its default here.
        EXPECT_EQ(ts.rectForGid(3).origin.x, 0) << c.tileWidth << " " << c.spacing << " " << c.imageWidth;
    }
}

}  // namespace
