/*
 * Collects named factories and builds a scene only when create is asked for its name. A name added
 * twice keeps the later factory, and names come out in alphabetical order, as the map sorts them.
 */
#include "hosts/runner/SceneRegistry.h"

#include "hosts/runner/DemoApplication.h"
#include "hosts/runner/RunScenes.h"
#include "hosts/runner/WidgetGallery.h"

SceneRegistry SceneRegistry::runnerScenes() {
    SceneRegistry scenes;
    addRunScenes(scenes);
    addGalleryScene(scenes);
    addDemoScene(scenes);
    return scenes;
}

tern::Scene* SceneRegistry::create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}
