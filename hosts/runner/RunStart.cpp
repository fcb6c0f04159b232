/*
 * Compares the run on stage with placed_ before each frame, so placeHeroAt is called once for a
 * new layer and the hero can then run on.
 */
#include "hosts/runner/RunStart.h"

#include "engine/core/Director.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"

void RunStart::beforeFrame() {
    if (!tern::Director::hasInstance()) return;
    auto* scene = dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
    GameLayer* game = scene ? scene->getGameLayer() : nullptr;
    if (!game || !game->getParent() || !game->getHero() || game == placed_.get()) return;
    placed_ = game;
    game->placeHeroAt(heroX_);
}
