/*
 * Drives a menu that fires its item when a finger goes down, not when it lifts, by sending touches
 * through the dispatcher and counting callbacks. The fixture nests a button in a menu, the menu in
 * a holder node and the holder in the scene, so that visibility can be switched off at each of the
 * lower three levels. The button's callback adds to a shared counter, which the tests read after
 * each touch sequence.
 */
#include <gtest/gtest.h>

#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoMenuDown.h"

using namespace tern;
using namespace widgettest;

namespace {

class ZoMenuDownTest : public WidgetTest {
protected:
    // The base set-up runs first because the scene used below belongs to the base fixture. With
    // the menu at the origin, the button's position is also the point to touch.
    void SetUp() override {
        WidgetTest::SetUp();
        button_ = ZoButton::create("btn.png", [this](Ref*) { ++fired_; });
        button_->setPosition(200, 100);
        menu_ = ZoMenuDown::createWithItem(button_);
        menu_->setPosition(0, 0);
        holder_ = Node::create();
        holder_->addChild(menu_);
        scene_->addChild(holder_);
    }

public:  // the case table below reaches them through the fixture
    ZoButton* button_ = nullptr;
    ZoMenuDown* menu_ = nullptr;
    Node* holder_ = nullptr;
    int fired_ = 0;
};

TEST_F(ZoMenuDownTest, FiresOnTouchDownOnceEvenWhenSlidingOff) {
    touches().touchesBegan(1, Point(200, 100));
    EXPECT_EQ(fired_, 1);
    touches().touchesMoved(1, Point(600, 400));
    touches().touchesEnded(1, Point(600, 400));
    EXPECT_EQ(fired_, 1);
    // The finger lifts far from the button, and the item must still lose its selected look.
    EXPECT_FALSE(button_->isSelected());
    tap(Point(200, 100));
    EXPECT_EQ(fired_, 2);
}

TEST_F(ZoMenuDownTest, ReleaseEndsThePressAnimation) {
    touches().touchesBegan(1, Point(200, 100));
    touches().touchesEnded(1, Point(200, 100));
    // Any running animation is given time to finish before the scale is compared with its resting
    // value of 1.
    settle();
    EXPECT_NEAR(button_->getScale(), 1.0f, 1e-3);
}

TEST_F(ZoMenuDownTest, DeclinesWhenItCannotBeSeenOrUsed) {
    struct Case {
        const char* what;
        std::function<void(ZoMenuDownTest&)> apply;
    };
    // Each row breaks just one condition, so a failure points to the check that was missed.
    const Case cases[] = {
        {"hidden parent", [](ZoMenuDownTest& t) { t.holder_->setVisible(false); }},
        {"hidden menu", [](ZoMenuDownTest& t) { t.menu_->setVisible(false); }},
        {"disabled menu", [](ZoMenuDownTest& t) { t.menu_->setEnabled(false); }},
        {"disabled item", [](ZoMenuDownTest& t) { t.button_->setEnabled(false); }},
        {"hidden item", [](ZoMenuDownTest& t) { t.button_->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All five flags are restored first, because the previous row's change would otherwise
        // still be in force and hide the effect of this one.
        holder_->setVisible(true);
        menu_->setVisible(true);
        menu_->setEnabled(true);
        button_->setEnabled(true);
        button_->setVisible(true);
        c.apply(*this);
        // A declined touch passes on to a handler behind the menu.
        CountingHandler behind;
        // The handler lives on the stack for one round only, so it must be removed before the
        // round ends or the dispatcher would keep a dangling pointer.
        touches().addTargetedHandler(&behind, 100, true);
        tap(Point(200, 100));
        touches().removeHandler(&behind);
        // The counter is not reset between rows: it stays at zero only if no row so far has fired.
        EXPECT_EQ(fired_, 0);
        EXPECT_EQ(behind.got, 1);
    }
}

TEST_F(ZoMenuDownTest, SecondFingerIsDeclinedWhileOneIsTracked) {
    // This button adds 10 where the first adds 1, so the sum shows which of them fired.
    ZoButton* other = ZoButton::create("btn.png", [this](Ref*) { fired_ += 10; });
    other->setPosition(500, 100);
    menu_->addChild(other);
    touches().touchesBegan(1, Point(200, 100));
    touches().touchesBegan(2, Point(500, 100));
    EXPECT_EQ(fired_, 1);
    // The declined finger lifts first, while the tracked one is still down. The later tap must
    // then work, giving 1 + 10 = 11.
    touches().touchesEnded(2, Point(500, 100));
    touches().touchesEnded(1, Point(200, 100));
    tap(Point(500, 100), 3);
    EXPECT_EQ(fired_, 11);
}

TEST_F(ZoMenuDownTest, BuildsFromAnArrayOfItems) {
    // The array is held by a reference pointer while the menu is built from it.
    RefPtr<Array> items(Array::create());
    items->addObject(ZoButton::create("btn.png", nullptr));
    items->addObject(Node::create());  // not an item: skipped
    ZoMenuDown* menu = ZoMenuDown::createWithArray(items.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildrenCount(), 1u);
    // A null array gives no menu at all, whereas creating one without items gives an empty menu.
    EXPECT_EQ(ZoMenuDown::createWithArray(nullptr), nullptr);
    EXPECT_EQ(ZoMenuDown::create()->getChildrenCount(), 0u);
}

}  // namespace
