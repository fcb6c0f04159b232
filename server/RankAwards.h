#pragma once
// Diamonds a place on a board earns at the weekly settlement; the same bands as the game's rules screen.

namespace ranking {

// Only the first this many places of a board are shown and rewarded.
constexpr int kTopPlaces = 30;

int settleAward(int place);

}  // namespace ranking
