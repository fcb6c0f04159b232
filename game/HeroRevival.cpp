/*
 * Pauses the run at each death, reports where it happened and lets the HUD offer or refuse a
 * revival, depending on how many revivals have been carried out.
 */
#include "game/HeroRevival.h"

#include <cstdio>

#include "game/GameLayer.h"
#include "game/RunView.h"
#include "game/actors/Player.h"
#include "platform/AnalyticsBridge.h"

namespace {

constexpr double kPointsPerMetre = 60;
constexpr int kBandMetres = 500;

}  // namespace

std::string HeroRevival::deadPosBand(double heroX) {
    // The cast drops the fraction: 93000 points are 1550 metres, 3.1 bands, so band 3 and
    // "1500-2000"; exactly 30000 points already give "500-1000".
    long band = static_cast<long>(heroX / kPointsPerMetre / kBandMetres);
    char text[48];
    std::snprintf(text, sizeof(text), "%ld-%ld", band * kBandMetres, (band + 1) * kBandMetres);
    return text;
}

// One revival per run: the second death goes straight to the end of the run.
void HeroRevival::onHeroDead() {
    layer_.pauseGame();
    AnalyticsBridge::addCustomEvent("dead_pos", deadPosBand(layer_.getHeroAbsoluteX()));
    RunView* hud = layer_.getHudLayer();
    if (!hud) return;
    if (reviveTimes_ > 0) {
        hud->menuOnReliveCancel();
    } else {
        hud->popReliveDialog();
    }
}

void HeroRevival::revive() {
    reviveTimes_ += 1;
    Player* hero = layer_.getHero();
    hero->doResetRoleSkill();
    hero->doRelive();
    layer_.resumeGame();
}
