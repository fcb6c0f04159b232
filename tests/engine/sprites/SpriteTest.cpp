/*
 * Checks the geometry, colours and draw calls that sprites and sprite batches hand to a renderer.
 * Nothing is rasterised: a node is visited with a recording renderer, and the vertices, indices,
 * texture and blend mode it received are compared with values worked out by hand. Every test
 * starts with one sheet loaded, from which most sprites take their frames by name. The batch tests
 * at the end look at how many draws come out and in what order, and compare them with the figures
 * of the headless renderer.
 */
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SpriteTestSupport.h"
#include "engine/render/NullRenderer.h"
#include "engine/sprites/SpriteBatchNode.h"

namespace tern::testing {
namespace {

class SpriteTest : public SpriteAssets {
protected:
    void SetUp() override {
        // The base has to run first, since it sets the asset root under which the sheet is found.
        // If loading fails, the fatal assertion makes the framework skip the test body, so tests
        // may rely on the frames being there.
        SpriteAssets::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist"));
    }
    // Draws the sprite alone at the origin of world space, anchored at its bottom-left corner.
    RecordingRenderer::Draw drawAlone(Sprite* sprite) {
        // The new anchor stays on the sprite after the call. With the anchor at the corner, vertex
        // positions equal positions inside the content size.
        sprite->setAnchorPoint(Point(0, 0));
        RecordingRenderer renderer;
        sprite->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. On failure an
        // empty draw may come back, so a caller that indexes the vertices should check their
        // number first.
        EXPECT_EQ(renderer.draws.size(), 1u);
        return renderer.draws.empty() ? RecordingRenderer::Draw{} : renderer.draws[0];
    }
};

// One expected quad. Entry i of `position` and of `uv` describes the same vertex. Positions grow
// upwards while v grows downwards from the texture's top row, so an unflipped picture has its
// larger v at the bottom.
struct QuadCase {
    const char* frame;
    bool flipX, flipY;
    Point position[4];  // bottom-left, bottom-right, top-left, top-right
    Point uv[4];
};

TEST_F(SpriteTest, QuadPlacesTrimmedAndRotatedFramesWithFlips) {
    // "a.png": 4×2 picture at the texture's top-left, moved by (1, -1) inside a 6×4 untrimmed size.
    // "r.png": 4×2 picture stored turned clockwise in the 2×4 texture region at x 8..10.
    const float q = 0.25f;
    // Unflipped "a.png" starts at x = 6 / 2 + 1 - 4 / 2 = 2 and y = 4 / 2 - 1 - 2 / 2 = 0. A flip
    // mirrors the offset too: flipX gives 3 - 1 - 2 = 0, flipY gives 2 + 1 - 1 = 2. On the 16×8
    // texture q is both 4 / 16 and 2 / 8. "r.png" spans u 8 / 16 to 10 / 16 and v 0 to 4 / 8, with
    // its bottom-left corner at the region's top-left.
    const QuadCase cases[] = {
        {"a.png", false, false, {{2, 0}, {6, 0}, {2, 2}, {6, 2}}, {{0, q}, {q, q}, {0, 0}, {q, 0}}},
        {"a.png", true, false, {{0, 0}, {4, 0}, {0, 2}, {4, 2}}, {{q, q}, {0, q}, {q, 0}, {0, 0}}},
        {"a.png", false, true, {{2, 2}, {6, 2}, {2, 4}, {6, 4}}, {{0, 0}, {q, 0}, {0, q}, {q, q}}},
        {"r.png",
         false,
         false,
         {{0, 0}, {4, 0}, {0, 2}, {4, 2}},
         {{0.5f, 0}, {0.5f, 0.5f}, {0.625f, 0}, {0.625f, 0.5f}}},
        {"r.png",
         true,
         true,
         {{0, 0}, {4, 0}, {0, 2}, {4, 2}},
         {{0.625f, 0.5f}, {0.625f, 0}, {0.5f, 0.5f}, {0.5f, 0}}},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        RecordingRenderer::Draw draw = drawAlone(sprite);
        ASSERT_EQ(draw.vertices.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            expectPoint(draw.vertices[static_cast<size_t>(i)].position, c.position[i].x, c.position[i].y,
                        "position");
            expectPoint(draw.vertices[static_cast<size_t>(i)].uv, c.uv[i].x, c.uv[i].y, "uv");
        }
    }
}

TEST_F(SpriteTest, RotatedFrameShowsThePicturesPixelsUpright) {
    // Rotated frames must sample the same texels as the picture itself: the texel under the picture's
    // top-left corner is at the top-right of its texture region, which the fixture encodes as column 9.
    Sprite* sprite = Sprite::createWithSpriteFrameName("r.png");
    RecordingRenderer::Draw draw = drawAlone(sprite);
    const Vertex& topLeft = draw.vertices[2];
    const Texture* texture = sprite->getTexture();
    // The corner lies on the region's right edge, u = 0.625, which is x = 10 and already outside
    // it. Stepping back half a texel gives 9.5, cut to column 9, the last one inside. The row
    // needs no such step, since v = 0 is the upper edge of row 0.
    int column = static_cast<int>(topLeft.uv.x * texture->getPixelsWide() - 0.5f);
    int row = static_cast<int>(std::lround(topLeft.uv.y * texture->getPixelsHigh()));
    EXPECT_EQ(texture->getPixels()[(static_cast<size_t>(row) * 16 + static_cast<size_t>(column)) * 4],
              9 * 16);
}

TEST_F(SpriteTest, ContentSizeIsTheUntrimmedSizeAndPositionMovesTheQuad) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
    sprite->setPosition(Point(100, 50));  // centre anchor: the content spans 97..103 × 48..52
    RecordingRenderer renderer;
    sprite->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(renderer.draws.size(), 1u);
    // The content's corner is at (97, 48). Adding the trimmed picture's own span, (2, 0) to (6,
    // 2), gives (99, 48) and (103, 50).
    expectPoint(renderer.draws[0].vertices[0].position, 99, 48, "bottom-left");
    expectPoint(renderer.draws[0].vertices[3].position, 103, 50, "top-right");
}

TEST_F(SpriteTest, DrawsWithDisplayedColourOpacityAndBlend) {
    Node* parent = Node::create();
    // Has to be switched on for the parent's opacity to reach the child. The expected alpha below
    // depends on it.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    sprite->setBlendMode(BlendMode::Additive);
    parent->addChild(sprite);
    RecordingRenderer renderer;
    parent->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].blend, BlendMode::Additive);
    // Alpha is 128 * 128 / 255 = 64.25, stored as 64. Red and green keep the sprite's own values,
    // so the colour is not multiplied by the opacity.
    for (const Vertex& v : renderer.draws[0].vertices) EXPECT_EQ(v.color, Color4B(255, 128, 0, 64));
}

