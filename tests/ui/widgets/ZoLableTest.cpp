// A caption drawn as the player sees it: over its background, both centred on the caption's place,
// and still centred after the text changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/LabelTTF.h"
#include "tests/engine/text/RecordingRenderer.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZoLable.h"

using namespace tern;
using namespace widgettest;

namespace {

// The on-screen rectangle one draw call covers.
Rect drawnArea(const tern::testing::RecordingRenderer::Call& call) {
    // Both corners start at the first vertex rather than at zero, so an area far from the origin
    // is not stretched back to it. The call must hold at least one vertex.
    float left = call.vertices[0].position.x, right = left;
    float bottom = call.vertices[0].position.y, top = bottom;
    for (const Vertex& v : call.vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        bottom = std::min(bottom, v.position.y);
        top = std::max(top, v.position.y);
    }
    return Rect(left, bottom, right - left, top - bottom);
}

Point centreOf(const Rect& r) {
    return Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

class ZoLableTest : public WidgetTest {
protected:
    // The caption's draw calls in drawing order: the background (when there is one) first.
    std::vector<tern::testing::RecordingRenderer::Call> draw(ZoLable* lable) {
        // The caption is visited directly with the identity transform, so the recorded positions
        // depend on its own place and no parent takes part. The recorder is local, and its calls
        // are returned by value.
        tern::testing::RecordingRenderer screen(true);
        lable->visit(screen, AffineTransform::identity(), 255, Color3B::white());
        return screen.calls;
    }

    // Half a unit of slack on each axis leaves room for rounding when a drawn size is not even.
    static void expectCentredAt(const Rect& area, Point at) {
        EXPECT_NEAR(centreOf(area).x, at.x, 0.5f);
        EXPECT_NEAR(centreOf(area).y, at.y, 0.5f);
    }
};

TEST_F(ZoLableTest, CaptionIsDrawnOverItsBackgroundBothCentredOnThePlace) {
    const Point place(300, 200);
    ZoLable* lable = ZoLable::node(Sprite::createWithSpriteFrameName("caption.png"), "Score");
    ASSERT_NE(lable, nullptr);
    lable->setPosition(place);
    scene_->addChild(lable);

    auto calls = draw(lable);
    ASSERT_EQ(calls.size(), 2u);
    Texture* text = lable->getLabel()->getTexture();
    ASSERT_NE(text, nullptr);
    // The texture tells the two calls apart: the text's own texture must come second, or the
    // background would cover the caption.
    EXPECT_NE(calls[0].texture, text);
    EXPECT_EQ(calls[1].texture, text);
    Rect background = drawnArea(calls[0]);
    Rect caption = drawnArea(calls[1]);
    expectCentredAt(background, place);
    expectCentredAt(caption, place);

    lable->setText("A much longer score");
    // The earlier calls describe the old text, so the caption has to be drawn again before
    // measuring.
    calls = draw(lable);
    ASSERT_EQ(calls.size(), 2u);
    Rect longer = drawnArea(calls[1]);
    // The text grows from 5 characters to 19, so more than double the width is expected even with
    // uneven letter widths.
    EXPECT_GT(longer.size.width, caption.size.width * 2);
    expectCentredAt(longer, place);
    expectCentredAt(drawnArea(calls[0]), place);
}

// Size, offset and alignment move only the caption; the background stays where it was.
TEST_F(ZoLableTest, CaptionStyleChangesLeaveTheBackgroundInPlace) {
    const Point place(300, 200);
    ZoLable* lable = ZoLable::node(Sprite::createWithSpriteFrameName("caption.png"), "Score");
    lable->setPosition(place);
    scene_->addChild(lable);
    // Index 1 is the caption, since the background takes index 0. Its height is kept for
    // comparison with the larger text.
    Rect before = drawnArea(draw(lable)[1]);

    lable->setTextSize(28);
    lable->setTextPosition(Point(10, -4));
    auto calls = draw(lable);
    ASSERT_EQ(calls.size(), 2u);
    expectCentredAt(drawnArea(calls[0]), place);
    Rect bigger = drawnArea(calls[1]);
    EXPECT_GT(bigger.size.height, before.size.height * 1.5f);
    // The offset is added to the caption's place: 300 + 10 = 310 and 200 - 4 = 196.
    expectCentredAt(bigger, Point(310, 196));
}

TEST_F(ZoLableTest, WithoutABackgroundOnlyTheCaptionIsDrawn) {
    // A null background is a valid argument and still gives a caption, which then becomes the
    // first and only draw call.
    ZoLable* bare = ZoLable::node(nullptr, "x");
    ASSERT_NE(bare, nullptr);
    bare->setPosition(Point(120, 80));
    scene_->addChild(bare);
    auto calls = draw(bare);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, bare->getLabel()->getTexture());
    expectCentredAt(drawnArea(calls[0]), Point(120, 80));
}

}  // namespace
