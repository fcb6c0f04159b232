/*
 * Drives a dialog with scripted touches and checks which button fires, when the dialog closes and
 * what gets through to the layers beneath it. Most cases call openDialog, which builds the dialog
 * with a background and two buttons, then send touches through the engine's dispatcher and read
 * three records: the names in log_, the opener's count of outside closes, and the touch count of a
 * HUD layer. Touches are delivered synchronously, so most checks follow a tap with no frame in
 * between.
 */
#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoDialog.h"

using namespace tern;
using namespace widgettest;

namespace {

// Stands in for the screen that opens a dialog: counts outside closes and button presses.
class Opener : public Node {
public:
    static Opener* create() { return createObject<Opener>(); }
    void onOutside() { ++outside; }
    int outside = 0;
};

// A layer at the HUD's priority, to see what gets past the dialog.
using Hud = CountingLayer;

class ZoDialogTest : public WidgetTest {
protected:
    // A dialog at the origin, with a 420 × 240 background at z 0 centred at (400, 240), a button
    // "a" at (300, 240) and "b" at (500, 240) (100 × 40 each) on top.
    ZoDialog* openDialog(bool closeOnOutside) {
        // A new opener for each call, so its outside count starts at 0 even when a test opens
        // several dialogs in turn.
        opener_ = Opener::create();
        scene_->addChild(opener_);
        ZoDialog* dialog = ZoDialog::create(opener_, &Opener::onOutside, closeOnOutside);
        // create() leaves the dialog at (400, 240); at the origin, the children's positions are
        // the same numbers as the screen points the tests touch.
        dialog->setPosition(0, 0);
        background_ = Sprite::createWithSpriteFrameName("alert_bg.png");
        background_->setPosition(400, 240);
        dialog->addChild(background_, 0);
        a_ = addButton(dialog, "a", Point(300, 240));
        b_ = addButton(dialog, "b", Point(500, 240));
        scene_->addChild(dialog, 4);
        return dialog;
    }
    ZoButton* addButton(ZoDialog* dialog, const std::string& name, Point at) {
        // The name is captured by copy because the handler runs long after this call has returned.
        ZoButton* button = ZoButton::create("btn.png", [this, name](Ref*) { log_.add(name); });
        button->setPosition(at);
        dialog->addChild(button, 1);
        return button;
    }

