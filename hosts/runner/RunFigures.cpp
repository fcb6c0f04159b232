/*
 * Runs both watches after a played frame and has them fill the report; runWatch_ writes first,
 * because sessionWatch_ reads the "run" it leaves in the line.
 */
#include "hosts/runner/RunFigures.h"

RunFigures::RunFigures() {
    report_.addContributor([this](nlohmann::json& line) {
        runWatch_.report(line);
        sessionWatch_.report(line);
    });
}

void RunFigures::afterFrame() {
    runWatch_.afterFrame();
    sessionWatch_.afterFrame();
}
