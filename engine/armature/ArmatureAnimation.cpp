/*
 * Plays one movement at a time by moving a frame head along it and writing sampled key frames into
 * the armature's bones. Starting a movement binds its tracks and may first blend from the pose the
 * bones have at that moment; each update then spends its time on the blend before the head
 * advances. Events met on the way are only queued, and the armature asks for their delivery once
 * its bones are placed.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"

namespace tern {

namespace {

constexpr double kFramesPerSecond = 60.0;
// A head within this of a whole frame is on it: float frame steps must not make events fire a step late.
constexpr double kFrameSnap = 1e-4;
// Laps reported for one oversized step (a long stall); the rest are skipped over.
constexpr int kMaxLapsPerStep = 4;

double snapToFrame(double frames) {
    double whole = std::round(frames);
    return std::fabs(frames - whole) < kFrameSnap ? whole : frames;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

BonePose lerpPose(const BonePose& a, const BonePose& b, float t) {
    return BonePose{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.rotation, b.rotation, t),
                    lerp(a.scaleX, b.scaleX, t), lerp(a.scaleY, b.scaleY, t)};
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature)
    : armature_(armature),
      data_(armature.getArmatureData()),
      tracks_(data_.bones.size()),
      blendFrom_(data_.bones.size()) {
    pending_.reserve(16);
    delivering_.reserve(16);
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string kNone;
    return movement_ ? movement_->name : kNone;
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int durationTween, int loop) {
    int index = data_.findMovement(movementName);
    if (index < 0) {
        log(LogLevel::Warning, "armature \"%s\" has no movement \"%s\"", data_.name.c_str(),
            movementName.c_str());
        return;
    }
    playByIndex(index, durationTo, durationTween, loop);
}

void ArmatureAnimation::playByIndex(int index, int durationTo, int durationTween, int loop) {
    if (index < 0 || index >= getMovementCount()) {
        log(LogLevel::Warning, "armature \"%s\" has no movement number %d", data_.name.c_str(), index);
        return;
    }
    const MovementData& movement = data_.movements[static_cast<size_t>(index)];
    movement_ = &movement;
    // Movement frames covered per 60th of a second. A movement of 30 frames stretched over a
    // durationTween of 60 gives 0.5, so the head needs two steps for each frame.
    headRate_ =
        static_cast<double>(movement.duration) / (durationTween > 0 ? durationTween : movement.durationTween);
    blendFrames_ = durationTo >= 0 ? durationTo : movement.durationTo;
    // Negative arguments fall back to the movement's own settings; a loop of 0 plays once and a
    // positive one repeats.
    loop_ = loop < 0 ? movement.loop : loop > 0;
    head_ = blendDone_ = 0;
    nextEvent_ = 0;
    // START is not queued here but by the next update that runs, so a stop() before then drops it.
    playing_ = startPending_ = true;
    paused_ = complete_ = false;
    // Must come before any sampling: the old cursors index the previous movement's keys.
    bindTracks();
    if (blendFrames_ > 0) {
        for (size_t i = 0; i < blendFrom_.size(); ++i) {
            const Bone* bone = armature_.getBoneAt(i);
            blendFrom_[i] =
                Sample{bone->getAnimatedPose(), bone->getAnimatedAlpha(), bone->getDisplayIndex()};
        }
        applyBlend(0);
    } else {
        applyPose();
    }
    armature_.refreshBones();
}

void ArmatureAnimation::stop() {
    // Bones keep their pose, and events already queued still go out with the next delivery.
    playing_ = false;
    startPending_ = false;
}

void ArmatureAnimation::bindTracks() {
    for (TrackState& state : tracks_) state = TrackState();
    for (const BoneTrack& track : movement_->tracks) tracks_[static_cast<size_t>(track.bone)].track = &track;
}

// The bone's pose at `head`: the key frame span around it interpolated, or its rest pose without a track.
ArmatureAnimation::Sample ArmatureAnimation::sampleBone(size_t bone, double head) {
    TrackState& state = tracks_[bone];
    if (!state.track) return Sample{BonePose(), 255, data_.bones[bone].restDisplay};
    const std::vector<KeyFrame>& keys = state.track->keys;
    // The cursor remembers the last span, so a head moving forward scans only the keys it passes.
    // When the head has gone back, as after a loop, the search restarts at the first key. A track
    // needs at least one key.
    if (keys[state.cursor].frame > head) state.cursor = 0;
    while (state.cursor + 1 < keys.size() && keys[state.cursor + 1].frame <= head) ++state.cursor;
    const KeyFrame& from = keys[state.cursor];
    // Before the first key and after the last, that key's values are held.
    if (state.cursor + 1 == keys.size() || head <= from.frame)
        return Sample{from.delta, from.alpha, from.display};
    const KeyFrame& to = keys[state.cursor + 1];
    // Here from.frame < head < to.frame, so the divisor is positive. With keys at 0 and 10, a head
    // at 4 gives 0.4 before easing.
    float t = static_cast<float>((head - from.frame) / (to.frame - from.frame));
    t = applyEasing(movement_->easing, t);
    return Sample{lerpPose(from.delta, to.delta, t), lerp(from.alpha, to.alpha, t), from.display};
}

void ArmatureAnimation::applyPose() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Sample sample = sampleBone(i, head_);
        armature_.getBoneAt(i)->setAnimatedPose(sample.delta, sample.alpha, sample.display);
    }
}

// Blending moves each bone from where it was towards the movement's first frame; the display switches at
// once.
void ArmatureAnimation::applyBlend(float progress) {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Sample target = sampleBone(i, 0);
        const Sample& from = blendFrom_[i];
        armature_.getBoneAt(i)->setAnimatedPose(lerpPose(from.delta, target.delta, progress),
                                                lerp(from.alpha, target.alpha, progress), target.display);
    }
}

void ArmatureAnimation::update(float dt) {
    if (!movement_ || !playing_ || paused_) return;
    // Snapped before scaling, so a float dt of about 1/60 counts as exactly one step at normal
    // speed.
    double steps = snapToFrame(dt * kFramesPerSecond) * speedScale_;
    if (startPending_) {
        startPending_ = false;
        queueMovementEvent(MovementEventType::START);
    }
    if (blendDone_ < blendFrames_) {
        // Time left over from the blend goes to the head in the same update. With 4 of 5 blend
        // frames done and 3 steps to spend, 1 ends the blend and 2 move the head.
        double used = std::min(steps, blendFrames_ - blendDone_);
        blendDone_ += used;
        steps -= used;
        if (blendDone_ < blendFrames_) {
            applyBlend(static_cast<float>(blendDone_ / blendFrames_));
            return;
        }
    }
    advanceHead(steps * headRate_);
    applyPose();
}

void ArmatureAnimation::advanceHead(double frames) {
    const double duration = movement_->duration;
    head_ = snapToFrame(head_ + frames);
    if (!loop_) {
        if (head_ >= duration) {
            head_ = duration;
            // The last events are queued ahead of COMPLETE, and clearing playing_ makes later
            // updates return early, so COMPLETE comes once per play.
            queueEventsUpTo(duration);
            queueMovementEvent(MovementEventType::COMPLETE);
            playing_ = false;
            complete_ = true;
            return;
        }
        queueEventsUpTo(head_);
        return;
    }
    for (int lap = 0; head_ >= duration; ++lap) {
        queueEventsUpTo(duration);
        queueMovementEvent(MovementEventType::LOOP_COMPLETE);
        // With a duration of 10 and a head at 95, three laps subtract to 65 and the fourth takes
        // the remainder, 5. Four LOOP_COMPLETE events are queued instead of nine.
        head_ = lap + 1 < kMaxLapsPerStep ? head_ - duration : std::fmod(head_, duration);
        nextEvent_ = 0;
    }
    queueEventsUpTo(head_);
}

void ArmatureAnimation::queueEventsUpTo(double frame) {
    const std::vector<FrameEventData>& events = movement_->events;
    // Relies on events sorted by frame, since the scan stops at the first later one. nextEvent_
    // keeps an event from being queued twice in a lap.
    for (; nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) {
        const FrameEventData& event = events[nextEvent_];
        pending_.push_back(
            PendingEvent{true, MovementEventType::START, &event.name, event.bone, event.frame});
    }
}

void ArmatureAnimation::queueMovementEvent(MovementEventType type) {
    // Keeps the name of the movement that caused the event, even if a receiver starts another
    // before it is delivered.
    pending_.push_back(PendingEvent{false, type, &movement_->name, 0, 0});
}

void ArmatureAnimation::deliverEvents() {
    if (pending_.empty() || isDelivering_) return;
    isDelivering_ = true;
    // Receivers may start a movement or cause new events during the loop. Those land in pending_
    // and wait for a later call, so the list being walked does not change, and isDelivering_ turns
    // nested calls away.
    delivering_.swap(pending_);
    for (const PendingEvent& event : delivering_) {
        if (event.isFrameEvent) {
            Bone* bone = armature_.getBoneAt(static_cast<size_t>(event.bone));
            frameSignal_.emit([&](ArmatureReceiverBase* receiver) {
                static_cast<ArmatureFrameReceiver*>(receiver)->onFrameEvent(bone, *event.name, event.frame);
            });
        } else {
            movementSignal_.emit([&](ArmatureReceiverBase* receiver) {
                static_cast<ArmatureMovementReceiver*>(receiver)->onMovementEvent(&armature_, event.type,
                                                                                  *event.name);
            });
        }
    }
    delivering_.clear();
    isDelivering_ = false;
}

}  // namespace tern
