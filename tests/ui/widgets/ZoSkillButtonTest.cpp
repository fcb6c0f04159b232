#include <gtest/gtest.h>

#include "engine/sprites/ProgressTimer.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoSkillButton.h"

using namespace tern;
using namespace widgettest;

namespace {

// Receives both callbacks of the button. Because a click starts the cool-down at once, a second
// tap right after the first meets a button that is already cooling down.
class Caster : public Node {
public:
    static Caster* create() { return createObject<Caster>(); }
    void onClick(ZoSkillButton* button) {
        ++clicks;
        button->playCD();
    }
    void onReady(ZoSkillButton*) { ++ready; }
    int clicks = 0;
    int ready = 0;
};

class ZoSkillButtonTest : public WidgetTest {
protected:
    // The caster is created before the button, which takes it as the target of its callbacks. Both
    // hang from the same scene.
    void SetUp() override {
        WidgetTest::SetUp();
        caster_ = Caster::create();
        scene_->addChild(caster_);
        skill_ = ZoSkillButton::createSkillButton(2.0f, "skill_cover.png", "skill.png", caster_,
                                                  &Caster::onClick, &Caster::onReady);
        ASSERT_NE(skill_, nullptr);
        skill_->setPosition(600, 100);
        scene_->addChild(skill_);
    }
    Caster* caster_ = nullptr;
    ZoSkillButton* skill_ = nullptr;
};

TEST_F(ZoSkillButtonTest, StartsReadyWithCoverAndSweepHidden) {
    EXPECT_EQ(skill_->getState(), ZoSkillButton::kReady);
    EXPECT_FALSE(skill_->getCover()->isVisible());
    EXPECT_FALSE(skill_->getSweep()->isVisible());
    EXPECT_EQ(skill_->getSweep()->getZOrder(), 100);
}

TEST_F(ZoSkillButtonTest, TapStartsACoolDownDuringWhichTapsAndEnablingAreIgnored) {
    tap(Point(600, 100));
    EXPECT_EQ(caster_->clicks, 1);
    EXPECT_EQ(skill_->getState(), ZoSkillButton::kCoolingDown);
    EXPECT_TRUE(skill_->getCover()->isVisible());
    EXPECT_TRUE(skill_->getSweep()->isVisible());
    EXPECT_EQ(skill_->getSweep()->getType(), ProgressTimer::Type::Radial);

    frames(60);  // 1 s of 2
    EXPECT_NEAR(skill_->getSweep()->getPercentage(), 50, 2);
    // Two taps, an enable and a direct activation all come in mid-cool-down. None may reach the
    // caster or end the wait early.
    tap(Point(600, 100));
    skill_->setSkillButtonEnabled(true);
    skill_->activeSkillButton();
    tap(Point(600, 100));
    EXPECT_EQ(caster_->clicks, 1);
    EXPECT_FALSE(skill_->getButton()->isEnabled());

    // Together with the 60 frames above this makes 121, one more than the 120 that two seconds
    // take.
    frames(61);
    EXPECT_EQ(caster_->ready, 1);
    EXPECT_EQ(skill_->getState(), ZoSkillButton::kReady);
    EXPECT_FALSE(skill_->getCover()->isVisible());
    EXPECT_FALSE(skill_->getSweep()->isVisible());
    tap(Point(600, 100));
    EXPECT_EQ(caster_->clicks, 2);
}

TEST_F(ZoSkillButtonTest, EverySweepStartsFromZero) {
    skill_->playCD();
    // Five frames more than the 120 needed, so the first sweep has surely ended and rests at 100
    // percent.
    frames(125);
    EXPECT_EQ(caster_->ready, 1);
    EXPECT_FLOAT_EQ(skill_->getSweep()->getPercentage(), 100);
    skill_->playCD();
    frames(1);
    // One frame of 120 is about 0.8 percent. A sweep that went on from its old value would be near
    // 100.
    EXPECT_LT(skill_->getSweep()->getPercentage(), 5);
}

TEST_F(ZoSkillButtonTest, DisablingWorksAnyTimeAndActivatingFiresLikeATap) {
    skill_->setSkillButtonEnabled(false);
    tap(Point(600, 100));
    EXPECT_EQ(caster_->clicks, 0);
    // The button is hidden by hand to show that enabling restores its visibility as well as its
    // response to taps.
    skill_->getButton()->setVisible(false);
    skill_->setSkillButtonEnabled(true);
    EXPECT_TRUE(skill_->getButton()->isEnabled());
    EXPECT_TRUE(skill_->getButton()->isVisible());
    skill_->activeSkillButton();
    EXPECT_EQ(caster_->clicks, 1);
}

TEST_F(ZoSkillButtonTest, MissingFramesGiveNoButton) {
    // Each picture is missing in turn while the other one exists, so both lookups are covered.
    EXPECT_EQ(ZoSkillButton::createSkillButton(1.0f, "nope.png", "skill.png", caster_, &Caster::onClick,
                                               &Caster::onReady),
              nullptr);
    EXPECT_EQ(ZoSkillButton::createSkillButton(1.0f, "skill_cover.png", "nope.png", caster_, &Caster::onClick,
                                               &Caster::onReady),
              nullptr);
}

}  // namespace
