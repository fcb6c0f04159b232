#pragma once
// What an armature reports: its movements starting and ending, and the named key frames it passes.
// Derive from these and connect through ArmatureAnimation; a receiver destroyed first disconnects itself.

#include <string>

#include "engine/armature/ArmatureSignal.h"

namespace tern {

class Armature;
class Bone;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureMovementReceiver : public ArmatureReceiverBase {
public:
    // START when a movement begins, LOOP_COMPLETE at the end of each lap of a looping one, COMPLETE when a
    // non-looping one ends.
    virtual void onMovementEvent(Armature* armature, MovementEventType type,
                                 const std::string& movementID) = 0;
};

class ArmatureFrameReceiver : public ArmatureReceiverBase {
public:
    // A named event of the playing movement at `frameIndex`; `bone` is the bone it belongs to.
    virtual void onFrameEvent(Bone* bone, const std::string& eventName, int frameIndex) = 0;
};

}  // namespace tern
