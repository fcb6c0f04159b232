#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/armature/ArmatureTestSupport.h"

namespace tern::testing {
namespace {

class ArmatureReceiverTest : public ArmatureTest {};

TEST_F(ArmatureReceiverTest, ReceiverDestroyedFirstIsNoLongerCalled) {
    EventRecorder survivor;
    auto doomed = std::make_unique<EventRecorder>();
    Armature* armature = addArmature(doomed.get());
    armature->getAnimation()->connectMovementEvent(&survivor);
    armature->getAnimation()->play("attack");
    runFrames(2);
    doomed.reset();
    runFrames(30);
    ASSERT_EQ(survivor.heard.size(), 2u);
    EXPECT_EQ(survivor.heard[1].what, "COMPLETE attack");
}

TEST_F(ArmatureReceiverTest, ArmatureDestroyedFirstLeavesTheReceiverUsable) {
    EventRecorder recorder;
    {
        Armature* first = addArmature(&recorder);
        first->getAnimation()->play("walk");
        runFrames(2);
        first->removeFromParent();
        runFrames(1);  // the last reference goes with the frame's autorelease pool
    }
    Armature* second = addArmature(&recorder);
    second->getAnimation()->play("blink");
    recorder.heard.clear();
    recorder.startCounting();
    runFrames(1);
    EXPECT_EQ(recorder.heard.size(), 3u);
    // The recorder is destroyed after the first armature: its destructor must not reach the dead one.
}

TEST_F(ArmatureReceiverTest, ConnectingTwiceDeliversOnceAndDisconnectStopsDelivery) {
    EventRecorder recorder;
    Armature* armature = addArmature(&recorder);
    armature->getAnimation()->connectMovementEvent(&recorder);
    armature->getAnimation()->play("blink");
    runFrames(1);
    EXPECT_EQ(recorder.heard.size(), 3u);  // START, flash, COMPLETE: each once

    armature->getAnimation()->disconnectMovementEvent(&recorder);
    armature->getAnimation()->play("blink");
    recorder.heard.clear();
    runFrames(1);
    ASSERT_EQ(recorder.heard.size(), 1u);  // still connected to frame events
    EXPECT_EQ(recorder.heard[0].what, "flash@0 head");
}

// Takes the armature off stage when its movement completes, as a hit effect cleaning itself up.
class Remover : public ArmatureMovementReceiver {
public:
    void onMovementEvent(Armature* armature, MovementEventType type, const std::string&) override {
        if (type == MovementEventType::COMPLETE) armature->removeFromParent();
    }
};

TEST_F(ArmatureReceiverTest, ReceiverMayRemoveTheArmatureInsideCompletion) {
    Remover remover;
    EventRecorder later;
    Armature* armature = addArmature();
    armature->getAnimation()->connectMovementEvent(&remover);
    armature->getAnimation()->connectMovementEvent(&later);
    armature->getAnimation()->play("attack");
    runFrames(20);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Delivery went on to the receivers after the remover, with the armature still alive.
    ASSERT_EQ(later.heard.size(), 2u);
    EXPECT_EQ(later.heard[1].what, "COMPLETE attack");
    runFrames(3);
}

// Destroys another receiver and disconnects itself while hearing an event.
class Saboteur : public ArmatureMovementReceiver {
public:
    std::unique_ptr<EventRecorder> victim;
    int calls = 0;
    void onMovementEvent(Armature* armature, MovementEventType, const std::string&) override {
        ++calls;
        victim.reset();
        armature->getAnimation()->disconnectMovementEvent(this);
    }
};

TEST_F(ArmatureReceiverTest, ReceiversMayLeaveOrDieDuringDelivery) {
    Saboteur saboteur;
    saboteur.victim = std::make_unique<EventRecorder>();
    EventRecorder last;
    Armature* armature = addArmature();
    armature->getAnimation()->connectMovementEvent(&saboteur);
    armature->getAnimation()->connectMovementEvent(saboteur.victim.get());
    armature->getAnimation()->connectMovementEvent(&last);
    armature->getAnimation()->play("blink");
    runFrames(3);
    EXPECT_EQ(saboteur.calls, 1);
    EXPECT_EQ(last.heard.size(), 2u);  // START and COMPLETE
}

TEST_F(ArmatureReceiverTest, ReceiverOfSeveralArmaturesDisconnectsFromAllWhenDestroyed) {
    auto recorder = std::make_unique<EventRecorder>();
    Armature* a = addArmature(recorder.get());
    Armature* b = addArmature(recorder.get());
    a->getAnimation()->play("walk");
    b->getAnimation()->play("walk");
    runFrames(2);
    EXPECT_EQ(recorder->heard.size(), 2u);
    recorder.reset();
    runFrames(40);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

}  // namespace
}  // namespace tern::testing
