// Nine-slice, parallax and clipping nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "SpriteTestSupport.h"
#include "engine/sprites/ClippingRectNode.h"
#include "engine/sprites/ParallaxNode.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"

namespace tern::testing {
namespace {

// Draws small node trees into a RecordingRenderer and compares the recorded vertices, clip
// rectangles and event order, or the positions the nodes end up with, against figures worked out
// by hand. Nodes are visited directly, without a director or scene, mostly from an identity
// transform with full opacity and white, so what is recorded comes from the nodes' own settings.
// The fixtures build on PoolTest, which drains the autorelease pool after each test; raw node
// pointers are therefore good until the test body ends.
class NineSlice : public PoolTest {};
class Parallax : public PoolTest {};
class Clipping : public PoolTest {};

Texture* blankTexture(int w, int h) {
    return Texture::createWithPixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255),
                                     "blank");
}

// One stretched picture and the grid it must give. Four edges bound three slices along each axis.
// ys climbs from the bottom of the node while v counts from the top of the texture, so vs falls
// from 1 to 0 as ys rises.
struct SliceCase {
    const char* name;
    Rect insets;
    Size size;
    float xs[4], ys[4];  // slice edges in node space
    float us[4], vs[4];  // the same edges in texture coordinates (v from the top)
};

TEST_F(NineSlice, StretchesEdgesAndCentreWhileCornersKeepTheirSize) {
    const float t = 1.0f / 3, tt = 2.0f / 3;
    // The picture is 12 x 12, so default corners are 4 wide: at width 30 the middle runs from 4 to
    // 26. Insets count from the top left: Rect(2, 3, 6, 4) leaves 2 on the left, 12 - 2 - 6 = 4 on
    // the right, 3 at the top and 5 at the bottom, hence ys of 0, 5, 17, 20. At width 6 two
    // corners of 4 do not fit, so each shrinks to 3 and the middle has no width, while the texture
    // coordinates stay as they were.
    const SliceCase cases[] = {
        {"default thirds",
         Rect(),
         Size(30, 20),
         {0, 4, 26, 30},
         {0, 4, 16, 20},
         {0, t, tt, 1},
         {1, tt, t, 0}},
        {"own insets",
         Rect(2, 3, 6, 4),
         Size(30, 20),
         {0, 2, 26, 30},
         {0, 5, 17, 20},
         {0, 2.0f / 12, 8.0f / 12, 1},
         {1, 7.0f / 12, 3.0f / 12, 0}},
        {"narrower than the corners",
         Rect(),
         Size(6, 12),
         {0, 3, 3, 6},
         {0, 4, 8, 12},
         {0, t, tt, 1},
         {1, tt, t, 0}},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* nine =
            Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(blankTexture(12, 12)), c.insets);
        ASSERT_NE(nine, nullptr);
        EXPECT_EQ(nine->getContentSize(), Size(12, 12));
        nine->setPreferredSize(c.size);
        // With the anchor at the corner and no transform from above, vertex positions are the
        // slice edges themselves.
        nine->setAnchorPoint(Point(0, 0));
        RecordingRenderer renderer;
        nine->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        ASSERT_EQ(renderer.draws.size(), 1u);
        const auto& v = renderer.draws[0].vertices;
        ASSERT_EQ(v.size(), 36u);
        // Nine slices of four vertices and two triangles each: 9 * 4 = 36 and 9 * 6 = 54.
        EXPECT_EQ(renderer.draws[0].indices.size(), 54u);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Slices are stored row by row from the bottom, four vertices each, the first
                // being the bottom-left corner and the fourth the top-right. Row 1, column 2 is
                // slice 5 and starts at vertex 20.
                const Vertex& bottomLeft = v[static_cast<size_t>(row * 3 + col) * 4];
                const Vertex& topRight = v[static_cast<size_t>(row * 3 + col) * 4 + 3];
                expectPoint(bottomLeft.position, c.xs[col], c.ys[row], "slice bottom-left");
                expectPoint(topRight.position, c.xs[col + 1], c.ys[row + 1], "slice top-right");
                expectPoint(bottomLeft.uv, c.us[col], c.vs[row], "slice bottom-left uv");
                expectPoint(topRight.uv, c.us[col + 1], c.vs[row + 1], "slice top-right uv");
            }
        }
    }
}

// A picture whose sides do not divide by three (a 64 x 26 plate), stretched to a size of its screen, or
// squeezed below its corners: every slice edge still falls on a whole point, so no seam shows between
// slices where the renderer rounds each slice to whole pixels.
TEST_F(NineSlice, SliceEdgesFallOnWholePoints) {
    // Thirds of 64 and 26 are 21.33 and 8.67, and half of the squeezed height 11 is 5.5, so
    // unrounded edges would miss the whole points.
    for (const Size& size : {Size(141, 33), Size(209, 47), Size(20, 11)}) {
        SCOPED_TRACE(size.width);
        Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(blankTexture(64, 26)));
        ASSERT_NE(nine, nullptr);
        nine->setPreferredSize(size);
        nine->setAnchorPoint(Point(0, 0));
        RecordingRenderer renderer;
        nine->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        ASSERT_EQ(renderer.draws.size(), 1u);
        for (const Vertex& v : renderer.draws[0].vertices) {
            EXPECT_EQ(v.position.x, std::round(v.position.x));
            EXPECT_EQ(v.position.y, std::round(v.position.y));
        }
    }
}

