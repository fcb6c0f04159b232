#pragma once
// Named frame animations shared by the game (the item wings' flapping, say).

#include <map>
#include <string>

#include "engine/sprites/Animation.h"

namespace tern {

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Replaces an animation already under the name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null and a log line when there is none.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    size_t count() const { return animations_.size(); }

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace tern
