#pragma once
// What both hosts measure of the game as it plays: the current (or last) run, the session over every
// run, and the fields other parts add, printed as the runner's one JSON line at the end.

#include <nlohmann/json.hpp>

#include "hosts/runner/HostReport.h"
#include "hosts/runner/RunScenes.h"
#include "hosts/runner/SessionWatch.h"

class RunFigures {
public:
    RunFigures();

    // After every frame the game played.
    void afterFrame();
    // After a frame that passed with nothing on stage (the game has ended).
    void afterIdleFrame() { runWatch_.afterFrame(); }

    HostReport& report() { return report_; }
    nlohmann::json line(long frames, double simulatedFps) const {
        return report_.build(frames, simulatedFps);
    }

private:
    HostReport report_;
    RunWatch runWatch_;
    SessionWatch sessionWatch_;
};
