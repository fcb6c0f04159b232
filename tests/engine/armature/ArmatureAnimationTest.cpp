/*
 * Plays the movements of the "tester" armature in a running scene and compares each result with an
 * exact step or pose. Events reach recorder_, which stamps them with a step counted from
 * startCounting(), so tests that check steps call it after play() and before runFrames(). Poses,
 * display indices and opacity are read from the bones instead. The expected numbers rest on the
 * fixture: walk loops over 30 frames, attack takes 20 with events at 5 and 15, and blink takes
 * one.
 */
#include <gtest/gtest.h>

#include "tests/engine/armature/ArmatureTestSupport.h"

namespace tern::testing {
namespace {

using Heard = std::vector<HeardEvent>;

class ArmatureAnimationTest : public ArmatureTest {
protected:
    // Plays on a fresh armature and runs `steps` frames, returning what the receiver heard.
    Heard playAndRun(const std::string& movement, int steps, float speed = 1, int durationTween = -1,
                     int loop = -1) {
        // Armatures from earlier calls stay in the scene on the same recorder. A test that calls
        // this twice must let the first movement complete, or its events would mix with those of
        // the second run.
        Armature* armature = addArmature(&recorder_);
        armature->getAnimation()->setSpeedScale(speed);
        // The fixed -1 keeps the movement's own durationTo. In the same way -1 for durationTween
        // or loop falls back to what the movement itself says.
        armature->getAnimation()->play(movement, -1, durationTween, loop);
        // Counting can begin after play() because START is delivered in the first frame, not
        // inside play(), and so lands on step 1.
        recorder_.startCounting();
        runFrames(steps);
        return recorder_.heard;
    }

    // Keeps everything heard until a test clears it, so a second playAndRun() in one test needs
    // heard.clear() first.
    EventRecorder recorder_;
};

// One way to play "attack" and the events it must give; a durationTween of -1 leaves the movement
// at its own length.
struct TimingCase {
    float speed;
    int durationTween;
    Heard expected;
};

TEST_F(ArmatureAnimationTest, NonLoopingMovementReportsStartFrameEventsAndCompleteAtExactSteps) {
    // An event fires in the first step whose head reaches or passes its frame. At speed 2 the head
    // stands at 4 after step 2 and at 6 after step 3, so the event at frame 5 arrives in step 3
    // and the one at 15 in step 8, where the head is at 16. At speed 0.5 frame 5 takes 10 steps.
    const TimingCase cases[] = {
        {1,
         -1,
         {{1, "START attack"}, {5, "atk-start@5 glow"}, {15, "atk-end@15 glow"}, {20, "COMPLETE attack"}}},
        {2,
         -1,
         {{1, "START attack"}, {3, "atk-start@5 glow"}, {8, "atk-end@15 glow"}, {10, "COMPLETE attack"}}},
        {0.5f,
         -1,
         {{1, "START attack"}, {10, "atk-start@5 glow"}, {30, "atk-end@15 glow"}, {40, "COMPLETE attack"}}},
        // Stretched to 40 frames by the play call.
        {1,
         40,
         {{1, "START attack"}, {10, "atk-start@5 glow"}, {30, "atk-end@15 glow"}, {40, "COMPLETE attack"}}},
    };
    // Sixty steps outlast the slowest case, which needs 40, so each armature is finished and
    // silent before the next case starts.
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", durationTween " << c.durationTween);
        recorder_.heard.clear();
        EXPECT_EQ(playAndRun("attack", 60, c.speed, c.durationTween), c.expected);
    }
}

TEST_F(ArmatureAnimationTest, LoopingMovementReportsEveryLapAndItsEventsAgain) {
    // START comes once only. The event at frame 10 returns in step 40, which is 30 steps of the
    // first lap plus 10 of the second.
    Heard expected = {{1, "START walk"},
                      {10, "step@10 head"},
                      {30, "LOOP_COMPLETE walk"},
                      {40, "step@10 head"},
                      {60, "LOOP_COMPLETE walk"}};
    EXPECT_EQ(playAndRun("walk", 65), expected);
}

