/*
 * Keeps the player's profile as two records, the current one and the one last read from or written
 * to the store. One table of entries drives loading, saving and the type lookup, so a new profile
 * entry needs only a member and a row there. loadUserData() has to run before values are changed,
 * because it replaces the current record, and saveUserData() writes just the entries that differ
 * between the two. Hero levels, the experience level and currencies are not taken from the profile
 * but asked of the inventory on each call.
 */
#include "data/UserDataManager.h"

#include <cstdio>
#include <variant>

#include "engine/storage/UserDefault.h"
#include "platform/InventoryService.h"

namespace {

// The hero level the inventory can hold; anything above is a damaged balance.
constexpr int kMaxRoleBalance = 100;

// One profile entry: its store key, where it lives in the record, and the fresh-installation value.
struct Field {
    // Renaming a key cuts the entry off from values already stored under the old name.
    const char* key;
    // The alternative held here decides which slotOf() overload is used and, through the slot's
    // type, which store getter and setter.
    std::variant<int _GameInfo::*, bool _GameInfo::*, std::string _GameInfo::*, int (_GameInfo::*)[3]> member;
    int cup = 0;  // index into the cup array for the cup entries
};

// The order in which entries are read and written.
const Field kFields[] = {
    {"expLevel", &_GameInfo::expLevel},
    {"highestScore", &_GameInfo::highestScore},
    {"furthestDist", &_GameInfo::furthestDist},
    {"selectedItemId", &_GameInfo::selectedItemId},
    {"scoreAdd", &_GameInfo::scoreAdd},
    {"lastYear", &_GameInfo::lastLoginYear},
    {"lastDay", &_GameInfo::lastLoginDay},
    {"rewardDay", &_GameInfo::rewardDay},
    {"settleDay", &_GameInfo::settleDay},
    {"randomId", &_GameInfo::randomId},
    {"isFirst", &_GameInfo::isFirst},
    {"isGuided", &_GameInfo::isGuided},
    {"weeklyReward", &_GameInfo::isGetReward},
    {"account", &_GameInfo::account},
    {"weeklyScore", &_GameInfo::weeklyScore},
    {"weeklyConsume", &_GameInfo::weeklyConsume},
    {"roleId", &_GameInfo::roleId},
    {"nick", &_GameInfo::nick},
    {"rank_1st", &_GameInfo::cups, 0},
    {"rank_2nd", &_GameInfo::cups, 1},
    {"rank_3rd", &_GameInfo::cups, 2},
    {"weeklyScoreRank", &_GameInfo::weeklyScoreRank},
    {"weeklyFortuneRank", &_GameInfo::weeklyFortuneRank},
};

// Where an entry lives in a record.
template <typename Info>
auto& slotOf(Info& info, int _GameInfo::*m, int) {
    return info.*m;
}
template <typename Info>
auto& slotOf(Info& info, bool _GameInfo::*m, int) {
    return info.*m;
}
template <typename Info>
auto& slotOf(Info& info, std::string _GameInfo::*m, int) {
    return info.*m;
}
// The one overload that uses the index, which must be 0 to 2; the others ignore it.
template <typename Info>
auto& slotOf(Info& info, int (_GameInfo::*m)[3], int cup) {
    return (info.*m)[cup];
}

// The store's typed getters and setters under one name per type.
int readValue(const tern::UserDefault& store, const char* key, int fallback) {
    return store.getIntegerForKey(key, fallback);
}
bool readValue(const tern::UserDefault& store, const char* key, bool fallback) {
    return store.getBoolForKey(key, fallback);
}
std::string readValue(const tern::UserDefault& store, const char* key, const std::string& fallback) {
    return store.getStringForKey(key, fallback);
}
void writeValue(tern::UserDefault& store, const char* key, int value) {
    store.setIntegerForKey(key, value);
}
// Pass text as a std::string: a bare string literal would pick this overload, since a pointer
// converts to bool before it converts to std::string.
void writeValue(tern::UserDefault& store, const char* key, bool value) {
    store.setBoolForKey(key, value);
}
void writeValue(tern::UserDefault& store, const char* key, const std::string& value) {
    store.setStringForKey(key, value);
}

// Reads the entry into `info`; the value `info` already holds is the default.
void readField(const Field& field, const tern::UserDefault& store, _GameInfo& info) {
    std::visit(
        [&](auto member) {
            auto& slot = slotOf(info, member, field.cup);
            // The slot serves as default and target at once, so an entry absent from the store
            // keeps its value.
            slot = readValue(store, field.key, slot);
        },
        field.member);
}

void writeFieldIfChanged(const Field& field, tern::UserDefault& store, const _GameInfo& current,
                         const _GameInfo& saved) {
    std::visit(
        [&](auto member) {
            const auto& value = slotOf(current, member, field.cup);
            // Each cup entry compares only its own array element, so a change to one cup does not
            // rewrite the other two.
            if (value != slotOf(saved, member, field.cup)) writeValue(store, field.key, value);
        },
        field.member);
}

int balanceOf(const std::string& itemId) {
    return InventoryService::getInstance()->getItemBalance(itemId);
}

}  // namespace

