#pragma once
// The hero's ground shadow, a sprite of the run layer: at the feet on the ground or on a ceiling, on
// the highest terrain under the hero's middle in the air, and gone when there is none or while the
// hero sprints.

#include "engine/base/Ref.h"
#include "engine/sprites/Sprite.h"

class Player;

class HeroShadow {
public:
    explicit HeroShadow(Player& hero) : hero_(hero) {}

    // Makes the sprite and adds it to the run layer.
    void create(tern::Node* runLayer, int z);
    void update();
    tern::Sprite* getSprite() const { return sprite_.get(); }

private:
    void placeAt(const tern::Point& at);
    void placeOnTerrainBelow(const tern::Point& p);

    Player& hero_;
    tern::RefPtr<tern::Sprite> sprite_;
};
