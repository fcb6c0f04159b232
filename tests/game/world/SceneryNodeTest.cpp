/*
 * Checks a background strip that lays copies of one picture side by side and moves a copy that has
 * left the screen to the end of the row. A test first registers a picture in the sprite frame
 * cache and then creates the strip by that name, because an unknown name gives null. Scrolling is
 * played by moving the strip's parent and calling update by hand.
 */
#include <gtest/gtest.h>

#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "game/SceneryNode.h"
#include "tests/game/world/WorldTestSupport.h"

using namespace tern;

namespace {

// The base fixture destroys the frame cache after a test, so strip pictures added by one test are
// not there for the next.
class SceneryNodeTest : public worldtest::WorldTest {};

// A strip picture of the given width cut from the terrain texture.
void addStripFrame(const char* name, float width) {
    Texture* texture = TextureCache::getInstance()->addImage("maps/terrain.png");
    ASSERT_NE(texture, nullptr);
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, width, 50), false, Point(), Size(width, 50)), name);
}

TEST_F(SceneryNodeTest, StripOf300PointsHasFourCopiesAndWrapsOneBy1200) {
    addStripFrame("strip-300.png", 300);
    SceneryNode* strip = SceneryNode::create("maps/terrain.plist", "maps/terrain.pvr.ccz", "strip-300.png");
    ASSERT_NE(strip, nullptr);
    Node* world = Node::create();
    world->addChild(strip);
    ASSERT_EQ(strip->getCopyCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(strip->getCopies()[i]->getPositionX(), 300.0f * i);

    world->setPositionX(-299);  // the first copy's right edge is still on screen
    strip->update(0);
    EXPECT_FLOAT_EQ(strip->getCopies()[0]->getPositionX(), 0);
    // The right edges of the first two copies are now at -400 and -100. A wrap adds the length of
    // the whole row, 4 x 300 = 1200, which puts the first copy directly after the last.
    world->setPositionX(-700);  // two copies off screen, but only one moves per frame
    strip->update(0);
    EXPECT_FLOAT_EQ(strip->getCopies()[0]->getPositionX(), 1200);
    EXPECT_FLOAT_EQ(strip->getCopies()[1]->getPositionX(), 300);
    strip->update(0);
    EXPECT_FLOAT_EQ(strip->getCopies()[1]->getPositionX(), 1500);
}

TEST_F(SceneryNodeTest, CopyCountCoversTheScreenForAnyWidth) {
    // The expected counts are the whole widths that fit into 800, plus two: 299 fits twice and
    // gives 4, 1000 does not fit and gives 2.
    const struct {
        float width;
        int copies;
    } cases[] = {{800, 3}, {100, 10}, {1000, 2}, {299, 4}};
    for (const auto& c : cases) {
        std::string name = "strip-" + std::to_string(static_cast<int>(c.width)) + ".png";
        addStripFrame(name.c_str(), c.width);
        SceneryNode* strip = SceneryNode::create("maps/terrain.plist", "maps/terrain.pvr.ccz", name);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getCopyCount(), c.copies) << c.width;
        // One width beyond the 800 of the screen is needed so that no gap opens while the first
        // copy is only partly off the left side.
        EXPECT_GE(strip->getCopyCount() * c.width, 800 + c.width);
    }
}

TEST_F(SceneryNodeTest, VisibilityAndOpacityReachTheCopies) {
    addStripFrame("strip-400.png", 400);
    SceneryNode* strip = SceneryNode::create("maps/terrain.plist", "maps/terrain.pvr.ccz", "strip-400.png");
    ASSERT_NE(strip, nullptr);
    strip->setSceneryVisable(false);
    EXPECT_FALSE(strip->getBatch()->isVisible());
    strip->setSceneryOpacity(90);
    for (Sprite* copy : strip->getCopies()) EXPECT_EQ(copy->getOpacity(), 90);
}

TEST_F(SceneryNodeTest, MissingFrameGivesNoStrip) {
    EXPECT_EQ(SceneryNode::create("maps/terrain.plist", "maps/terrain.pvr.ccz", "no-such-view.png"), nullptr);
}

}  // namespace
