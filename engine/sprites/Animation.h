#pragma once
// Frame animations: a list of sprite frames with a delay each, and the action that plays one on a sprite.

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Array.h"
#include "engine/sprites/SpriteFrame.h"

namespace tern {

class Animation : public Ref {
public:
    static Animation* create() { return createObject<Animation>(); }
    // `frames` holds SpriteFrame objects; anything else is skipped.
    static Animation* createWithSpriteFrames(const Array* frames, float delayPerUnit, unsigned loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    // A frame of a loaded sheet; a missing one is skipped (the cache logs it).
    void addSpriteFrameWithName(const std::string& name);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float delay) { delay_ = delay > 0 ? delay : 0; }
    // How often the frames play in one Animate; at least 1.
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    // Whether Animate puts the sprite's earlier frame back when it stops.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // One pass through the frames, in seconds.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Shows frame i of the animation from time i × delay; lasts the animation's duration times its loops.
// Its target must be a Sprite (on any other node it does nothing).
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    long shownIndex_ = -1;
};

}  // namespace tern
