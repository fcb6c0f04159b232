#pragma once
// One bone of a live armature: its animated pose, its place in the armature, and the sprite that shows
// its current display.

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Ref.h"
#include "engine/sprites/Sprite.h"

namespace tern {

class Armature;

class Bone : public Ref {
public:
    // Made by the armature; `parent` is posed before this bone.
    static Bone* create(Armature* armature, const BoneData& data, Bone* parent);
    Bone() = default;
    bool init(Armature* armature, const BoneData& data, Bone* parent);

    const std::string& getName() const { return data_->name; }
    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const { return parent_; }
    const BoneData& getBoneData() const { return *data_; }

    // The sprite of the current display, a child of the armature: its bounding box (in the armature's
    // space) is the display's. Hidden while the display index is -1.
    Node* getDisplayRenderNode() const { return sprite_.get(); }
    int getDisplayIndex() const { return displayIndex_; }
    // Shows another display now; -1 hides the bone. Out of range: ignored with a log line.
    void changeDisplayByIndex(int index);

    // The animated part of the pose, relative to the rest pose. Only a real change marks the bone dirty.
    void setAnimatedPose(const BonePose& delta, float alpha, int displayIndex);
    const BonePose& getAnimatedPose() const { return delta_; }
    float getAnimatedAlpha() const { return alpha_; }

    // The bone's pose in the armature's skeleton space (rotations summed, scales multiplied).
    const BonePose& getWorldPose() const { return world_; }
    // Recomputes the skeleton-space pose when this bone or its parent changed since the last call, then
    // places the sprite; `origin` is where the skeleton's origin sits in the armature's node space.
    // True when the pose changed.
    bool updateWorldPose(const Point& origin, bool force);

private:
    void applyDisplay();
    void placeSprite(const Point& origin);

    Armature* armature_ = nullptr;
    const BoneData* data_ = nullptr;
    Bone* parent_ = nullptr;
    RefPtr<Sprite> sprite_;
    std::vector<RefPtr<SpriteFrame>> frames_;  // per display; null when the sheet lacks the frame

    BonePose delta_;
    float alpha_ = 255;
    int displayIndex_ = -1;
    BonePose world_;
    bool poseDirty_ = true;
    bool changedThisUpdate_ = false;
};

}  // namespace tern
