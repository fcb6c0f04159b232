/*
 * Checks actions by their effect on a node, frame by frame. The fixture puts one node into a
 * started scene; a test runs actions on it, advances time and compares position, rotation, opacity
 * or the number of actions left. Time passes either in frames of a sixtieth of a second through
 * runFrames, or in one long step handed to the director's main loop. Table-driven tests reuse the
 * same node, so a case must finish or stop its actions before the next one begins.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

using testing::CallLog;
using testing::runFrames;

class ActionTest : public testing::EngineTest {
protected:
    Node* node = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = startScene();
        node = Node::create();
        scene->addChild(node);
    }
    // Frames until the node has no running action (or `limit`).
    int framesUntilDone(int limit = 1000) {
        // Counting starts at 1, so an instant action is done after one frame. The -1 for a node
        // still busy at the limit matches no expected count.
        for (int frame = 1; frame <= limit; ++frame) {
            runFrames(1);
            if (node->numberOfRunningActions() == 0) return frame;
        }
        return -1;
    }
};

struct DurationCase {
    const char* name;
    // Builds the action only when its case runs. One made for the whole table in advance could be
    // released with a frame's autorelease pool before its turn.
    std::function<FiniteTimeAction*()> make;
    int frames;
};

// The counts are exact: sixty steps of 1/60 s must end a one-second action, with no extra frame
// from rounding. The 600-frame case gives such errors the most time to add up.
TEST_F(ActionTest, TimedActionsEndExactlyAtTheirLastFrameStep) {
    const DurationCase cases[] = {
        {"MoveTo 1 s", [] { return MoveTo::create(1.0f, Point(100, 0)); }, 60},
        {"DelayTime 2 s", [] { return DelayTime::create(2.0f); }, 120},
        {"DelayTime 10 s", [] { return DelayTime::create(10.0f); }, 600},
        {"Sequence 0.5 + 0.5 + 1",
         [] {
             // 0.5 + 0.5 + 1 s make 120 frames. The callback between the delays has no duration
             // and must not cost a frame of its own.
             return Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {}),
                                     DelayTime::create(0.5f), MoveBy::create(1, Point(1, 1)));
         },
         120},
        {"Repeat 4 × 0.25 s", [] { return Repeat::create(DelayTime::create(0.25f), 4); }, 60},
        {"Spawn of 0.5 s and 1 s",
         [] { return Spawn::create(DelayTime::create(0.5f), RotateBy::create(1.0f, 90)); }, 60},
        {"instant", [] { return Place::create(Point(3, 3)); }, 1},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.name);
        node->runAction(c.make());
        EXPECT_EQ(framesUntilDone(), c.frames);
    }
}

// Halfway, x is 10 + 60 / 2 = 40 and y is 10 + 120 / 2 = 70. The end is compared without a
// tolerance, so the last step must land on the target itself.
TEST_F(ActionTest, MoveToReachesItsTargetOnTheSixtiethStep) {
    node->setPosition(10, 10);
    node->runAction(MoveTo::create(1.0f, Point(70, 130)));
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 70, 1e-3);
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Point(70, 130));
}

TEST_F(ActionTest, SequenceRunsEveryInnerActionOnceEvenWithAHugeStep) {
    CallLog log;
    auto mark = [&log](const char* name) { return CallFunc::create([&log, name] { log.add(name); }); };
    node->runAction(Sequence::create(mark("start"), MoveBy::create(1, Point(10, 0)), mark("middle"),
                                     DelayTime::create(0.5f), mark("end"), Place::create(Point(-1, -1))));
    // One step of 100 s passes the whole 1.5 s sequence. The marks must still come in order, and
    // the final placement must win over the move. The three frames that follow would show a mark
    // firing twice.
    Director::getInstance()->mainLoop(100.0f);
    runFrames(3);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_EQ(node->getPosition(), Point(-1, -1));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The repeated stamp falls at frames 30, 60 and 90, the other callback after its one-second move
// at frame 60. The minus sign tells the two apart.
TEST_F(ActionTest, InstantActionsInASequenceFireAtTheirFrame) {
    std::vector<int> frames;
    int frame = 0;
    auto stamp = CallFunc::create([&] { frames.push_back(frame); });
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.5f), stamp), 3));
    node->runAction(Sequence::create(MoveBy::create(1, Point(1, 0)),
                                     CallFunc::create([&] { frames.push_back(-frame); }),
                                     MoveBy::create(1, Point(1, 0))));
    // Counts in the outer variable, which the callbacks read by reference. A loop variable of its
    // own would leave them recording 0.
    for (frame = 1; frame <= 200; ++frame) runFrames(1);
    EXPECT_EQ(frames, (std::vector<int>{30, 60, -60, 90}));  // same frame: in the order they were run
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&calls] { calls++; }), 5));
    node->runAction(Repeat::create(MoveBy::create(0.5f, Point(10, 0)), 3));
    // 45 frames are 0.75 s, or one and a half rounds of 10 units, hence 15. The next 60 frames run
    // past the end at frame 90, so an extra round or call would show.
    runFrames(45);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    runFrames(60);
    EXPECT_EQ(calls, 5);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    node->runAction(
        RepeatForever::create(Sequence::create(Place::create(Point(0, 0)), MoveBy::create(1, Point(60, 0)))));
    // The first frame moves the node to 1. The long step then adds 90 frames' worth: 91 in all,
    // one round of 60 and 31 into the next. Dropping the leftover would lose that place. After 29
    // more the second round is just complete, and x reads 60, not yet the 0 of a new round.
    runFrames(1);
    Director::getInstance()->mainLoop(1.5f);  // one round and a half
    EXPECT_NEAR(node->getPositionX(), 31, 1e-3);
    runFrames(29);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SpawnRunsTogetherAndEndsWithItsLongestAction) {
    node->runAction(
        Spawn::create(MoveBy::create(0.5f, Point(30, 0)), RotateBy::create(1, 90), FadeTo::create(1, 0)));
    // The half-second move is complete here while the turn is only halfway, at 45 degrees. The
    // second half shows that the finished move stays at 30.
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getRotation(), 45, 1e-2);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 0);
}

// Start state, action and expected end state of one case. The start matters where the result
// depends on it: a scale of 2 scaled by 1.5 ends at 3, and a blink gives back the visibility it
// found.
struct EndValueCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

TEST_F(ActionTest, ActionsEndOnTheirExactValues) {
    const EndValueCase cases[] = {
        {"FadeTo", [](Node* n) { n->setOpacity(10); }, [] { return FadeTo::create(0.3f, 200); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 200); }},
        {"FadeOut", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(0.3f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", [](Node* n) { n->setColor(Color3B(0, 0, 0)); },
         [] { return TintTo::create(0.5f, 10, 200, 255); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 200, 255)); }},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(0.5f, 1.5f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 3); }},
        {"EaseElasticOut of a move", [](Node* n) { n->setPosition(0, 0); },
         [] { return EaseElasticOut::create(MoveTo::create(1, Point(200, 100))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Point(200, 100)); }},
        {"Blink restores a visible node", [](Node* n) { n->setVisible(true); },
         [] { return Blink::create(1, 5); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Blink restores a hidden node", [](Node* n) { n->setVisible(false); },
         [] { return Blink::create(1, 3); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    };
    for (const EndValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(node);
        node->runAction(c.make());
        EXPECT_GT(framesUntilDone(), 0);
        c.check(node);
    }
}

TEST_F(ActionTest, ElasticEaseOvershootsBeforeSettling) {
    float peak = 0;
    // Samples only between the ends, 0.01 to 0.99. The ends are checked apart, since they must be
    // exactly 0 and 1 for an eased move to start and stop in the right place.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, EaseElasticOut::ease(i / 100.0f, 0.3f));
    EXPECT_GT(peak, 1.0f);
    EXPECT_EQ(EaseElasticOut::ease(0, 0.3f), 0);
    EXPECT_EQ(EaseElasticOut::ease(1, 0.3f), 1);
}

TEST_F(ActionTest, BlinkTogglesVisibilityWhileRunning) {
    node->runAction(Blink::create(1, 2));
    int changes = 0;
    bool last = node->isVisible();
    // Stops one frame short of the full second, so that restoring the visibility at the end is not
    // counted as a change.
    for (int i = 0; i < 59; ++i) {
        runFrames(1);
        changes += node->isVisible() != last ? 1 : 0;
        last = node->isVisible();
    }
    EXPECT_GE(changes, 3);
}

struct RotateCase {
    float from, to, turn;  // the turn taken, at most half a circle either way
};

// The difference is brought to the short side: 10 to 350 is 340 degrees forwards, so 20 backwards,
// and -170 to 200 is 370, so only 10.
TEST_F(ActionTest, RotateToTurnsTheShortWay) {
    const RotateCase cases[] = {{10, 350, -20},  {350, 10, 20}, {0, 90, 90}, {0, 270, -90},
                                {-170, 200, 10}, {720, 45, 45}, {30, 30, 0}};
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        runFrames(30);
        // Whole turns are dropped from the start but its sign stays: 720 becomes 0, -170 remains.
        // From 350 to 10 the rotation therefore ends at 370, which is why the last check compares
        // with the target modulo 360.
        float start = std::fmod(c.from, 360.0f);
        EXPECT_NEAR(node->getRotation(), start + c.turn / 2, 1e-2);
        runFrames(30);
        EXPECT_NEAR(node->getRotation(), start + c.turn, 1e-3);
        EXPECT_NEAR(std::remainder(node->getRotation() - c.to, 360.0f), 0, 1e-3);
    }
}

TEST_F(ActionTest, CardinalSplinePassesThroughItsControlPoints) {
    const std::vector<Point> points = {{0, 0}, {100, 50}, {200, -20}, {300, 0}};
    node->setPosition(10, 20);
    node->runAction(CardinalSplineBy::create(3, points, 0));
    // Four points make three segments of one second each. The points are offsets from where the
    // node stood, so the first segment ends at (10 + 100, 20 + 50) = (110, 70).
    for (int segment = 1; segment <= 3; ++segment) {
        runFrames(60);
        Point expected = Point(10, 20) + points[static_cast<size_t>(segment)];
        EXPECT_NEAR(node->getPositionX(), expected.x, 1e-2) << segment;
        EXPECT_NEAR(node->getPositionY(), expected.y, 1e-2) << segment;
    }
    // The curve runs between the second and third of the four points, so halfway along x must lie
    // between 100 and 200.
    Point mid = CardinalSplineBy::cardinalSplineAt(points[0], points[1], points[2], points[3], 0, 0.5f);
    EXPECT_GT(mid.x, 100);
    EXPECT_LT(mid.x, 200);
}

// The moves by an offset keep whatever else moved the node meanwhile; the move to a position does not.
struct NudgeCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    Point end;  // after 60 frames, each a step of the action and then a nudge of (0, 2)
};

TEST_F(ActionTest, MovesByAnOffsetKeepAPerFrameNudgeAndMoveToDoesNot) {
    const std::vector<Point> path = {{0, 0}, {30, 10}, {60, 0}};
    const NudgeCase cases[] = {
        {"move by", [] { return MoveBy::create(1, Point(60, 0)); }, Point(60, 120)},
        {"spline by", [&path] { return CardinalSplineBy::create(1, path, 0); }, Point(60, 120)},
        {"move to", [] { return MoveTo::create(1, Point(60, 0)); }, Point(60, 2)},
    };
    for (const NudgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(c.make());
        // The nudge comes after the action's step. Moves by an offset keep all sixty, 60 × 2 =
        // 120. The move to a position sets y back to 0 at each step, so only the last nudge
        // remains, 2.
        for (int frame = 0; frame < 60; ++frame) {
            runFrames(1);
            node->setPositionY(node->getPositionY() + 2);
        }
        EXPECT_NEAR(node->getPositionX(), c.end.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), c.end.y, 1e-3);
    }
}

TEST_F(ActionTest, TwoMovesAtOnceAddUp) {
    node->setPosition(10, 10);
    node->runAction(MoveBy::create(1, Point(60, 0)));
    node->runAction(MoveBy::create(0.5f, Point(30, 40)));
    runFrames(30);
    // Start, first move, second move: after half a second the long move has given half of its 60
    // and the short one all of its 30.
    EXPECT_NEAR(node->getPositionX(), 10 + 30 + 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10 + 40, 1e-3);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 10 + 60 + 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10 + 40, 1e-3);
}

// The world's origin moves back: the parent moves right and the node left by the same amount, so its
// place on screen is unchanged. A move under way carries on from there, one even step a frame.
TEST_F(ActionTest, AMoveCarriesOnAcrossAShiftOfTheNodesParent) {
    const std::vector<Point> path = {{0, 0}, {60, 0}};
    const std::function<FiniteTimeAction*()> makes[] = {
        [] { return MoveBy::create(1, Point(60, 0)); },
        [&path] { return CardinalSplineBy::create(1, path, 0); },
    };
    Node* parent = node->getParent();
    for (const auto& make : makes) {
        Node* child = Node::create();
        parent->addChild(child);
        child->setPosition(100, 50);
        child->runAction(make());
        float lastX = 100;
        for (int frame = 1; frame <= 60; ++frame) {
            // The shift falls between two steps of a running move. An action that wrote positions
            // counted from its original start would throw the node 65000 units across the screen.
            if (frame == 20) {
                parent->setPositionX(parent->getPositionX() + 65000);
                child->setPositionX(child->getPositionX() - 65000);
            }
            runFrames(1);
            float screenX = parent->getPositionX() + child->getPositionX();
            // An even step is one unit. Near 65000 a float resolves only about 0.004, so the bound
            // leaves room for rounding, as does the wider tolerance on the final x. The height is
            // never shifted and keeps the tight one.
            EXPECT_LT(std::fabs(screenX - lastX), 2.0f) << "frame " << frame;
            lastX = screenX;
        }
        EXPECT_NEAR(lastX, 160, 0.05);
        EXPECT_NEAR(child->getPositionY(), 50, 1e-3);
        // Back to 0, because the next child's starting screen position of 100 assumes an unshifted
        // parent.
        parent->setPositionX(0);
    }
}

}  // namespace
}  // namespace tern
