#include "engine/core/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/View.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

namespace tern {

namespace {
std::unique_ptr<Director> g_director;

// Draws for the director until a host installs a real backend.
NullRenderer& defaultRenderer() {
    static NullRenderer renderer;
    return renderer;
}
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director.reset(new Director());
    return g_director.get();
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

void Director::destroyInstance() {
    // Objects made without any frame having run still wait in the pool.
    if (!g_director) {
        AutoreleasePool::shared().drain();
        return;
    }
    g_director->end();
    g_director->releaseScenes();
    g_director.reset();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keyDispatcher_(std::make_unique<KeyDispatcher>()),
      renderer_(&defaultRenderer()) {
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(actions, Scheduler::kSystemPriority,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() = default;

void Director::releaseScenes() {
    // Nodes freed here unschedule themselves through the director, so it is still reachable.
    stack_.clear();
    runningScene_ = nullptr;
    nextScene_ = nullptr;
    AutoreleasePool::shared().drain();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (!stack_.empty()) {
        replaceScene(scene);
        return;
    }
    ended_ = false;
    endRequested_ = false;
    stack_.push_back(scene);
    nextScene_ = scene;
}

bool Director::isChangingScene() const {
    return nextScene_ || endRequested_;
}

bool Director::ignoresSecondChange(const char* what) const {
    if (!runningLeaves_) return false;
    log(LogLevel::Info, "director: %s ignored, the running scene is already leaving", what);
    return true;
}

void Director::pushScene(Scene* scene) {
    if (!scene || ignoresSecondChange("push")) return;
    endRequested_ = false;
    stack_.push_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (stack_.empty() || ignoresSecondChange("pop")) return;
    if (stack_.back() == runningScene_) runningLeaves_ = true;
    stack_.pop_back();
    if (stack_.empty()) {
        // Ending frees the scene, and the caller may be one of its nodes: end at the next frame.
        nextScene_ = nullptr;
        endRequested_ = true;
        return;
    }
    nextScene_ = stack_.back();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    if (ignoresSecondChange("replace")) return;
    if (stack_.back() == runningScene_) runningLeaves_ = true;
    stack_.back() = scene;
    nextScene_ = scene;
}

void Director::end() {
    if (runningScene_) {
        RefPtr<Scene> old = runningScene_;
        runningScene_ = nullptr;
        old->onExit();
        old->cleanup();
    }
    // Scenes waiting below let go of their timers and actions too (and of what those keep alive).
    std::vector<RefPtr<Scene>> below;
    below.swap(stack_);
    for (const RefPtr<Scene>& scene : below) scene->cleanup();
    nextScene_ = nullptr;
    ended_ = true;
    endRequested_ = false;
    runningLeaves_ = false;
}

void Director::applyNextScene() {
    runningLeaves_ = false;
    if (!nextScene_) return;
    RefPtr<Scene> next = nextScene_;
    nextScene_ = nullptr;
    // Several changes in one frame may lead back to the running scene: it just keeps running.
    if (next == runningScene_) return;
    if (RefPtr<Scene> old = runningScene_) {
        old->onExit();
        // A scene still on the stack (pushed over) keeps its timers and actions for when it returns.
        if (std::find(stack_.begin(), stack_.end(), old) == stack_.end()) old->cleanup();
    }
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    if (animating_ && endRequested_) end();
    if (animating_ && !ended_) {
        deltaTime_ = dt;
        applyNextScene();
        scheduler_->update(dt);
        drawScene();
        totalFrames_++;
    }
    AutoreleasePool::shared().drain();
}

void Director::drawScene() {
    if (!renderer_ || !runningScene_) return;
    renderer_->beginFrame(getWinSize(), Color4B(0, 0, 0, 255));
    runningScene_->visit(*renderer_, AffineTransform::identity(), 255, Color3B::white());
    renderer_->endFrame();
}

// Until the application hands over its view, sizes come from the shared view's defaults.
const View& Director::activeView() const {
    return view_ ? *view_ : *View::sharedView();
}

Size Director::getWinSize() const {
    return activeView().getDesignResolutionSize();
}
Size Director::getVisibleSize() const {
    return activeView().getVisibleSize();
}
Point Director::getVisibleOrigin() const {
    return activeView().getVisibleOrigin();
}
Point Director::convertToGL(const Point& windowPixel) const {
    return activeView().windowToDesign(windowPixel);
}

}  // namespace tern
