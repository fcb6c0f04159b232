/*
 * Checks the button widget and the helpers that build buy and normal buttons from it. Presses are
 * sent through the dispatcher to a standard menu, which selects, releases and activates the
 * button; the tests then step frames until the scale animation has settled. The remaining tests
 * read the layout straight after creation: caption, number label, icon and the sizes that result.
 * Buttons that are never touched are not put into a scene.
 */
#include <gtest/gtest.h>

#include "data/GameUtils.h"
#include "engine/input/Menu.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZoButton.h"

using namespace tern;
using namespace widgettest;

namespace {

// Counts activations in fired_, which the button's callback reaches through the captured fixture.
class ZoButtonTest : public WidgetTest {
protected:
    // A 100 × 40 button centred at (400, 240) in a standard menu at the origin.
    ZoButton* addButtonInMenu() {
        ZoButton* button = ZoButton::create("btn.png", "Go", [this](Ref*) { ++fired_; });
        EXPECT_NE(button, nullptr);
        button->setPosition(400, 240);
        Menu* menu = Menu::create(button);
        // With the menu at the origin, the button's position is also the screen point to touch.
        menu->setPosition(0, 0);
        scene_->addChild(menu);
        return button;
    }
    int fired_ = 0;
};

// Half of 75 × 33 is 37.5 × 16.5, and the caption goes to the whole point below, (37, 16). Its
// dimensions fill the entire button.
TEST_F(ZoButtonTest, CaptionIsCentredInWholePoints) {
    ZoButton* button = ZoButton::create("heart_bg.png", "Buy", nullptr, true, Size(75, 33));
    ASSERT_NE(button, nullptr);
    LabelTTF* label = button->getTextLabel();
    EXPECT_EQ(label->getString(), "Buy");
    EXPECT_EQ(label->getPosition(), Point(37, 16));
    EXPECT_EQ(label->getDimensions(), Size(75, 33));
    EXPECT_EQ(label->getZOrder(), 1);
    EXPECT_EQ(button->getContentSize(), Size(75, 33));
}

TEST_F(ZoButtonTest, MissingFrameGivesNoButton) {
    EXPECT_EQ(ZoButton::create("nothing.png", nullptr), nullptr);
}

TEST_F(ZoButtonTest, PressScalesDownAndReleaseRestoresAndFires) {
    ZoButton* button = addButtonInMenu();
    touches().touchesBegan(1, Point(400, 240));
    // The press animation is found by its tag, which shows that it started on touch down and not
    // on release.
    EXPECT_NE(button->getActionByTag(ZoButton::kPressActionTag), nullptr);
    // The scale is reached over several frames, so it can only be compared after the animation has
    // run out.
    settle();
    EXPECT_NEAR(button->getScale(), ZoButton::kPressedScale, 1e-3);
    touches().touchesEnded(1, Point(400, 240));
    settle();
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-3);
    EXPECT_EQ(fired_, 1);
}

// The release comes before the press animation has run a frame. It must replace that action, not
// run beside it, or both would drive the scale at once; hence exactly one action after the tap.
TEST_F(ZoButtonTest, QuickTapLeavesOnlyTheReturnActionAndEndsAtFullScale) {
    ZoButton* button = addButtonInMenu();
    tap(Point(400, 240));
    EXPECT_EQ(button->numberOfRunningActions(), 1u);
    settle();
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-3);
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
}

TEST_F(ZoButtonTest, DisabledButtonNeitherScalesNorFiresNorChangesLook) {
    ZoButton* button = addButtonInMenu();
    button->setEnabled(false);
    touches().touchesBegan(1, Point(400, 240));
    settle();
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    touches().touchesEnded(1, Point(400, 240));
    EXPECT_EQ(fired_, 0);
    ASSERT_NE(button->getNormalImage(), nullptr);
    // No other image is swapped in for the disabled state, so the normal one must stay visible.
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    // Selecting it directly is ignored as well.
    button->selected();
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
}

// Only the scale marks a press. There is no selected or disabled image, so code that asks for
// either must expect null.
TEST_F(ZoButtonTest, PressedLookIsTheSameImage) {
    ZoButton* button = addButtonInMenu();
    Node* image = button->getNormalImage();
    touches().touchesBegan(1, Point(400, 240));
    EXPECT_EQ(button->getSelectedImage(), nullptr);
    EXPECT_EQ(button->getDisabledImage(), nullptr);
    EXPECT_TRUE(image->isVisible());
    touches().touchesEnded(1, Point(400, 240));
}