    // These four point into the dialog opened last and own nothing; a test that reads one after
    // its dialog has gone must hold a RefPtr to it.
    Opener* opener_ = nullptr;
    Sprite* background_ = nullptr;
    ZoButton* a_ = nullptr;
    ZoButton* b_ = nullptr;
    tern::testing::CallLog log_;
};

TEST_F(ZoDialogTest, CoversTheScreenAtTheDialogPriority) {
    ZoDialog* dialog = ZoDialog::create();
    EXPECT_EQ(dialog->getContentSize(), Size(800, 480));
    EXPECT_EQ(dialog->getPosition(), Point(400, 240));
    EXPECT_EQ(dialog->getTouchPriority(), ZoDialog::kTouchPriority);
    EXPECT_TRUE(dialog->isCloseOnOutside());
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(ZoDialogTest, ButtonsFireOnReleaseAndNothingBeneathGetsTheTouch) {
    Hud* hud = Hud::create();
    scene_->addChild(hud, 3);
    openDialog(false);
    tap(Point(300, 240));
    // Empty screen: the dialog may not close here, yet it still keeps the touch from the HUD.
    tap(Point(20, 20));
    EXPECT_EQ(log_.calls, std::vector<std::string>{"a"});
    EXPECT_EQ(hud->touched, 0);
}

TEST_F(ZoDialogTest, SlidingDecidesWhichButtonFires) {
    struct Case {
        const char* what;
        Point from, to;
        std::vector<std::string> fired;
    };
    // Button a covers x 250 to 350 and y 220 to 260, so (310, 245) is still on a, while (400, 200)
    // is on the background between the buttons.
    const Case cases[] = {
        {"slide off to empty space", Point(300, 240), Point(400, 400), {}},
        {"slide from a onto b", Point(300, 240), Point(500, 240), {"b"}},
        {"slide onto a from the background", Point(400, 200), Point(300, 240), {"a"}},
        {"stay on a", Point(300, 240), Point(310, 245), {"a"}},
    };
    ZoDialog* dialog = openDialog(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.calls.clear();
        slide(c.from, c.to);
        EXPECT_EQ(log_.calls, c.fired);
        // One dialog serves all the cases, so a button left selected would carry over into the
        // next slide.
        EXPECT_FALSE(a_->isSelected());
        EXPECT_FALSE(b_->isSelected());
    }
    EXPECT_NE(dialog->getParent(), nullptr);
}

// One finger presses a button at a time: a second finger neither presses nor releases it, and a
// button that moves away from a resting finger (a window growing in) does not fire when it lifts.
TEST_F(ZoDialogTest, OnlyTheFingerThatPressedAButtonReleasesItAndOnlyOnIt) {
    openDialog(false);
    touches().touchesBegan(1, Point(300, 240));
    tap(Point(400, 400), 2);
    tap(Point(500, 240), 3);
    EXPECT_TRUE(log_.calls.empty()) << "other fingers neither release a nor press b";
    touches().touchesEnded(1, Point(300, 240));
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"a"}));

    log_.calls.clear();
    touches().touchesBegan(1, Point(300, 240));
    // Button a now covers y 80 to 120, away from the finger still resting at y 240.
    a_->setPosition(Point(300, 100));
    touches().touchesEnded(1, Point(300, 240));
    EXPECT_TRUE(log_.calls.empty()) << "a moved from under the finger";
}

// A finger resting on the screen when a window opens loses its touch: lifting it later touches
// nothing under the window.
TEST_F(ZoDialogTest, OpeningTakesTheRestingFingersAway) {
    struct Screen : Layer {
        bool init() override {
            Layer::init();
            setTouchEnabled(true);
            return true;
        }
        bool onTouchBegan(Touch*) override { return true; }
        void onTouchEnded(Touch*) override { ++ended; }
        void onTouchCancelled(Touch*) override { ++cancelled; }
        int ended = 0, cancelled = 0;
    };
    Screen* hud = createObject<Screen>();
    scene_->addChild(hud);
    // The finger goes down before the dialog exists, so the layer has already claimed this touch.
    touches().touchesBegan(1, Point(100, 100));
    openDialog(false);
    frames(1);
    touches().touchesEnded(1, Point(100, 100));
    EXPECT_EQ(hud->ended, 0);
    EXPECT_EQ(hud->cancelled, 1);
}

TEST_F(ZoDialogTest, HiddenAndDisabledButtonsDoNothing) {
    ZoDialog* dialog = openDialog(true);
    a_->setVisible(false);
    b_->setEnabled(false);
    int outZ = 0;
    RefPtr<Touch> onA(Touch::create(1, Point(300, 240)));
    EXPECT_EQ(dialog->itemForTouch(outZ, onA.get()), nullptr);
    EXPECT_EQ(outZ, 0);  // the background under the hidden button
    RefPtr<Touch> onB(Touch::create(2, Point(500, 240)));
    EXPECT_EQ(dialog->itemForTouch(outZ, onB.get()), nullptr);
    EXPECT_EQ(outZ, 1);  // the disabled button itself still counts as content
    // The dialog would close on an outside touch, but both taps have content under them, the
    // background and the disabled button, so it stays open.
    tap(Point(300, 240));
    tap(Point(500, 240));
    EXPECT_TRUE(log_.calls.empty());
    EXPECT_EQ(opener_->outside, 0);
    EXPECT_NE(dialog->getParent(), nullptr);
}

