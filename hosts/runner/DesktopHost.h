#pragma once
// Runs the game in a resizable SDL window at 60 frames per second, mouse as touches, keys as buttons.

#include "hosts/runner/HostOptions.h"

class SceneRegistry;

// Returns the process exit code; 3 when there is no display.
int runDesktop(const HostOptions& options, const SceneRegistry& scenes);