TEST_F(ArmatureAnimationTest, LoopArgumentOverridesTheMovementsOwnLoopFlag) {
    // A loop argument of 0 makes the looping walk end after one lap, with COMPLETE in place of
    // LOOP_COMPLETE; 1 makes attack repeat although it does not loop by itself.
    Heard once = playAndRun("walk", 45, 1, -1, 0);
    EXPECT_EQ(once, (Heard{{1, "START walk"}, {10, "step@10 head"}, {30, "COMPLETE walk"}}));
    recorder_.heard.clear();
    // Laps end at steps 20 and 40, and the next frame event would come at 40 + 5 = 45. Stopping at
    // 44 therefore leaves the second lap's end as the last entry.
    Heard looped = playAndRun("attack", 44, 1, -1, 1);
    EXPECT_EQ(looped.back(), (HeardEvent{40, "LOOP_COMPLETE attack"}));
    EXPECT_EQ(std::count(looped.begin(), looped.end(), HeardEvent{20, "LOOP_COMPLETE attack"}), 1);
}

TEST_F(ArmatureAnimationTest, OneFrameMovementStartsFiresAndCompletesInItsFirstStepInOrder) {
    // All three share step 1, so only their order in the list tells them apart: the event at frame
    // 0 must come between START and COMPLETE. The four further steps show that nothing follows.
    Heard expected = {{1, "START blink"}, {1, "flash@0 head"}, {1, "COMPLETE blink"}};
    EXPECT_EQ(playAndRun("blink", 5), expected);
}

TEST_F(ArmatureAnimationTest, PlayingTheSameMovementAgainRestartsIt) {
    Armature* armature = addArmature(&recorder_);
    armature->getAnimation()->play("attack");
    runFrames(10);
    recorder_.heard.clear();
    // Played halfway through. Had the call been ignored because "attack" was already current, the
    // end event would come in step 5 and COMPLETE in step 10, with no second START.
    armature->getAnimation()->play("attack");
    recorder_.startCounting();
    runFrames(25);
    Heard expected = {
        {1, "START attack"}, {5, "atk-start@5 glow"}, {15, "atk-end@15 glow"}, {20, "COMPLETE attack"}};
    EXPECT_EQ(recorder_.heard, expected);
}

TEST_F(ArmatureAnimationTest, SpeedChangeTakesEffectFromTheNextStep) {
    Armature* armature = addArmature(&recorder_);
    armature->getAnimation()->play("attack");
    recorder_.startCounting();
    runFrames(10);
    // Writes the same value that getSpeedScale() reads. The head keeps its place, and only the
    // length of the coming steps changes.
    armature->getAnimation()->setAnimationScale(2);
    EXPECT_FLOAT_EQ(armature->getAnimation()->getSpeedScale(), 2);
    runFrames(10);
    // Head 10 after ten steps, then 2 a step: 16 at step 13, 20 at step 15.
    EXPECT_EQ(recorder_.heard[2], (HeardEvent{13, "atk-end@15 glow"}));
    EXPECT_EQ(recorder_.heard[3], (HeardEvent{15, "COMPLETE attack"}));
}

// Plays the next movement when one completes, as an actor returning to its walk does.
class Chainer : public ArmatureMovementReceiver {
public:
    void onMovementEvent(Armature* armature, MovementEventType type, const std::string& id) override {
        // The id check limits this to the end of "attack". The call is made while the armature is
        // still delivering the event, so play() has to work from inside a receiver.
        if (type == MovementEventType::COMPLETE && id == "attack") armature->getAnimation()->play("walk");
    }
};

TEST_F(ArmatureAnimationTest, MovementPlayedFromACompletionStartsInTheNextStep) {
    Chainer chainer;
    Armature* armature = addArmature(&recorder_);
    armature->getAnimation()->connectMovementEvent(&chainer);
    armature->getAnimation()->play("attack");
    recorder_.startCounting();
    runFrames(22);
    // Guards the indexing below. Entries 0 to 2 are START and the two frame events of attack.
    ASSERT_GE(recorder_.heard.size(), 5u);
    EXPECT_EQ(recorder_.heard[3], (HeardEvent{20, "COMPLETE attack"}));
    // The new movement does not use up the rest of the step in which attack ended: COMPLETE is in
    // step 20 and START in step 21.
    EXPECT_EQ(recorder_.heard[4], (HeardEvent{21, "START walk"}));
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "walk");
}

