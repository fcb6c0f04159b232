#pragma once
// The player's profile as a plain record copied by value. Currencies, goods and hero levels are not
// here: they are balances in the inventory service.

#include <string>

struct _GameInfo {
    int expLevel = 1;
    int highestScore = 0;
    int furthestDist = 0;
    int selectedItemId = -1;
    int scoreAdd = 0;
    int lastLoginYear = 0;
    int lastLoginDay = 0;  // day of the year
    int rewardDay = 0;     // daily reward day reached
    int settleDay = 0;     // day of the year of the last claimed weekly settlement
    int randomId = -1;     // random bonus for the next run; -1 none
    int weeklyScore = 0;
    int weeklyConsume = 0;    // diamonds spent this week
    int roleId = 0;           // chosen hero, 0 to 2
    int cups[3] = {0, 0, 0};  // cups won in first, second and third place
    int weeklyScoreRank = 0;
    int weeklyFortuneRank = 0;
    bool isFirst = true;  // the tutorial has not been finished yet
    bool isGuided = false;
    bool isGetReward = false;
    std::string account;  // server account id
    std::string nick;
};
