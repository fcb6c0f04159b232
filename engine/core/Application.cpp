/*
 * Remembers the most recently constructed application in one process-wide pointer it does not own,
 * and turns the launch callback's result into an exit code.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"

namespace tern {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    if (g_application) log(LogLevel::Warning, "a second application object replaces the first");
    g_application = this;
}

Application::~Application() {
    // An application already replaced by a newer one must leave that registration alone.
    if (g_application == this) g_application = nullptr;
}

Application* Application::sharedApplication() {
    return g_application;
}

int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace tern
