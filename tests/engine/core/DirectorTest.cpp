/*
 * Steps the director's scene stack one frame at a time and checks when a requested change takes
 * effect and which scenes survive it. Logging scenes write enter, exit and free into a log owned
 * by the fixture, so a test can compare the whole life of several scenes as one ordered list.
 * Their tick counters show in which frames a scene's timers ran. Requests only queue a change, so
 * a test has to run a frame before it sees the result. The last test leaves scenes aside and
 * checks the mapping between window pixels and the design area.
 */
#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

using testing::CallLog;
using testing::runFrames;

// A scene that reports its enter and exit, and counts its timer's runs.
class LoggingScene : public Scene {
public:
    // The timer has interval 0, so it runs once in each frame the scene is running, which lets the
    // tests read `ticks` as a frame count. The log must outlive the scene, because the destructor
    // still writes to it.
    static LoggingScene* create(CallLog* log, const std::string& name) {
        LoggingScene* scene = createObject<LoggingScene>();
        scene->log_ = log;
        scene->name_ = name;
        scene->scheduleKeyed(
            "tick", [scene](float) { scene->ticks++; }, 0);
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->add(name_ + ".enter");
    }
    void onExit() override {
        Scene::onExit();
        log_->add(name_ + ".exit");
    }
    ~LoggingScene() override {
        if (log_) log_->add(name_ + ".freed");
    }
    int ticks = 0;

private:
    CallLog* log_ = nullptr;
    std::string name_;
};

class DirectorTest : public testing::EngineTest {
protected:
    Director* director = Director::getInstance();
    CallLog log;
};

// The frame that makes a change also runs the new scene's timers, so `a` has one tick after one
// frame. On a replace the old scene exits and is freed before the new one enters, and `a` must not
// be dereferenced after that second frame.
TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextFrame) {
    LoggingScene* a = LoggingScene::create(&log, "a");
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(log.calls.empty());
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(a->ticks, 1);

    LoggingScene* b = LoggingScene::create(&log, "b");
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a);
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.enter", "a.exit", "a.freed", "b.enter"}));
}

// The hub ticks in 5 + 10 frames before the push, stands still for the 30 frames it is covered,
// then ticks 50 more: 15, then 65. Its move of 60 over one second covers 10 in ten frames of 1/60
// s and finishes in the 50 after the pop, so actions pause and resume along with timers.
TEST_F(DirectorTest, PushKeepsTheSceneBelowAliveAndPopResumesIt) {
    RefPtr<LoggingScene> hub = LoggingScene::create(&log, "hub");
    director->runWithScene(hub.get());
    runFrames(5);
    hub->runAction(MoveBy::create(1.0f, Point(60, 0)));
    runFrames(10);
    director->pushScene(LoggingScene::create(&log, "run"));
    runFrames(30);
    EXPECT_EQ(director->getSceneCount(), 2u);
    EXPECT_FALSE(hub->isRunning());
    EXPECT_EQ(hub->ticks, 15);
    EXPECT_NEAR(hub->getPositionX(), 10, 1e-3);

    director->popScene();
    runFrames(50);
    EXPECT_EQ(director->getRunningScene(), hub.get());
    EXPECT_EQ(hub->ticks, 65);  // its timer resumed, it was not cleaned up
    EXPECT_FLOAT_EQ(hub->getPositionX(), 60);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"hub.enter", "hub.exit", "run.enter", "run.exit",
                                                   "run.freed", "hub.enter"}));
}

// The push and the pop are both made before a frame runs, so they cancel out and the hub sees
// neither an exit nor a second enter. It ticks in all three frames.
TEST_F(DirectorTest, ChangesThatLeadBackToTheRunningSceneLeaveItRunning) {
    LoggingScene* hub = LoggingScene::create(&log, "hub");
    director->runWithScene(hub);
    runFrames(1);
    director->pushScene(LoggingScene::create(&log, "dialog"));
    director->popScene();
    runFrames(2);
    EXPECT_EQ(director->getRunningScene(), hub);
    EXPECT_EQ(hub->ticks, 3);
    EXPECT_EQ(log.count("hub.exit"), 0u);
}

TEST_F(DirectorTest, PushThenReplaceInOneFrameKeepsTheSceneBelowIntact) {
    RefPtr<LoggingScene> hub = LoggingScene::create(&log, "hub");
    director->runWithScene(hub.get());
    runFrames(1);
    // The replace must act on the scene just pushed, although that one has not started running
    // yet, and not on the hub that is still running. The hub then ticks in the first and third
    // frames only.
    director->pushScene(LoggingScene::create(&log, "first"));
    director->replaceScene(LoggingScene::create(&log, "second"));
    runFrames(1);
    director->popScene();
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), hub.get());
    EXPECT_EQ(hub->ticks, 2);  // not cleaned up while it waited below
}

