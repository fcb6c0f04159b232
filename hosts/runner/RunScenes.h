#pragma once
// The run scenes the runner can start in (--scene run, --scene tutorial), and the state of a running run
// in the host's JSON line.

#include <nlohmann/json.hpp>

class SceneRegistry;

void addRunScenes(SceneRegistry& scenes);
// Adds "run" and "hero" to the line while a run scene is on stage.
void reportRun(nlohmann::json& line);
