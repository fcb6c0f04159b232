// A run under the runner: it stands over the hub, a death with no revive ends it with the
// result screen, whose continue pops back to the hub, and the line keeps the last run's figures with its end,
// the game's deaths by cause and the scene stack; the hub's start button begins a new normal run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/MenuItem.h"
#include "hosts/runner/RunScenes.h"
#include "hosts/runner/SceneRegistry.h"
#include "net/NetDataMgr.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "tests/server/LoopbackProcess.h"
#include "ui/run/ScoreLayer.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/widgets/ZoButton.h"

namespace {

class RunEnd : public CombatTestEnv {
protected:
    // The result screen uploads the run: to a free loopback port, never the asset pack's server.
    void SetUp() override {
        CombatTestEnv::SetUp();
        NetDataMgr::getInstance()->setBaseUrl("http://127.0.0.1:" +
                                              std::to_string(testsupport::freeLoopbackPort()));
    }
    // Frames as the runner plays them, until `done` holds (at most `limit`).
    template <typename Done>
    int play(int limit, Done done) {
        for (int frame = 1; frame <= limit; ++frame) {
            tern::testing::runFrames(1);
            watch_.afterFrame();
            if (done()) return frame;
        }
        return -1;
    }
    nlohmann::json line() const {
        nlohmann::json out;
        watch_.report(out);
        return out;
    }
    static tern::Scene* running() { return tern::Director::getInstance()->getRunningScene(); }

    RunWatch watch_;
};

TEST_F(RunEnd, ADeathWithoutReviveEndsTheRunOverTheHubAndTheLineKeepsIt) {
    tern::Scene* hub = SceneRegistry::runnerScenes().create("run");
    ASSERT_NE(dynamic_cast<MainScene*>(hub), nullptr);
    EXPECT_EQ(hub->getTag(), MainScene::kHubSceneTag);
    tern::Director::getInstance()->runWithScene(hub);
    ASSERT_GT(play(60, [] { return dynamic_cast<GameScene*>(running()) != nullptr; }), 0);
    play(LoadLayer::kStepCount, [] { return false; });
    nlohmann::json during = line();
    EXPECT_EQ(during["scene_stack"], nlohmann::json({2, 1}));
    EXPECT_EQ(during["run"]["ended"], false);

    ASSERT_GT(
        play(3000,
             [] { return ScoreLayer::getCurScoreLayer() && ScoreLayer::getCurScoreLayer()->isFinished(); }),
        0)
        << "with no input the hero is lost and the result screen settles the run";
    ScoreLayer::getCurScoreLayer()->menuOnContinueCB();
    ASSERT_GT(play(10, [] { return running() && running()->getTag() == MainScene::kHubSceneTag; }), 0)
        << "the result's continue pops the run back to the hub";
    play(2, [] { return false; });
    nlohmann::json after = line();
    EXPECT_EQ(after["run"]["ended"], true);
    EXPECT_EQ(after["scene_stack"], nlohmann::json({2}));
    EXPECT_TRUE(after["hero"].contains("score")) << "the last run's figures stay";
    long deaths = 0;
    for (const auto& [cause, n] : after["deaths"].items()) deaths += n.get<long>();
    EXPECT_EQ(deaths, 1) << after["deaths"].dump();

    // The hub's start button, tapped twice, begins a normal run, and the line follows it.
    auto* main = dynamic_cast<MainScene*>(running());
    ASSERT_NE(main, nullptr);
    UserDataManager::sharedUserDataManager()->setIsFirst(false);
    ZoButton* start = main->getMainLayer()->getStartButton();
    EXPECT_EQ(start->getPosition(), tern::Point(584, 80));
    start->activate();
    start->activate();
    ASSERT_GT(play(60, [] { return dynamic_cast<GameScene*>(running()) != nullptr; }), 0);
    EXPECT_FALSE(dynamic_cast<GameScene*>(running())->getIsGuide());
    play(LoadLayer::kStepCount, [] { return false; });
    EXPECT_EQ(line()["run"]["ended"], false);
}

}  // namespace
