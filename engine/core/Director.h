#pragma once
// Runs the frames: owns the scene stack, the scheduler, the action manager and the input dispatchers.

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"

namespace tern {

class ActionManager;
class KeyDispatcher;
class Renderer;
class Scene;
class TouchDispatcher;
class View;

class Director {
public:
    static Director* getInstance();
    static bool hasInstance();
    // Ends the director and frees it; the next getInstance() makes a fresh one (tests use this).
    static void destroyInstance();

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return *touchDispatcher_; }
    KeyDispatcher& getKeyDispatcher() { return *keyDispatcher_; }

    // --- Scenes. A change takes effect at the start of the next frame. ---
    void runWithScene(Scene* scene);
    // Keeps the running scene below the new one, alive but off stage.
    void pushScene(Scene* scene);
    // Returns to the scene below; popping the last scene ends the director at the next frame.
    void popScene();
    // Swaps the running scene for a new one; the old one is cleaned up.
    void replaceScene(Scene* scene);
    // Once the running scene has been asked to leave (popped or replaced), a second pop, replace or push
    // before the change is made is ignored, so two requests to leave in one frame take the player one
    // step back, never two.

    // True from a change's request until the frame that makes it: the dispatchers then hand no new
    // touch or key to the scene that is leaving.
    bool isChangingScene() const;
    Scene* getRunningScene() const { return runningScene_.get(); }
    size_t getSceneCount() const { return stack_.size(); }
    // The scene stack from bottom to top.
    const std::vector<RefPtr<Scene>>& getSceneStack() const { return stack_; }
    // True once the last scene was popped or end() was called.
    bool hasEnded() const { return ended_ || endRequested_; }
    void end();

    // --- Frames. ---
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Stopped: frames do nothing, while scenes, timers and actions keep their state.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // One frame: scene change, scheduler updates, visit and draw, autorelease drain. Input events are
    // dispatched by the host just before.
    void mainLoop(float dt);
    unsigned long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

    // --- View and sizes. ---
    // The view the application gave; null until then (sizes then come from the shared view).
    // The view the application gave; null until then (sizes then come from the shared view).
    void setView(View* view) { view_ = view; }
    View* getView() const { return view_; }
    // The design size (800 × 480).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // A window pixel to a design point, origin bottom-left.
    Point convertToGL(const Point& windowPixel) const;

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Draws the running scene with the renderer, without advancing anything: a screen check draws a frame
    // a second time with some nodes hidden.
    void drawScene();
    Renderer* getRenderer() const { return renderer_; }

private:
    friend struct std::default_delete<Director>;
    Director();
    ~Director();
    void releaseScenes();
    void applyNextScene();
    // True (and logged) when the running scene already asked to leave in this frame.
    bool ignoresSecondChange(const char* what) const;
    const View& activeView() const;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeyDispatcher> keyDispatcher_;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool ended_ = false;
    bool endRequested_ = false;
    bool runningLeaves_ = false;  // the running scene was popped or replaced; cleared as the change is made
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool displayStats_ = false;
    unsigned long totalFrames_ = 0;
    float deltaTime_ = 0;
    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;
};

}  // namespace tern
