/*
 * Checks the armature as a node: its size, the boxes of its bones, the tint handed down to them
 * and the order they are drawn in. Most expectations derive from the rest pose, shifted so that
 * its lower left corner lies at the node's origin. Tests that look at drawing go through
 * drawOneFrame(), which also moves the animation on by one step.
 */
#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace tern::testing {
namespace {

class ArmatureNodeTest : public ArmatureTest {
protected:
    void drawOneFrame() {
        // The renderer is set for this one frame only, so the director is not left with a pointer
        // to the fixture's member.
        Director::getInstance()->setRenderer(&renderer_);
        runFrames(1);
        Director::getInstance()->setRenderer(nullptr);
    }
    NullRenderer renderer_;
};

// Compares with a small tolerance, since the boxes come out of float transforms; `what` tells the
// checks of one test apart.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

TEST_F(ArmatureNodeTest, UnknownArmatureIsNullWithALogLine) {
    WarningCapture warnings;
    EXPECT_EQ(Armature::create("ghost"), nullptr);
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST_F(ArmatureNodeTest, ContentBoxIsTheRestPoseWithItsCornerAtTheOrigin) {
    Armature* armature = addArmature();
    // Body 20 x 10 centred at (0, 5), head 8 x 8 centred at (0, 15); the glow is hidden.
    EXPECT_EQ(armature->getContentSize(), Size(20, 19));
    expectRect(armature->getBone("head")->getDisplayRenderNode()->boundingBox(), Rect(6, 11, 8, 8), "head");
    expectRect(armature->getBone("body")->getDisplayRenderNode()->boundingBox(), Rect(0, 0, 20, 10), "body");
}

TEST_F(ArmatureNodeTest, BoneBoundingBoxIsInTheParentsSpaceAndFollowsTheArmature) {
    Armature* armature = addArmature();
    armature->setPosition(100, 50);
    expectRect(armature->getBoneBoundingBox("head"), Rect(106, 61, 8, 8), "placed");
    armature->setPosition(200, 0);
    armature->setScale(2);
    // The offset inside the armature is scaled as well as the size: 200 + 2 * 6 = 212 and 2 * 11 =
    // 22.
    expectRect(armature->getBoneBoundingBox("head"), Rect(212, 22, 16, 16), "moved and scaled");
    armature->setScale(1);
    armature->getAnimation()->play("walk");
    runFrames(10);  // body 10 to the right, head showing the 10 x 6 picture moved by (2, -1)
    // The head's centre is at 10 + 10 + 2 = 22 and 15 - 1 = 14. Half of 10 x 6 taken off gives 17
    // and 11, and the armature's x of 200 is added.
    expectRect(armature->getBoneBoundingBox("head"), Rect(217, 11, 10, 6), "animated");

    WarningCapture warnings;
    EXPECT_EQ(armature->getBoneBoundingBox("tail"), Rect());
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(armature->getBone("tail"), nullptr);
}

TEST_F(ArmatureNodeTest, ColourAndOpacityOfTheArmatureTintEveryBone) {
    Armature* armature = addArmature();
    armature->getAnimation()->play("attack");
    runFrames(15);  // the glow's own alpha is half way down: 128
    // Paused because drawOneFrame() runs a step too and would take the glow's alpha below 128.
    armature->getAnimation()->pause();
    armature->setColor(Color3B(255, 38, 0));
    armature->setOpacity(128);
    drawOneFrame();
    for (const char* name : {"body", "head"}) {
        const Node* display = armature->getBone(name)->getDisplayRenderNode();
        EXPECT_EQ(display->getDisplayedColor(), Color3B(255, 38, 0)) << name;
        EXPECT_EQ(display->getDisplayedOpacity(), 128) << name;
    }
    // The bone's own alpha and the armature's multiply, in whole numbers: 16384 / 255 gives 64.
    EXPECT_EQ(armature->getBone("glow")->getDisplayRenderNode()->getDisplayedOpacity(), 128 * 128 / 255);
}

TEST_F(ArmatureNodeTest, BonesDrawByZWithTheirBlendMode) {
    Armature* armature = addArmature();
    drawOneFrame();
    EXPECT_EQ(renderer_.stats().triangles, 4u);  // body and head; the glow is hidden at rest
    armature->getAnimation()->play("attack");
    drawOneFrame();
    // Two triangles a sprite. The count is for the last frame alone, since adding up both frames
    // would give 10.
    EXPECT_EQ(renderer_.stats().triangles, 6u);
    auto* glow = static_cast<Sprite*>(armature->getBone("glow")->getDisplayRenderNode());
    EXPECT_EQ(glow->getBlendMode(), BlendMode::Additive);
    // The display nodes are direct children of the armature, whatever the bones' own parents are,
    // and the list is in drawing order once a frame has been drawn.
    const std::vector<Node*>& order = armature->getChildren();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], armature->getBone("body")->getDisplayRenderNode());
    EXPECT_EQ(order[1], glow);
    EXPECT_EQ(order[2], armature->getBone("head")->getDisplayRenderNode());
}

TEST_F(ArmatureNodeTest, DescribesItselfWithTheCurrentMovement) {
    Armature* armature = addArmature();
    armature->getAnimation()->play("walk");
    NodeDescription description;
    armature->describe(description);
    EXPECT_EQ(description.kind, "Armature");
    // std::get throws if the entry holds another type, and at() throws if it is absent, so either
    // mistake fails the test.
    EXPECT_EQ(std::get<std::string>(description.extra.at("movement")), "walk");
}

}  // namespace
}  // namespace tern::testing
