#pragma once
// Figures from outside the game (the ranking server's rows, a damaged store) brought into the game's
// ranges before a screen shows them: the nearest value the game knows, or nothing where no value would
// be true.

#include <string>

class ShownValue {
public:
    // The most places a board row or the player's own rank shows; a larger rank is not shown.
    static constexpr int kMaxRank = 999999;

    // A hero the game has; any other id shows hero 0.
    static int hero(int hero);
    // The hero's level within 1 and its top level.
    static int level(int hero, int level);
    // A score, distance or amount: 0 and up.
    static int amount(int value);
    // A board place from 1 to kMaxRank; 0 (not shown) otherwise.
    static int rank(int rank);
    // A bonus in per cent, "+N%"; empty (not shown) for a bonus below 0, which no hero has.
    static std::string percent(int value);
};
