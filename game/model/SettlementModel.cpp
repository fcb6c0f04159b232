/*
 * Settles a run in small steps that drop fractions: distanceOf gives the metres baseOf takes, and
 * withBonus can raise a value by a percentage.
 */
#include "game/model/SettlementModel.h"

#include <algorithm>

#include "game/model/ParamTables.h"

namespace settlementmodel {

int randomScoreBonus(int randomId) {
    return randomId == 7 ? 20 : randomId == 109 ? 50 : 0;
}

int randomGoldBonus(int randomId) {
    return randomId == 9 ? 200 : randomId == 111 ? 300 : 0;
}

// Every bonus of both draws, normal (ids 0-9) and senior (ids 100-111).
int bestRandomScoreBonus() {
    int best = 0;
    for (int i = 0; i < kRandomItemCount; ++i) best = std::max(best, randomScoreBonus(i));
    for (int i = 0; i < kRandomSeniorItemCount; ++i)
        best = std::max(best, randomScoreBonus(kRandomSeniorFirstId + i));
    return best;
}

int distanceOf(double heroX) {
    // The cast drops the started metre: 119 points give 1.
    return static_cast<int>(heroX / kPointsPerMetre);
}

int baseOf(int distance, int totalScore) {
    return distance * kScorePerMetre + totalScore;
}

int withBonus(int value, int bonusPercent) {
    // Multiplying before dividing keeps the share of small values: 199 at 20 percent is 199 + 39 =
    // 238.
    return value + bonusPercent * value / 100;
}

}  // namespace settlementmodel
