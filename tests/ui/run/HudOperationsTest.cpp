// What the HUD shows when the hero's counters change: the score and dart labels, the mana gauge at rest
// and full, the skill button that spends it, and the words that announce a skill or a pickup.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Dictionary.h"
#include "engine/core/Director.h"
#include "engine/input/MenuItem.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/run/HudLayer.h"

namespace {

class HudOperations : public CombatTestEnv {
protected:
    void start(bool guide) {
        startStill(guide);
        hud_ = HudLayer::of(scene_);
        ASSERT_NE(hud_, nullptr);
    }

    // The four parts of the gauge that grow and shrink together.
    void expectGaugeScale(float scale) const {
        EXPECT_FLOAT_EQ(hud_->getSkillLight()->getScale(), scale);
        EXPECT_FLOAT_EQ(hud_->getMpTimer()->getScale(), scale);
        EXPECT_FLOAT_EQ(hud_->getBtnSkill()->getScale(), scale);
        EXPECT_FLOAT_EQ(hud_->getMpFrame()->getScale(), scale);
    }

    HudLayer* hud_ = nullptr;
};

// A finger on the jump half presses the jump button as a player sees it: the button shrinks while held
// and springs back when let go. A jump held into a ceiling shows the drop-down picture on the held button,
// as long as the hero clings there; the press that lets go of the ceiling brings the jump picture back.
TEST_F(HudOperations, AHeldJumpButtonShowsItsPressAndTheCeilingPicture) {
    start(false);
    tern::SpriteFrame* up = tern::SpriteFrameCache::getInstance()->spriteFrameByName("btn_jump.png");
    tern::SpriteFrame* down = tern::SpriteFrameCache::getInstance()->spriteFrameByName("btn_jump_down.png");
    ASSERT_TRUE(up && down) << "the run's sheet has both jump pictures";
    // A ground under the hero's feet and a ceiling within a jump's reach of its head.
    useRects(game_, {tern::Rect(0, 0, 3000, kGroundY - 45), tern::Rect(0, kGroundY + 155, 3000, 50)});
    ZoButton* jump = hud_->getBtnJump();
    auto shows = [&](tern::SpriteFrame* frame) {
        auto* shown = dynamic_cast<tern::Sprite*>(jump->getNormalImage());
        return shown && shown->isFrameDisplayed(frame) && !jump->getSelectedImage();
    };
    tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
    touches.touchesBegan(1, tern::Point(80, 300));
    ASSERT_TRUE(jump->isSelected());
    ASSERT_EQ(hero_->getRunState(), Player::JumpUp);
    EXPECT_NE(jump->getActionByTag(ZoButton::kPressActionTag), nullptr) << "a press shows";
    EXPECT_TRUE(shows(up));
    for (int i = 0; i < 60 && hero_->getRunState() == Player::JumpUp; ++i) {
        hero_->update(1.0f / 60);
        tern::testing::runFrames(1);
    }
    ASSERT_EQ(hero_->getRunState(), Player::RunHand);
    tern::testing::runFrames(20);
    EXPECT_LT(jump->getScale(), 0.95f) << "held down, the button stays pressed in";
    EXPECT_TRUE(shows(down)) << "the held button shows the drop-down picture on the ceiling";

    touches.touchesEnded(1, tern::Point(80, 300));
    tern::testing::runFrames(40);
    EXPECT_FLOAT_EQ(jump->getScale(), 1.0f) << "let go, it springs back";
    ASSERT_EQ(hero_->getRunState(), Player::RunHand);
    EXPECT_TRUE(shows(down)) << "still on the ceiling";

    touches.touchesBegan(1, tern::Point(80, 300));
    EXPECT_EQ(hero_->getRunState(), Player::JumpDown) << "the press lets go of the ceiling";
    EXPECT_TRUE(shows(up)) << "off the ceiling, the jump picture is back";
    touches.touchesEnded(1, tern::Point(80, 300));
    tern::testing::runFrames(40);
    EXPECT_TRUE(shows(up));
}

TEST_F(HudOperations, TheDartAndScoreLabelsShowTheCounts) {
    start(false);
    tern::LabelBMFont* darts = hud_->getDartLabel();
    EXPECT_EQ(darts->getString(), "X0");
    EXPECT_EQ(darts->getColor(), tern::Color3B(255, 0, 0));
    EXPECT_EQ(darts->getAnchorPoint(), tern::Point(0, 0.5f));
    EXPECT_EQ(darts->getPosition(), tern::Point(659, 446));
    struct Case {
        int n;
        const char* darts;
        const char* score;
    };
    for (const Case& c :
         {Case{7, "X7", "7"}, Case{10, "X10", "10"}, Case{0, "X0", "0"}, Case{1200, "X1200", "1200"}}) {
        hud_->updateDartCount(c.n);
        hud_->updateScore(c.n);
        EXPECT_EQ(darts->getString(), c.darts);
        EXPECT_EQ(hud_->getScoreLabel()->getString(), c.score);
    }
}

// Full mana grows the gauge, offers the skill outside the tutorial and pulses until the mana is spent;
// spent, the gauge shrinks back, still, to where it rests.
TEST_F(HudOperations, TheGaugeGrowsAndPulsesWhenFullAndGoesBackToRestWhenSpent) {
    for (bool guide : {false, true}) {
        SCOPED_TRACE(guide ? "tutorial" : "run");
        start(guide);
        expectGaugeScale(0.7f);
        EXPECT_FALSE(hud_->getBtnSkill()->isEnabled());
        hud_->updateMP(40);
        EXPECT_FLOAT_EQ(hud_->getMpTimer()->getPercentage(), 40);

        hud_->updateMP(100);
        hud_->showMpBarAnim();
        expectGaugeScale(1.0f);
        EXPECT_EQ(hud_->getBtnSkill()->isEnabled(), !guide);
        EXPECT_TRUE(hud_->getSkillLight()->isVisible());
        EXPECT_TRUE(hud_->getTouchSkillText()->isVisible());
        tern::testing::runFrames(30);
        EXPECT_EQ(hud_->getSkillNode()->getPosition(), tern::Point(55, 256));
        EXPECT_NEAR(hud_->getSkillLight()->getRotation(), 25, 0.5) << "20 degrees every 0.4 s";
        tern::testing::runFrames(6);
        EXPECT_LT(hud_->getMpFrame()->getScale(), 1.0f);

        hud_->hideMpBarAnim();
        expectGaugeScale(0.7f);
        EXPECT_FALSE(hud_->getBtnSkill()->isEnabled());
        EXPECT_FALSE(hud_->getSkillLight()->isVisible());
        tern::testing::runFrames(30);
        EXPECT_EQ(hud_->getSkillNode()->getPosition(), tern::Point(55, 340));
        expectGaugeScale(0.7f);
        tern::Director::destroyInstance();
    }
}

// The skill's time grows with its upgrade level (6 s and 0.8 s a level); the gauge drains over it.
TEST_F(HudOperations, TheSkillButtonAnnouncesTheSkillAndDrainsTheGaugeOverTheSkillsTime) {
    start(false);
    inventory().giveItem("itemid_good_skill_0", 5);
    hud_->updateMP(100);
    hud_->showMpBarAnim();
    tern::testing::runFrames(3);
    float frameScale = hud_->getMpFrame()->getScale();
    hud_->menuOnSkill(nullptr);
    EXPECT_FALSE(hud_->getBtnSkill()->isEnabled());
    EXPECT_FALSE(hud_->getSkillLight()->isVisible());
    EXPECT_FALSE(hud_->getTouchSkillText()->isVisible());
    EXPECT_TRUE(hud_->getFireWord()->isVisible());
    EXPECT_FALSE(hud_->getItemWord()->isVisible());
    EXPECT_EQ(movementOf(hud_->getFireWord()), "word-fire");
    tern::testing::runFrames(1);
    EXPECT_FLOAT_EQ(hud_->getMpFrame()->getScale(), frameScale) << "the frame stops pulsing";
    // 10 s in all: half drained at 5 s, empty at 10 s.
    tern::testing::runFrames(299);
    EXPECT_NEAR(hud_->getMpTimer()->getPercentage(), 50, 0.5);
    tern::testing::runFrames(301);
    EXPECT_FLOAT_EQ(hud_->getMpTimer()->getPercentage(), 0);
}

// In the tutorial the button also ends the lesson that pointed at it.
TEST_F(HudOperations, TheSkillButtonEndsTheSkillLessonOfTheTutorial) {
    start(true);
    game_->startGuideByIndex(8);
    ASSERT_TRUE(game_->getIsPause());
    hud_->menuOnSkill(nullptr);
    EXPECT_FALSE(game_->getIsPause());
    EXPECT_TRUE(hud_->getFireWord()->isVisible());
}

struct WordCase {
    int kind;
    bool fire;  // the fire word shows, else the item words
    const char* movement;
};

// Each word plays with its own timing (slowed to 0.7 or 0.5) and hides when it has played.
TEST_F(HudOperations, EachWordKindShowsItsWordAndOtherKindsShowNothing) {
    start(false);
    const WordCase cases[] = {
        {0, true, "word-fire"},    {1, false, "word-magnet"},     {2, false, "word-shield"},
        {3, false, "word-sprint"}, {4, false, "word-invincible"},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.kind);
        hud_->showWordAni(c.kind);
        tern::Armature* shown = c.fire ? hud_->getFireWord() : hud_->getItemWord();
        tern::Armature* other = c.fire ? hud_->getItemWord() : hud_->getFireWord();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(other->isVisible());
        EXPECT_EQ(movementOf(shown), c.movement);
        tern::testing::runFrames(190);
        EXPECT_FALSE(shown->isVisible());
    }
    hud_->showWordAni(2);
    for (int kind : {5, -1}) {
        hud_->showWordAni(kind);
        EXPECT_TRUE(hud_->getItemWord()->isVisible());
        EXPECT_FALSE(hud_->getFireWord()->isVisible());
        EXPECT_EQ(movementOf(hud_->getItemWord()), "word-shield");
    }
}

}  // namespace
