#pragma once
// The application object the host (or the app's Java side) drives: launch, background, foreground.

namespace tern {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application of the process, or null before it is made.
    static Application* sharedApplication();

    // Starts the application: runs the launching-finished callback. The host then runs the frames.
    int run();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace tern
