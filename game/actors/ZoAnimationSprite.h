#pragma once
// A sprite that plays a range of sprite-sheet frames by itself: a number of loops (or for ever), back and
// forth when ping-pong is on, then completion callbacks and, when asked, its own removal.

#include <string>

#include "engine/base/Array.h"
#include "engine/sprites/Sprite.h"
#include "ui/widgets/ZoHandler.h"

class ZoAnimationSprite : public tern::Sprite {
public:
    static constexpr int kLoopForever = -1;
    // As the rate: keep the one of the previous animation.
    static constexpr float kKeepRate = -1;

    // The frames of a sheet, in the order the file lists them. Null when the sheet cannot be loaded.
    static ZoAnimationSprite* createWithPlist(const std::string& plistFile);
    // The caller's list of sprite frames, kept as it is.
    static ZoAnimationSprite* createWithFrames(tern::Array* frames);

    bool addFrames(const std::string& plistFile);
    bool addFrames(const std::string& plistFile, const std::string& textureFile);
    void addFrames(tern::Array* frames) { addFrames(frames, 0); }
    void addFrames(tern::Array* frames, int index);

    // Plays frames startFrame..endFrame (1-based, either order) at `fps` frames a second. Ignored, with a
    // log line, when a frame is out of range or no rate is known.
    template <typename T>
    void startAnimation(int startFrame, int endFrame, int loops, ZoMethod<T> callback, T* target, float fps,
                        bool pingPong = false, bool removeWhenDone = false) {
        start({startFrame, endFrame, loops, fps, pingPong, removeWhenDone}, ZoCallback(target, callback), {});
    }
    template <typename T>
    void startAnimation(int startFrame, int endFrame, int loops, ZoMethod<T, tern::Node*> callback, T* target,
                        float fps, bool pingPong = false, bool removeWhenDone = false) {
        start({startFrame, endFrame, loops, fps, pingPong, removeWhenDone}, {},
              ZoHandler<tern::Node*>(target, callback));
    }
    // Without callbacks.
    void startAnimation(int startFrame, int endFrame, int loops, float fps, bool pingPong = false,
                        bool removeWhenDone = false) {
        start({startFrame, endFrame, loops, fps, pingPong, removeWhenDone}, {}, {});
    }
    void stopAnimaiton();

    // One frame towards the end (or, going back, towards the start).
    void increaseCurrentIndex();
    int getFrameCount() const { return static_cast<int>(frames_ ? frames_->count() : 0); }
    void removeObjectItself();

    bool isAnimating() const { return isRunning_; }
    int getCurrentIndex() const { return currentIndex_; }
    int getLoopsDone() const { return loopsDone_; }
    float getFrameInterval() const { return frameInterval_; }

    void update(float dt) override;
    void describe(tern::NodeDescription& description) const override;

private:
    struct Play {
        int startFrame;
        int endFrame;
        int loops;
        float fps;
        bool pingPong;
        bool removeWhenDone;
    };
    void start(const Play& play, ZoCallback callback, ZoHandler<tern::Node*> nodeCallback);
    bool isValidIndex(int index) const { return index >= 0 && index < getFrameCount(); }
    void showFrame(int index);
    // Shows the current frame and moves on; false when this frame's update ends here (a ping-pong turn,
    // or the animation finished).
    bool advance();
    void finish();

    tern::RefPtr<tern::Array> frames_;
    int startIndex_ = 0;
    int endIndex_ = 0;
    int currentIndex_ = 0;
    int loopsDone_ = 0;
    int loops_ = 1;
    float frameInterval_ = 0;
    float elapsed_ = 0;
    ZoCallback callback_;
    ZoHandler<tern::Node*> nodeCallback_;
    bool pingPong_ = false;
    bool isForward_ = true;
    bool isRunning_ = false;
    bool removeWhenDone_ = false;
};