TEST_F(NineSlice, TintsAllSlices) {
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(blankTexture(9, 9)));
    nine->setColor(Color3B(10, 20, 30));
    nine->setOpacity(40);
    RecordingRenderer renderer;
    nine->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    // at() throws if nothing was drawn, where operator[] would read past the end. White and 255
    // passed to visit leave the node's own tint and opacity unchanged.
    for (const Vertex& v : renderer.draws.at(0).vertices) EXPECT_EQ(v.color, Color4B(10, 20, 30, 40));
}

class Scale9Files : public SpriteAssets {};

TEST_F(Scale9Files, MissingPictureGivesNull) {
    LogCapture log;
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("none.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::create("none.png"), nullptr);
    // One line for each of the two failed creations.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_NE(Scale9Sprite::create("sheet.png"), nullptr);
}

TEST_F(Parallax, ChildrenMoveAtTheirRatioOfTheNodesMovement) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* fixed = Node::create();
    Node* slow = Node::create();
    Node* plain = Node::create();
    plain->setPosition(Point(7, 8));
    parallax->addChild(fixed, -2, Point(0, 1), Point(400, 240));
    parallax->addChild(slow, -1, Point(0.2f, 1), Point(0, 80));
    parallax->addChild(plain, 0);
    // The same nodes go through every position, so a placement that added to the last one instead
    // of starting from the offset would drift and fail.
    const Point positions[] = {{0, 0}, {-100, 0}, {-850.5f, 12}, {300, -40}};
    for (const Point& p : positions) {
        parallax->setPosition(p);
        RecordingRenderer renderer;
        parallax->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        // The parallax node is neither scaled nor turned, so adding the positions gives the world
        // point. At x = -100 the slow child belongs at 0.2 * -100 = -20, which visit reaches by
        // setting its local x to 80.
        auto world = [&](Node* n) { return parallax->getPosition() + n->getPosition(); };
        expectPoint(world(fixed), 400, 240 + p.y, "ratio (0, 1)");
        expectPoint(world(slow), 0.2f * p.x, 80 + p.y, "ratio (0.2, 1)");
        expectPoint(world(plain), 7 + p.x, 8 + p.y, "plain child");
    }
}

TEST_F(Parallax, RemovedChildIsNoLongerPlaced) {
    ParallaxNode* parallax = ParallaxNode::create();
    // This reference keeps the child usable after its parent lets go of it.
    RefPtr<Node> child = Node::create();
    parallax->addChild(child.get(), 0, Point(0, 0), Point(5, 5));
    child->removeFromParent();
    child->setPosition(Point(1, 1));
    parallax->setPosition(Point(50, 50));
    RecordingRenderer renderer;
    parallax->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    // Still placed by its ratio of 0 and offset of 5, the child would stand at 5 - 50 = -45 on
    // both axes.
    EXPECT_EQ(child->getPosition(), Point(1, 1));
    EXPECT_EQ(parallax->getChildrenCount(), 0u);
}

TEST_F(Clipping, ClipRectangleIsInWorldSpaceAndNonNegativeUnderNegativeScales) {
    // The node's origin lies 10 to the right of the parent's 400. Under a parent scale of -2 its
    // local span 10 to 60 maps to 380 down to 280, which must come out as x = 280 with width 100.
    // With the node mirrored too, the span is 10 to -40 and maps to 380 up to 480.
    const struct {
        const char* name;
        Point parentScale;
        Point nodeScale;
        Rect expected;
    } cases[] = {
        {"no scale", {1, 1}, {1, 1}, Rect(410, 100, 50, 20)},
        {"mirrored ancestor", {-2, 1}, {1, 1}, Rect(280, 100, 100, 20)},
        {"mirrored node", {1, 1}, {-1, -1}, Rect(360, 80, 50, 20)},
        {"both mirrored", {-2, 1}, {-1, -1}, Rect(380, 80, 100, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(Point(400, 100));
        parent->setScaleX(c.parentScale.x);
        parent->setScaleY(c.parentScale.y);
        ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 50, 20));
        clip->setPosition(Point(10, 0));
        clip->setScaleX(c.nodeScale.x);
        clip->setScaleY(c.nodeScale.y);
        clip->addChild(Sprite::createWithTexture(blankTexture(4, 4)));
        parent->addChild(clip);
        RecordingRenderer renderer;
        parent->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        ASSERT_EQ(renderer.clips.size(), 1u);
        EXPECT_EQ(renderer.clips[0], c.expected);
        // The child has to be drawn between the push and the pop, or the clip would not apply to
        // it or would stay on for later nodes.
        EXPECT_EQ(renderer.events, (std::vector<std::string>{"push", "draw", "pop"}));
    }
}

TEST_F(Clipping, DefaultRegionIsTheContentAndDisablingStopsClipping) {
    ClippingRectNode* clip = ClippingRectNode::create();
    clip->setContentSize(Size(30, 10));
    EXPECT_EQ(clip->getClippingRegion(), Rect(0, 0, 30, 10));
    RecordingRenderer renderer;
    clip->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_EQ(renderer.clips, std::vector<Rect>{Rect(0, 0, 30, 10)});
    clip->setClippingEnabled(false);
    // The recorder keeps adding clips from visit to visit, so the first one must go before the
    // second visit is checked.
    renderer.clips.clear();
    clip->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_TRUE(renderer.clips.empty());
}

}  // namespace
}  // namespace tern::testing
