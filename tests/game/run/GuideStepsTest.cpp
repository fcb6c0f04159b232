// The tutorial's steps: what each marker opens up on the HUD, what pressing a button afterwards
// closes, and the end of the tutorial.
#include <gtest/gtest.h>

#include "engine/input/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "tests/game/run/RunTestEnv.h"

namespace {

// Starts every test in a tutorial run, with a spy HUD whose log records the calls made to it.
class GuideSteps : public RunTestEnv {
protected:
    void SetUp() override {
        RunTestEnv::SetUp();
        scene_ = startRun(true);
        game_ = scene_->getGameLayer();
        // Needs the scene, so it comes after startRun.
        hud_ = addSpyHud(scene_);
    }

    GameScene* scene_ = nullptr;
    GameLayer* game_ = nullptr;
    SpyHud* hud_ = nullptr;
};

// Enabled and shown are kept apart: step 1 enables the jump button without making it visible. A
// null button means that the step opens none.
struct StepCase {
    int index;
    const char* button;  // "jump", "attack", "skill" or null
    bool shown;
    std::vector<std::string> hudCalls;
};

// A null name gives null, which equals none of the three buttons, so the caller then expects all
// of them to stay closed.
tern::MenuItemSprite* buttonNamed(HudLayer* hud, const char* name) {
    std::string n = name ? name : "";
    if (n == "jump") return hud->getBtnJump();
    if (n == "attack") return hud->getBtnAttack();
    if (n == "skill") return hud->getBtnSkill();
    return nullptr;
}

TEST_F(GuideSteps, EachStepPausesAndOpensItsButtonWithFingerAndText) {
    // The calls are compared in order, and step 9 sets its text before its finger. Steps 10 and -3
    // have no lesson, yet they still pause the game and are stored as the guide index.
    const std::vector<StepCase> cases = {
        {0, "jump", true, {"finger 1", "text 1"}},
        {1, "jump", false, {"finger 1", "text 2"}},
        {2, "jump", false, {"finger 1", "text 3"}},
        {3, "jump", false, {"finger 1", "text 4"}},
        {4, "jump", false, {"finger 1", "text 5"}},
        {5, "jump", false, {"finger 1", "text 6"}},
        {6, "attack", true, {"finger 2", "text 7"}},
        {7, "attack", true, {"finger 2", "text 8"}},
        {8, "skill", true, {"finger 3", "text 9"}},
        {9, "attack", false, {"text 10", "finger 2"}},
        {10, nullptr, false, {}},
        {-3, nullptr, false, {}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.index));
        // Everything starts hidden and disabled, so a button found open can only have been opened
        // by this step.
        for (auto* b : {hud_->getBtnJump(), hud_->getBtnAttack(), hud_->getBtnSkill()}) {
            b->setVisible(false);
            b->setEnabled(false);
        }
        hud_->log.calls.clear();
        game_->startGuideByIndex(c.index);
        EXPECT_TRUE(game_->getIsPause());
        EXPECT_EQ(game_->getGuideIndex(), c.index);
        EXPECT_FALSE(hud_->getBtnPause()->isEnabled());
        std::vector<std::string> calls;
        // The pauseRoleSkill call is left out of the comparison, so the table lists finger and
        // text calls only.
        for (const std::string& call : hud_->log.calls)
            if (call != "pauseRoleSkill") calls.push_back(call);
        EXPECT_EQ(calls, c.hudCalls);
        tern::MenuItemSprite* opened = buttonNamed(hud_, c.button);
        for (auto* b : {hud_->getBtnJump(), hud_->getBtnAttack(), hud_->getBtnSkill()}) {
            EXPECT_EQ(b->isEnabled(), b == opened);
            EXPECT_EQ(b->isVisible(), b == opened && c.shown);
        }
        // The next step has to start from a running game, or its pause check would pass without it
        // pausing anything.
        game_->resumeGame();
    }
}

