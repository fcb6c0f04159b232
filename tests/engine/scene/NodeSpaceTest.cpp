/*
 * Checks the conversion between a node's own space, its parent's and the world against results
 * worked out by hand. A table runs one parent and child through different anchors, scales and
 * rotations, and converts each point both ways. The other tests change a node between conversions
 * and check bounding boxes, including a layer's. Positive rotation is clockwise with y pointing
 * up.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

// Sines and cosines in floating point leave small residues, so the coordinates are compared with a
// tolerance.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

// local and world name the same point in the two spaces, which lets one row test both directions.
struct SpaceCase {
    const char* name;
    Point anchor;
    float scaleX, scaleY, rotation;
    Point local;
    Point world;
};

class NodeSpaceTest : public testing::EngineTest {};

TEST_F(NodeSpaceTest, ConvertsBetweenNodeAndWorldSpace) {
    // The parent sits at (100, 50), scaled by 2; the child at (10, 20) in it, 40×20 large.
    const SpaceCase cases[] = {
        {"plain corner", {0, 0}, 1, 1, 0, {0, 0}, {120, 90}},
        {"centred anchor", {0.5f, 0.5f}, 1, 1, 0, {20, 10}, {120, 90}},
        {"scaled", {0, 0}, 2, 0.5f, 0, {10, 10}, {160, 100}},
        {"rotated 90 clockwise", {0, 0}, 1, 1, 90, {10, 0}, {120, 70}},
        {"rotated about the anchor", {0.5f, 0.5f}, 1, 1, 180, {0, 0}, {160, 110}},
    };
    // In the "scaled" row (10, 10) becomes (20, 5) by the child's scale, (30, 25) by its position,
    // (60, 50) by the parent's scale and (160, 100) by the parent's position.
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> parent = Node::create();
        parent->setPosition(100, 50);
        parent->setScale(2);
        Node* child = Node::create();
        child->setContentSize(Size(40, 20));
        child->setAnchorPoint(c.anchor);
        child->setPosition(10, 20);
        child->setScaleX(c.scaleX);
        child->setScaleY(c.scaleY);
        child->setRotation(c.rotation);
        parent->addChild(child);
        expectNear(child->convertToWorldSpace(c.local), c.world);
        expectNear(child->convertToNodeSpace(c.world), c.local);
        Point anchorPts = child->getAnchorPointInPoints();
        // The AR variants count from the anchor: with a centred anchor it lies at (20, 10), so the
        // local point (20, 10) becomes (0, 0).
        expectNear(child->convertToNodeSpaceAR(c.world), c.local - anchorPts);
        expectNear(child->convertToWorldSpaceAR(c.local - anchorPts), c.world);
    }
}

TEST_F(NodeSpaceTest, TransformFollowsLaterChanges) {
    // Converts before each change, so a transform that was kept and not refreshed would give the
    // old result.
    RefPtr<Node> node = Node::create();
    expectNear(node->convertToWorldSpace(Point(1, 1)), Point(1, 1));
    node->setPosition(5, 5);
    expectNear(node->convertToWorldSpace(Point(1, 1)), Point(6, 6));
    node->setRotation(90);
    expectNear(node->convertToWorldSpace(Point(1, 0)), Point(5, 4));
}

// The anchor sits on the position: 100 - 20 = 80 and 100 - 10 = 90. A quarter turn swaps width and
// height, which moves the corner to (90, 80).
TEST_F(NodeSpaceTest, BoundingBoxIsTheContentInTheParentSpace) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(100, 100);
    EXPECT_EQ(node->boundingBox(), Rect(80, 90, 40, 20));
    node->setScale(2);
    EXPECT_EQ(node->boundingBox(), Rect(60, 80, 80, 40));
    node->setScale(1);
    node->setRotation(90);
    Rect turned = node->boundingBox();
    EXPECT_NEAR(turned.origin.x, 90, 1e-3);
    EXPECT_NEAR(turned.origin.y, 80, 1e-3);
    EXPECT_NEAR(turned.size.width, 20, 1e-3);
    EXPECT_NEAR(turned.size.height, 40, 1e-3);
}

// A layer's position places its corner; an anchor offset would shift the box away from (30, 40).
TEST_F(NodeSpaceTest, LayersPutTheirCornerAtTheirPosition) {
    Layer* layer = Layer::create();
    layer->setPosition(30, 40);
    EXPECT_EQ(layer->getContentSize(), Size(800, 480));
    EXPECT_EQ(layer->boundingBox(), Rect(30, 40, 800, 480));
    expectNear(layer->convertToWorldSpace(Point(0, 0)), Point(30, 40));
}

}  // namespace
}  // namespace tern
