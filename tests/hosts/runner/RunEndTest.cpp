// A run under the runner: it stands over the hub, a death with no revive ends it with the
// result screen, whose continue pops back to the hub, and the line keeps the last run's figures with its end,
// the game's deaths by cause and the scene stack; the hub's start button begins a new normal run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/KeyDispatcher.h"
#include "engine/input/MenuItem.h"
#include "engine/input/TouchDispatcher.h"
#include "hosts/runner/RunScenes.h"
#include "hosts/runner/SceneRegistry.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/run/PauseLayer.h"
#include "ui/run/ScoreLayer.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/widgets/ZoButton.h"

namespace {

class RunEnd : public CombatTestEnv {
protected:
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
    EXPECT_EQ(line()["run"]["ended"], true) << "the result screen shows a run that has ended";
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

// Two requests to leave in one frame (two fingers on the button, a tap with the back key) take the
// player one step: from the result screen or the pause menu back to the hub, never out of the game.
struct LeaveCase {
    const char* name;
    bool fromPause;  // the pause menu's leave, else the result screen's continue
    bool backKey;    // the back key and a tap, else two taps
};

class RunLeave : public RunEnd, public ::testing::WithParamInterface<LeaveCase> {
protected:
    static void tapAt(tern::Point at, int finger) {
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(finger, at);
        touches.touchesEnded(finger, at);
    }
};

TEST_P(RunLeave, TwoRequestsInOneFrameLeaveOnlyTheRun) {
    const LeaveCase& c = GetParam();
    tern::Director::getInstance()->runWithScene(SceneRegistry::runnerScenes().create("run"));
    ASSERT_GT(play(60, [] { return dynamic_cast<GameScene*>(running()) != nullptr; }), 0);
    play(LoadLayer::kStepCount, [] { return false; });
    tern::Point button(400, 55);  // the result's continue
    if (c.fromPause) {
        tern::Director::getInstance()->getKeyDispatcher().dispatch(tern::KeyDispatcher::Key::Back);
        ASSERT_GT(play(5, [] { return PauseLayer::getCurPauseLayer() != nullptr; }), 0);
        button = tern::Point(400, 204);  // the pause menu's leave
    } else {
        ASSERT_GT(play(3000,
                       [] {
                           return ScoreLayer::getCurScoreLayer() &&
                                  ScoreLayer::getCurScoreLayer()->isFinished();
                       }),
                  0);
    }
    play(30, [] { return false; });
    // On the result screen the back key continues as its button does, so it comes first; on the pause
    // menu it resumes, so it follows the tap on leave.
    auto back = [] {
        tern::Director::getInstance()->getKeyDispatcher().dispatch(tern::KeyDispatcher::Key::Back);
    };
    if (c.backKey && !c.fromPause) back();
    tapAt(button, 1);
    if (!c.backKey) tapAt(button, 2);
    if (c.backKey && c.fromPause) back();
    play(5, [] { return false; });
    EXPECT_FALSE(tern::Director::getInstance()->hasEnded());
    EXPECT_EQ(line()["scene_stack"], nlohmann::json({2}));
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getTag(), MainScene::kHubSceneTag);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLeave,
                         ::testing::Values(LeaveCase{"ResultTwoTaps", false, false},
                                           LeaveCase{"ResultTapAndBack", false, true},
                                           LeaveCase{"PauseTwoTaps", true, false},
                                           LeaveCase{"PauseTapAndBack", true, true}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

}  // namespace
