/*
 * Feeds made-up touches to the director's dispatcher and checks which menu items react. The
 * fixture puts a menu with two items on a running scene; their callbacks log the item's name and
 * keep the sender. The tests follow a press from its first contact through moves to the release,
 * check what the menu leaves to handlers behind it, and cover menus that are hidden, clipped,
 * removed by their own callback or owned by the layer they call.
 */
#include <gtest/gtest.h>

#include "engine/input/Menu.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/widgets/ScrollView.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

using testing::CallLog;

class MenuTest : public testing::EngineTest {
protected:
    CallLog log;
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItem* left = nullptr;   // covers (100..140, 200..220) on screen
    MenuItem* right = nullptr;  // covers (200..240, 200..220)
    TouchDispatcher& touches() { return Director::getInstance()->getTouchDispatcher(); }

    // Item positions are relative to the menu, so the menu's own position is taken off the wanted
    // screen centre. The menu must therefore exist, at its final place, before an item is made.
    MenuItem* makeItem(const std::string& name, Point screenCentre) {
        MenuItem* item = MenuItem::create([this, name](Ref* sender) {
            log.add(name);
            senders.push_back(sender);
        });
        item->setContentSize(Size(40, 20));
        item->setPosition(screenCentre - menu->getPosition());
        menu->addChild(item);
        return item;
    }
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
        menu = Menu::create();
        left = makeItem("left", Point(120, 210));
        right = makeItem("right", Point(220, 210));
        scene->addChild(menu);
    }
    // The finger jumps straight to the release point in one move, so the menu always gets a move
    // before the end, even for a plain tap.
    void press(Point at, Point releaseAt) {
        touches().touchesBegan(0, at);
        touches().touchesMoved(0, releaseAt);
        touches().touchesEnded(0, releaseAt);
    }
    std::vector<Ref*> senders;
};

// A handler below the menu's priority that sees whatever the menu lets through.
struct Below : TouchHandler {
    int began = 0;
    bool onTouchBegan(Touch*) override {
        began++;
        return true;
    }
};

// An empty `activated` means that no callback may run.
struct PressCase {
    const char* name;
    Point down, up;
    std::vector<std::string> activated;
};

// The item under the finger at release decides, so a slide from left to right activates right. A
// press that begins on no item is not claimed, and sliding onto one later has no effect. The
// corner case shows that both (100, 200) and (140, 220) count as inside.
TEST_F(MenuTest, ActivatesOnlyWhenReleasedOnTheStillSelectedItem) {
    const PressCase cases[] = {
        {"tap inside", {120, 210}, {121, 211}, {"left"}},
        {"tap on the corner edge", {100, 200}, {140, 220}, {"left"}},
        {"slid off", {120, 210}, {170, 210}, {}},
        {"slid onto another item", {120, 210}, {220, 210}, {"right"}},
        {"began outside", {170, 210}, {120, 210}, {}},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        press(c.down, c.up);
        EXPECT_EQ(log.calls, c.activated);
        EXPECT_FALSE(left->isSelected());
        EXPECT_FALSE(right->isSelected());
    }
}

TEST_F(MenuTest, SelectsOnBeganAndFollowsTheFinger) {
    touches().touchesBegan(0, Point(120, 210));
    EXPECT_TRUE(left->isSelected());
    // x 170 lies in the gap between the items, which end at 140 and begin at 200.
    touches().touchesMoved(0, Point(170, 210));
    EXPECT_FALSE(left->isSelected());
    touches().touchesMoved(0, Point(230, 215));
    EXPECT_TRUE(right->isSelected());
    touches().touchesEnded(0, Point(230, 215));
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], right);
}

TEST_F(MenuTest, ClaimsAtMenuPriorityAndSwallows) {
    Below below;
    // Lower numbers are asked first, so one more than the menu's priority comes right after it.
    touches().addTargetedHandler(&below, TouchDispatcher::kMenuPriority + 1, true);
    press(Point(120, 210), Point(120, 210));
    EXPECT_EQ(below.began, 0);
    press(Point(400, 400), Point(400, 400));  // not on an item: passes through
    EXPECT_EQ(below.began, 1);
    // `below` lives on the stack and has to be unregistered before the test returns.
    touches().removeHandler(&below);
}

TEST_F(MenuTest, HiddenOrDisabledItemsAndHiddenMenusClaimNothing) {
    Below below;
    touches().addTargetedHandler(&below, 0, true);
    left->setVisible(false);
    right->setEnabled(false);
    press(Point(120, 210), Point(120, 210));
    press(Point(220, 210), Point(220, 210));
    // Both items are usable again, so the third press can only be stopped by the hidden parent.
    // Each of the three presses reaches `below`, hence the count of 3.
    left->setVisible(true);
    right->setEnabled(true);
    Node* holder = Node::create();
    scene->addChild(holder);
    // Removing the menu drops its parent's reference, so this extra one keeps it alive until the
    // holder has taken it.
    menu->retain();
    menu->removeFromParent();
    holder->addChild(menu);
    menu->release();
    holder->setVisible(false);
    press(Point(120, 210), Point(120, 210));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(below.began, 3);
    touches().removeHandler(&below);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // The log call runs after the menu has left the scene, so the item and its callback must last
    // until the callback returns.
    left->setCallback([this](Ref*) {
        menu->removeFromParent();
        log.add("removed");
    });
    press(Point(120, 210), Point(120, 210));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"removed"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(touches().handlerCount(), 0u);
}

// The layer owns the menu, the menu owns the item and the item targets the layer. If the item held
// a counted reference to its target, this ring would never be freed.
class OwnerLayer : public Layer {
public:
    static OwnerLayer* create(int* freed) {
        OwnerLayer* layer = createObject<OwnerLayer>();
        layer->freed_ = freed;
        MenuItem* item = MenuItem::create();
        item->setTarget(layer, &OwnerLayer::onPress);
        layer->addChild(Menu::create(item));
        return layer;
    }
    ~OwnerLayer() override { ++*freed_; }
    void onPress(Ref*) {}

private:
    int* freed_ = nullptr;
};

TEST_F(MenuTest, LayerTargetedByItsOwnItemsIsFreedWithItsScene) {
    int freed = 0;
    Scene* other = Scene::create();
    other->addChild(OwnerLayer::create(&freed));
    Director::getInstance()->replaceScene(other);
    testing::runFrames(1);
    // The first change put the layer's scene on stage; this one takes it off and must free the
    // layer exactly once.
    Director::getInstance()->replaceScene(Scene::create());
    testing::runFrames(1);
    EXPECT_EQ(freed, 1);
}

// A menu in a clipping scroll view (a row of a table) is seen only inside the view: a touch beside the
// view, where the row's items are scrolled out of sight, activates nothing.
TEST_F(MenuTest, AnItemScrolledOutOfAClippingViewTakesNoTouch) {
    // Keeps the menu alive while it has no parent.
    RefPtr<Menu> keep(menu);
    menu->removeFromParentAndCleanup(false);
    ScrollView* view = ScrollView::create(Size(100, 300), nullptr);
    view->setPosition(150, 0);  // shows x 150..250: the right item only
    view->setClippingToBounds(true);
    scene->addChild(view);
    menu->setPosition(menu->getPosition() - Point(150, 0));  // the items stay where they were on screen
    view->getContainer()->addChild(menu);
    // The left item spans x 100 to 140, outside the view that begins at 150, so only the second
    // press may log.
    press(Point(120, 210), Point(120, 210));
    press(Point(220, 210), Point(220, 210));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"right"}));
}

}  // namespace
}  // namespace tern
