/*
 * Plays a range of sprite frames at a fixed rate, looping or going back and forth, and reports the
 * end through callbacks. Frames are loaded or handed in first, since start() refuses a range
 * outside the list. It then schedules update(), which turns elapsed time into calls of advance();
 * that shows a frame, picks the next one and calls finish() after the last loop.
 */
#include "game/actors/ZoAnimationSprite.h"

#include "engine/base/Log.h"
#include "engine/sprites/SpriteFrameCache.h"

using namespace tern;

ZoAnimationSprite* ZoAnimationSprite::createWithPlist(const std::string& plistFile) {
    return createObjectWith<ZoAnimationSprite>(
        [&](ZoAnimationSprite& sprite) { return sprite.init() && sprite.addFrames(plistFile); });
}

ZoAnimationSprite* ZoAnimationSprite::createWithFrames(Array* frames) {
    return createObjectWith<ZoAnimationSprite>([&](ZoAnimationSprite& sprite) {
        if (!sprite.init()) return false;
        sprite.addFrames(frames);
        return true;
    });
}

bool ZoAnimationSprite::addFrames(const std::string& plistFile) {
    return addFrames(plistFile, "");
}

bool ZoAnimationSprite::addFrames(const std::string& plistFile, const std::string& textureFile) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    const bool loaded = textureFile.empty() ? cache->addSpriteFramesWithFile(plistFile)
                                            : cache->addSpriteFramesWithFile(plistFile, textureFile);
    if (!loaded) return false;
    // Frames from another plist are appended to those already held, while the array overload below
    // replaces the list.
    if (!frames_) frames_ = Array::create();
    for (const std::string& name : cache->frameNamesOfFile(plistFile))
        if (SpriteFrame* frame = cache->spriteFrameByName(name)) frames_->addObject(frame);
    showFrame(0);
    return true;
}

void ZoAnimationSprite::addFrames(Array* frames, int index) {
    frames_ = frames;
    showFrame(index);
}

void ZoAnimationSprite::showFrame(int index) {
    // A bad index, or an entry that is not a sprite frame, leaves the present picture in place.
    if (!isValidIndex(index)) return;
    if (auto* frame = dynamic_cast<SpriteFrame*>(frames_->objectAtIndex(static_cast<size_t>(index))))
        setDisplayFrame(frame);
}

void ZoAnimationSprite::start(const Play& play, ZoCallback callback, ZoHandler<Node*> nodeCallback) {
    // Callers count frames from 1, the list from 0.
    const int first = play.startFrame - 1;
    const int last = play.endFrame - 1;
    // kKeepRate reuses the interval of the last play; 10 fps gives 0.1 s. Any other rate of zero
    // or less becomes 0 and is refused below, before a running play is touched.
    const float interval = play.fps == kKeepRate ? frameInterval_ : (play.fps > 0 ? 1 / play.fps : 0);
    if (!isValidIndex(first) || !isValidIndex(last) || interval <= 0) {
        log(LogLevel::Warning, "ZoAnimationSprite: cannot play frames %d to %d of %d at %.2f fps",
            play.startFrame, play.endFrame, getFrameCount(), static_cast<double>(play.fps));
        return;
    }
    if (isRunning_) stopAnimaiton();
    callback_ = std::move(callback);
    nodeCallback_ = std::move(nodeCallback);
    elapsed_ = 0;
    isRunning_ = true;
    startIndex_ = first;
    endIndex_ = last;
    // The first frame is not shown here but by advance(), one interval later.
    currentIndex_ = first;
    loops_ = play.loops;
    frameInterval_ = interval;
    pingPong_ = play.pingPong;
    removeWhenDone_ = play.removeWhenDone;
    isForward_ = true;
    loopsDone_ = 0;
    scheduleUpdateWithPriority(-1);
    resumeSchedulerAndActions();
}

// Halts on the current picture without calling the callbacks.
void ZoAnimationSprite::stopAnimaiton() {
    isRunning_ = false;
    unscheduleUpdate();
}

void ZoAnimationSprite::increaseCurrentIndex() {
    // With a single frame, the step below would move off the range.
    if (startIndex_ == endIndex_) return;
    // Towards the end while going forward; the range may run backwards (start after end).
    const int target = isForward_ ? endIndex_ : startIndex_;
    currentIndex_ += currentIndex_ < target ? 1 : -1;
}

void ZoAnimationSprite::update(float dt) {
    if (!isRunning_) return;
    elapsed_ += dt;
    // A long frame may cover several steps: at an interval of 0.1 s, 0.25 s advances twice and
    // keeps 0.05 s for the next update.
    while (elapsed_ >= frameInterval_) {
        elapsed_ -= frameInterval_;
        // After finish() the sprite may already be destroyed, so no member may be touched past
        // this point.
        if (!advance()) return;
    }
}

// Returns whether update() may go on in this frame. Over indices 0 to 2, one plain loop shows 0,
// 1, 2 and one ping-pong loop shows 0, 1, 2, 1, 0, counted on the return to the start.
bool ZoAnimationSprite::advance() {
    showFrame(currentIndex_);
    if (currentIndex_ == endIndex_) {
        // A one-frame range has nowhere to turn; it counts its loops like a plain one.
        if (pingPong_ && startIndex_ != endIndex_) {
            isForward_ = false;
            increaseCurrentIndex();
            return false;  // the turn ends this frame's advance
        }
        // The count is raised before the test, so a loops value of 0 is not matched and play goes
        // on until stopped.
        if (++loopsDone_ == loops_) {
            finish();
            return false;
        }
        currentIndex_ = startIndex_;
        return true;
    }
    if (currentIndex_ == startIndex_ && !isForward_) {
        if (++loopsDone_ == loops_) {
            finish();
            return false;
        }
        isForward_ = true;
    }
    increaseCurrentIndex();
    return true;
}

void ZoAnimationSprite::finish() {
    RefPtr<ZoAnimationSprite> keep(this);  // a callback or the removal may drop the last reference
    // Play is stopped first, so the callbacks find the sprite no longer running.
    stopAnimaiton();
    callback_();
    nodeCallback_(this);
    if (removeWhenDone_) removeObjectItself();
}

void ZoAnimationSprite::removeObjectItself() {
    removeFromParentAndCleanup(true);
}

void ZoAnimationSprite::describe(NodeDescription& description) const {
    Sprite::describe(description);
    description.kind = "ZoAnimationSprite";
    description.extra["running"] = isRunning_;
}
