#pragma once
// The game's balance tables and the formulas that turn a hero level into strength, durations, bonuses
// and prices, as plain data over plain values. The run, the hub's screens (through ParamManager) and
// the ranking server, which judges what a client reports by the same rules, all read these.

#include "game/model/ParamRecords.h"

constexpr int kEnemyCount = 5;
constexpr int kRoleCount = 3;
constexpr int kRandomItemCount = 10;
constexpr int kRandomSeniorItemCount = 12;
// Senior bonuses are looked up by id, starting here.
constexpr int kRandomSeniorFirstId = 100;

extern const _EnemyParam g_EnemyInfo[kEnemyCount];
extern const _RoleInfo g_roleInfo[kRoleCount];
extern const _RandomItem g_randomItemInfo[kRandomItemCount];
extern const _RandomItem g_randomSeniorItemInfo[kRandomSeniorItemCount];

namespace paramtables {

// Null for a hero that does not exist.
const _RoleInfo* roleRow(int role);
// Ids 0-9 are the normal draw, 100-111 the senior one; anything else has no bonus (null).
const _RandomItem* randomItem(int id);

int roleHP(int lv);
float roleMagnetTime(int lv);
float roleIvbTime(int lv);
float roleSprintTime(int lv);
float roleFlyItemProb(int lv);
// Gold and score bonuses of a hero's level, in percent.
int roleGoldAdd(int lv);
int roleScoreAdd(int lv);
// Only heroes 1 and 2 have a special skill.
float roleSkillTime(int role, int lv);
float roleCDTime(int role, int lv);

// Currency used to pay for raising a hero. Level 0 is buying the hero, level n >= 1 buying level
// n + 1. Currency 0 is gold, 1 diamonds.
constexpr int kGoldCurrency = 0;
constexpr int kDiamondCurrency = 1;
int roleCurrency(int role, int lv);
int rolePrice(int role, int lv);
// The automatic-attack skill: its highest level, the price in diamonds of its next level, and its duration.
constexpr int kMaxSkillLevel = 10;
int skillPrice(int lv);
float skillTime(int lv);

// Score of a gold coin of item type 11-15, and of a badge.
int goldScore(int type);
int badgeScore(int type);
// Diamonds earned by a weekly ranking place.
int settleReward(int rank);

}  // namespace paramtables
