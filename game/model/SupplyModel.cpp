#include "game/model/SupplyModel.h"

#include <climits>

namespace supplymodel {

// Capped so that the boss of a very long run cannot overflow into a weak or negative one.
int bossHP(int n) {
    double hp = 20000;
    for (int i = 0; i < n && hp < INT_MAX; ++i) hp = static_cast<double>(static_cast<long long>(hp * 1.3));
    return hp < INT_MAX ? static_cast<int>(hp) : INT_MAX;
}

int roleFight(int level) {
    if (level <= 21) return 1000 + 100 * ((level - 1) / 5);
    return 1400 + 20 * ((level - 21) / 5);
}

int hitsToKill(int health, int fight) {
    if (fight <= 0) return INT_MAX;
    return health / fight + (health % fight != 0 ? 1 : 0);
}

}  // namespace supplymodel
