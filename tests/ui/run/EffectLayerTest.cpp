// The screen effects of a run on the pack's armatures: the perfect flash, overlapping sprint bursts, the
// white veil of a scenery change and the mist's in, stand and out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/run/EffectLayer.h"

namespace {

class Effects : public CombatTestEnv {
protected:
    void SetUp() override {
        CombatTestEnv::SetUp();
        startStill();
        effects_ = EffectLayer::of(scene_);
        ASSERT_NE(effects_, nullptr);
    }

    std::vector<tern::Armature*> armaturesNamed(const std::string& name) const {
        std::vector<tern::Armature*> out;
        for (tern::Node* child : effects_->getChildren()) {
            auto* armature = dynamic_cast<tern::Armature*>(child);
            if (armature && armature->getName() == name) out.push_back(armature);
        }
        return out;
    }

    EffectLayer* effects_ = nullptr;
};

TEST_F(Effects, ThePerfectFlashIsOneArmatureCentredOnTheScreenAndReplayedEachTime) {
    effects_->showPerfectEffect();
    tern::Armature* flash = effects_->getPerfect();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getAnimation()->getCurrentMovementID(), "crit-light");
    EXPECT_EQ(flash->getZOrder(), 2);
    tern::Rect box = flash->getBoundingBox();
    EXPECT_NEAR(box.getMidX(), 400, 1e-3);
    EXPECT_NEAR(box.getMidY(), 240, 1e-3);
    tern::testing::runFrames(30);
    ASSERT_TRUE(flash->getAnimation()->isComplete());
    effects_->showPerfectEffect();
    EXPECT_EQ(effects_->getPerfect(), flash);
    EXPECT_EQ(armaturesNamed("screen-effects").size(), 1u);
    EXPECT_TRUE(flash->getAnimation()->isPlaying());
}

// Each burst goes at the end of its own movement (36 frames), whatever the other one does.
TEST_F(Effects, OverlappingSprintBurstsEachRemoveThemselves) {
    effects_->showPropAnim();
    tern::testing::runFrames(10);
    effects_->showPropAnim();
    std::vector<tern::Armature*> bursts = armaturesNamed("props");
    ASSERT_EQ(bursts.size(), 2u);
    tern::RefPtr<tern::Armature> first(bursts[0]), second(bursts[1]);
    for (tern::Armature* burst : bursts) {
        EXPECT_EQ(burst->getAnimation()->getCurrentMovementID(), "props");
        EXPECT_NEAR(burst->getBoundingBox().getMidX(), 745, 1e-3);
        EXPECT_NEAR(burst->getBoundingBox().getMidY(), 162, 1e-3);
    }
    tern::testing::runFrames(26);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), effects_);
    tern::testing::runFrames(10);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(armaturesNamed("props").empty());
}

struct MistStep {
    int frame;  // since the first showMist
    const char* movement;
};

// "in" lasts 60 frames and leads into "stand"; "out" comes the given seconds after the latest call, and
// the mist stays in the layer for the next time.
TEST_F(Effects, TheMistRollsInStandsAndRollsOutOnTime) {
    struct Case {
        const char* what;
        int secondCallFrame;  // -1: none
        std::vector<MistStep> steps;
    };
    const Case cases[] = {
        {"one call", -1, {{1, "in"}, {59, "in"}, {61, "stand"}, {298, "stand"}, {302, "out"}, {400, "out"}}},
        {"called again after 2 s",
         120,
         {{119, "stand"}, {121, "in"}, {182, "stand"}, {302, "stand"}, {422, "out"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effects_->showMist(5);
        tern::Armature* mist = effects_->getMist();
        ASSERT_NE(mist, nullptr);
        EXPECT_EQ(mist->getAnimation()->getCurrentMovementID(), "in");
        EXPECT_EQ(mist->getPosition(), tern::Point(400, 320));
        int frame = 0;
        for (const MistStep& step : c.steps) {
            while (frame < step.frame) {
                tern::testing::runFrames(1);
                ++frame;
                if (frame == c.secondCallFrame) effects_->showMist(5);
            }
            EXPECT_EQ(mist->getAnimation()->getCurrentMovementID(), step.movement) << "frame " << frame;
        }
        EXPECT_EQ(mist->getParent(), effects_);
        EXPECT_EQ(armaturesNamed("mist").size(), 1u);
    }
}

// Fade in, hold and fade out: the veil is opaque from the end of the fade-in to the start of the
// fade-out, and clear again at the end; a second change starts from clear.
TEST_F(Effects, TheSceneryVeilFadesInHoldsAndFadesOut) {
    effects_->showChangeSceneryAnim(0.3f, 0.3f, 0.3f);
    tern::LayerColor* veil = effects_->getFlash();
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getOpacity(), 0);
    EXPECT_EQ(veil->getZOrder(), 3);
    struct Step {
        int frames;
        int opacity;
    };
    const Step steps[] = {{9, 127}, {9, 255}, {18, 255}, {18, 0}};
    for (const Step& s : steps) {
        tern::testing::runFrames(s.frames);
        EXPECT_NEAR(veil->getOpacity(), s.opacity, 2);
    }
    tern::testing::runFrames(9);
    effects_->showChangeSceneryAnim(1, 0, 1);
    EXPECT_EQ(effects_->getFlash(), veil);
    EXPECT_EQ(veil->getOpacity(), 0);
    tern::testing::runFrames(30);
    EXPECT_NEAR(veil->getOpacity(), 127, 2);
}

}  // namespace
