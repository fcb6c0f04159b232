/*
 * Holds the constant bonus and hero rows and computes a hero's strength, durations and prices from
 * its level. The lookups return pointers into the static tables, or null when out of range. Most
 * level formulas are piecewise, with integer division inside them, so values rise in steps of
 * several levels. Nothing here keeps state, so equal arguments give equal results.
 */
#include "game/model/ParamTables.h"

#include <algorithm>

// g_EnemyInfo is defined with the enemy rules (EnemyModel.cpp).

const _RandomItem g_randomItemInfo[kRandomItemCount] = {
    {0, 1, 14, 400, "random_desc_0", "random_1.png"}, {1, 3, 5, 200, "random_desc_1", "random_11.png"},
    {2, 3, 0, 300, "random_desc_2", "random_12.png"}, {3, 3, 0, 400, "random_desc_3", "random_13.png"},
    {4, 5, 13, 500, "random_desc_4", "random_8.png"}, {5, 6, 14, 2, "random_desc_5", "random_7.png"},
    {6, 7, 13, 3, "random_desc_6", "random_10.png"},  {7, 4, 14, 5, "random_desc_7", "random_7.png"},
    {8, 8, 12, 30, "random_desc_8", "random_9.png"},  {9, 2, 12, 30, "random_desc_9", "random_6.png"},
};

// Rows 3-11 carry the ids 1-9 in their id field; they are looked up as 103-111 all the same.
const _RandomItem g_randomSeniorItemInfo[kRandomSeniorItemCount] = {
    {100, 1, 12, 800, "random_s_desc_0", "random_2.png"},
    {101, 1, 10, 1000, "random_s_desc_1", "random_3.png"},
    {102, 1, 6, 1500, "random_s_desc_2", "random_4.png"},
    {1, 3, 8, 0, "random_s_desc_3", "random_11.png"},
    {2, 3, 8, 0, "random_s_desc_4", "random_12.png"},
    {3, 3, 8, 0, "random_s_desc_5", "random_13.png"},
    {4, 5, 8, 50, "random_s_desc_6", "random_8.png"},
    {5, 6, 8, 3, "random_s_desc_7", "random_7.png"},
    {6, 7, 8, 50, "random_s_desc_8", "random_10.png"},
    {7, 4, 8, 50, "random_s_desc_9", "random_7.png"},
    {8, 8, 8, 0, "random_s_desc_10", "random_9.png"},
    {9, 2, 8, 3, "random_s_desc_11", "random_5.png"},
};

const _RoleInfo g_roleInfo[kRoleCount] = {
    {0, 60, -1, "tq"},
    {1, 100, 0, "kelvora"},
    {2, 100, 1, "suvelin"},
};

