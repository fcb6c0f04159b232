#pragma once
// Full-screen effects of a run, above the world and below the HUD: the flash of a perfect hit, the
// burst of a sprint good, the white fade of a scenery change and the mist that rolls in and out. Every
// effect plays its movement with the movement's own timing.

#include <string>

#include "engine/armature/ArmatureReceivers.h"
#include "engine/scene/Layer.h"
#include "game/RunEffects.h"

namespace tern {
class Armature;
class LayerColor;
}  // namespace tern
class GameScene;

class EffectLayer : public tern::Layer, public tern::ArmatureMovementReceiver, public RunEffects {
public:
    static EffectLayer* nodeWithTheGame(GameScene* scene);
    // The effects layer a run scene shows, if it has one.
    static EffectLayer* of(const GameScene* scene);
    using tern::Layer::init;
    bool init(GameScene* scene);

    void showPerfectEffect() override;
    // A new burst each time, so that bursts can overlap; each removes itself when it has played.
    void showPropAnim();
    void showChangeSceneryAnim(float fadeIn, float hold, float fadeOut) override;
    void showMist();
    void showMist(float seconds) override;
    void hideMist(float dt);

    tern::Armature* getMist() const { return mist; }
    tern::Armature* getPerfect() const { return perfect; }
    tern::LayerColor* getFlash() const { return flash; }

    void onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                         const std::string& movementID) override;

    void describe(tern::NodeDescription& description) const override;

private:
    GameScene* gameScene = nullptr;
    tern::Armature* mist = nullptr;
    tern::Armature* perfect = nullptr;
    tern::LayerColor* flash = nullptr;
};