UserDataManager* UserDataManager::sharedUserDataManager() {
    static UserDataManager instance;
    return &instance;
}

void UserDataManager::loadUserData() {
    tern::UserDefault& store = *tern::UserDefault::getInstance();
    // Starting from a fresh record keeps values of an earlier load from becoming the defaults for
    // absent entries.
    current_ = _GameInfo();
    for (const Field& field : kFields) readField(field, store, current_);
    saved_ = current_;
}

void UserDataManager::saveUserData() {
    tern::UserDefault& store = *tern::UserDefault::getInstance();
    for (const Field& field : kFields) writeFieldIfChanged(field, store, current_, saved_);
    store.flush();
    // Must follow the writes: copying earlier would make the records equal and nothing would be
    // stored.
    saved_ = current_;
}

std::optional<UserDataManager::FieldType> UserDataManager::fieldType(const std::string& key) {
    for (const Field& field : kFields) {
        if (key != field.key) continue;
        if (std::holds_alternative<bool _GameInfo::*>(field.member)) return FieldType::Boolean;
        if (std::holds_alternative<std::string _GameInfo::*>(field.member)) return FieldType::Text;
        // Plain integers and the three cup entries both end up here.
        return FieldType::Integer;
    }
    return std::nullopt;
}

int UserDataManager::getCupCount(int place) const {
    return place >= 0 && place < 3 ? current_.cups[place] : 0;
}

// An equal value also returns false, so true means that the field really went up.
bool UserDataManager::raise(int& field, int value) {
    if (value <= field) return false;
    field = value;
    return true;
}

int UserDataManager::getExpLevel() const {
    // Level 1 is the state with no upgrades owned; the stored expLevel entry plays no part.
    return balanceOf("itemid_good_upgrade") + 1;
}

int UserDataManager::getDiamondCount() const {
    return balanceOf("itemid_currency_diamond");
}

int UserDataManager::getGoldCount() const {
    return balanceOf("itemid_currency_goldcoin");
}

// The balance of the hero's item is its level, so a hero not owned is at level 0. Although it
// reads like a plain getter, it can change the inventory: a balance of 137 is over the limit of
// 100, so 136 are taken and 1 is returned without asking again. A balance of exactly 100 is still
// accepted.
int UserDataManager::getRoleLvByRoleId(int role) const {
    char itemId[48];
    std::snprintf(itemId, sizeof itemId, "itemid_good_role_%d", role);
    const int balance = balanceOf(itemId);
    if (balance <= kMaxRoleBalance) return balance;
    InventoryService::getInstance()->takeItem(itemId, balance - 1);
    return 1;
}
