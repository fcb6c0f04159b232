#pragma once
// Plays an armature's movements: advances the play head by the frame step, poses the bones from the key
// frames, and reports movement and frame events to connected receivers.

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureReceivers.h"
#include "engine/armature/ArmatureSignal.h"

namespace tern {

class Armature;

class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature& armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts a movement from its first frame, the same one again included. -1 takes the movement's own
    // value: `durationTo` frames of blending from the pose on screen, `durationTween` frames for one
    // play-through, `loop` 0 once or 1 repeating. An unknown name changes nothing (and logs).
    void play(const std::string& movementName, int durationTo = -1, int durationTween = -1, int loop = -1);
    // The same by position in the skeleton file.
    void playByIndex(int index, int durationTo = -1, int durationTween = -1, int loop = -1);
    // Ends the movement where it is, without a completion event.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }

    // Play-back speed: 1 is the movement's own pace, 2 twice as fast, 0 frozen.
    void setSpeedScale(float scale) { speedScale_ = scale > 0 ? scale : 0; }
    float getSpeedScale() const { return speedScale_; }
    void setAnimationScale(float scale) { setSpeedScale(scale); }
    float getAnimationScale() const { return speedScale_; }

    // The movement played last; empty before the first play.
    const std::string& getCurrentMovementID() const;
    // A movement is running: started, not stopped, paused or completed.
    bool isPlaying() const { return movement_ && playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // The last non-looping movement reached its end.
    bool isComplete() const { return complete_; }
    // The play head in the movement's frames.
    float getCurrentFrame() const { return static_cast<float>(head_); }
    int getMovementCount() const { return static_cast<int>(data_.movements.size()); }
    bool hasMovement(const std::string& movementName) const { return data_.findMovement(movementName) >= 0; }

    void connectMovementEvent(ArmatureMovementReceiver* receiver) { movementSignal_.connect(receiver); }
    void disconnectMovementEvent(ArmatureMovementReceiver* receiver) { movementSignal_.disconnect(receiver); }
    void connectFrameEvent(ArmatureFrameReceiver* receiver) { frameSignal_.connect(receiver); }
    void disconnectFrameEvent(ArmatureFrameReceiver* receiver) { frameSignal_.disconnect(receiver); }

    // One frame step of `dt` seconds: moves the head, poses the bones and queues the events it passed.
    void update(float dt);
    // Hands the queued events to the receivers, in the order they happened.
    void deliverEvents();

private:
    struct Sample {
        BonePose delta;
        float alpha = 255;
        int display = -1;
    };
    struct TrackState {
        const BoneTrack* track = nullptr;
        size_t cursor = 0;  // key at or before the head, kept between steps
    };
    struct PendingEvent {
        bool isFrameEvent = false;
        MovementEventType type = MovementEventType::START;
        const std::string* name = nullptr;
        int bone = 0;
        int frame = 0;
    };

    void bindTracks();
    Sample sampleBone(size_t bone, double head);
    void applyPose();
    void applyBlend(float progress);
    void advanceHead(double frames);
    void queueEventsUpTo(double frame);
    void queueMovementEvent(MovementEventType type);

    Armature& armature_;
    const ArmatureData& data_;
    const MovementData* movement_ = nullptr;
    std::vector<TrackState> tracks_;  // per bone
    std::vector<Sample> blendFrom_;   // per bone, the pose when a blended play began

    float speedScale_ = 1;
    double headRate_ = 1;  // movement frames per frame step
    double head_ = 0;
    double blendFrames_ = 0;
    double blendDone_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool startPending_ = false;
    size_t nextEvent_ = 0;

    std::vector<PendingEvent> pending_;
    std::vector<PendingEvent> delivering_;
    bool isDelivering_ = false;
    ArmatureSignal movementSignal_;
    ArmatureSignal frameSignal_;
};

}  // namespace tern
