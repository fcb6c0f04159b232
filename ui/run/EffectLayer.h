#pragma once
// Full-screen effects of a run, above the world and below the HUD: the white fade of a scenery change
// and the mist that rolls in and out.

#include <string>

#include "engine/armature/ArmatureReceivers.h"
#include "engine/scene/Layer.h"

namespace tern {
class Armature;
class LayerColor;
}  // namespace tern
class GameScene;

class EffectLayer : public tern::Layer, public tern::ArmatureMovementReceiver {
public:
    static EffectLayer* nodeWithTheGame(GameScene* scene);
    using tern::Layer::init;
    bool init(GameScene* scene);

    void showChangeSceneryAnim(float fadeIn, float hold, float fadeOut);
    void showMist();
    void showMist(float seconds);
    void hideMist(float dt);

    tern::Armature* getMist() const { return mist; }
    tern::LayerColor* getFlash() const { return flash; }

    void onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                         const std::string& movementID) override;

    void describe(tern::NodeDescription& description) const override;

private:
    GameScene* gameScene = nullptr;
    tern::Armature* mist = nullptr;
    tern::LayerColor* flash = nullptr;
};
