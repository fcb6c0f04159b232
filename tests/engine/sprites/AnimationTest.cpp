/*
 * Checks frame animations from sprite sheets: which frame an Animate action shows at a given time,
 * what stays on the sprite when it stops, and how frame lists, the animation cache and image menu
 * items deal with missing or unsuitable input. The fixture loads two sheets into the shared frame
 * cache, from which the tests then take their frames by name. The actions are stepped by hand, so
 * the elapsed time is known exactly at each check.
 */
#include "engine/sprites/Animation.h"

#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "engine/input/MenuItem.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/MenuItemImage.h"
#include "engine/sprites/Sprite.h"

namespace tern::testing {
namespace {

class AnimationTest : public SpriteAssets {
protected:
    // The base fixture is set up before the sheets are loaded. A fatal failure here makes gtest
    // skip the test body, so the tests can rely on the frames.
    void SetUp() override {
        SpriteAssets::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist"));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("other.plist"));
    }
    SpriteFrame* frame(const char* name) { return SpriteFrameCache::getInstance()->spriteFrameByName(name); }
    // Three frames of 0.1 s make 0.3 s per loop; a.png is first and d.png last.
    Animation* threeFrames(unsigned loops = 1) {
        return Animation::createWithSpriteFrames({frame("a.png"), frame("r.png"), frame("d.png")}, 0.1f,
                                                 loops);
    }
};

TEST_F(AnimationTest, ShowsFrameIAtITimesTheDelayAndRestoresTheOriginal) {
    const float dt = 1.0f / 60;
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
        // Starts from a frame that is not part of the animation, so a restored sprite cannot be
        // mistaken for one that kept its last frame.
        Sprite* sprite = Sprite::createWithSpriteFrameName("shared.png");
        Animation* animation = threeFrames();
        animation->setRestoreOriginalFrame(restore);
        EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
        RefPtr<Animate> animate = Animate::create(animation);
        animate->startWithTarget(sprite);
        const char* expected[] = {"a.png", "r.png", "d.png"};
        // Steps 1 to 5 show a.png, 6 to 11 r.png and 12 to 18 d.png; at step 18 the index 18 / 6 =
        // 3 is held at 2. Six float steps of 1/60 need not add up to exactly 0.1, yet step 6 must
        // already show the second frame.
        for (int step = 1; step <= 18; ++step) {
            animate->step(dt);
            // Frame i shows from frame step 6 × i on (0.1 s at 60 steps per second).
            EXPECT_TRUE(sprite->isFrameDisplayed(frame(expected[std::min(step / 6, 2)]))) << "step " << step;
        }
        EXPECT_TRUE(animate->isDone());
        // Restoring is tied to stop: at the end of the loop d.png is still on show in both cases.
        animate->stop();
        EXPECT_TRUE(sprite->isFrameDisplayed(frame(restore ? "shared.png" : "d.png")));
    }
}

TEST_F(AnimationTest, LoopsRepeatTheFramesWithinOneAction) {
    Sprite* sprite = Sprite::create();
    RefPtr<Animate> animate = Animate::create(threeFrames(2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    animate->startWithTarget(sprite);
    // 0.35 s is 0.05 s into the second loop, so the first frame is back.
    animate->step(0.35f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("a.png")));
    // Now exactly at the end, 0.6 s: the last frame must stay and not wrap round to a.png.
    animate->step(0.25f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("d.png")));
}

// There is nothing to compare: the test passes if starting, stepping and stopping leave a plain
// node alone without a crash. Without an animation no action is made.
TEST_F(AnimationTest, AnimateOnANodeThatIsNotASpriteDoesNothing) {
    Node* node = Node::create();
    RefPtr<Animate> animate = Animate::create(threeFrames());
    animate->startWithTarget(node);
    animate->step(0.2f);
    animate->stop();
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimationTest, ArrayFactorySkipsWhatIsNotAFrame) {
    Array* list = Array::create();
    list->addObject(frame("a.png"));
    // Not a frame, so two of the three entries remain.
    list->addObject(Node::create());
    list->addObject(frame("r.png"));
    EXPECT_EQ(Animation::createWithSpriteFrames(list, 0.2f)->getFrames().size(), 2u);
}

TEST_F(AnimationTest, CacheKeepsAnimationsByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* animation = threeFrames();
    cache->addAnimation(animation, "flyItem");
    EXPECT_EQ(cache->animationByName("flyItem"), animation);
    cache->removeAnimationByName("flyItem");
    // Starts after the removal, so the one line counted comes from the failed lookup.
    LogCapture log;
    EXPECT_EQ(cache->animationByName("flyItem"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AnimationTest, MenuItemImageBuildsItsPicturesFromNames) {
    int taps = 0;
    // The empty third name stands for no disabled picture, which the check for nullptr below
    // confirms.
    MenuItemImage* item = MenuItemImage::createWithFrameNames("a.png", "r.png", "", [&](Ref*) { ++taps; });
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(static_cast<Sprite*>(item->getNormalImage())->isFrameDisplayed(frame("a.png")));
    EXPECT_TRUE(static_cast<Sprite*>(item->getSelectedImage())->isFrameDisplayed(frame("r.png")));
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(6, 4));
    item->activate();
    EXPECT_EQ(taps, 1);

    MenuItemImage* fromFiles = MenuItemImage::create("sheet.png", "sheet.pvr.ccz", "sheet.png");
    ASSERT_NE(fromFiles, nullptr);
    EXPECT_NE(fromFiles->getDisabledImage(), nullptr);

    LogCapture log;
    // One missing picture refuses the whole item, even though the selected picture exists.
    EXPECT_EQ(MenuItemImage::createWithFrameNames("missing.png", "r.png"), nullptr);
    EXPECT_EQ(MenuItemImage::create("missing.png", "sheet.png"), nullptr);
}

}  // namespace
}  // namespace tern::testing
