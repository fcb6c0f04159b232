/*
 * Runs the two countdown overlays frame by frame and compares the picture or number on show with
 * the handler calls counted so far. A small layer stands in for the game: the overlays are its
 * children, call its handlers when they step or end, and keep touches from it while open. Time
 * moves only with the frames a test runs, 60 to the second, so each expectation depends on the
 * total run since the overlay was added.
 */
#include <gtest/gtest.h>

#include "engine/text/LabelBMFont.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZoCountDown.h"
#include "ui/widgets/ZoCountDownAnim.h"

using namespace tern;
using namespace widgettest;

namespace {

// The counters only grow, so a test that runs several countdowns on one Hud has to reset them
// itself.
class Hud : public CountingLayer {
public:
    static Hud* create() { return createObject<Hud>(); }
    void onEnd() { ++ends; }
    void onStep() { ++steps; }
    int ends = 0;
    int steps = 0;
};

class CountDownTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        hud_ = Hud::create();
        scene_->addChild(hud_, 3);
    }
    Hud* hud_ = nullptr;
};

const std::vector<std::string> kReady = {"ready_3.png", "ready_2.png", "ready_1.png"};

TEST_F(CountDownTest, PicturesStepsAndEndFollowTheSecondsTicked) {
    // The overlay leaves its parent when it ends; the RefPtr keeps the object alive so that
    // getParent() can still be asked afterwards.
    RefPtr<ZoCountDownAnim> anim(
        ZoCountDownAnim::create(hud_, &Hud::onEnd, hud_, &Hud::onStep, 1.0f, kReady));
    anim->setPosition(0, 0);
    hud_->addChild(anim.get(), 4);
    EXPECT_EQ(ZoCountDownAnim::getCurCountDownAnim(), anim.get());
    EXPECT_EQ(anim->getSprite()->getPosition(), Point(400, 320));
    struct Moment {
        int frames;  // since the overlay was added
        const char* picture;
        int steps;
        int ends;
    };
    const Moment moments[] = {
        {1, "ready_3.png", 1, 0},    // 0 s: the first picture and the first tick together
        {59, "ready_3.png", 1, 0},   // just before 1 s
        {61, "ready_2.png", 2, 0},   // 1 s
        {121, "ready_1.png", 3, 0},  // 2 s
        {179, "ready_1.png", 3, 0},  // just before 3 s
        {182, nullptr, 3, 1},        // 3 s: the end handler, then gone
    };
    int ran = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.frames);
        // The table counts frames from the start, so only the difference is run: from 1 to 59 that
        // is 58.
        frames(m.frames - ran);
        ran = m.frames;
        if (m.picture) {
            EXPECT_EQ(anim->getSprite()->getDisplayName(), m.picture);
        }
        EXPECT_EQ(hud_->steps, m.steps);
        EXPECT_EQ(hud_->ends, m.ends);
        EXPECT_EQ(anim->getParent() == nullptr, m.ends == 1);
    }
    frames(120);
    EXPECT_EQ(hud_->steps, 3);
    EXPECT_EQ(hud_->ends, 1);
    // The test gives up its own reference before asking for the current overlay, which must be
    // none once the object is gone.
    anim = nullptr;
    frames(1);
    EXPECT_EQ(ZoCountDownAnim::getCurCountDownAnim(), nullptr);
}

TEST_F(CountDownTest, WithoutStepHandlerOnlyTheEndRuns) {
    ZoCountDownAnim* anim = ZoCountDownAnim::create(hud_, &Hud::onEnd, 0.5f, kReady);
    hud_->addChild(anim, 4);
    // Three pictures of 0.5 s take 90 frames; five more leave room for the end.
    frames(95);
    EXPECT_EQ(hud_->steps, 0);
    EXPECT_EQ(hud_->ends, 1);
}

TEST_F(CountDownTest, OverlaysBlockEveryTouchWhileOpen) {
    ZoCountDownAnim* anim = ZoCountDownAnim::create(hud_, &Hud::onEnd, 1.0f, kReady);
    anim->setPosition(0, 0);
    hud_->addChild(anim, 4);
    frames(1);
    tap(Point(400, 320));
    tap(Point(10, 10));
    EXPECT_EQ(hud_->touched, 0);
    EXPECT_EQ(anim->getParent(), hud_);  // outside touches do not close a countdown
    // Well past the 180 frames of the countdown, so the same corner tap now reaches the layer.
    frames(200);
    tap(Point(10, 10));
    EXPECT_EQ(hud_->touched, 1);
}

TEST_F(CountDownTest, NumberCountsDownOncePerSecondAndFiresAtZero) {
    struct Case {
        int count;
        std::vector<std::string> shown;  // at 0.5 s, 1.5 s, ...; it fires half a second after the last
    };
    const Case cases[] = {
        {3, {"3", "2", "1"}}, {1, {"1"}}, {0, {"0"}},  // nothing to count: it still ends at the first tick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        hud_->ends = 0;
        RefPtr<ZoCountDown> countdown(ZoCountDown::create(hud_, &Hud::onEnd, c.count));
        hud_->addChild(countdown.get(), 4);
        EXPECT_EQ(countdown->getNumberLabel()->getScale(), 4.0f);
        EXPECT_EQ(countdown->getNumberLabel()->getColor(), Color3B(0, 0, 0));
        // Half a second in, each check falls midway between two ticks. A count of 3 is read at
        // 0.5, 1.5 and 2.5 s and has ended by 3.5 s.
        frames(30);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(countdown->getNumberLabel()->getString(), c.shown[i]);
            EXPECT_EQ(hud_->ends, 0);
            frames(60);
        }
        EXPECT_EQ(hud_->ends, 1);
        EXPECT_EQ(countdown->getParent(), nullptr);
        frames(120);
        EXPECT_EQ(hud_->ends, 1);
    }
}

}  // namespace
