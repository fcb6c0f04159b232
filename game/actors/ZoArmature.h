#pragma once
// A self-contained skeletal effect: plays one movement at half speed and removes itself when that
// movement completes.

#include <string>

#include "engine/armature/ArmatureReceivers.h"
#include "engine/scene/Node.h"

namespace tern {
class Armature;
}

class ZoArmature : public tern::Node, public tern::ArmatureMovementReceiver {
public:
    // Null when no armature of that name was added.
    static ZoArmature* create(const std::string& armatureName);
    using tern::Node::init;
    bool init(const std::string& armatureName);

    void play(const std::string& movementName);
    // Only the completion of the movement given to play removes the node.
    void OnAnimationEvent(tern::Armature* armature, tern::MovementEventType type, const std::string& name);
    void getRemove();

    tern::Armature* getArmature() const { return armature_; }
    const std::string& getMovement() const { return movement_; }
    void describe(tern::NodeDescription& description) const override;

private:
    void onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                         const std::string& movementID) override {
        OnAnimationEvent(armature, type, movementID);
    }

    tern::Armature* armature_ = nullptr;
    std::string movement_;
};
