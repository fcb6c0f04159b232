/*
 * Keeps one set of makers for the whole program and calls the matching one per layer; an empty
 * maker gives a Made whose two pointers are null.
 */
#include "game/RunScreenFactory.h"

#include "engine/base/Log.h"

void RunScreenFactory::install(Makers makers) {
    installed() = std::move(makers);
}

// Built on the first call, so install works even during static initialisation.
RunScreenFactory::Makers& RunScreenFactory::installed() {
    static Makers makers;
    return makers;
}

RunScreenFactory::Made<RunView> RunScreenFactory::makeHud(GameScene* scene) {
    if (!installed().hud) {
        tern::log(tern::LogLevel::Error, "no run screen is installed: the run has no HUD");
        return {};
    }
    return installed().hud(scene);
}

RunScreenFactory::Made<RunEffects> RunScreenFactory::makeEffects(GameScene* scene) {
    if (!installed().effects) {
        tern::log(tern::LogLevel::Error, "no run screen is installed: the run has no effects layer");
        return {};
    }
    return installed().effects(scene);
}
