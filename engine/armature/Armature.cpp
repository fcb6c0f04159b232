/*
 * Builds a skeleton of bones from shared armature data and keeps it posed from frame to frame.
 * Setup creates the bones, adds their display nodes as children and measures the rest pose, which
 * fixes the content size and the offset used in later placements. On each update the animation
 * works out the poses first, then the bones are placed, and queued events go out last.
 */
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"

namespace tern {

Armature* Armature::create(const std::string& name) {
    return createObject<Armature>(name);
}

Armature::~Armature() = default;

bool Armature::init(const std::string& name) {
    data_ = ArmatureDataManager::getInstance()->shareArmatureData(name);
    if (!data_) {
        log(LogLevel::Error, "no armature named \"%s\" was added", name.c_str());
        return false;
    }
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    bones_.resize(data_->bones.size());
    // updateOrder must list a parent before its children: the parent is looked up in bones_, and a
    // slot not filled yet would hand the child a null parent.
    for (int index : data_->updateOrder) {
        const BoneData& bone = data_->bones[static_cast<size_t>(index)];
        Bone* parent = bone.parent >= 0 ? bones_[static_cast<size_t>(bone.parent)].get() : nullptr;
        bones_[static_cast<size_t>(index)] = Bone::create(this, bone, parent);
        if (!bones_[static_cast<size_t>(index)]) return false;
    }
    // File order among equal z: children of equal z draw in the order they were added.
    for (const RefPtr<Bone>& bone : bones_) addChild(bone->getDisplayRenderNode(), bone->getBoneData().z);
    placeBones(true);
    // The content box is the rest pose's extent, with its bottom-left corner at the node's origin.
    Rect bounds = restBounds();
    skeletonOrigin_ = Point() - bounds.origin;
    setContentSize(bounds.size);
    // Forced, because the origin changed while the poses did not. If the rest box starts at (-40,
    // -10), skeletonOrigin_ is (40, 10) and this pass brings the corner to (0, 0).
    placeBones(true);
    animation_ = std::make_unique<ArmatureAnimation>(*this);
    scheduleUpdate();
    return true;
}

Rect Armature::restBounds() const {
    bool any = false;
    Rect bounds;
    for (const RefPtr<Bone>& bone : bones_) {
        const Node* display = bone->getDisplayRenderNode();
        if (!display->isVisible()) continue;
        bounds = any ? bounds.unionWithRect(display->boundingBox()) : display->boundingBox();
        // The first visible box replaces the default Rect rather than being joined to it.
        any = true;
    }
    return bounds;
}

void Armature::placeBones(bool force) {
    for (int index : data_->updateOrder)
        bones_[static_cast<size_t>(index)]->updateWorldPose(skeletonOrigin_, force);
}

Bone* Armature::getBone(const std::string& boneName) const {
    int index = data_->findBone(boneName);
    return index >= 0 ? bones_[static_cast<size_t>(index)].get() : nullptr;
}

Rect Armature::getBoneBoundingBox(const std::string& boneName) const {
    const Bone* bone = getBone(boneName);
    if (!bone) {
        log(LogLevel::Warning, "armature \"%s\" has no bone \"%s\"", getName().c_str(), boneName.c_str());
        return Rect();
    }
    const AffineTransform& toParent = nodeToParentTransform();
    const Node* display = bone->getDisplayRenderNode();
    if (!display->isVisible()) {
        const BonePose& pose = bone->getWorldPose();
        return Rect(toParent.apply(skeletonOrigin_ + Point(pose.x, pose.y)), Size());
    }
    return toParent.apply(display->boundingBox());
}

void Armature::update(float dt) {
    // A receiver may remove or release this armature while it hears an event.
    RefPtr<Armature> keepAlive(this);
    animation_->update(dt);
    placeBones(false);
    // Delivered after placing, so receivers find the bones in this frame's pose.
    animation_->deliverEvents();
}

void Armature::describe(NodeDescription& description) const {
    description.kind = "Armature";
    description.extra["movement"] = animation_->getCurrentMovementID();
}

}  // namespace tern
