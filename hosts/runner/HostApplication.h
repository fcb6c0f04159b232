#pragma once
// Which application the host starts. The hosts play the part of the app's Java side: they size the view,
// create the application and run its frames.

#include <memory>

#include "engine/core/Application.h"
#include "hosts/runner/HostOptions.h"

class SceneRegistry;

std::unique_ptr<tern::Application> createHostApplication(const HostOptions& options,
                                                         const SceneRegistry& scenes);
