/*
 * Plays movements of the test armature and checks when the effect leaves the scene: after the
 * movement it was told to play completes, and not on other events or during a looping movement.
 * Each effect is held in a RefPtr, so it can be examined after its removal.
 */
#include <gtest/gtest.h>

#include "game/actors/ZoArmature.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

using namespace tern;

namespace {

// The armature suite's fixture: the "tester" armature loaded, a scene on stage.
using ZoArmatureTest = tern::testing::ArmatureTest;

TEST_F(ZoArmatureTest, PlaysAtHalfSpeedAndRemovesItselfWhenTheMovementCompletes) {
    RefPtr<ZoArmature> effect(ZoArmature::create("tester"));
    ASSERT_TRUE(effect);
    scene_->addChild(effect.get());
    effect->play("attack");  // 20 frames: 40 frame steps at half speed
    EXPECT_EQ(effect->getArmature()->getAnimation()->getSpeedScale(), 0.5f);
    // At full speed the movement would be over after 20 frames, so still being there at 30 shows
    // the halved speed; 50 is past the 40 it needs.
    tern::testing::runFrames(30);
    EXPECT_EQ(effect->getParent(), scene_);
    tern::testing::runFrames(20);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(effect->getChildrenCount(), 0u);
}

TEST_F(ZoArmatureTest, IgnoresOtherMovementsAndEvents) {
    RefPtr<ZoArmature> effect(ZoArmature::create("tester"));
    scene_->addChild(effect.get());
    effect->play("attack");
    struct Case {
        MovementEventType type;
        const char* movement;
    };
    // Each case misses removal by one thing: the first by the movement's name, the others by the
    // event type.
    const Case ignored[] = {
        {MovementEventType::COMPLETE, "hide"},
        {MovementEventType::START, "attack"},
        {MovementEventType::LOOP_COMPLETE, "attack"},
    };
    for (const Case& c : ignored) effect->OnAnimationEvent(effect->getArmature(), c.type, c.movement);
    tern::testing::runFrames(2);
    EXPECT_EQ(effect->getParent(), scene_);
    // A looping movement never completes, so an effect playing it stays.
    effect->play("walk");
    tern::testing::runFrames(200);
    EXPECT_EQ(effect->getParent(), scene_);
}

TEST_F(ZoArmatureTest, UnknownArmatureGivesNothing) {
    EXPECT_EQ(ZoArmature::create("nobody"), nullptr);
}

}  // namespace
