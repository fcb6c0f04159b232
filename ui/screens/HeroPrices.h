#pragma once
// What a hero and its levels cost, as the inventory is asked to charge it. A hero's level is the
// balance of its good, so buying the hero and buying each level are purchases of that one good, priced
// by the hero's level table rather than by the catalogue.

#include <string>

#include "platform/InventoryService.h"

class HeroPrices {
public:
    // "itemid_good_role_<hero>".
    static std::string goodId(int hero);
    // The item id of a table currency: 0 gold, 1 diamonds.
    static const char* currencyId(int currency);
    // What going from `level` to the next costs (level 0: buying the hero).
    static ScreenCharge levelCharge(int hero, int level);
};