// Two taps on a button that leaves, in one frame, ask twice: the running scene leaves once and the
// scene below it stays.
TEST_F(DirectorTest, ASceneAskedToLeaveCannotAskAgainBeforeItHasLeft) {
    RefPtr<LoggingScene> hub = LoggingScene::create(&log, "hub");
    director->runWithScene(hub.get());
    runFrames(1);
    const struct {
        const char* what;
        void (*second)(Director*);
    } cases[] = {
        {"pop, pop", [](Director* d) { d->popScene(); }},
        {"pop, replace", [](Director* d) { d->replaceScene(Scene::create()); }},
        {"pop, push", [](Director* d) { d->pushScene(Scene::create()); }},
    };
    // Each round starts with the hub alone and pushes a fresh scene above it. If the second
    // request were honoured, the hub would be popped, replaced or covered, and the checks on the
    // running scene and the count would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        director->pushScene(LoggingScene::create(&log, "run"));
        runFrames(1);
        director->popScene();
        EXPECT_TRUE(director->isChangingScene());
        c.second(director);
        runFrames(1);
        EXPECT_FALSE(director->hasEnded());
        EXPECT_EQ(director->getRunningScene(), hub.get());
        EXPECT_EQ(director->getSceneCount(), 1u);
    }
    // Popping the only scene marks the director as ended at once, without a frame in between.
    director->popScene();
    EXPECT_TRUE(director->hasEnded()) << "once the change is made, the hub may leave in turn";
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsAtTheNextFrameSafelyFromItsOwnTimer) {
    LoggingScene* only = LoggingScene::create(&log, "only");
    // The pop is asked for from inside the scene's own timer, and the write to `ticks` afterwards
    // needs the scene to be still there. That is why the exit and the release wait for the
    // following frame, while `hasEnded()` is already true.
    only->scheduleKeyed(
        "quit",
        [only](float) {
            Director::getInstance()->popScene();
            only->ticks += 100;  // still alive after asking
        },
        0);
    director->runWithScene(only);
    runFrames(1);
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ(log.count("only.freed"), 0u);
    runFrames(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"only.enter", "only.exit", "only.freed"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingButKeepsState) {
    LoggingScene* a = LoggingScene::create(&log, "a");
    director->runWithScene(a);
    runFrames(3);
    director->stopAnimation();
    // The replace stays queued while animation is stopped, and the ten frames neither count nor
    // tick. The first frame after the restart carries it out.
    director->replaceScene(LoggingScene::create(&log, "b"));
    runFrames(10);
    EXPECT_EQ(a->ticks, 3);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    director->startAnimation();
    runFrames(1);
    // Only the address of `a` is compared here, as the scene may be gone. `b` was created while
    // `a` was alive, so the two addresses differ.
    EXPECT_NE(director->getRunningScene(), a);
    EXPECT_EQ(director->getTotalFrames(), 4u);
}

TEST_F(DirectorTest, EndReleasesScenesWaitingBelow) {
    director->runWithScene(LoggingScene::create(&log, "hub"));
    runFrames(1);
    director->pushScene(LoggingScene::create(&log, "run"));
    runFrames(1);
    // One scene is running and one waits below, and each must be released exactly once. The
    // fixture's `director` pointer is stale after this call, so only the log is read.
    Director::destroyInstance();
    EXPECT_EQ(log.count("hub.freed"), 1u);
    EXPECT_EQ(log.count("run.freed"), 1u);
}

// `pixel` counts y downwards from the top of the window, `design` counts it upwards from the
// bottom.
struct ConversionCase {
    Size frame;
    Point pixel;
    Point design;
};

// Each axis scales on its own. In a 1000x480 window x is divided by 1.25 and y by 1, so pixel
// (1000, 0) becomes (800, 480). In an 800x960 window only y is halved, so (400, 960) becomes (400,
// 0). The way back must give the same pixel.
TEST_F(DirectorTest, ExactFitMapsWindowPixelsOntoTheDesignArea) {
    const ConversionCase cases[] = {
        {{1600, 960}, {0, 0}, {0, 480}},       {{1600, 960}, {1600, 960}, {800, 0}},
        {{1600, 960}, {800, 480}, {400, 240}}, {{1000, 480}, {1000, 0}, {800, 480}},
        {{1000, 480}, {500, 240}, {400, 240}}, {{800, 960}, {400, 960}, {400, 0}},
    };
    for (const ConversionCase& c : cases) {
        View::sharedView()->setFrameSize(c.frame.width, c.frame.height);
        Point design = director->convertToGL(c.pixel);
        EXPECT_FLOAT_EQ(design.x, c.design.x) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(design.y, c.design.y) << c.frame.width << "x" << c.frame.height;
        Point back = View::sharedView()->designToWindow(design);
        EXPECT_FLOAT_EQ(back.x, c.pixel.x);
        EXPECT_FLOAT_EQ(back.y, c.pixel.y);
    }
    // Resizing the window changes the scale only; the design size stays as it was.
    EXPECT_EQ(director->getWinSize(), Size(800, 480));
}

}  // namespace
}  // namespace tern
