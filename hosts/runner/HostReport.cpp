/*
 * Fills one JSON object with the base figures, then hands it to the contributors in the order they
 * were added, so a later one can overwrite an earlier field.
 */
#include "hosts/runner/HostReport.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

nlohmann::json HostReport::build(long frames, double simulatedFps) const {
    nlohmann::json line;
    line["frames"] = frames;
    tern::Scene* scene = tern::Director::getInstance()->getRunningScene();
    line["scene_tag"] = scene ? scene->getTag() : -1;
    // Keeps one decimal: 59.96 becomes 600 / 10 = 60.0.
    line["sim_fps"] = std::round(simulatedFps * 10) / 10;
    for (const auto& contributor : contributors_) contributor(line);
    return line;
}
