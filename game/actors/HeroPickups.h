#pragma once
// What the hero picks up as it runs: the items it touches (each collected once, darts, coins and
// badges flying on to the HUD), what the magnet pulls in, and the tutorial's markers it passes. What
// an item does to the hero is HeroPowerUps' job; here are the touches and the guards that waste a
// second power-up of a kind already running.

#include "engine/base/Geometry.h"
#include "game/model/PickupModel.h"

class ItemBase;
class Player;

class HeroPickups {
public:
    explicit HeroPickups(Player& hero) : hero_(hero) {}

    // One pass over the run's items (last to first, as collected ones leave the list).
    void checkItems();
    // One pass over the tutorial's step, lock and end markers.
    void checkGuideItems();
    // A map pickup: applied unless it is wasted; a power-up shows its word on the HUD.
    void getItem(int type, float duration);

    // Coin pickups collected in the run.
    int getCoins() const { return coins_; }
    // Power-ups of a type (32 to 35) taken from the map with effect.
    int getPowerUpsTaken(int type) const;

private:
    void checkItem(ItemBase* item, const tern::Rect& heroBox, bool magnet);
    tern::Point hudTarget(int type) const;

    Player& hero_;
    int coins_ = 0;
    int powerUps_[pickupmodel::kInvincible - pickupmodel::kSprint + 1] = {};
};
