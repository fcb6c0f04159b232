#include <gtest/gtest.h>

#include "engine/text/LabelTTF.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZoLable.h"

using namespace tern;
using namespace widgettest;

namespace {

using ZoLableTest = WidgetTest;

TEST_F(ZoLableTest, CaptionSitsCentredOverItsBackground) {
    ZoLable* lable = ZoLable::node(Sprite::createWithSpriteFrameName("caption.png"), "Score");
    ASSERT_NE(lable, nullptr);
    LabelTTF* label = lable->getLabel();
    EXPECT_EQ(label->getString(), "Score");
    EXPECT_EQ(label->getFontName(), "Marker Felt");
    EXPECT_FLOAT_EQ(label->getFontSize(), 14);
    EXPECT_EQ(label->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_GT(label->getZOrder(), lable->getBackground()->getZOrder());
    EXPECT_EQ(lable->getBackground()->getPosition(), Point(0, 0));

    lable->setText("Best");
    lable->setTextSize(20);
    lable->setTextColor(Color3B(10, 20, 30));
    lable->setTextPosition(Point(4, -2));
    lable->setTextHorizontalAlignment(TextHAlignment::Right);
    EXPECT_EQ(label->getString(), "Best");
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    EXPECT_EQ(label->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(label->getPosition(), Point(4, -2));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Right);

    ZoLable* bare = ZoLable::node(nullptr, "x");
    EXPECT_EQ(bare->getBackground(), nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 1u);
}

}  // namespace
