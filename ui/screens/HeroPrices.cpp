/*
 * Turns a hero and level into the good id, currency item and price used for a purchase.
 */
#include "ui/screens/HeroPrices.h"

#include "data/ParamManager.h"

std::string HeroPrices::goodId(int hero) {
    return "itemid_good_role_" + std::to_string(hero);
}

const char* HeroPrices::currencyId(int currency) {
    // Any value other than 1 means gold.
    return currency == 1 ? kItemIdDiamond : kItemIdGold;
}

ScreenCharge HeroPrices::levelCharge(int hero, int level) {
    return {currencyId(ParamManager::getRoleCurrency(hero, level)), ParamManager::getRolePrice(hero, level)};
}
