#include "hosts/runner/SceneRegistry.h"

SceneRegistry& SceneRegistry::shared() {
    static SceneRegistry registry;
    return registry;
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
