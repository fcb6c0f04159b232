/*
 * Answers each static query by forwarding it to paramtables, enemymodel or supplymodel, or to
 * ResMgr for texts, so no table or formula stands here. Hero fields go through roleRow, which logs
 * an unknown hero and leaves the fallback value to the getter. The queries touch no member of the
 * instance, which holds only the movement constants.
 */
#include "data/ParamManager.h"

#include <cstdio>

#include "data/ResMgr.h"
#include "engine/base/Log.h"
#include "game/model/EnemyModel.h"
#include "game/model/SupplyModel.h"

namespace {

const _RoleInfo* roleRow(int role) {
    if (const _RoleInfo* row = paramtables::roleRow(role)) return row;
    tern::log(tern::LogLevel::Warning, "ParamManager: no hero %d", role);
    return nullptr;
}

std::string textForRole(const char* format, int role) {
    // The longest key, role_skill_desc_ with an 11-character int, takes 28 bytes with its
    // terminator, so nothing is cut.
    char key[64];
    std::snprintf(key, sizeof key, format, role);
    return ResMgr::getInstance()->getString(key);
}

}  // namespace

ParamManager* ParamManager::getInstance() {
    static ParamManager instance;
    return &instance;
}

const _EnemyParam* ParamManager::getEnemyBase(int row) {
    if (const _EnemyParam* found = enemymodel::row(row)) return found;
    tern::log(tern::LogLevel::Warning, "ParamManager: no enemy row %d", row);
    return nullptr;
}

const _RandomItem* ParamManager::getRandomItemInfo(int id) {
    return paramtables::randomItem(id);
}

int ParamManager::getRoleMaxLv(int role) {
    const _RoleInfo* row = roleRow(role);
    return row ? row->maxLv : 0;
}

int ParamManager::getRoleSkillId(int role) {
    const _RoleInfo* row = roleRow(role);
    return row ? row->skillId : -1;
}

std::string ParamManager::getRoleAnimName(int role) {
    const _RoleInfo* row = roleRow(role);
    return row ? row->animName : "";
}

// The role is not checked against the hero table: role 7 looks up role_name_7, and a key missing
// from the texts gives an empty string.
std::string ParamManager::getRoleName(int role) {
    return textForRole("role_name_%d", role);
}

std::string ParamManager::getRoleSkillDesc(int role) {
    return textForRole("role_skill_desc_%d", role);
}

// The hero is ignored here and in the other getters with an unnamed first parameter, so an unknown
// one gets the same figure.
int ParamManager::getRoleHP(int, int lv) {
    return paramtables::roleHP(lv);
}

int ParamManager::getRoleFight(int, int lv) {
    return supplymodel::roleFight(lv);
}

float ParamManager::getRoleMagnetTime(int, int lv) {
    return paramtables::roleMagnetTime(lv);
}

float ParamManager::getRoleIvbTime(int, int lv) {
    return paramtables::roleIvbTime(lv);
}

float ParamManager::getRoleSpintTime(int, int lv) {
    return paramtables::roleSprintTime(lv);
}

float ParamManager::getRoleFlyItemProb(int lv) {
    return paramtables::roleFlyItemProb(lv);
}

int ParamManager::getRoleGoldAdd(int, int lv) {
    return paramtables::roleGoldAdd(lv);
}

int ParamManager::getRoleScoreAdd(int, int lv) {
    return paramtables::roleScoreAdd(lv);
}

float ParamManager::getRoleSkillTime(int role, int lv) {
    return paramtables::roleSkillTime(role, lv);
}

float ParamManager::getRoleCDTime(int role, int lv) {
    return paramtables::roleCDTime(role, lv);
}

int ParamManager::getRoleCurrency(int role, int lv) {
    return paramtables::roleCurrency(role, lv);
}

// Takes the level held now, and getRoleCurrency must be asked with the same one: going from level
// 3 to 4 asks both with 3.
int ParamManager::getRolePrice(int role, int lv) {
    return paramtables::rolePrice(role, lv);
}

int ParamManager::getSkillPrice(int lv) {
    return paramtables::skillPrice(lv);
}

float ParamManager::getSkillTime(int lv) {
    return paramtables::skillTime(lv);
}

int ParamManager::getGoldScore(int type) {
    return paramtables::goldScore(type);
}

int ParamManager::getBadgeScore(int type) {
    return paramtables::badgeScore(type);
}

int ParamManager::getBossHP(int n) {
    return supplymodel::bossHP(n);
}

int ParamManager::getSettleReward(int rank) {
    return paramtables::settleReward(rank);
}
