/*
 * Checks how the action manager keeps and steps the actions of many nodes: finding them by tag,
 * holding them back while a node is paused or off stage, and staying consistent when actions are
 * started, stopped or orphaned in the middle of a step. The fixture starts a scene, tests add
 * nodes to it and then advance time with runFrames. Sixty frames make one second, so a move of 60
 * units in a second covers one unit a frame.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

using testing::runFrames;

class ActionManagerTest : public testing::EngineTest {
protected:
    Scene* scene = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
    }
    Node* addNode() {
        Node* n = Node::create();
        // The scene keeps the node alive from here on; the returned raw pointer is good only while
        // something holds the node.
        scene->addChild(n);
        return n;
    }
};

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Node* node = addNode();
    Action* move = node->runAction(MoveBy::create(1, Point(60, 0)));
    move->setTag(7);
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    spin->setTag(8);
    node->runAction(FadeTo::create(1, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(99), nullptr);
    runFrames(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);  // stopped where it was
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Read after stopping, so ten more frames must leave exactly this angle although the rotation
    // would repeat forever.
    float rotation = node->getRotation();
    runFrames(10);
    EXPECT_EQ(node->getRotation(), rotation);
}

TEST_F(ActionManagerTest, ActionsOfANodeNotOnStageOrPausedWait) {
    // This node has no parent yet, so the test itself has to hold a reference.
    RefPtr<Node> offStage = Node::create();
    offStage->runAction(MoveBy::create(0.5f, Point(30, 0)));
    Node* paused = addNode();
    paused->pauseSchedulerAndActions();
    paused->runAction(MoveBy::create(0.5f, Point(30, 0)));
    // Forty frames are longer than the whole half-second move, so a position of 0 means the
    // actions waited and did not merely start late.
    runFrames(40);
    EXPECT_EQ(offStage->getPositionX(), 0);
    EXPECT_EQ(paused->getPositionX(), 0);
    EXPECT_EQ(paused->numberOfRunningActions(), 1u);
    scene->addChild(offStage.get());
    paused->resumeSchedulerAndActions();
    // Thirty frames are exactly half a second. Both moves complete in them, so the time spent
    // waiting was neither counted nor lost.
    runFrames(30);
    EXPECT_FLOAT_EQ(offStage->getPositionX(), 30);
    EXPECT_FLOAT_EQ(paused->getPositionX(), 30);
}

TEST_F(ActionManagerTest, ActionsStartedDuringAFrameFirstMoveInTheNext) {
    Node* early = addNode();
    Node* late = addNode();
    late->runAction(DelayTime::create(5));  // late's actions are stepped after early's
    early->runAction(CallFunc::create([early, late] {
        late->runAction(MoveBy::create(1, Point(60, 0)));
        early->runAction(MoveBy::create(1, Point(60, 0)));
    }));
    // The callback starts both moves within this frame, yet neither may take a step in it,
    // whichever node is stepped first.
    runFrames(1);
    EXPECT_EQ(late->getPositionX(), 0);
    EXPECT_EQ(early->getPositionX(), 0);
    runFrames(60);
    EXPECT_FLOAT_EQ(late->getPositionX(), 60);
    EXPECT_FLOAT_EQ(early->getPositionX(), 60);
}

TEST_F(ActionManagerTest, ActionsMayStopThemselvesAndOthersWhileStepping) {
    Node* a = addNode();
    Node* b = addNode();
    b->runAction(MoveBy::create(1, Point(60, 0)));
    // The callback stops the very sequence that is calling it. That sequence must survive until
    // the call returns, and the MoveBy after it must not start, which is why a stays at 0.
    a->runAction(Sequence::create(CallFunc::create([a, b] {
                                      b->stopAllActions();
                                      a->stopAllActions();
                                  }),
                                  MoveBy::create(1, Point(60, 0))));
    a->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([a] { a->stopAllActions(); }))));
    runFrames(30);
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_NEAR(b->getPositionX(), 1, 1e-4);  // b's move had stepped once before a stopped it
    // The manager's own total has to reach 0 too; an entry left there would not show in the counts
    // per node.
    EXPECT_EQ(Director::getInstance()->getActionManager().totalRunningActions(), 0u);
}

TEST_F(ActionManagerTest, FreedNodeLeavesNoActionsBehind) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    // Passing false removes the node without stopping its actions, so the endless rotation is
    // still registered when the node is freed. The node pointer must not be used after the frames
    // below.
    node->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(false)));
    runFrames(30);  // removed without cleanup, then freed with its last reference
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getActionManager().totalRunningActions(), 0u);
}

}  // namespace
}  // namespace tern
