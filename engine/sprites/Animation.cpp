/*
 * Builds frame lists and plays them on a sprite. Both list factories end in addSpriteFrame(),
 * which drops null frames, so update() can use each stored frame unchecked. Animate turns the
 * action's progress into a frame index across all loops and touches the sprite only when that
 * index changes.
 */
#include "engine/sprites/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace tern {

namespace {
// Frame steps add up to a hair under a frame boundary in single precision.
constexpr float kUnitEpsilon = 1e-4f;
}  // namespace

Animation* Animation::createWithSpriteFrames(const Array* frames, float delayPerUnit, unsigned loops) {
    std::vector<SpriteFrame*> list;
    if (frames) {
        for (Ref* object : *frames) {
            if (auto* frame = dynamic_cast<SpriteFrame*>(object)) list.push_back(frame);
        }
    }
    return createWithSpriteFrames(list, delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

Animate* Animate::create(Animation* animation) {
    return createObject<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    // The duration is computed once here, while update() reads the frames and loops afresh. Frames
    // added later therefore share the old duration instead of lengthening it.
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Stays null unless restoring is asked for, and stop() takes null to mean that the last frame
    // shown remains.
    originalFrame_ = sprite && animation_->getRestoreOriginalFrame() ? sprite->displayFrame() : nullptr;
    // No frame has index -1, so the first update after a restart sets its frame even if the
    // previous run ended on the same one.
    shownIndex_ = -1;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && originalFrame_) sprite->setDisplayFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const long count = static_cast<long>(frames.size());
    const long total = count * static_cast<long>(animation_->getLoops());
    // Progress counts through all loops: with 4 frames and 2 loops, t = 0.625 gives index 5, which
    // the remainder below turns into frame 1. At t = 1 the product is 8, one past the end, so the
    // minimum holds it at 7, the last frame.
    const long index =
        std::min(total - 1, static_cast<long>(std::floor(t * static_cast<float>(total) + kUnitEpsilon)));
    if (index == shownIndex_) return;
    shownIndex_ = index;
    sprite->setDisplayFrame(frames[static_cast<size_t>(index % count)].get());
}

}  // namespace tern
