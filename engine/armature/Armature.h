#pragma once
// A skeletal animation on stage: the bones of a named armature, each drawn with a sprite frame, posed
// by the movement its animation plays. It animates by its own per-frame update, so pausing the node's
// schedule freezes it. Colour and opacity set on it tint every bone.

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Node.h"

namespace tern {

class Armature : public Node {
public:
    // An armature added to the ArmatureDataManager under this name; null (and a log line) when unknown.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    ~Armature() override;

    const std::string& getName() const { return data_->name; }
    const ArmatureData& getArmatureData() const { return *data_; }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }

    // Null when the armature has no such bone.
    Bone* getBone(const std::string& boneName) const;
    Bone* getBoneAt(size_t index) const { return bones_[index].get(); }
    size_t getBoneCount() const { return bones_.size(); }
    // The bounding box of the bone's current display in the armature's parent's space; a hidden bone
    // gives an empty rectangle at its origin, an unknown one an empty rectangle at (0, 0).
    Rect getBoneBoundingBox(const std::string& boneName) const;

    // Places the bones whose pose changed since the last call (the animation does this itself).
    void refreshBones() { placeBones(false); }

    void update(float dt) override;
    void describe(NodeDescription& description) const override;

private:
    void placeBones(bool force);
    Rect restBounds() const;

    std::shared_ptr<const ArmatureData> data_;
    std::vector<RefPtr<Bone>> bones_;  // in the skeleton file's order
    std::unique_ptr<ArmatureAnimation> animation_;
    Point skeletonOrigin_;  // where the skeleton's origin sits in node space
};

}  // namespace tern
