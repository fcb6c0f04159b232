// The host starts the game's own application, as the app's Java side does; --scene chooses the scene
// it starts in instead of the game's first one.

#include "app/GameApplication.h"
#include "hosts/runner/HostApplication.h"
#include "hosts/runner/SceneRegistry.h"

std::unique_ptr<tern::Application> createHostApplication(const HostOptions& options,
                                                         const SceneRegistry& scenes) {
    if (!options.scene.empty()) {
        std::string scene = options.scene;
        GameApplication::setFirstSceneOverride([scenes, scene] { return scenes.create(scene); });
    }
    return std::make_unique<GameApplication>();
}