TEST_F(ZoButtonTest, NumberTextNeedsANumberLabel) {
    ZoButton* button = ZoButton::create("btn.png", nullptr);
    button->setBMFontCString("12");  // harmless without a label
    EXPECT_EQ(button->getNumberLabel(), nullptr);
    // The number text can be set only once a label has been attached; the earlier "12" was dropped
    // and not kept for later.
    button->addLblBMFont(LabelBMFont::create("1", "fonts/number2.fnt"), Point(10, 10));
    button->setBMFontCString("12");
    EXPECT_EQ(button->getNumberLabel()->getString(), "12");
}

TEST_F(ZoButtonTest, DecorationsSitAboveTheImageAndRemembered) {
    ZoButton* button = ZoButton::create("btn.png", nullptr);
    button->addTextSprite("caption.png", Point(50, 20), 7);
    Sprite* caption = button->getTextSprite();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(button->getChildByTag(7), caption);
    EXPECT_EQ(caption->getZOrder(), 1);
    EXPECT_EQ(caption->getPosition(), Point(50, 20));
    // Changes the picture on the existing sprite, so the pointer taken earlier still shows the new
    // name.
    button->setTextImage("icon.png");
    EXPECT_EQ(caption->getDisplayName(), "icon.png");
}

// One buy button layout. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct BuyLayout {
    const char* name;
    bool withCaption;
    Point price;
};

class BuyButtonLayout : public ZoButtonTest, public ::testing::WithParamInterface<BuyLayout> {};

TEST_P(BuyButtonLayout, PartsSitWhereTheLayoutSays) {
    const BuyLayout& layout = GetParam();
    // Caption, price and icon all sit at half this height, 48 / 2 = 24.
    const Size box(130, 48);
    ZoButton* button =
        layout.withCaption
            ? GameUtils::createBuyBtn("btn.png", nullptr, true, box, "icon.png", 250, "caption.png")
            : GameUtils::createBuyBtn("btn.png", nullptr, true, box, "icon.png", 250);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getNumberLabel(), nullptr);
    EXPECT_EQ(button->getNumberLabel()->getString(), "250");
    // The price stands at x 55 when a caption follows at 100, and moves to 75 when it has the
    // space to itself. The icon stays at 20 in both layouts.
    EXPECT_EQ(button->getNumberLabel()->getPosition(), layout.price);
    EXPECT_EQ(button->getContentSize(), box);
    // The icon: the one decoration that is a sprite and not the caption.
    Sprite* icon = nullptr;
    for (Node* child : button->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // The frame name is needed as well, since the button's children may include other sprites
        // such as its own image.
        if (sprite && sprite != button->getTextSprite() && sprite->getDisplayName() == "icon.png")
            icon = sprite;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), Point(20, 24));
    EXPECT_FLOAT_EQ(icon->getScale(), 0.7f);
    if (layout.withCaption) {
        ASSERT_NE(button->getTextSprite(), nullptr);
        EXPECT_EQ(button->getTextSprite()->getPosition(), Point(100, 24));
    } else {
        EXPECT_EQ(button->getTextSprite(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BuyButtonLayout,
                         ::testing::Values(BuyLayout{"Caption", true, Point(55, 24)},
                                           BuyLayout{"PriceOnly", false, Point(75, 24)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caption is centred in the requested box, 140 / 2 = 70 and 47 / 2 = 23.5, even though the
// plain image leaves the button at 100 × 40. Unlike the text caption, the half point is kept.
TEST_F(ZoButtonTest, NormalButtonCentresItsCaptionInTheBoxEvenWithoutNineSlice) {
    ZoButton* button = GameUtils::createNormalBtn("btn.png", nullptr, false, Size(140, 47), "caption.png");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getTextSprite(), nullptr);
    EXPECT_EQ(button->getTextSprite()->getPosition(), Point(70, 23.5f));
    EXPECT_EQ(button->getContentSize(), Size(100, 40));  // a plain image keeps its own size
    EXPECT_EQ(GameUtils::createNormalBtn("missing.png", nullptr, true, Size(10, 10), "caption.png"), nullptr);
}

}  // namespace
