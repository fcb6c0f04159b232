/*
 * Brings each figure into range with stateless checks, taking a hero's top level from
 * ParamManager.
 */
#include "data/ShownValue.h"

#include <algorithm>

#include "data/ParamManager.h"

int ShownValue::hero(int hero) {
    return hero >= 0 && hero < kRoleCount ? hero : 0;
}

int ShownValue::level(int hero, int level) {
    // A top of 0 would put std::clamp's bounds out of order, which is undefined.
    const int top = std::max(1, ParamManager::getRoleMaxLv(ShownValue::hero(hero)));
    return std::clamp(level, 1, top);
}

int ShownValue::amount(int value) {
    return std::max(0, value);
}

int ShownValue::rank(int rank) {
    return rank >= 1 && rank <= kMaxRank ? rank : 0;
}

std::string ShownValue::percent(int value) {
    return value >= 0 ? "+" + std::to_string(value) + "%" : std::string();
}
