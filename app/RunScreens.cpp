/*
 * Supplies the run scene's factory with two makers, each building its layer for a given scene only
 * when called.
 */
#include "app/RunScreens.h"

#include "game/RunScreenFactory.h"
#include "ui/run/EffectLayer.h"
#include "ui/run/HudLayer.h"

void installRunScreens() {
    RunScreenFactory::Makers makers;
    makers.hud = [](GameScene* scene) {
        HudLayer* hud = HudLayer::nodeWithTheGame(scene);
        // Both members point to the one HUD, not to two layers.
        return RunScreenFactory::Made<RunView>{hud, hud};
    };
    makers.effects = [](GameScene* scene) {
        EffectLayer* effects = EffectLayer::nodeWithTheGame(scene);
        return RunScreenFactory::Made<RunEffects>{effects, effects};
    };
    RunScreenFactory::install(std::move(makers));
}
