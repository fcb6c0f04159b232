/*
 * Keeps animations by name in one shared instance, holding a reference to each until it is
 * replaced or removed.
 */
#include "engine/sprites/AnimationCache.h"

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"

namespace tern {

AnimationCache* AnimationCache::getInstance() {
    return LazyInstance<AnimationCache>::get();
}

void AnimationCache::destroyInstance() {
    LazyInstance<AnimationCache>::destroy();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Null leaves an entry already under the name untouched.
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    // The pointer carries no reference of its own for the caller.
    if (it != animations_.end()) return it->second.get();
    log(LogLevel::Warning, "animation \"%s\" not found", name.c_str());
    return nullptr;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_.erase(name);
}

}  // namespace tern
