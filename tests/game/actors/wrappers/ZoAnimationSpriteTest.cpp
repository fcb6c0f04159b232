/*
 * Plays a sprite through ranges of a five-frame sheet and checks the frame on show, the callbacks
 * and the moment the playing ends. Each test gets a new sprite in a running scene, moves time on
 * by whole frame intervals and compares the names it saw; the callbacks write to a shared log that
 * shows whether and how often they fired. Ranges count from 1 and include both ends, so 2 to 4 is
 * spin_a, spin_d, spin_b.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "game/actors/ZoAnimationSprite.h"
#include "tests/support/EngineTestSupport.h"

using namespace tern;

namespace {

// Frames of the fixture sheet, in file order: spin_c, spin_a, spin_d, spin_b, spin_e.
class ZoAnimationSpriteTest : public tern::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/widgets");
        scene_ = startScene();
        sprite_ = ZoAnimationSprite::createWithPlist("anim.plist");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use sprite_
        // without checking it.
        ASSERT_NE(sprite_, nullptr);
        scene_->addChild(sprite_);
    }
    void TearDown() override {
        // The caches go after the engine's own teardown, and the next test starts with new ones.
        EngineTest::TearDown();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }

    // The frame shown after each of `steps` frame intervals (the animation runs at 10 fps, six frame
    // steps of 1/60 s each).
    std::vector<std::string> shownOverSteps(int steps) {
        std::vector<std::string> shown;
        for (int i = 0; i < steps; ++i) {
            tern::testing::runFrames(6);
            shown.push_back(sprite_->getDisplayName());
        }
        return shown;
    }

public:  // the tests hand these to the sprite as member functions of the fixture
    void onDone() { log_.add("done"); }
    void onDoneWith(Node* node) { log_.add(node == sprite_ ? "done with sprite" : "done with other"); }

protected:
    Scene* scene_ = nullptr;
    ZoAnimationSprite* sprite_ = nullptr;
    tern::testing::CallLog log_;
};

TEST_F(ZoAnimationSpriteTest, ReadsFramesInFileOrderAndShowsTheFirst) {
    EXPECT_EQ(sprite_->getFrameCount(), 5);
    EXPECT_EQ(sprite_->getDisplayName(), "spin_c.png");
    EXPECT_EQ(ZoAnimationSprite::createWithPlist("missing.plist"), nullptr);
}

TEST_F(ZoAnimationSpriteTest, PlaysRangesOnceOrBackAndForth) {
    struct Case {
        const char* what;
        int start, end;
        bool pingPong;
        std::vector<std::string> shown;  // one entry per interval until the callbacks fire
    };
    // Ping-pong shows the turning frame once: 1 to 3 gives 1, 2, 3, 2, 1 and takes five intervals.
    // A single frame has nothing to go back over and takes one.
    const Case cases[] = {
        {"forward once", 2, 4, false, {"spin_a.png", "spin_d.png", "spin_b.png"}},
        {"backwards range", 4, 2, false, {"spin_b.png", "spin_d.png", "spin_a.png"}},
        {"ping-pong", 1, 3, true, {"spin_c.png", "spin_a.png", "spin_d.png", "spin_a.png", "spin_c.png"}},
        {"single frame", 5, 5, true, {"spin_e.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one sprite and one log, so the log is emptied for each to expect exactly
        // one call.
        log_.calls.clear();
        sprite_->startAnimation(c.start, c.end, 1, &ZoAnimationSpriteTest::onDone, this, 10.0f, c.pingPong);
        const int steps = static_cast<int>(c.shown.size());
        EXPECT_EQ(shownOverSteps(steps), c.shown);
        EXPECT_EQ(log_.calls, std::vector<std::string>{"done"});
        EXPECT_FALSE(sprite_->isAnimating());
        // Three more intervals would show a callback that fires again after the end.
        shownOverSteps(3);
        EXPECT_EQ(log_.count("done"), 1u);
    }
}

TEST_F(ZoAnimationSpriteTest, LoopCountsPassesAndMinusOneNeverEnds) {
    // Three passes of two frames fill six intervals, and the callback comes once at the end, not
    // once a pass.
    sprite_->startAnimation(1, 2, 3, &ZoAnimationSpriteTest::onDoneWith, this, 10.0f);
    EXPECT_EQ(shownOverSteps(6), (std::vector<std::string>{"spin_c.png", "spin_a.png", "spin_c.png",
                                                           "spin_a.png", "spin_c.png", "spin_a.png"}));
    EXPECT_EQ(log_.calls, std::vector<std::string>{"done with sprite"});

    // kKeepRate takes over the 10 fps of the start above, which shownOverSteps relies on.
    sprite_->startAnimation(1, 3, ZoAnimationSprite::kLoopForever, &ZoAnimationSpriteTest::onDone, this,
                            ZoAnimationSprite::kKeepRate, true);
    shownOverSteps(200);
    EXPECT_TRUE(sprite_->isAnimating());
    // The first pass shows c a d a c; every later one shares its first frame with the last: a d a c.
    EXPECT_EQ(sprite_->getLoopsDone(), 1 + (200 - 5) / 4);
    EXPECT_EQ(log_.count("done"), 0u);
}

TEST_F(ZoAnimationSpriteTest, RestartReplacesTheCallbacksAndStopHalts) {
    sprite_->startAnimation(1, 5, 1, &ZoAnimationSpriteTest::onDone, this, 10.0f);
    shownOverSteps(2);
    // This start names no callback, which drops the one from the first start. At 20 fps a frame
    // lasts three steps, so the six below play both frames to the end.
    sprite_->startAnimation(3, 4, 1, 20.0f);
    tern::testing::runFrames(6);
    EXPECT_EQ(sprite_->getDisplayName(), "spin_b.png");
    EXPECT_FALSE(sprite_->isAnimating());
    EXPECT_TRUE(log_.calls.empty());

    sprite_->startAnimation(1, 5, 1, &ZoAnimationSpriteTest::onDone, this, 10.0f);
    shownOverSteps(1);
    // Stopping leaves the current frame on show and does not call the callback.
    sprite_->stopAnimaiton();
    shownOverSteps(10);
    EXPECT_EQ(sprite_->getDisplayName(), "spin_c.png");
    EXPECT_TRUE(log_.calls.empty());
}

TEST_F(ZoAnimationSpriteTest, RemovesItselfWhenAskedAndRefusesBadRequests) {
    // Holds the sprite so it can still be asked for its parent after it has left the scene.
    RefPtr<ZoAnimationSprite> watch(sprite_);
    sprite_->startAnimation(1, 1, 1, &ZoAnimationSpriteTest::onDone, this, 60.0f, false, true);
    tern::testing::runFrames(2);
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_EQ(log_.calls, std::vector<std::string>{"done"});

    // Out of range, and a first play without a rate, are ignored rather than run.
    RefPtr<ZoAnimationSprite> fresh(ZoAnimationSprite::createWithPlist("anim.plist"));
    // With five frames, 0 lies below the range and 9 above it.
    for (auto start : {std::make_pair(0, 3), std::make_pair(2, 9)}) {
        fresh->startAnimation(start.first, start.second, 1, 10.0f);
        EXPECT_FALSE(fresh->isAnimating());
    }
    // This sprite has never played, so there is no earlier rate to keep.
    fresh->startAnimation(1, 3, 1, ZoAnimationSprite::kKeepRate);
    EXPECT_FALSE(fresh->isAnimating());
}

TEST_F(ZoAnimationSpriteTest, KeepsACallersFrameList) {
    RefPtr<Array> frames(Array::create());
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    frames->addObject(cache->spriteFrameByName("spin_e.png"));
    frames->addObject(cache->spriteFrameByName("spin_a.png"));
    ZoAnimationSprite* own = ZoAnimationSprite::createWithFrames(frames.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getFrameCount(), 2);
    EXPECT_EQ(own->getDisplayName(), "spin_e.png");
    // The second argument picks the frame to show and counts from 0, unlike the ranges of
    // startAnimation: 1 is spin_a, the second in the list.
    own->addFrames(frames.get(), 1);
    EXPECT_EQ(own->getDisplayName(), "spin_a.png");
}

}  // namespace