// After steps 1, 3 and 4 the jump button is switched off, after 6 to 9 back on; the others leave it.
TEST_F(GuideSteps, StoppingAStepResumesAndSetsTheJumpButton) {
    // The second number is the jump button's state afterwards: 1 on, 0 off, -1 as it was before.
    const std::vector<std::pair<int, int>> cases = {{0, -1}, {1, 0}, {2, -1}, {3, 0}, {4, 0},  {5, -1},
                                                    {6, 1},  {7, 1}, {8, 1},  {9, 1}, {12, -1}};
    for (const auto& [index, jumpAfter] : cases) {
        // Both starting states are needed to tell a step that sets the button from one that leaves
        // it alone.
        for (bool before : {false, true}) {
            SCOPED_TRACE("step " + std::to_string(index) + (before ? " jump on" : " jump off"));
            game_->startGuideByIndex(index);
            // Has to follow startGuideByIndex, which enables the jump button itself in steps 0 to
            // 5.
            hud_->getBtnJump()->setEnabled(before);
            // The argument is -1 for every case, so the differing results come from the index
            // stored when the step was started.
            game_->stopGuideByIndex(-1);
            EXPECT_FALSE(game_->getIsPause());
            EXPECT_TRUE(hud_->getBtnPause()->isEnabled());
            EXPECT_FALSE(hud_->getGuideText()->isVisible());
            EXPECT_FALSE(hud_->getGuideFinger()->isVisible());
            // Step 3 with jump on gives off, step 6 with jump off gives on, and step 2 gives back
            // whatever was set.
            bool expected = jumpAfter < 0 ? before : jumpAfter == 1;
            EXPECT_EQ(hud_->getBtnJump()->isEnabled(), expected);
        }
    }
}

// A lock marker closes the three lesson buttons once, as the hero passes it; the next lesson opens only its
// own button again.
TEST_F(GuideSteps, ALockMarkerClosesEveryLessonButtonOnceUntilALessonOpensOne) {
    // With the tutorial's own markers gone, only the lock placed below can change the buttons.
    game_->getGuideItems()->removeAllObjects();
    game_->getEndItems()->removeAllObjects();
    Player* hero = game_->getHero();
    tern::Node* lock = tern::Node::create();
    lock->setPosition(hero->getPositionX() + 10, 0);
    game_->getForbidItems()->removeAllObjects();
    game_->getForbidItems()->addObject(lock);
    const auto buttons = {hud_->getBtnJump(), hud_->getBtnAttack(), hud_->getBtnSkill()};
    for (auto* b : buttons) b->setEnabled(true);

    hero->checkCollWithGuideItems();
    for (auto* b : buttons) EXPECT_TRUE(b->isEnabled()) << "not reached yet";
    // Standing exactly at the marker's x counts as reached, while 10 points short of it did not.
    hero->setPositionX(lock->getPositionX());
    hero->checkCollWithGuideItems();
    for (auto* b : buttons) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(lock->isVisible());

    for (auto* b : buttons) b->setEnabled(true);
    // The hero hasn't moved and is still at the lock, so only the lock's being used up keeps the
    // buttons open.
    hero->checkCollWithGuideItems();
    for (auto* b : buttons) EXPECT_TRUE(b->isEnabled()) << "a lock acts once";

    for (auto* b : buttons) b->setEnabled(false);
    // Step 6 is the attack lesson, so jump and skill must stay closed.
    game_->startGuideByIndex(6);
    EXPECT_FALSE(hud_->getBtnJump()->isEnabled());
    EXPECT_TRUE(hud_->getBtnAttack()->isEnabled());
    EXPECT_FALSE(hud_->getBtnSkill()->isEnabled());
}

TEST_F(GuideSteps, FinishingPausesTheRunAndSwitchesTheButtonsOff) {
    // Switched on first, so that finding them off shows that finishGuide did it.
    hud_->getBtnJump()->setEnabled(true);
    hud_->getBtnAttack()->setEnabled(true);
    game_->finishGuide();
    EXPECT_TRUE(game_->getIsPause());
    EXPECT_FALSE(hud_->getBtnJump()->isEnabled());
    EXPECT_FALSE(hud_->getBtnAttack()->isEnabled());
}

}  // namespace