TEST_F(ArmatureAnimationTest, KeyFramesAreInterpolatedAndChildrenFollowTheirParent) {
    Armature* armature = addArmature();
    armature->getAnimation()->play("walk");
    runFrames(15);
    // Linear: body x runs 0 -> 30 over 30 frames; the head rides 10 above the body.
    EXPECT_FLOAT_EQ(armature->getBone("body")->getWorldPose().x, 15);
    EXPECT_FLOAT_EQ(armature->getBone("head")->getWorldPose().x, 15);
    EXPECT_FLOAT_EQ(armature->getBone("head")->getWorldPose().y, 15);

    armature->getAnimation()->play("rise");
    runFrames(5);
    // quadIn at half time gives a quarter of the way: y +25, scale x 1 -> 1.5, inherited by the head.
    const BonePose& body = armature->getBone("body")->getWorldPose();
    // The eased fraction is 0.5 * 0.5 = 0.25, so the full rise is 100: 5 at rest plus 25 gives 30.
    EXPECT_FLOAT_EQ(body.y, 30);
    EXPECT_FLOAT_EQ(body.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(armature->getBone("head")->getWorldPose().scaleX, 1.5f);
    EXPECT_FLOAT_EQ(armature->getBone("head")->getDisplayRenderNode()->getScaleX(), 1.5f);
    // Only the body's x scale has changed, so the head's offset along y stays 10 and it stands at
    // 30 + 10.
    EXPECT_FLOAT_EQ(armature->getBone("head")->getWorldPose().y, 40);
}

TEST_F(ArmatureAnimationTest, RotationAndAlphaAreTweenedOnTheDisplay) {
    Armature* armature = addArmature();
    armature->getAnimation()->play("attack");
    Node* glow = armature->getBone("glow")->getDisplayRenderNode();
    runFrames(5);
    // Frame 5 is halfway between the key at 0 and the one turned by 90 degrees, while the alpha
    // has not begun to fall.
    EXPECT_FLOAT_EQ(glow->getRotation(), 45);
    EXPECT_EQ(glow->getOpacity(), 255);
    runFrames(10);
    EXPECT_EQ(glow->getOpacity(), 128);  // 255 -> 0 half way, rounded
    // Runs to step 25, past the end at 20, so this checks the pose held after completion.
    runFrames(10);
    EXPECT_EQ(glow->getOpacity(), 0);  // completed: holds the last frame
    EXPECT_TRUE(armature->getAnimation()->isComplete());
}

TEST_F(ArmatureAnimationTest, ParentRotationTurnsTheChildsPosition) {
    Armature* armature = addArmature();
    // Without blending the first frame is on screen at once: body at x 40 turned 90° clockwise.
    armature->getAnimation()->play("lean", 0);
    const BonePose& head = armature->getBone("head")->getWorldPose();
    EXPECT_NEAR(head.x, 50, 1e-4);  // 10 above the body, turned to 10 to its right
    EXPECT_NEAR(head.y, 5, 1e-4);
    EXPECT_FLOAT_EQ(head.rotation, 90);
}

TEST_F(ArmatureAnimationTest, BlendingMovesFromThePoseOnScreenBeforeTheMovementRuns) {
    Armature* armature = addArmature(&recorder_);
    armature->getAnimation()->play("lean");  // its own durationTo: 4 frames
    recorder_.startCounting();
    // A reference to the bone's live pose, so the later checks see each new frame without fetching
    // it again.
    const BonePose& body = armature->getBone("body")->getWorldPose();
    // With blending, play() leaves the bones where they were; the way to x 40 and 90 degrees is
    // then covered in four equal parts.
    EXPECT_FLOAT_EQ(body.x, 0);
    runFrames(2);
    EXPECT_FLOAT_EQ(body.x, 20);
    EXPECT_FLOAT_EQ(body.rotation, 45);
    runFrames(2);
    EXPECT_FLOAT_EQ(body.x, 40);
    runFrames(12);
    // START comes as the blend begins, not after it. The blend's 4 steps and the movement's 10 put
    // COMPLETE in step 14.
    EXPECT_EQ(recorder_.heard, (Heard{{1, "START lean"}, {14, "COMPLETE lean"}}));
}

TEST_F(ArmatureAnimationTest, DisplayIndexSwitchesExactlyAtItsKeyFrame) {
    Armature* armature = addArmature();
    Bone* head = armature->getBone("head");
    armature->getAnimation()->play("walk");
    std::vector<int> shown;
    // One frame at a time, so a switch that comes a step early or late shows up. Step 31 also
    // covers the wrap into the second lap.
    for (int step = 1; step <= 31; ++step) {
        runFrames(1);
        shown.push_back(head->getDisplayIndex());
    }
    std::vector<int> expected(31, 0);
    // Step n is stored at n - 1. The second picture is shown in steps 10 to 19, and step 20 is
    // already back on the first.
    for (int step = 10; step < 20; ++step) expected[static_cast<size_t>(step - 1)] = 1;
    EXPECT_EQ(shown, expected);

    // The head is now one frame into its second lap; playing again puts it back to 0, so ten steps
    // end on the key that shows the second picture.
    armature->getAnimation()->play("walk");
    runFrames(10);
    auto* sprite = static_cast<Sprite*>(head->getDisplayRenderNode());
    EXPECT_EQ(sprite->getDisplayName(), "tester-head-hit.png");
}

TEST_F(ArmatureAnimationTest, HiddenDisplayHidesTheBone) {
    Armature* armature = addArmature();
    armature->getAnimation()->play("hide");
    Bone* head = armature->getBone("head");
    // No frame has run yet: play() has already applied the first key, whose display of -1 means
    // none. The render node still exists but is invisible, and the bone's box is empty.
    EXPECT_EQ(head->getDisplayIndex(), -1);
    EXPECT_FALSE(head->getDisplayRenderNode()->isVisible());
    EXPECT_EQ(armature->getBoneBoundingBox("head").size, Size());
    armature->getAnimation()->play("walk");
    EXPECT_TRUE(head->getDisplayRenderNode()->isVisible());
}

TEST_F(ArmatureAnimationTest, PausingTheNodeOrTheAnimationFreezesIt) {
    Armature* armature = addArmature(&recorder_);
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("walk");
    recorder_.startCounting();
    runFrames(5);
    // The first of two separate ways to freeze: this one stops the node's updates, while
    // animation->pause() below stops only the movement and also turns isPlaying() off.
    armature->pauseSchedulerAndActions();
    runFrames(20);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 5);
    EXPECT_FLOAT_EQ(armature->getBone("body")->getWorldPose().x, 5);
    armature->resumeSchedulerAndActions();
    runFrames(5);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 10);

    animation->pause();
    EXPECT_FALSE(animation->isPlaying());
    runFrames(7);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 10);
    animation->resume();
    runFrames(1);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 11);
    // Steps count the director's frames, which go on while the armature is frozen. Frame 10 is
    // reached after 5 + 20 + 5 = 30 of them. Resuming sends no second START.
    EXPECT_EQ(recorder_.heard, (Heard{{1, "START walk"}, {30, "step@10 head"}}));
}

