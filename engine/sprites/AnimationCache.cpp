#include "engine/sprites/AnimationCache.h"

#include <memory>

#include "engine/base/Log.h"

namespace tern {

namespace {
std::unique_ptr<AnimationCache>& instance() {
    static std::unique_ptr<AnimationCache> cache;
    return cache;
}
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!instance()) instance().reset(new AnimationCache());
    return instance().get();
}

void AnimationCache::destroyInstance() {
    instance().reset();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    if (it != animations_.end()) return it->second.get();
    log(LogLevel::Warning, "animation \"%s\" not found", name.c_str());
    return nullptr;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_.erase(name);
}

}  // namespace tern