namespace paramtables {

const _RoleInfo* roleRow(int role) {
    return role >= 0 && role < kRoleCount ? &g_roleInfo[role] : nullptr;
}

const _RandomItem* randomItem(int id) {
    if (id >= 0 && id < kRandomItemCount) return &g_randomItemInfo[id];
    // Ids 10 to 99 turn negative here and fall through to null. Id 103 becomes index 3, whose own
    // id field is 1, so a row's id cannot be used to look it up again.
    int senior = id - kRandomSeniorFirstId;
    if (senior >= 0 && senior < kRandomSeniorItemCount) return &g_randomSeniorItemInfo[senior];
    return nullptr;
}

// Integer division adds a point every 30 levels: 29 gives 2, 30 gives 3, 100 gives 5.
int roleHP(int lv) {
    return lv / 30 + 2;
}

// The offsets make the bands meet: level 22 gives 5.0 + 0.5 * 5 = 7.5, where the second band
// starts, and level 47 gives 8.0, where the third does. Changing one band's offset or rate opens a
// jump at its edge.
float roleMagnetTime(int lv) {
    if (lv <= 22) return static_cast<float>(5.0 + 0.5 * ((lv + 3) / 5));
    if (lv <= 47) return static_cast<float>(7.5 + 0.1 * ((lv - 22) / 5));
    return static_cast<float>(8.0 + 0.05 * ((lv - 47) / 5));
}

// Same rates as the magnet time, but each step comes two levels later: the first is at level 4
// instead of 2.
float roleIvbTime(int lv) {
    if (lv <= 24) return static_cast<float>(5.0 + 0.5 * ((lv + 1) / 5));
    if (lv <= 49) return static_cast<float>(7.5 + 0.1 * ((lv - 24) / 5));
    return static_cast<float>(8.0 + 0.05 * ((lv - 49) / 5));
}

float roleSprintTime(int lv) {
    if (lv <= 25) return static_cast<float>(1.0 + 0.2 * (lv / 5));
    if (lv <= 50) return static_cast<float>(2.0 + 0.1 * ((lv - 25) / 5));
    return static_cast<float>(2.5 + 0.05 * ((lv - 49) / 5));
}

// Level 23 gives 75 and level 48 gives 80, so these bands join too; level 100 gives 85.
float roleFlyItemProb(int lv) {
    if (lv <= 23) return 50.0f + 5.0f * static_cast<float>((lv + 2) / 5);
    if (lv <= 48) return 75.0f + static_cast<float>((lv - 23) / 5);
    return 80.0f + 0.5f * static_cast<float>((lv - 48) / 5);
}

int roleGoldAdd(int lv) {
    return lv <= 25 ? lv - 1 : 24 + (lv - 24) / 2;
}

int roleScoreAdd(int lv) {
    return lv <= 25 ? lv - 1 : 24 + (lv - 25) / 2;
}

// Hero 1 gains a tenth every three levels, starting at level 2 (0.4); hero 2 gains one every
// level, reaching 19.9 at level 100.
float roleSkillTime(int role, int lv) {
    if (role == 1) return static_cast<float>(0.3 + 0.1 * ((lv + 1) / 3));
    if (role == 2) return static_cast<float>(10.0 + 0.1 * (lv - 1));
    return 0.0f;
}

float roleCDTime(int role, int lv) {
    return role == 1 ? static_cast<float>(60.0 - 0.3 * (lv - 1)) : 0.0f;
}

// Must switch at the same levels and heroes as rolePrice, which returns a bare number: 128 for
// hero 2 is diamonds, 12000 for hero 1 is gold.
int roleCurrency(int role, int lv) {
    if (lv == 0) return role == 2 ? kDiamondCurrency : kGoldCurrency;
    return lv >= 60 ? kDiamondCurrency : kGoldCurrency;
}

int rolePrice(int role, int lv) {
    if (lv == 0) return role == 1 ? 12000 : role == 2 ? 128 : 0;
    if (lv >= 60) return 20;
    // The cap takes hold from level 30.
    return std::min(100 * lv, 3000);
}

// Reaches its cap at level 6, where 3 * 6 + 2 = 20.
int skillPrice(int lv) {
    return std::min(3 * lv + 2, 20);
}

float skillTime(int lv) {
    return static_cast<float>(6.0 + 0.8 * lv);
}

int goldScore(int type) {
    static const int kScores[] = {5, 6, 3, 4, 1};
    // Just the last digit counts, so 11 scores 5 and 15 scores 1; a last digit of 0 or above 5
    // scores 0.
    int kind = type % 10;
    return kind >= 1 && kind <= 5 ? kScores[kind - 1] : 0;
}

int badgeScore(int) {
    return 10;
}

int settleReward(int rank) {
    struct Band {
        int lastRank;
        int reward;
    };
    // Must stay in ascending order, since the first band that holds the rank wins: rank 4 passes
    // the band ending at 3 and earns 50. Ranks past 30 earn nothing.
    static const Band kBands[] = {{1, 100}, {2, 80},  {3, 60},  {6, 50}, {10, 40},
                                  {15, 30}, {20, 20}, {25, 15}, {30, 10}};
    if (rank < 1) return 0;
    for (const Band& band : kBands) {
        if (rank <= band.lastRank) return band.reward;
    }
    return 0;
}

}  // namespace paramtables
