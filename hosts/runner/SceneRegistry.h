#pragma once
// The scenes the runner's --scene option can start in, by name. Each file that builds such scenes adds
// them through its own add function (addRunScenes, addGalleryScene, addDemoScene).

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tern {
class Scene;
}

class SceneRegistry {
public:
    using Factory = std::function<tern::Scene*()>;

    // Every scene this runner offers.
    static SceneRegistry runnerScenes();

    void add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
    // Null when the name is unknown (or the scene fails to build).
    tern::Scene* create(const std::string& name) const;
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory> factories_;
};
