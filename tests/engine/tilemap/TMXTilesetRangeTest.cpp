// Tileset measures that no image can have (negative, not finite, beyond any texture) refuse the map
// with a log line instead of turning into nonsense tile rectangles; a fuzz input found the first.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace tern;

std::string mapWithTileset(const std::string& tilesetAttributes, const std::string& imageAttributes) {
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
           "<tileset firstgid=\"1\" name=\"tiles\" " +
           tilesetAttributes + "><image source=\"none.png\" " + imageAttributes +
           "/></tileset><layer name=\"ground\" width=\"2\" height=\"1\"><data "
           "encoding=\"csv\">1,9</data></layer>"
           "</map>";
}

class TMXTilesetRangeTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->setAssetRoot("/"); }
    void TearDown() override {
        AutoreleasePool::shared().drain();
        Director::destroyInstance();
    }
};

TEST_F(TMXTilesetRangeTest, MeasuresOutOfRangeRefuseTheMap) {
    const struct {
        const char* tileset;
        const char* image;
    } cases[] = {
        {"tilewidth=\"32\" tileheight=\"32\" spacing=\"-32\"", "width=\"128\" height=\"32\""},
        {"tilewidth=\"32\" tileheight=\"32\"", "width=\"1e12\" height=\"32\""},
        {"tilewidth=\"32\" tileheight=\"32\" margin=\"-1\"", "width=\"128\" height=\"32\""},
        {"tilewidth=\"inf\" tileheight=\"32\"", "width=\"128\" height=\"32\""},
        {"tilewidth=\"32\" tileheight=\"nan\"", "width=\"128\" height=\"32\""},
        {"tilewidth=\"32\" tileheight=\"32\" spacing=\"70000\"", "width=\"128\" height=\"32\""},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log(LogLevel::Error);
        EXPECT_EQ(TMXTiledMap::createWithXML(mapWithTileset(c.tileset, c.image), "/nowhere"), nullptr)
            << c.tileset << " " << c.image;
        ASSERT_EQ(log.lines.size(), 1u) << log.text();
        EXPECT_EQ(log.lines[0].rfind("tile map: tile set \"tiles\": ", 0), 0u) << log.text();
        EXPECT_NE(log.lines[0].find("is out of range"), std::string::npos) << log.text();
    }
}

// Tiles far narrower than a pixel, or the largest measures an image can have, give tiles inside the
// image rather than an overflowing count of tiles per row.
TEST_F(TMXTilesetRangeTest, ExtremeButPossibleMeasuresGiveTilesInsideTheImage) {
    const struct {
        float tile, spacing, margin, image;
        uint32_t gid;
    } cases[] = {
        {1e-30f, 0, 0, 65536, 70000},
        {65536, 65536, 65536, 65536, 3},
        {32, 2, 1, 100, 9},
    };
    for (const auto& c : cases) {
        TMXTilesetInfo tileset;
        tileset.tileSize = Size(c.tile, c.tile);
        tileset.spacing = c.spacing;
        tileset.margin = c.margin;
        tileset.imageSize = Size(c.image, c.image);
        const Rect tile = tileset.rectForGid(c.gid);
        EXPECT_TRUE(std::isfinite(tile.origin.x) && std::isfinite(tile.origin.y)) << c.tile << " " << c.gid;
        EXPECT_GE(tile.origin.x, c.margin) << c.tile;
        EXPECT_LE(tile.origin.x, c.image + c.margin + c.spacing) << c.tile;
        EXPECT_EQ(tile.size.width, c.tile);
    }
}

}  // namespace
