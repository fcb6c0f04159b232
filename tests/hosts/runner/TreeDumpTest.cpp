/*
 * Builds small scene trees by hand, dumps each with dumpNodeTree and reads the JSON back. One test
 * fixes the order of the children and the fields written for each node; the other lets a node
 * describe itself with a clashing field name and checks which value wins. No frame is run, so the
 * dump has to work from the tree as it was built.
 */
#include "hosts/runner/TreeDump.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace tern;

class TreeDumpTest : public ::testing::Test {
protected:
    void TearDown() override { Director::destroyInstance(); }
};

TEST_F(TreeDumpTest, ChildrenComeInDrawOrderWithTheirFields) {
    Scene* scene = Scene::create();
    scene->setTag(1);
    Node* late = Node::create();
    late->setTag(7);
    Node* back = Node::create();
    back->setTag(8);
    back->setPosition(12, 34);
    back->setScaleX(-2);
    back->setVisible(false);
    // Added first but with the higher z, so insertion order and draw order disagree: the sorted
    // result is back (-1), late (3), menu (3).
    scene->addChild(late, 3);
    scene->addChild(back, -1);
    auto* item = MenuItem::create();
    item->setEnabled(false);
    scene->addChild(Menu::create(item), 3);

    nlohmann::json tree = dumpNodeTree(scene);
    EXPECT_EQ(tree["kind"], "Scene");
    EXPECT_EQ(tree["tag"], 1);
    ASSERT_EQ(tree["children"].size(), 3u);
    const auto& first = tree["children"][0];
    EXPECT_EQ(first["tag"], 8);
    EXPECT_EQ(first["z"], -1);
    EXPECT_EQ(first["position"], nlohmann::json({12.0, 34.0}));
    // Only the x scale was set: its sign survives and y shows the default of 1.
    EXPECT_EQ(first["scale"], nlohmann::json({-2.0, 1.0}));
    EXPECT_EQ(first["visible"], false);
    EXPECT_EQ(tree["children"][1]["tag"], 7);  // equal z: insertion order
    const auto& menu = tree["children"][2];
    EXPECT_EQ(menu["kind"], "Menu");
    EXPECT_EQ(menu["children"][0]["kind"], "MenuItem");
    EXPECT_EQ(menu["children"][0]["enabled"], false);
}

// A window reporting a field under a name the dump uses itself (the treasure box once reported its
// kind as "box") must not replace the node's screen box, which the screen check reads.
class BoxReporter : public Node {
public:
    static BoxReporter* create() { return createObject<BoxReporter>(); }
    // The base fields are written first, then two extras: "box" clashes with a key of the dump,
    // "state" does not, so one must lose and the other must come through.
    void describe(NodeDescription& description) const override {
        Node::describe(description);
        description.extra["box"] = 1.0;
        description.extra["state"] = 2.0;
    }
};

TEST_F(TreeDumpTest, AWindowsOwnFieldsNeverReplaceTheNodesGeometry) {
    Scene* scene = Scene::create();
    BoxReporter* window = BoxReporter::create();
    window->setContentSize(Size(800, 480));
    scene->addChild(window);

    nlohmann::json node = dumpNodeTree(scene)["children"][0];
    EXPECT_EQ(node["box"], nlohmann::json({0.0, 0.0, 800.0, 480.0}));
    EXPECT_EQ(node["state"], 2.0);
}

}  // namespace
