/*
 * Runs shake actions on nodes in a live scene and checks how far each node strays while the shake
 * lasts, and that it is back at its start once the shake has run out or been stopped. The fixture
 * fixes the random seed before the scene starts, so the jitter repeats from run to run, and clears
 * it again on teardown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/ToolsUtil.h"
#include "game/actors/ShakeAction.h"
#include "tests/support/EngineTestSupport.h"

using namespace tern;

namespace {

class ShakeActionTest : public tern::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ToolsUtil::setFixedRandomSeed(1234);
        scene_ = startScene();
    }
    void TearDown() override {
        ToolsUtil::clearFixedRandomSeed();
        EngineTest::TearDown();
    }
    Scene* scene_ = nullptr;
};

TEST_F(ShakeActionTest, JitterGrowsStaysLeftOfZeroAndEndsWhereItStarted) {
    struct Case {
        Point start;
        float strengthX, strengthY;
    };
    const Case cases[] = {
        {Point(10, 50), 8, 8},
        {Point(-100, 0), 20, 5},
        {Point(-3, -3), 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.x);
        Node* node = Node::create();
        node->setPosition(c.start);
        scene_->addChild(node);
        node->runAction(ShakeAction::createWithStrength(1.0f, c.strengthX, c.strengthY));
        float earlyReach = 0;  // the largest move in the first tenth of the shake
        float lateReach = 0;   // and afterwards
        for (int frame = 1; frame < 60; ++frame) {
            tern::testing::runFrames(1);
            const Point p = node->getPosition();
            // The allowed share of the strength grows with time: at frame 30 a vertical strength
            // of 8 allows 0.501 * 8 = 4.008 points.
            const float grown = static_cast<float>(frame) / 60.0f + 1e-3f;
            EXPECT_LE(p.x, 0.0f);
            EXPECT_LE(std::abs(p.y - c.start.y), c.strengthY * grown);
            // A start right of zero is measured from zero, or the jump from 10 to the limit would
            // count as jitter.
            const float reach = std::abs(p.y - c.start.y) + std::abs(std::min(c.start.x, 0.0f) - p.x);
            float& slot = frame < 6 ? earlyReach : lateReach;
            slot = std::max(slot, reach);
        }
        EXPECT_GT(lateReach, earlyReach);
        // With the 59 frames above this makes 61, just past the one second the shake lasts.
        tern::testing::runFrames(2);
        EXPECT_EQ(node->getPosition(), c.start);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ShakeActionTest, StoppingEarlyRestoresThePosition) {
    Node* node = Node::create();
    node->setPosition(-40, 30);
    scene_->addChild(node);
    ShakeAction* shake = ShakeAction::create(2.0f, 15);
    node->runAction(shake);
    // 50 of the shake's 120 frames, so it is still running when stopped.
    tern::testing::runFrames(50);
    EXPECT_NE(node->getPosition(), Point(-40, 30));
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), Point(-40, 30));
}

}  // namespace
