/*
 * Moves the world back towards x 0 once the layer has scrolled far enough, so that layer
 * coordinates do not keep growing. The layer goes right by the distance its contents go left,
 * which leaves screen positions unchanged. offset_ collects the distance, so offset_ plus a layer
 * x gives the absolute x.
 */
#include "game/WorldOrigin.h"

#include <cmath>

#include "engine/sprites/SpriteBatchNode.h"
#include "game/GameLayer.h"
#include "game/actors/Player.h"
#include "game/actors/RoleBase.h"

namespace {

void moveLeft(tern::Node* node, float dx) {
    if (auto* role = dynamic_cast<RoleBase*>(node)) {
        role->shiftWorldX(dx);
    } else {
        node->setPosition(tern::Point(node->getPositionX() - dx, node->getPositionY()));
    }
}

}  // namespace

void WorldOrigin::placeHeroAt(double absoluteX) {
    // A hero at layer x 300 placed at absolute 5000 gives an offset of 4700.
    offset_ = absoluteX - layer_.getHero()->getPositionX();
}

void WorldOrigin::update() {
    float scrolled = -layer_.getPositionX();
    if (scrolled < kShiftDistance) return;
    // Only whole points are shifted; after a scroll of 5000.25 the layer is left at -0.25.
    shift(std::floor(scrolled));
}

void WorldOrigin::shift(float dx) {
    layer_.setPositionX(layer_.getPositionX() + dx);
    shiftLayerChildren(dx);
    shiftDetachedListMembers(dx);
    layer_.shiftWorldX(dx);
    offset_ += dx;
}

// A sprite batch holds sprites placed by their owners (terrain pieces, items), which move them.
void WorldOrigin::shiftLayerChildren(float dx) {
    for (tern::Node* child : layer_.getChildren()) {
        // Moving the batch as well would shift its sprites twice.
        if (dynamic_cast<tern::SpriteBatchNode*>(child)) continue;
        moveLeft(child, dx);
    }
}

// Objects of the world lists that are not on the layer (the tutorial's lock markers) move too.
void WorldOrigin::shiftDetachedListMembers(float dx) {
    tern::Array* lists[] = {layer_.getGameItems(),    layer_.getEnemyArr(),  layer_.getPlayerBullets(),
                            layer_.getEnemyBullets(), layer_.getObstacles(), layer_.getGuideItems(),
                            layer_.getForbidItems(),  layer_.getEndItems()};
    for (tern::Array* list : lists) {
        for (tern::Ref* entry : *list) {
            auto* node = dynamic_cast<tern::Node*>(entry);
            // Members with a parent were moved with the layer's children or are moved by their
            // owners, so only those without one are moved here.
            if (node && !node->getParent()) moveLeft(node, dx);
        }
    }
}
