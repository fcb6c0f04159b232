#pragma once
// The game's application object: starts the inventory, configures the director and the view, loads the
// profile and the settings, grants the first hero once per installation and shows the first scene.
// Going to the background stops the frames and pauses the sound; coming back resumes both.

#include <functional>
#include <memory>

#include "engine/core/Application.h"

namespace tern {
class Scene;
}
class StoreEventHandler;

class GameApplication : public tern::Application {
public:
    using SceneFactory = std::function<tern::Scene*()>;

    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // For hosts only (development starts, checks): the scene launching shows instead of the default
    // one. An empty factory restores the default.
    static void setFirstSceneOverride(SceneFactory factory);

    StoreEventHandler* getEventHandler() const { return eventHandler.get(); }

private:
    static void configureDirector();
    static void grantFirstHero();
    static tern::Scene* createFirstScene();

    std::unique_ptr<StoreEventHandler> eventHandler;
};