TEST_F(ArmatureAnimationTest, StopEndsWithoutCompletion) {
    Armature* armature = addArmature(&recorder_);
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("attack");
    runFrames(3);
    animation->stop();
    EXPECT_FALSE(animation->isPlaying());
    runFrames(30);
    // stop() leaves the head where it was instead of going back to 0, and isComplete() stays false
    // because the end was never reached.
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 3);
    EXPECT_FALSE(animation->isComplete());
    EXPECT_EQ(recorder_.heard.size(), 1u);  // START only
}

TEST_F(ArmatureAnimationTest, ReportsItsMovementsAndIgnoresUnknownOnes) {
    Armature* armature = addArmature();
    ArmatureAnimation* animation = armature->getAnimation();
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->getMovementCount(), 6);
    EXPECT_TRUE(animation->hasMovement("attack"));
    EXPECT_FALSE(animation->hasMovement("fly"));

    animation->playByIndex(1);
    EXPECT_EQ(animation->getCurrentMovementID(), "attack");
    EXPECT_TRUE(animation->isPlaying());

    // Opened after the valid calls, so it counts just the two bad ones. Valid indices run from 0
    // to 5, which makes 6 the first one out of range. Neither call disturbs the movement in
    // progress.
    WarningCapture warnings;
    animation->play("fly");
    animation->playByIndex(6);
    EXPECT_EQ(warnings.lines.size(), 2u);
    EXPECT_EQ(animation->getCurrentMovementID(), "attack");
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(ArmatureAnimationTest, ArmatureOffStageDoesNotAnimate) {
    // Without a parent the armature would be released with the frame's autorelease pool, so the
    // RefPtr keeps it alive through the first runFrames().
    RefPtr<Armature> armature(Armature::create("tester"));
    ASSERT_TRUE(armature);
    armature->getAnimation()->play("walk");
    runFrames(5);
    EXPECT_FLOAT_EQ(armature->getAnimation()->getCurrentFrame(), 0);
    scene_->addChild(armature.get());
    // Counting starts from 0 here: the five frames spent off stage are not caught up.
    runFrames(5);
    EXPECT_FLOAT_EQ(armature->getAnimation()->getCurrentFrame(), 5);
}

}  // namespace
}  // namespace tern::testing
