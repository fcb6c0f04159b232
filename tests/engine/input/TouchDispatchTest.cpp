/*
 * Checks how touches and keys travel from the dispatchers to layers. Test layers log each event
 * under their name and can run a hook inside a handler, which lets a test change the scene graph
 * in the middle of a dispatch. A touch is offered in priority order when it begins, and only the
 * layers that claimed it hear its moves and its end. Most tests compare the complete log, so an
 * event that should not have arrived fails them as surely as a missing one.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

using testing::CallLog;
using testing::runFrames;

// A layer that logs every touch event under its name and claims touches when told to.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(CallLog* log, const std::string& name, bool claims = true) {
        TouchLayer* layer = createObject<TouchLayer>();
        layer->log_ = log;
        layer->name_ = name;
        layer->claims_ = claims;
        return layer;
    }
    // The counter is written after the hook has run. A hook may take the layer out of its parent,
    // so the dispatcher has to keep the layer alive until the handler returns; the end and back
    // handlers follow the same pattern.
    bool onTouchBegan(Touch*) override {
        log_->add(name_ + ".began");
        if (onBegan) onBegan();
        events++;  // touches the layer after the hook
        return claims_;
    }
    void onTouchMoved(Touch*) override { log_->add(name_ + ".moved"); }
    void onTouchEnded(Touch*) override {
        log_->add(name_ + ".ended");
        if (onEnded) onEnded();
        events++;
    }
    void onTouchCancelled(Touch*) override { log_->add(name_ + ".cancelled"); }
    void keyBackClicked() override {
        log_->add(name_ + ".back");
        if (onBack) onBack();
        events++;
    }
    void keyMenuClicked() override { log_->add(name_ + ".menu"); }
    // Unset hooks are skipped. They run after the event is logged, so anything a hook causes
    // appears later in the log.
    std::function<void()> onBegan, onEnded, onBack;
    int events = 0;

private:
    CallLog* log_ = nullptr;
    std::string name_;
    bool claims_ = true;
};

class TouchDispatchTest : public testing::EngineTest {
protected:
    CallLog log;
    Scene* scene = nullptr;
    TouchDispatcher& touches() { return Director::getInstance()->getTouchDispatcher(); }
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
    }
    // Priority and mode are set before the layer joins the running scene, because joining is what
    // registers it with the dispatcher. In the default mode a claim swallows the touch.
    TouchLayer* addLayer(const std::string& name, int priority, bool claims = true,
                         Layer::TouchMode mode = Layer::TouchMode::OneByOne) {
        TouchLayer* layer = TouchLayer::create(&log, name, claims);
        layer->setTouchPriority(priority);
        layer->setTouchMode(mode);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        return layer;
    }
    void tap(int id = 0) {
        touches().touchesBegan(id, Point(10, 10));
        touches().touchesMoved(id, Point(12, 10));
        touches().touchesEnded(id, Point(12, 10));
    }
};

// Nobody claims, so every layer gets asked. The two layers at priority 0 keep the order in which
// they were added, and -5 comes first although it was added second.
TEST_F(TouchDispatchTest, HandlersAreAskedByPriorityThenRegistrationOrder) {
    addLayer("b0", 0, false);
    addLayer("a-5", -5, false);
    addLayer("c0", 0, false);
    addLayer("d10", 10, false);
    touches().touchesBegan(0, Point(1, 1));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a-5.began", "b0.began", "c0.began", "d10.began"}));
}

// "never" sits behind the swallowing layer and so hears nothing at all. "declines" is asked once
// and then left out, for a cancel just as for a move or an end.
TEST_F(TouchDispatchTest, SwallowingClaimHidesTheTouchAndOnlyClaimersHearTheRest) {
    addLayer("shared", -10, true, Layer::TouchMode::AllAtOnce);  // claims but lets the touch pass on
    addLayer("declines", -5, false);
    addLayer("swallows", 0, true);
    addLayer("never", 5, true);
    tap();
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"shared.began", "declines.began", "swallows.began", "shared.moved",
                                        "swallows.moved", "shared.ended", "swallows.ended"}));
    log.calls.clear();
    touches().touchesBegan(1, Point(1, 1));
    touches().touchesCancelled(1, Point(1, 1));
    EXPECT_EQ(log.count("swallows.cancelled"), 1u);
    EXPECT_EQ(log.count("declines.cancelled"), 0u);
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, HandlersAddedOrRemovedDuringDispatchAreSafe) {
    // The hook runs while the first touch is still being offered. "second" is gone before its turn
    // comes, and "added" has to wait for the next touch even though its priority lies further down
    // the list. "first" declines, so the rest of that tap reaches nobody.
    TouchLayer* first = addLayer("first", -10, false);
    TouchLayer* second = addLayer("second", 0, true);
    first->onBegan = [&] {
        second->removeFromParent();  // frees the second layer
        addLayer("added", 5, true);  // waits for the next touch
        first->onBegan = nullptr;
    };
    tap();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first.began"}));
    log.calls.clear();
    tap(1);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"first.began", "added.began", "added.moved", "added.ended"}));
}

// Each layer removes itself from inside one of its own handlers: at the start of a touch, at its
// end, and on the back key. The first one still returns a claim after leaving, yet must get no
// move or end.
TEST_F(TouchDispatchTest, LayersRemovingThemselvesFromTouchAndKeyHandlersStayValid) {
    TouchLayer* onBegan = addLayer("began", 0, true);
    onBegan->onBegan = [onBegan] { onBegan->removeFromParent(); };
    tap();
    TouchLayer* onEnded = addLayer("ended", 0, true);
    onEnded->onEnded = [onEnded] { onEnded->removeFromParent(); };
    tap(1);
    TouchLayer* onBack = addLayer("back", 0, true);
    // The layer is already on stage, so this registers it for keys at once. Its removal then has
    // to clear both the touch and the key registration, which the two handler counts check.
    onBack->setKeypadEnabled(true);
    onBack->onBack = [onBack] { onBack->removeFromParent(); };
    Director::getInstance()->getKeyDispatcher().dispatch(KeyDispatcher::Key::Back);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(touches().handlerCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getKeyDispatcher().handlerCount(), 0u);
}

// The first finger occupies the single slot even though no layer claimed it, so finger 1 is
// ignored until finger 0 lifts. After that finger 1 is accepted and the count reaches 2.
TEST_F(TouchDispatchTest, SingleTouchModeIgnoresASecondFingerClaimedOrNot) {
    touches().setSingleTouch(true);
    addLayer("layer", 0, false);
    touches().touchesBegan(0, Point(1, 1));  // nobody claims the first finger
    touches().touchesBegan(1, Point(2, 2));
    touches().touchesEnded(1, Point(2, 2));
    EXPECT_EQ(log.count("layer.began"), 1u);
    touches().touchesEnded(0, Point(1, 1));
    touches().touchesBegan(1, Point(2, 2));
    EXPECT_EQ(log.count("layer.began"), 2u);
}

// Enabling touches off stage only marks the layer; it is registered when it enters a running
// scene. Leaving in the middle of a touch drops that touch silently, so the log holds neither an
// end nor a cancel.
TEST_F(TouchDispatchTest, LayerRegistersOnEnterAndUnregistersOnExit) {
    // The reference keeps the layer alive after its removal, so its pointer can still be looked
    // up.
    RefPtr<TouchLayer> layer = TouchLayer::create(&log, "layer");
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    EXPECT_FALSE(touches().hasHandler(layer.get()));
    scene->addChild(layer.get());
    EXPECT_TRUE(touches().hasHandler(layer.get()));
    touches().touchesBegan(0, Point(1, 1));
    layer->removeFromParent();
    EXPECT_FALSE(touches().hasHandler(layer.get()));
    touches().touchesEnded(0, Point(1, 1));
    Director::getInstance()->getKeyDispatcher().dispatch(KeyDispatcher::Key::Back);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"layer.began"}));
}

TEST_F(TouchDispatchTest, BackAndMenuKeysReachEveryRunningLayerThatEnabledThem) {
    TouchLayer* a = addLayer("a", 0);
    TouchLayer* b = addLayer("b", 0);
    addLayer("off", 0);
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    RefPtr<TouchLayer> offStage = TouchLayer::create(&log, "offstage");
    offStage->setKeypadEnabled(true);
    // Switching off its own keypad during the dispatch must not make "b" miss the same key. The
    // menu key that follows then reaches "b" alone. "off" never enabled keys, and "offstage" did
    // but never entered the scene.
    a->onBack = [a] { a->setKeypadEnabled(false); };
    auto& keys = Director::getInstance()->getKeyDispatcher();
    keys.dispatch(KeyDispatcher::Key::Back);
    keys.dispatch(KeyDispatcher::Key::Menu);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.back", "b.back", "b.menu"}));
}

TEST_F(TouchDispatchTest, RemoveAllHandlersDropsEveryHandler) {
    addLayer("a", 0);
    addLayer("b", 1);
    addLayer("c", 2);
    // "a" claims and swallows this touch, so the others are not asked. Dropping the handlers also
    // drops the claim, without a cancel, and later touches find nobody although the layers are
    // still in the scene.
    touches().touchesBegan(0, Point(1, 1));
    touches().removeAllHandlers();
    EXPECT_EQ(touches().handlerCount(), 0u);
    touches().touchesEnded(0, Point(1, 1));
    tap(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.began"}));
}

// Between a scene change's request and the frame that makes it, the leaving scene hears no new touch or
// key, and a touch it holds ends as cancelled: a second tap, or the back key, in the frame of a tap
// that leaves does nothing.
TEST_F(TouchDispatchTest, ALeavingSceneTakesNoNewTouchOrKeyAndItsHeldTouchesEndCancelled) {
    TouchLayer* layer = addLayer("screen", 0);
    layer->setKeypadEnabled(true);
    // Finger 1 is held by the layer through the whole request. It began before the change was
    // asked for, so it accounts for the "cancelled" entry, while finger 0 ends normally because
    // its end is what asks for the change.
    touches().touchesBegan(1, Point(5, 5));
    layer->onEnded = [] { Director::getInstance()->pushScene(Scene::create()); };
    touches().touchesBegan(0, Point(1, 1));
    touches().touchesEnded(0, Point(1, 1));
    ASSERT_TRUE(Director::getInstance()->isChangingScene());
    // A complete new tap and a back key both fall between the request and the frame, and neither
    // may add an entry to the log.
    tap(2);
    Director::getInstance()->getKeyDispatcher().dispatch(KeyDispatcher::Key::Back);
    touches().touchesEnded(1, Point(5, 5));
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"screen.began", "screen.began", "screen.ended", "screen.cancelled"}));
    runFrames(1);
    EXPECT_FALSE(Director::getInstance()->isChangingScene());
}

// A window that opens over the screen takes the resting fingers away from what it covers; the finger
// whose event opened it keeps its touch.
TEST_F(TouchDispatchTest, CancellingOtherTouchesSparesTheOneBeingDispatched) {
    TouchLayer* layer = addLayer("screen", 0);
    touches().touchesBegan(1, Point(5, 5));
    // Finger 0 is being dispatched when this runs, so only finger 1 is cancelled. The hook follows
    // the log call, which puts the cancel after the second "began".
    layer->onBegan = [this] { touches().cancelOtherTouches(); };
    touches().touchesBegan(0, Point(1, 1));
    layer->onBegan = nullptr;
    // Finger 1's touch is already over, so lifting it logs nothing more; finger 0 still gets its
    // proper end.
    touches().touchesEnded(1, Point(5, 5));
    touches().touchesEnded(0, Point(1, 1));
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"screen.began", "screen.began", "screen.cancelled", "screen.ended"}));
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

}  // namespace
}  // namespace tern
