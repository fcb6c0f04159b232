#pragma once
// The player's profile: best results, the chosen hero, the bonus drawn for the next run, login and
// reward days, the weekly ranking figures and the server account. Changes stay in memory until
// saveUserData(), which writes only the entries that changed.

#include <optional>
#include <string>

#include "data/GameInfo.h"
#include "engine/base/Ref.h"

class UserDataManager : public tern::Ref {
public:
    // Created on first use and kept for the process.
    static UserDataManager* sharedUserDataManager();

    // Reads every entry from the settings store; missing ones take the fresh-installation values.
    void loadUserData();
    // Writes the changed entries and flushes the store.
    void saveUserData();
    // Kept for callers; the game never wipes a profile.
    void resetUserData() {}

    int getHighestScore() const { return current_.highestScore; }
    void setHighestScore(int score) { current_.highestScore = score; }
    int getFurthestDist() const { return current_.furthestDist; }
    void setFurthestDist(int dist) { current_.furthestDist = dist; }
    int getSelectedItemId() const { return current_.selectedItemId; }
    void setSelectedItemId(int id) { current_.selectedItemId = id; }
    int getScoreAdd() const { return current_.scoreAdd; }
    void setScoreAdd(int add) { current_.scoreAdd = add; }
    int getLastLoginYear() const { return current_.lastLoginYear; }
    void setLastLoginYear(int year) { current_.lastLoginYear = year; }
    int getLastLoginDay() const { return current_.lastLoginDay; }
    void setLastLoginDay(int day) { current_.lastLoginDay = day; }
    int getRewardDay() const { return current_.rewardDay; }
    void setRewardDay(int day) { current_.rewardDay = day; }
    int getSettleDay() const { return current_.settleDay; }
    void setSettleDay(int day) { current_.settleDay = day; }
    int getRandomId() const { return current_.randomId; }
    void setRandomId(int id) { current_.randomId = id; }
    bool getIsFirst() const { return current_.isFirst; }
    void setIsFirst(bool first) { current_.isFirst = first; }
    bool getIsGetReward() const { return current_.isGetReward; }
    void setIsGetReward(bool got) { current_.isGetReward = got; }
    const std::string& getAccount() const { return current_.account; }
    void setAccount(const std::string& account) { current_.account = account; }
    const std::string& getNick() const { return current_.nick; }
    void setNick(const std::string& nick) { current_.nick = nick; }
    int getWeeklyScore() const { return current_.weeklyScore; }
    void setWeeklyScore(int score) { current_.weeklyScore = score; }
    int getWeeklyConsume() const { return current_.weeklyConsume; }
    void setWeeklyConsume(int n) { current_.weeklyConsume = n; }
    void addWeeklyConsume(int n) { current_.weeklyConsume += n; }
    int getWeeklyScoreRank() const { return current_.weeklyScoreRank; }
    void setWeeklyScoreRank(int rank) { current_.weeklyScoreRank = rank; }
    int getWeeklyFortuneRank() const { return current_.weeklyFortuneRank; }
    void setWeeklyFortuneRank(int rank) { current_.weeklyFortuneRank = rank; }
    int getRoleId() const { return current_.roleId; }
    void setRoleId(int role) { current_.roleId = role; }
    void setExpLevel(int level) { current_.expLevel = level; }
    // Cups won in place 0 (first), 1 and 2; any other place has none.
    int getCupCount(int place) const;

    // Raise the field to v when v beats it; true when it did.
    bool updateHighestScore(int score) { return raise(current_.highestScore, score); }
    bool updateFurthestDist(int dist) { return raise(current_.furthestDist, dist); }
    bool updateWeeklyScore(int score) { return raise(current_.weeklyScore, score); }
    bool updateWeeklyConsume(int n) { return raise(current_.weeklyConsume, n); }

    // Balances held by the inventory service.
    int getExpLevel() const;
    int getDiamondCount() const;
    int getGoldCount() const;
    // The hero's level (its balance; 0 when not owned). A balance above 100 is damaged: it is cut back
    // to 1 in the inventory and read as level 1.
    int getRoleLvByRoleId(int role) const;

    // The type of a stored profile entry, by its store key; none for a key the profile does not have.
    enum class FieldType { Integer, Boolean, Text };
    static std::optional<FieldType> fieldType(const std::string& key);

    // The record as it would be saved (tests, tools).
    const _GameInfo& getGameInfo() const { return current_; }

private:
    UserDataManager() = default;
    static bool raise(int& field, int value);

    _GameInfo current_;
    _GameInfo saved_;
};
