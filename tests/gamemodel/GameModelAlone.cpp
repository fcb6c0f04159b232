// The game's rules library on its own: a program that links nothing but game_model (no engine, no game
// library, no test framework) reads its tables and runs its rules. It fails to link if the rules ever
// reach for the engine again, and it checks a few rules whose results the game's players see.
#include <cstdio>

#include "game/model/AttackModel.h"
#include "game/model/ParamTables.h"
#include "game/model/RankBounds.h"
#include "game/model/SettlementModel.h"
#include "game/model/SupplyModel.h"

namespace {

int failures = 0;

void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "game_model alone: FAILED %s\n", what);
    ++failures;
}

}  // namespace

int main() {
    // A run ending at x = 6000 with nothing killed, hero level 1: 100 m, a base and score of 1000.
    const int distance = settlementmodel::distanceOf(6000);
    expect(distance == 100, "6000 points are 100 metres");
    expect(settlementmodel::withBonus(settlementmodel::baseOf(distance, 0), paramtables::roleScoreAdd(1)) ==
               1000,
           "a level-1 hero's run of 100 metres scores 1000");
    expect(attackmodel::killRule(0, 1).base * attackmodel::scoreMultiplier(107) == 1200,
           "a perfect kill with the triple bonus scores 1200");
    expect(paramtables::roleRow(2) && paramtables::roleRow(2)->maxLv == 100 && !paramtables::roleRow(3),
           "three heroes, the third of 100 levels");
    expect(paramtables::randomItem(107) && !paramtables::randomItem(112), "senior bonuses run to 111");
    expect(paramtables::goldScore(15) == 1 && paramtables::settleReward(31) == 0, "coin and reward tables");
    expect(supplymodel::bossHP(1) == 26000, "the first boss has 26000 health");

    // The ranking bounds read the same tables.
    expect(rankbounds::topSpeed() == 1250, "the sprint is the fastest at 1250 points a second");
    expect(rankbounds::isLevelOf(0, 60) && !rankbounds::isLevelOf(0, 61) && !rankbounds::isLevelOf(1, 0),
           "hero levels run from 1 to the hero's maximum");
    expect(rankbounds::maxScore(600) > rankbounds::maxScore(60) && rankbounds::maxScore(0) == 0,
           "the score bound grows with the time played");
    expect(rankbounds::maxDiamondsSpent(1) == 60 * 128, "one purchase a frame at the dearest price (hero 2)");
    if (failures == 0) std::printf("game_model alone: all rules read\n");
    return failures == 0 ? 0 : 1;
}
