#pragma once
// The scenes the runner's --scene option can start in, each registered by the file that builds it:
//   static const SceneRegistry::Entry kEntry("gallery", [] { return GalleryScene::create(); });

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

    struct Entry {
        Entry(const std::string& name, Factory factory) {
            SceneRegistry::shared().add(name, std::move(factory));
        }
    };

    static SceneRegistry& shared();
    void add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
    // Null when the name is unknown (or the scene fails to build).
    tern::Scene* create(const std::string& name) const;
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory> factories_;
};
