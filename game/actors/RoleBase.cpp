/*
 * Ties an actor to its run and that run's HUD; a null layer is accepted and leaves both null.
 */
#include "game/actors/RoleBase.h"

#include "game/GameLayer.h"

bool RoleBase::initWithTheGame(GameLayer* layer) {
    gameLayer = layer;
    hudLayer = layer ? layer->getHudLayer() : nullptr;
    return true;
}
