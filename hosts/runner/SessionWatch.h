#pragma once
// The runner's figures over every run of the process: runs started and settled, the last settlement,
// and the session's totals (kills, coins, gold, power-ups and more) summed over the runs.

#include <nlohmann/json.hpp>

#include "game/GameScene.h"
#include "ui/run/ScoreLayer.h"

class SessionWatch {
public:
    // After every frame: notes a run that started or ended and a result screen that settled a run.
    void afterFrame();
    // Adds "runs", "runs_settled", "result" and "session"; `line` already holds the run's objects.
    void report(nlohmann::json& line) const;

    // Adds one run's figures ("run" and "hero" objects) to session totals.
    static void addRun(nlohmann::json& totals, const nlohmann::json& runLine);

private:
    tern::RefPtr<GameScene> current_;
    tern::RefPtr<ScoreLayer> settled_;
    long runs_ = 0;
    long runsSettled_ = 0;
    nlohmann::json result_;
    nlohmann::json totals_ = emptyTotals();

    static nlohmann::json emptyTotals();
};
