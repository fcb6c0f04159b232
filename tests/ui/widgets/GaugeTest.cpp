/*
 * Checks a sprite clipped to a percentage, the health bar that holds such a clip, and a row of
 * icons drawn through one sprite batch. The clip is judged by visiting the scene with a recording
 * renderer, so the rectangles compared have already been through the parent and node transforms.
 * The health bar and the icon row are judged by the positions, visibility and z orders of their
 * parts. In the icon row the count setters show nothing by themselves: updateScaleBar has to run
 * first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZoClipSprite.h"
#include "ui/widgets/ZoHealthBar.h"
#include "ui/widgets/ZoScaleBar.h"

using namespace tern;
using namespace widgettest;

namespace {

// Remembers the clip rectangles and what was drawn inside each.
class ClipRecorder : public Renderer {
public:
    void beginFrame(Size, Color4B) override {}
    void drawTriangles(const Texture*, const Vertex*, size_t, const uint16_t*, size_t indexCount,
                       BlendMode) override {
        // Credits the triangles to the innermost open clip, three indices to a triangle. Anything
        // drawn while no clip is open is left out of the counts.
        if (!open_.empty()) drawnInClip[open_.back()] += indexCount / 3;
    }
    void pushClip(const Rect& rect) override {
        // The size before the push is the index the new rectangle is about to get. The two vectors
        // below must grow together so that this index fits both.
        open_.push_back(clips.size());
        clips.push_back(rect);
        drawnInClip.push_back(0);
    }
    // Closes the clip but keeps its rectangle and count, which the test reads after the visit.
    // Needs a matching pushClip, as popping an empty vector is undefined.
    void popClip() override { open_.pop_back(); }
    void endFrame() override {}
    bool needsPixels() const override { return false; }

    std::vector<Rect> clips;
    std::vector<size_t> drawnInClip;

private:
    std::vector<size_t> open_;
};

// Compares with a small tolerance because the rectangles come out of float transforms.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

using GaugeTest = WidgetTest;

// The fraction is cut from the rectangle as it appears on screen, after mirroring. With the parent
// mirrored at x 300, the fill at 100 to 300 lands on 0 to 200, and its right half is 100 to 200,
// not the mirror image of the sprite's own right half.
TEST_F(GaugeTest, ClipKeepsTheFractionOfTheViewRectangle) {
    struct Case {
        const char* what;
        bool fromRight;
        int percent;
        float nodeScaleX, parentScaleX, parentScaleY;
        Rect clip;
    };
    // The 200 × 20 fill at (100, 50) inside a parent at (300, 100).
    const Case cases[] = {
        {"left half", false, 50, 1, 1, 1, Rect(400, 150, 100, 20)},
        {"full", false, 100, 1, 1, 1, Rect(400, 150, 200, 20)},
        {"empty", false, 0, 1, 1, 1, Rect(400, 150, 0, 20)},
        {"negative is empty", false, -20, 1, 1, 1, Rect(400, 150, 0, 20)},
        {"right quarter", true, 25, 1, 1, 1, Rect(550, 150, 50, 20)},
        {"parent doubled", false, 50, 1, 2, 1, Rect(500, 150, 200, 20)},
        {"node mirrored", false, 50, -1, 1, 1, Rect(200, 150, 100, 20)},
        {"parent mirrored", false, 100, 1, -1, 1, Rect(0, 150, 200, 20)},
        {"parent mirrored, right part", true, 50, 1, -1, 1, Rect(100, 150, 100, 20)},
        {"parent flipped upside down", false, 100, 1, 1, -1, Rect(400, 30, 200, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        parent->setPosition(300, 100);
        parent->setScaleX(c.parentScaleX);
        parent->setScaleY(c.parentScaleY);
        ZoClipSprite* clip =
            ZoClipSprite::nodeWithSprite(Sprite::createWithSpriteFrameName("bar_fill.png"), c.fromRight);
        clip->setPosition(100, 50);
        clip->setScaleX(c.nodeScaleX);
        clip->setPercent(c.percent);
        parent->addChild(clip);
        scene_->addChild(parent);

        // A fresh recorder for each case, so index 0 is this case's clip.
        ClipRecorder renderer;
        scene_->visit(renderer, AffineTransform(), 255, Color3B::white());
        // Stops here on a wrong count, since the lines below index the first entry.
        ASSERT_EQ(renderer.clips.size(), 1u);
        expectRect(renderer.clips[0], c.clip);
        EXPECT_EQ(renderer.drawnInClip[0], 2u);  // the sprite is drawn inside the clip
        // Without this the next visit would record this case's clip as well and the count of one
        // would fail.
        scene_->removeChild(parent);
    }
}

// The percentage has a floor of 0 but no ceiling: -5 is stored as 0, while 140 stays 140. The
// sprite handed over is re-anchored to its lower left corner, and a null sprite gives no clip
// node.
TEST_F(GaugeTest, ClipStoresPercentAndFitsTheSpriteAtItsOrigin) {
    Sprite* fill = Sprite::createWithSpriteFrameName("bar_fill.png");
    ZoClipSprite* clip = ZoClipSprite::nodeWithSprite(fill, false);
    EXPECT_EQ(clip->getPercent(), 100);
    EXPECT_EQ(fill->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(fill->getPosition(), Point(0, 0));
    clip->setPercent(-5);
    EXPECT_EQ(clip->getPercent(), 0);
    clip->setPercent(140);
    EXPECT_EQ(clip->getPercent(), 140);
    EXPECT_EQ(ZoClipSprite::nodeWithSprite(nullptr, false), nullptr);
}

// The marker's x is the bar width times the percentage plus the offset: 200 × 50 / 100 - 5 = 95 in
// the second case. Its y is the offset alone.
TEST_F(GaugeTest, HealthBarMarkerRidesOnTheFillEdge) {
    struct Case {
        int percent;
        Point offset;
        Point mark;
    };
    const Case cases[] = {
        {50, Point(0, 0), Point(100, 0)},
        {50, Point(-5, 3), Point(95, 3)},
        {0, Point(2, 0), Point(2, 0)},
        {100, Point(0, 10), Point(200, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ZoHealthBar* bar = ZoHealthBar::nodeWithSprite(Sprite::createWithSpriteFrameName("bar_bg.png"),
                                                       Sprite::createWithSpriteFrameName("bar_fill.png"), 80,
                                                       Sprite::createWithSpriteFrameName("bar_mark.png"),
                                                       Sprite::createWithSpriteFrameName("bar_end.png"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getBarWidth(), 200);
        // Placed at creation from the starting 80 percent, before an offset is set: 200 × 0.8 =
        // 160.
        EXPECT_EQ(bar->getMark()->getPosition(), Point(160, 0));
        bar->setMarkOffset(c.offset);
        bar->setPercent(c.percent);
        EXPECT_EQ(bar->getMark()->getPosition(), c.mark);
        EXPECT_EQ(bar->getClip()->getPercent(), c.percent);
    }
}

// Background and marker may be left out, but the fill may not: without it no bar is made.
TEST_F(GaugeTest, HealthBarPartsAndOptionalPieces) {
    ZoHealthBar* bar =
        ZoHealthBar::nodeWithSprite(nullptr, Sprite::createWithSpriteFrameName("bar_fill.png"), 30, nullptr,
                                    Sprite::createWithSpriteFrameName("bar_end.png"));
    ASSERT_NE(bar, nullptr);
    // The end piece stays at the full width of 200 although the bar starts at 30 percent; its
    // offset is added to that.
    EXPECT_EQ(bar->getEnd()->getPosition(), Point(200, 0));
    bar->setEndOffset(Point(3, -1));
    EXPECT_EQ(bar->getEnd()->getPosition(), Point(203, -1));
    bar->setMarkOffset(Point(4, 4));  // no marker: nothing to place
    bar->setPercent(60);
    EXPECT_EQ(bar->getPercent(), 60);
    EXPECT_EQ(bar->getClip()->getZOrder(), 1);
    EXPECT_EQ(ZoHealthBar::nodeWithSprite(nullptr, nullptr, 50), nullptr);
}

TEST_F(GaugeTest, IconRowShowsActiveOverUseableOverNothing) {
    SpriteBatchNode* batch = SpriteBatchNode::create("widgets.png");
    ASSERT_NE(batch, nullptr);
    // The icons become children of the batch, not of the row, so the row is held here by its own
    // reference.
    RefPtr<ZoScaleBar> bar(ZoScaleBar::create(batch, "heart_bg.png", "heart.png", "heart_use.png", 6));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getActiveCount(), 0);
    EXPECT_EQ(bar->getUseableCount(), 6);
    bar->setActiveCount(3);
    bar->setUseableCount(5);
    // Nothing shows until the row is updated.
    EXPECT_FALSE(bar->getActiveItem(0)->isVisible());
    bar->setZoScaleBarPosition(Point(50, 400));
    bar->setItemOffset(Point(5, 2));
    bar->setSpace(4);
    bar->updateScaleBar();
    // With 3 active and 5 useable, icons 0 to 2 show both layers, icons 3 and 4 only the useable
    // one, and icon 5 neither.
    const bool activeShown[] = {true, true, true, false, false, false};
    const bool useableShown[] = {true, true, true, true, true, false};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The first icon sits at the row position plus the item offset, 50 + 5 = 55 and 400 + 2 =
        // 402. Each further one is 24 to the right, the space of 4 included.
        const Point expected(55 + 24.0f * static_cast<float>(i), 402);
        EXPECT_EQ(bar->getActiveItem(i)->isVisible(), activeShown[i]);
        EXPECT_EQ(bar->getUseableItem(i)->isVisible(), useableShown[i]);
        EXPECT_EQ(bar->getActiveItem(i)->getPosition(), expected);
        EXPECT_EQ(bar->getUseableItem(i)->getPosition(), expected);
        EXPECT_GT(bar->getActiveItem(i)->getZOrder(), bar->getUseableItem(i)->getZOrder());
    }
    // One background, six active icons and six useable ones.
    EXPECT_EQ(batch->getChildrenCount(), 13u);
    EXPECT_EQ(bar->getBackground()->getZOrder(), 0);
}

TEST_F(GaugeTest, IconRowWithoutUseableLayerOrWithBadFrames) {
    RefPtr<ZoScaleBar> plain(ZoScaleBar::create("widgets.png", "heart_bg.png", "heart.png", "", 3));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->hasUseableLayer());
    EXPECT_EQ(plain->getUseableItem(0), nullptr);
    // One background and three active icons; there is no second layer to add to the batch.
    EXPECT_EQ(plain->getBatchNode()->getChildrenCount(), 4u);
    plain->setActiveCount(1);
    plain->updateScaleBar();
    EXPECT_TRUE(plain->getActiveItem(0)->isVisible());
    EXPECT_FALSE(plain->getActiveItem(1)->isVisible());

    SpriteBatchNode* batch = SpriteBatchNode::create("widgets.png");
    // One frame that cannot be found makes the whole creation fail, even though the other two
    // names are good.
    EXPECT_FALSE(ZoScaleBar::create(batch, "heart_bg.png", "heart.png", "missing.png", 3));
    EXPECT_EQ(batch->getChildrenCount(), 0u);  // a failed row leaves the caller's batch as it was
}

}  // namespace