TEST_F(ZoDialogTest, OutsideTouchClosesOnlyWhenNoContentIsUnderIt) {
    struct Case {
        const char* what;
        bool closeOnOutside;
        int backgroundZ;
        Point at;
        bool closes;
    };
    // The background covers x 190 to 610 and y 120 to 360, so (400, 150) is on it and (20, 20) is
    // not. At z -1 it no longer counts as content, and the same point closes the dialog.
    const Case cases[] = {
        {"background at z 0", true, 0, Point(400, 150), false},
        {"empty screen", true, 0, Point(20, 20), true},
        {"background at z -1", true, -1, Point(400, 150), true},
        {"empty screen, not closing on outside", false, 0, Point(20, 20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.calls.clear();
        // The reference keeps a closed dialog alive so that its parent and children can still be
        // read.
        RefPtr<ZoDialog> dialog(openDialog(c.closeOnOutside));
        dialog->reorderChild(background_, c.backgroundZ);
        tap(c.at);
        EXPECT_EQ(dialog->getParent() == nullptr, c.closes);
        EXPECT_EQ(opener_->outside, c.closes ? 1 : 0);
        if (c.closes) {
            EXPECT_EQ(dialog->getChildrenCount(), 0u);
        }
        // Clears the stage for the next case; where the tap has already closed the dialog, this is
        // a second removal.
        dialog->getRemoved();
        opener_->removeFromParent();
        frames(1);
    }
}

TEST_F(ZoDialogTest, ButtonThatClosesTheDialogIsSafe) {
    ZoDialog* dialog = openDialog(false);
    RefPtr<ZoDialog> watch(dialog);
    ZoButton* close = ZoButton::create("btn.png", [dialog](Ref*) { dialog->getRemoved(); });
    // Just below the background, whose lower edge is at y 120, and clear of a and b.
    close->setPosition(400, 100);
    dialog->addChild(close, 2);
    tap(Point(400, 100));
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_EQ(watch->getChildrenCount(), 0u);
    // Gone from the dispatcher: the next touch reaches whatever is beneath.
    Hud* hud = Hud::create();
    scene_->addChild(hud);
    tap(Point(400, 100));
    EXPECT_EQ(hud->touched, 1);
}

TEST_F(ZoDialogTest, LeavingTheStageMidPressUnselects) {
    ZoDialog* dialog = openDialog(false);
    touches().touchesBegan(1, Point(300, 240));
    EXPECT_TRUE(a_->isSelected());
    // Removing the dialog can release its buttons, so this one is held for the check after it.
    RefPtr<ZoButton> keep(a_);
    dialog->removeFromParent();
    EXPECT_FALSE(keep->isSelected());
    touches().touchesEnded(1, Point(300, 240));
    EXPECT_TRUE(log_.calls.empty());
}

TEST_F(ZoDialogTest, RemovedChildrenAreAlwaysCleanedUp) {
    ZoDialog* dialog = openDialog(false);
    RefPtr<ZoButton> button(a_);
    button->runAction(DelayTime::create(5));
    // The false asks for no cleanup, yet the five-second action must be gone from the button.
    dialog->removeChild(button.get(), false);
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
}

}  // namespace

namespace {

TEST_F(ZoDialogTest, HandlerPriorityDecidesWhoIsAskedFirst) {
    Hud* hud = Hud::create();
    scene_->addChild(hud, 3);
    ZoDialog* dialog = openDialog(false);
    // Lower numbers are asked first. The dialog is drawn above the HUD, z 4 over z 3, but at 10 it
    // comes after the HUD, which claims the tap.
    dialog->setHandlerPriority(10);  // now behind the HUD (0)
    tap(Point(300, 240));
    EXPECT_EQ(hud->touched, 1);
    EXPECT_TRUE(log_.calls.empty());
    dialog->setHandlerPriority(ZoDialog::kTouchPriority);
    tap(Point(300, 240));
    EXPECT_EQ(hud->touched, 1);
    EXPECT_EQ(log_.calls, std::vector<std::string>{"a"});
}

}  // namespace