TEST_F(SpriteTest, TextureRectShowsPartOfTheTexture) {
    Sprite* sprite = Sprite::create("sheet.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    sprite->setTextureRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    RecordingRenderer::Draw draw = drawAlone(sprite);
    // The rect is the left half of the 16×8 texture and covers its full height, so u ends at 8 /
    // 16 = 0.5 and v runs from 0 at the top to 1 at the bottom.
    expectPoint(draw.vertices[3].position, 8, 8, "top-right");
    expectPoint(draw.vertices[3].uv, 0.5f, 0, "top-right uv");
    expectPoint(draw.vertices[0].uv, 0, 1, "bottom-left uv");
}

TEST_F(SpriteTest, DisplayFrameChangesAndIsReported) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrameByName("a.png")));
    sprite->setDisplayFrame(frames->spriteFrameByName("r.png"));
    EXPECT_FALSE(sprite->isFrameDisplayed(frames->spriteFrameByName("a.png")));
    EXPECT_EQ(sprite->displayFrame(), frames->spriteFrameByName("r.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    NodeDescription description;
    sprite->describe(description);
    EXPECT_EQ(description.kind, "Sprite");
    EXPECT_EQ(std::get<std::string>(description.extra["frame"]), "r.png");

    // The sprite now shows a region that belongs to none of the sheet's frames. displayFrame must
    // still return a frame describing it, and isFrameDisplayed must agree with that answer.
    sprite->setTextureRect(Rect(0, 0, 2, 2));
    SpriteFrame* now = sprite->displayFrame();
    EXPECT_EQ(now->getRect(), Rect(0, 0, 2, 2));
    EXPECT_TRUE(sprite->isFrameDisplayed(now));
}

TEST_F(SpriteTest, FactoriesFailCleanlyOnMissingInput) {
    LogCapture log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // Four calls fail but two lines are expected: a name that cannot be found is worth a message,
    // a null argument just gives null back.
    EXPECT_EQ(log.lines.size(), 2u);
    // An empty sprite exists and draws nothing.
    Sprite* empty = Sprite::create();
    RecordingRenderer renderer;
    empty->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(SpriteTest, FileSpriteIsNamedAfterItsFile) {
    Sprite* sprite = Sprite::create("sheet.pvr.ccz");
    ASSERT_NE(sprite, nullptr);
    NodeDescription description;
    sprite->describe(description);
    // The description keeps the name as it was asked for, whereas the texture itself is named
    // after the full path of the file found.
    EXPECT_EQ(std::get<std::string>(description.extra["frame"]), "sheet.pvr.ccz");
}

TEST_F(SpriteTest, BatchMergesItsSpritesIntoOneDrawInZOrder) {
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.pvr.ccz", 4);
    ASSERT_NE(batch, nullptr);
    Sprite* back = Sprite::createWithSpriteFrameName("a.png");
    Sprite* front = Sprite::createWithSpriteFrameName("r.png");
    Sprite* nested = Sprite::createWithSpriteFrameName("shared.png");
    front->addChild(nested);
    // Added in reverse, front first, so that only sorting by z can put the back sprite's vertices
    // at the start of the buffer.
    batch->addChild(front, 2);
    batch->addChild(back, 1);
    RecordingRenderer renderer;
    batch->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(renderer.draws.size(), 1u);
    const auto& draw = renderer.draws[0];
    EXPECT_EQ(draw.texture, batch->getTexture());
    // Three quads of 4 vertices and 6 indices each. The count includes `nested`, a child of a
    // child, so the batch must collect the whole tree and not just its direct children.
    ASSERT_EQ(draw.vertices.size(), 12u);
    ASSERT_EQ(draw.indices.size(), 18u);
    EXPECT_EQ(draw.corners()[6].uv,
              draw.vertices[4].uv);  // the second quad's indices point at its own vertices
    // Vertex 0 of each quad is its bottom-left corner, and its uv tells the frames apart: (0,
    // 0.25) belongs to "a.png" and (0.5, 0) to "r.png".
    expectPoint(draw.vertices[0].uv, 0, 0.25f, "back sprite first");
    expectPoint(draw.vertices[4].uv, 0.5f, 0, "then the front sprite");
}

TEST_F(SpriteTest, BatchSplitsAroundAForeignTexture) {
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png");
    Texture* other = Texture::createWithPixels(2, 2, std::vector<uint8_t>(16, 255), "other");
    LogCapture log;
    batch->addChild(Sprite::createWithSpriteFrameName("a.png"), 0);
    batch->addChild(Sprite::createWithTexture(other), 1);
    batch->addChild(Sprite::createWithSpriteFrameName("r.png"), 2);
    // A sprite with another texture is reported once but not refused: it stays in the batch and is
    // drawn below.
    EXPECT_EQ(log.lines.size(), 1u);
    RecordingRenderer renderer;
    batch->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    // The outer two sprites share the batch's texture, yet merging them would move one across the
    // foreign sprite between them and break the z order. Hence three draws.
    ASSERT_EQ(renderer.draws.size(), 3u);
    EXPECT_EQ(renderer.draws[1].texture, other);
    EXPECT_EQ(renderer.draws[2].texture, batch->getTexture());
}

// A headless renderer is handed counts alone; its figures must still be those of the draws a real
// renderer would get: merged runs, splits at a foreign texture or a blend change, and at the limit of
// 16-bit indices.
TEST_F(SpriteTest, BatchCountsForAHeadlessRendererMatchTheRealDraws) {
    Texture* other = Texture::createWithPixels(2, 2, std::vector<uint8_t>(16, 255), "other");
    struct Case {
        const char* name;
        int sprites;
        int foreignAt;   // index of a sprite of another texture, -1 for none
        int additiveAt;  // sprites from here on blend additively, -1 for none
        size_t draws;
    };
    // A quad takes 4 vertices, so 16384 sprites use 65536 of them, exactly the indices 0 to 65535.
    // The two extra sprites need a second draw. In the blend case sprites 0 and 1 form one run, 2
    // and 3 the other.
    const Case cases[] = {
        {"one merged run", 3, -1, -1, 1},
        {"split around a foreign texture", 3, 1, -1, 3},
        {"split at a blend change", 4, -1, 2, 2},
        {"split beyond 16-bit indices", 16384 + 2, -1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png");
        ASSERT_NE(batch, nullptr);
        for (int i = 0; i < c.sprites; ++i) {
            Sprite* sprite = i == c.foreignAt ? Sprite::createWithTexture(other)
                                              : Sprite::createWithSpriteFrameName("a.png");
            // The test for -1 is needed here, because every i is at least -1 and all sprites would
            // turn additive. `foreignAt` is compared for equality, which -1 can never meet.
            if (c.additiveAt >= 0 && i >= c.additiveAt) sprite->setBlendMode(BlendMode::Additive);
            // Using the index as z keeps the drawing order equal to the order of adding, so the
            // split falls where the case says.
            batch->addChild(sprite, i);
        }
        RecordingRenderer recorded;
        batch->visit(recorded, AffineTransform::identity(), 255, Color3B::white());
        NullRenderer headless;
        headless.beginFrame(Size(800, 480), Color4B());
        // The same unchanged batch is visited a second time, so differing figures can come only
        // from how the two renderers are served.
        batch->visit(headless, AffineTransform::identity(), 255, Color3B::white());
        size_t triangles = 0;
        for (const auto& draw : recorded.draws) triangles += draw.indices.size() / 3;
        EXPECT_EQ(recorded.draws.size(), c.draws);
        EXPECT_EQ(headless.stats().drawCalls, recorded.draws.size());
        EXPECT_EQ(headless.stats().triangles, triangles);
        // Two triangles per sprite, however the draws are split: the largest case must give 16386
        // * 2 = 32772. This catches sprites lost or repeated at a split, which the number of draws
        // alone would not show.
        EXPECT_EQ(triangles, static_cast<size_t>(c.sprites) * 2);
    }
}

}  // namespace
}  // namespace tern::testing
