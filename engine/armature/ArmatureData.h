#pragma once
// The parsed, immutable description of an armature: bones at rest, their displays, and the movements.

#include <string>
#include <vector>

#include "engine/armature/TweenEasing.h"
#include "engine/base/Geometry.h"

namespace tern {

// A bone's pose relative to its parent: position in the parent's space, rotation (degrees clockwise)
// and scale relative to the parent's.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct DisplayData {
    std::string frameName;
    Point offset;  // centre of the picture in the bone's space
    bool additive = false;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into ArmatureData::bones, -1 for a root
    int z = 0;
    BonePose rest;
    int restDisplay = -1;
    std::vector<DisplayData> displays;
};

// The pose of one bone at one frame, relative to its rest pose: offsets added, scales multiplied.
struct KeyFrame {
    int frame = 0;
    BonePose delta;
    float alpha = 255;
    int display = -1;
};

struct BoneTrack {
    int bone = 0;
    std::vector<KeyFrame> keys;  // by strictly increasing frame
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    int bone = 0;
};

struct MovementData {
    std::string name;
    int duration = 1;
    bool loop = false;
    int durationTo = 0;
    int durationTween = 1;
    TweenEasing easing = TweenEasing::Linear;
    std::vector<BoneTrack> tracks;
    std::vector<FrameEventData> events;  // by frame, file order for equal frames
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<int> updateOrder;  // bone indices, every parent before its children
    std::vector<MovementData> movements;

    int findBone(const std::string& boneName) const {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == boneName) return static_cast<int>(i);
        return -1;
    }
    int findMovement(const std::string& movementName) const {
        for (size_t i = 0; i < movements.size(); ++i)
            if (movements[i].name == movementName) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace tern
