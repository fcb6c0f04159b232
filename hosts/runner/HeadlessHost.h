#pragma once
// Runs the game without a window or audio device, at a fixed 1/60 s step, as fast as the machine allows.

#include "hosts/runner/HostOptions.h"

class SceneRegistry;

// Returns the process exit code.
int runHeadless(const HostOptions& options, const SceneRegistry& scenes);
