#pragma once
// The pickups as plain rules over plain values: what each item type is, which of them fly to the HUD
// once taken, how far the magnet reaches, which power-up a random one becomes and when a second one
// is wasted. The run's hero follows exactly these rules; the level designer and the autoplay use them.

namespace pickupmodel {

constexpr int kHeart = 4;
constexpr int kManaStone = 5;
constexpr int kDarts = 6;
constexpr int kRandomPowerUp = 31;
constexpr int kSprint = 32;
constexpr int kShield = 33;
constexpr int kMagnet = 34;
constexpr int kInvincible = 35;
constexpr int kDartsPerPack = 5;
// The magnet pulls what lies strictly between 200 points behind and 500 points ahead of the hero.
constexpr float kMagnetBehind = 200;
constexpr float kMagnetAhead = 500;
// The most items on the ground at once: the item pool's size.
constexpr int kGroundPool = 100;
constexpr int kFlyingPool = 10;

inline bool isCoin(int type) {
    return type >= 11 && type <= 15;
}
inline bool isBadge(int type) {
    return type >= 21 && type <= 26;
}
inline bool isPowerUp(int type) {
    return type >= kSprint && type <= kInvincible;
}
// Darts, coins and badges shrink and fly to the HUD once taken; everything else vanishes at once.
inline bool fliesToHud(int type) {
    return type == kDarts || (type >= 10 && type <= 29);
}
inline bool inMagnetReach(float heroX, float itemX) {
    return itemX > heroX - kMagnetBehind && itemX < heroX + kMagnetAhead;
}
// The power-up a random one becomes for a draw of 0 to 3.
inline int randomPowerUp(int draw) {
    return kSprint + draw;
}

// The name of a power-up in the runner's figures; null for any other type.
const char* powerUpName(int type);
// The HUD's word shown for a power-up taken on the map; -1 for any other type.
int wordOf(int type);

// What a hero holds that decides whether a map pickup does anything.
struct Holding {
    bool sprinting = false;
    bool magnet = false;
    bool shield = false;
};
// A sprint while sprinting, a magnet while the magnet pulls and a shield over a shield are taken off
// the map but do nothing.
bool isWasted(int type, const Holding& holding);

}  // namespace pickupmodel
