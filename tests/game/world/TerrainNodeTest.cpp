/*
 * Checks how the terrain turns typed rectangles into rows of sprites, adds and removes chunks as
 * the layer scrolls, and lays safety floors from a reserve. The tests call the terrain directly; a
 * fake host gives it the layer, whose x is the scroll, and the hero's x, and collects the
 * collision rectangles it hands out. Sprites move between a free pool and the drawn batch, so
 * clearing the terrain between cases gives them back to the pool and leaves the batch empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "tests/game/world/WorldTestSupport.h"

using namespace tern;
using worldtest::FakeRunLayer;

namespace {

// The values are stored as strings, like the attributes of a map object. In `type` the tens digit
// is the kind and the ones digit the style: 13 is kind 1 style 3, and a plain 1 is kind 0.
Dictionary* rectOf(float x, float y, float w, float h, int type) {
    return Dictionary::create({{"x", std::to_string(x)},
                               {"y", std::to_string(y)},
                               {"width", std::to_string(w)},
                               {"height", std::to_string(h)},
                               {"type", std::to_string(type)}});
}

struct Piece {
    int tag;
    float x, width, y;
};

std::vector<Piece> piecesOf(const TerrainNode& terrain) {
    std::vector<Piece> out;
    // A piece is 80 points wide at scale 1, so its drawn width is 80 times its x scale. The order
    // of the children is kept, which lets the cases compare pieces by index.
    for (Node* n : terrain.getTerrainBatch()->getChildren())
        out.push_back({n->getTag(), n->getPositionX(), 80 * n->getScaleX(), n->getPositionY()});
    return out;
}

class TerrainNodeTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        host = std::make_unique<FakeRunLayer>();
        terrain = TerrainNode::create(host.get(), 2);
        ASSERT_NE(terrain, nullptr);
        // Holds the terrain for the whole test, since tests that run frames may let the
        // autorelease pool drain; TearDown gives this reference back.
        terrain->retain();
    }
    void TearDown() override {
        // The terrain goes before the host it was created with, and the base fixture comes last
        // because it drains the autorelease pool and destroys the director.
        terrain->release();
        host.reset();
        WorldTest::TearDown();
    }
    std::unique_ptr<FakeRunLayer> host;
    TerrainNode* terrain = nullptr;
};

struct RowCase {
    const char* what;
    float x, y, width, height;
    int type;
    std::vector<int> tags;
    std::vector<float> widths;
    float startX, topY;
};

TEST_F(TerrainNodeTest, DrawsEveryKindAndStyleWithTheRowCoveringItsWidth) {
    // An end piece sticks out 20 points past its side of the rectangle, and the last middle takes
    // what is left over. Style 1 at width 300 covers 340: ends of 80 and 80 leave 180, drawn as 80
    // and 100. Style 2 sticks out only on the left and style 3 only on the right, so 200 becomes
    // 220; style 4 has no ends and stays at 200. The expected y is the rectangle's y plus its
    // height plus 40 for kinds 1 and 5.
    const RowCase cases[] = {
        {"style 1 narrow: two stretched ends", 100, 0, 100, 96, 11, {11, 13}, {70, 70}, 80, 136},
        {"style 1 wide: ends and a stretched middle",
         0,
         0,
         300,
         96,
         11,
         {11, 12, 12, 13},
         {80, 80, 100, 80},
         -20,
         136},
        {"style 2 narrow: one left end", 0, 0, 100, 96, 12, {11}, {120}, -20, 136},
        {"style 2 wide: left end then middles", 0, 0, 200, 96, 12, {11, 12}, {80, 140}, -20, 136},
        {"style 3 wide: a stretched middle then the right end",
         0,
         0,
         200,
         96,
         13,
         {12, 13},
         {140, 80},
         0,
         136},
        {"style 3 narrow: one right end", 0, 0, 100, 96, 13, {13}, {120}, 0, 136},
        {"style 4 at 200: middles of 80 and 120", 0, 0, 200, 96, 14, {12, 12}, {80, 120}, 0, 136},
        {"style 4 narrow: one middle", 0, 0, 60, 96, 14, {12}, {60}, 0, 136},
        {"kind 2 hangs from the bottom edge", 0, 200, 100, 40, 21, {21, 23}, {70, 70}, -20, 240},
        {"kind 5 like kind 1", 0, 0, 100, 50, 51, {51, 53}, {70, 70}, -20, 90},
        {"unknown style draws nothing", 0, 0, 200, 96, 17, {}, {}, 0, 0},
        {"kind without art draws nothing", 0, 0, 200, 96, 61, {}, {}, 0, 0},
        {"kind 0 draws nothing", 0, 0, 200, 96, 1, {}, {}, 0, 0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the batch would still hold the row of the case before, and the piece counts
        // would add up.
        terrain->removeAllMapAndProtect();
        terrain->fillCollRectWithSprite(0, rectOf(c.x, c.y, c.width, c.height, c.type));
        std::vector<Piece> pieces = piecesOf(*terrain);
        ASSERT_EQ(pieces.size(), c.tags.size());
        float cursor = c.startX;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].tag, c.tags[i]);
            EXPECT_NEAR(pieces[i].width, c.widths[i], 1e-3);
            EXPECT_NEAR(pieces[i].x, cursor, 1e-3) << "pieces are laid edge to edge";
            EXPECT_NEAR(pieces[i].y, c.topY, 1e-3);
            cursor += pieces[i].width;
        }
    }
}

TEST_F(TerrainNodeTest, CratesOverlapAndHiddenOnesStayHiddenUntilTheHeroIsNear) {
    // Several crates step by 60 and share the scale (width + 20) / (60 x count): 160 gives 180 /
    // 180 and 200 gives 220 / 180. A single crate is stretched to width + 40, so 20 gives 60 / 80.
    const struct {
        float width;
        int count;
        float scale;
    } cases[] = {{40, 1, 1.0f}, {20, 1, 0.75f}, {160, 3, 1.0f}, {200, 3, 220.0f / 180}};
    for (int kind : {3, 4}) {
        for (const auto& c : cases) {
            terrain->removeAllMapAndProtect();
            terrain->fillCollRectWithSprite(1000, rectOf(100, 96, c.width, 40, kind * 10 + 1));
            std::vector<Piece> pieces = piecesOf(*terrain);
            ASSERT_EQ(static_cast<int>(pieces.size()), c.count) << c.width;
            float s = c.scale;
            for (int i = 0; i < c.count; ++i) {
                EXPECT_EQ(pieces[i].tag, kind * 10 + 1);
                EXPECT_NEAR(pieces[i].width, 80 * s, 1e-3);
                EXPECT_NEAR(pieces[i].x, 1100 - 20 * s + i * 60 * s, 1e-3) << "overlap of 20 x scale";
                EXPECT_NEAR(pieces[i].y, 176, 1e-3);
            }
            // Kinds 3 and 4 are laid out alike and differ here only in that kind 3 starts out
            // hidden.
            bool hidden = kind == 3;
            for (Node* n : terrain->getTerrainBatch()->getChildren()) EXPECT_EQ(n->isVisible(), !hidden);
        }
    }
    // A hidden crate rises when the hero is within 400 points of it: shown 60 left and down, sliding back.
    terrain->removeAllMapAndProtect();
    terrain->fillCollRectWithSprite(0, rectOf(1000, 96, 40, 40, 31));
    Node* crate = terrain->getTerrainBatch()->getChildren().at(0);
    // The crate stands at 980, which is 20 left of its rectangle. From 580 the hero is exactly 400
    // away and it stays hidden; from 600 the distance is 380 and it rises.
    host->heroX = 580;
    terrain->updateProtect(0);
    EXPECT_FALSE(crate->isVisible());
    host->heroX = 600;
    terrain->updateProtect(0);
    EXPECT_TRUE(crate->isVisible());
    EXPECT_NEAR(crate->getPositionX(), 980 - 60, 1e-3);
    EXPECT_NEAR(crate->getPositionY(), 176 - 60, 1e-3);
    // No frame has run, so the crate is still at its offset and the action that slides it back is
    // waiting.
    EXPECT_EQ(crate->numberOfRunningActions(), 1u);
}

// Fifty tiles of 32 points make the map 1600 points wide, the distance by which the rear moves for
// one chunk.
std::string chunkXml(const std::string& groups) {
    return "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"orthogonal\" width=\"50\" "
           "height=\"15\" "
           "tilewidth=\"32\" tileheight=\"32\">" +
           groups + "</map>";
}

// A chunk shaped like the generated ones: ground runs, a slab, crates and safety floors.
const char* const kTypicalGroups =
    "<objectgroup name=\"collision\">"
    "<object x=\"0\" y=\"384\" width=\"400\" height=\"96\" type=\"13\"/>"
    "<object x=\"528\" y=\"384\" width=\"400\" height=\"96\" type=\"11\"/>"
    "<object x=\"1056\" y=\"384\" width=\"544\" height=\"96\" type=\"12\"/>"
    "<object x=\"600\" y=\"180\" width=\"200\" height=\"40\" type=\"21\"/>"
    "<object x=\"1200\" y=\"344\" width=\"80\" height=\"40\" type=\"41\"/>"
    "</objectgroup>"
    "<objectgroup name=\"collision1\">"
    "<object x=\"400\" y=\"400\" width=\"128\" height=\"80\" type=\"11\"/>"
    "<object x=\"928\" y=\"400\" width=\"128\" height=\"80\" type=\"11\"/>"
    "</objectgroup>";

TEST_F(TerrainNodeTest, ChunksComeFromThePoolAndGoBackToIt) {
    size_t pooled = terrain->getFreeSprites()->count();
    // The sum is 80. Later checks rely on it, as a sprite is either drawn in the batch or waiting
    // in the pool and the two counts together stay the same.
    EXPECT_EQ(pooled, 6u + 37 + 7 + 2 + 12 + 2 + 14);
    TMXTiledMap* map = TMXTiledMap::createWithXML(chunkXml(kTypicalGroups), "maps");
    ASSERT_NE(map, nullptr);
    for (int chunk = 0; chunk < 2; ++chunk) ASSERT_TRUE(terrain->addMapAndProtect(map));
    EXPECT_EQ(terrain->getExtraSpriteCount(), 0) << "the first chunks need no new sprite";
    EXPECT_FLOAT_EQ(terrain->getRearPosX(), 3200);
    // Each chunk brings five rectangles from the group "collision", which go to the host at once,
    // and two from "collision1", which stay in the terrain's reserve. Index 5 is therefore the
    // first rectangle of the second chunk.
    EXPECT_EQ(host->collObjs->count(), 10u);
    EXPECT_FLOAT_EQ(host->collObjs->at<Dictionary>(5)->floatValue("x"), 1600) << "x moved to the layer";
    EXPECT_EQ(terrain->getProtectRects()->count(), 4u);
    size_t drawn = terrain->getTerrainBatch()->getChildrenCount();
    EXPECT_EQ(drawn + terrain->getFreeSprites()->count(), pooled);

    // The first chunk scrolls wholly off the screen: its sprites return and the head moves on.
    host->layer->setPositionX(-1700);
    EXPECT_TRUE(terrain->isNeedRemoveMap());
    terrain->removeMapAndProtect();
    EXPECT_FLOAT_EQ(terrain->getHeadPosX(), 1600);
    EXPECT_FALSE(terrain->isNeedRemoveMap());
    EXPECT_EQ(terrain->getProtectRects()->count(), 2u);
    // Pieces go by their own right edge, not by their chunk: the second chunk's first middle piece
    // spans 1600 to 1680 and must be gone too, although its chunk stays.
    for (Node* n : terrain->getTerrainBatch()->getChildren())
        EXPECT_GE(n->getPositionX() + 80 * n->getScaleX(), 1700);
    EXPECT_EQ(terrain->getTerrainBatch()->getChildrenCount() + terrain->getFreeSprites()->count(), pooled);
    // A sprite has to come back unscaled and visible, or the next row built from it would inherit
    // a stretched width or the hiding of a kind 3 crate.
    for (Ref* r : *terrain->getFreeSprites()) {
        EXPECT_FLOAT_EQ(static_cast<Sprite*>(r)->getScaleX(), 1);
        EXPECT_TRUE(static_cast<Sprite*>(r)->isVisible());
    }

    terrain->removeAllMapAndProtect();
    EXPECT_EQ(terrain->getTerrainBatch()->getChildrenCount(), 0u);
    EXPECT_EQ(terrain->getFreeSprites()->count(), pooled);
    EXPECT_EQ(terrain->getProtectRects()->count(), 0u);
    // With the layer at -1700, both ends return to 1700, the screen's left edge, so the next chunk
    // starts there.
    terrain->resetPos();
    EXPECT_FLOAT_EQ(terrain->getRearPosX(), 1700);
    EXPECT_FLOAT_EQ(terrain->getHeadPosX(), 1700);
}

TEST_F(TerrainNodeTest, AddsWhenTheRearComesWithin850OfTheScreen) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(chunkXml(kTypicalGroups), "maps");
    terrain->addMapAndProtect(map);
    // One chunk puts the rear at 1600. At -750 it is exactly 850 from the screen's left edge,
    // which is still enough; at -751 it is 849 and a chunk is needed.
    const struct {
        float layerX;
        bool need;
    } cases[] = {{0, false}, {-749, false}, {-750, false}, {-751, true}};
    for (const auto& c : cases) {
        host->layer->setPositionX(c.layerX);
        EXPECT_EQ(terrain->isNeedAddMap(), c.need) << c.layerX;
    }
}

TEST_F(TerrainNodeTest, AChunkWithoutCollisionStillTakesItsPlace) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(chunkXml("<objectgroup name=\"items\"/>"), "maps");
    ASSERT_NE(map, nullptr);
    // False reports that the map had no collision to add, not that nothing happened: the rear has
    // still moved on by one chunk.
    EXPECT_FALSE(terrain->addMapAndProtect(map));
    EXPECT_FLOAT_EQ(terrain->getRearPosX(), 1600);
    EXPECT_EQ(host->collObjs->count(), 0u);
}

TEST_F(TerrainNodeTest, RecycledCrateForgetsTheRiseItWasMaking) {
    Scene* scene = Scene::create();
    // Actions advance only on a running scene, so unlike in the other tests the layer is put on
    // stage and real frames are run.
    scene->addChild(host->layer);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.0f / 60);
    terrain->fillCollRectWithSprite(0, rectOf(0, 0, 40, 40, 31));
    host->heroX = 0;
    terrain->updateProtect(0);
    Director::getInstance()->mainLoop(1.0f / 60);
    // Recycles the crate one frame into its rise, while the slide is still under way.
    terrain->removeAllMapAndProtect();

    terrain->fillCollRectWithSprite(0, rectOf(1000, 0, 40, 40, 31));
    // Half a second of frames gives a slide left over from the earlier use time to show itself by
    // moving the new crate away from 980, 80.
    for (int frame = 0; frame < 30; ++frame) Director::getInstance()->mainLoop(1.0f / 60);
    std::vector<Piece> pieces = piecesOf(*terrain);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FLOAT_EQ(pieces[0].x, 980);
    EXPECT_FLOAT_EQ(pieces[0].y, 80);
    EXPECT_FALSE(terrain->getTerrainBatch()->getChildren()[0]->isVisible()) << "hidden until the hero comes";
}

TEST_F(TerrainNodeTest, SafetyFloorIsClippedToTheScreenAndTheProtectionEnd) {
    terrain->addProtectRect(rectOf(1000, 0, 2000, 80, 11));
    terrain->addProtectRect(rectOf(3000, 0, 200, 80, 11));  // beyond the protection
    terrain->addProtectRect(rectOf(200, 0, 900, 80, 11));   // ends before the screen
    host->layer->setPositionX(-1200);
    // The argument is the x where the protection ends. The first floor runs from 1000 to 3000 and
    // is cut to 1200 through 2500, a width of 1300; the other two lie outside that span and stay
    // in the reserve.
    terrain->updateProtect(2500);
    ASSERT_EQ(host->collObjs->count(), 1u);
    Dictionary* floor = host->collObjs->at<Dictionary>(0);
    EXPECT_FLOAT_EQ(floor->floatValue("x"), 1200);
    EXPECT_FLOAT_EQ(floor->floatValue("width"), 1300);
    EXPECT_EQ(terrain->getProtectRects()->count(), 2u) << "the used floor leaves the reserve";
    float drawn = 0;
    for (const Piece& p : piecesOf(*terrain)) drawn += p.width;
    // Style 1 sticks out 20 points at both ends, so the floor of 1300 is drawn 1340 wide.
    EXPECT_NEAR(drawn, 1340, 1e-2) << "drawn as ground of kind 1 style 1";
}

}  // namespace
