// What the host owns for one run of the runner: the scenes --scene can name, and the JSON line that
// every part of the program adds its fields to.
#include "hosts/runner/HostReport.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "hosts/runner/SceneRegistry.h"
#include "tests/support/EngineTestSupport.h"

namespace {

using HostParts = tern::testing::EngineTest;

TEST_F(HostParts, TheRunnerOffersItsScenesByName) {
    const SceneRegistry scenes = SceneRegistry::runnerScenes();
    EXPECT_EQ(scenes.names(), (std::vector<std::string>{"demo", "gallery", "hub", "run", "tutorial"}));
    EXPECT_EQ(scenes.create("lobby"), nullptr);
    tern::Scene* demo = scenes.create("demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_GT(demo->getChildrenCount(), 0u);
}

// Two registries are independent: a scene added to one is unknown to the other.
TEST_F(HostParts, RegistriesDoNotShareTheirScenes) {
    SceneRegistry mine;
    mine.add("blank", [] { return tern::Scene::create(); });
    EXPECT_TRUE(mine.has("blank"));
    EXPECT_FALSE(SceneRegistry::runnerScenes().has("blank"));
    EXPECT_FALSE(SceneRegistry().has("blank"));
}

TEST_F(HostParts, TheLineHoldsTheBaseFiguresAndEveryContributorsFields) {
    HostReport report;
    report.addContributor([](nlohmann::json& line) { line["first"] = 1; });
    report.addContributor([](nlohmann::json& line) { line["second"] = {{"ok", true}}; });
    startScene()->setTag(5);
    nlohmann::json line = report.build(600, 7526.84);
    EXPECT_EQ(line["frames"], 600);
    EXPECT_EQ(line["scene_tag"], 5);
    EXPECT_DOUBLE_EQ(line["sim_fps"].get<double>(), 7526.8);
    EXPECT_EQ(line["first"], 1);
    EXPECT_EQ(line["second"]["ok"], true);
    EXPECT_FALSE(HostReport().build(1, 1).contains("first"));
}

}  // namespace
