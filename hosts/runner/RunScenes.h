#pragma once
// The run scenes the runner can start in (--scene run, --scene tutorial), and the state of a running run
// in the host's JSON line.

#include <nlohmann/json.hpp>

#include "engine/base/Ref.h"
#include "game/GameScene.h"

class GameLayer;
class SceneRegistry;

void addRunScenes(SceneRegistry& scenes);
// Adds "run" and "hero" to the line while a run scene is on stage.
void reportRun(nlohmann::json& line);
// The "run" and "hero" objects of a run.
void reportRunOf(GameLayer& layer, nlohmann::json& line);

// Follows the runs the runner plays: while one is on stage the line shows it; once it has ended (the
// hero died and no revive followed, or it was left) the line keeps its figures, with "run.ended",
// until the next run starts. The line also carries the game's deaths and hurts, the scene stack and the
// bosses killed and reward maps entered over every run of the process.
class RunWatch {
public:
    // After every frame: notes a run that has started or ended.
    void afterFrame();
    void report(nlohmann::json& line) const;

private:
    tern::RefPtr<GameScene> current_;
    nlohmann::json last_;
    long endedBossesKilled_ = 0;
    long endedRewardMaps_ = 0;
};
