/*
 * Places the hero's shadow from the hero's state and position on each update. create must come
 * first, since update does nothing without a sprite. On the ground or a ceiling the shadow sits at
 * a fixed offset from the hero; in other states placeOnTerrainBelow searches the collision
 * rectangles for a surface.
 */
#include "game/actors/HeroShadow.h"

#include <algorithm>

#include "game/GameLayer.h"
#include "game/actors/Player.h"

namespace {

constexpr float kShadowOffset = 50;

}  // namespace

// An empty sprite stands in when the art is missing, so that its placement still follows the game.
void HeroShadow::create(tern::Node* runLayer, int z) {
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName("tq-shadow.png");
    sprite_ = sprite ? sprite : tern::Sprite::create();
    sprite_->setAnchorPoint(tern::Point(0.5f, 0.5f));
    sprite_->setVisible(false);
    runLayer->addChild(sprite_.get(), z);
}

void HeroShadow::placeAt(const tern::Point& at) {
    sprite_->setPosition(at);
    sprite_->setVisible(true);
}

void HeroShadow::update() {
    if (!sprite_) return;
    tern::Point p = hero_.getPosition();
    int state = hero_.getRunState();
    // Tested before the state, because a sprint sets the state to Run, which would put a shadow
    // just below the flying hero.
    if (hero_.getSpecialEffect(Player::Sprint).active) {
        sprite_->setVisible(false);
    } else if (state == Player::Run || state == Player::Blocked) {
        placeAt(tern::Point(p.x, p.y - kShadowOffset));
    } else if (state == Player::RunHand || state == Player::RunHandBlocked) {
        placeAt(tern::Point(p.x, p.y + kShadowOffset));
    } else {
        placeOnTerrainBelow(p);
    }
}

void HeroShadow::placeOnTerrainBelow(const tern::Point& p) {
    tern::Rect box = hero_.getRoleHitBox();
    float w = box.size.width - kShadowOffset;
    // A strip from y 0 up to the lower edge of the hit box: a 100 by 120 box at (210, 400) gives x
    // from 185 to 235 and a height of 340.
    tern::Rect below(p.x - w / 2, 0, w, p.y - box.size.height / 2);
    float top = -999;
    bool found = false;
    for (const tern::Rect& r : hero_.getGameLayer()->getCollisionList().rects()) {
        if (!r.intersectsRect(below)) continue;
        found = true;
        top = std::max(top, r.getMaxY());
    }
    if (found) {
        placeAt(tern::Point(p.x, top));
    } else {
        sprite_->setVisible(false);
    }
}
