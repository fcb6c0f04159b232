/*
 * Pins the game's balance tables and formulas to exact numbers: hero strength, bonuses, durations
 * and prices, item rows, pickup scores, boss strength and rewards. The tests call static lookups
 * with plain integers and need no fixture. Most inputs lie at the ends of a band, where a formula
 * changes its step. A change to a table or formula therefore has to be matched by new numbers
 * here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/ParamManager.h"
#include "tests/support/LogCapture.h"

namespace {

// An input and its expected result, shared by the integer formulas. The input is not always a
// level: the pickup test passes item numbers such as 11 or 1015 in lv.
struct IntCase {
    int lv;
    int expected;
};

TEST(ParamManagerTest, RandomItemLookupCoversOnlyTheTwoIdRanges) {
    struct Case {
        int id;
        bool found;
        int idField;
        int kind;
        const char* desc;
    };
    // Valid ids are 0 to 9 and 100 to 111; the neighbours -1, 10, 99 and 112 must find nothing. In
    // the upper range the row's own id field can differ from the id asked for: 103 finds a row
    // whose id is 1.
    const Case cases[] = {
        {-1, false, 0, 0, ""},
        {0, true, 0, 1, "random_desc_0"},
        {9, true, 9, 2, "random_desc_9"},
        {10, false, 0, 0, ""},
        {99, false, 0, 0, ""},
        {100, true, 100, 1, "random_s_desc_0"},
        {103, true, 1, 3, "random_s_desc_3"},
        {111, true, 9, 2, "random_s_desc_11"},
        {112, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const _RandomItem* item = ParamManager::getRandomItemInfo(c.id);
        // After this check a null item can only be an expected one, so the loop may skip it and
        // the reads below are protected.
        ASSERT_EQ(item != nullptr, c.found);
        if (!item) continue;
        EXPECT_EQ(item->id, c.idField);
        EXPECT_EQ(item->kind, c.kind);
        EXPECT_STREQ(item->desc, c.desc);
    }
}

// Rows are looked up by position, so each row must sit at the position its id names; anything outside
// the tables gives nothing, says so, and never reads past the end.
TEST(ParamManagerTest, EveryRowIsFoundUnderItsOwnIdAndNothingElse) {
    for (int row = 0; row < kEnemyCount; ++row) {
        const _EnemyParam* enemy = ParamManager::getEnemyBase(row);
        ASSERT_NE(enemy, nullptr) << row;
        EXPECT_EQ(enemy->id, row);
    }
    for (int role = 0; role < kRoleCount; ++role) EXPECT_EQ(g_roleInfo[role].id, role);
    for (int id = 0; id < kRandomItemCount; ++id) EXPECT_EQ(ParamManager::getRandomItemInfo(id)->id, id);

    // The capture starts after the valid lookups. The first bad row is kEnemyCount, and the
    // message expected below spells it as 5, so adding an enemy means changing that text too.
    testsupport::LogCapture log;
    EXPECT_EQ(ParamManager::getEnemyBase(kEnemyCount), nullptr);
    EXPECT_EQ(ParamManager::getEnemyBase(-1), nullptr);
    EXPECT_TRUE(log.has("ParamManager: no enemy row 5")) << log.text();
    // Each lookup has its own answer for an unknown hero: 0 for the top level, -1 for the skill
    // and an empty animation name.
    EXPECT_EQ(ParamManager::getRoleMaxLv(kRoleCount), 0);
    EXPECT_EQ(ParamManager::getRoleSkillId(kRoleCount), -1);
    EXPECT_EQ(ParamManager::getRoleAnimName(-1), "");
    EXPECT_TRUE(log.has("ParamManager: no hero -1")) << log.text();
}

TEST(ParamManagerTest, FightStepsEveryFiveLevels) {
    // Strength rises by 100 at levels 6, 11, 16 and 21, and from level 26 by 20 every five levels.
    // Level 100 is 14 steps past level 26, so 1420 + 14 × 20 = 1700.
    const IntCase cases[] = {{1, 1000},  {5, 1000},  {6, 1100},  {20, 1300}, {21, 1400},
                             {25, 1400}, {26, 1420}, {60, 1540}, {100, 1700}};
    for (const IntCase& c : cases) EXPECT_EQ(ParamManager::getRoleFight(2, c.lv), c.expected) << c.lv;
}

TEST(ParamManagerTest, HitPointsGoldAndScoreBonuses) {
    // Hit points change at 30 and 60, so the level just before each is listed as well.
    const IntCase hp[] = {{1, 2}, {29, 2}, {30, 3}, {59, 3}, {60, 4}, {100, 5}};
    for (const IntCase& c : hp) EXPECT_EQ(ParamManager::getRoleHP(0, c.lv), c.expected) << c.lv;
    // The gold bonus grows by 1 a level up to 24 at level 25, then by 1 every two levels: 25 at
    // level 26, 26 at level 28, and 26 + 72 / 2 = 62 at level 100.
    const IntCase gold[] = {{1, 0}, {25, 24}, {26, 25}, {27, 25}, {28, 26}, {100, 62}};
    for (const IntCase& c : gold) EXPECT_EQ(ParamManager::getRoleGoldAdd(1, c.lv), c.expected) << c.lv;
    // The score bonus slows down at the same level but takes its next step one level later: it is
    // still 24 at level 26 and reaches 25 at 27.
    const IntCase score[] = {{1, 0}, {25, 24}, {26, 24}, {27, 25}, {100, 61}};
    for (const IntCase& c : score) EXPECT_EQ(ParamManager::getRoleScoreAdd(1, c.lv), c.expected) << c.lv;
}

TEST(ParamManagerTest, DurationsAtTheirBandEdges) {
    struct Case {
        float (*formula)(int, int);
        int role;
        int lv;
        double expected;
    };
    // Magnet time shows the pattern of bands: 5.5 at level 2 and 7.5 at level 22 are four steps of
    // 0.5, the five steps to level 47 add 0.1 each, and level 52 adds 0.05. Hero 1's cooldown
    // falls by 0.3 a level: 60 - 99 × 0.3 = 30.3. Heroes without a skill time or cooldown give 0.
    // The comparison is exact, so a formula evaluated in float could miss by the last bit.
    const Case cases[] = {
        {ParamManager::getRoleMagnetTime, 0, 1, 5.0},   {ParamManager::getRoleMagnetTime, 0, 2, 5.5},
        {ParamManager::getRoleMagnetTime, 0, 22, 7.5},  {ParamManager::getRoleMagnetTime, 0, 27, 7.6},
        {ParamManager::getRoleMagnetTime, 0, 47, 8.0},  {ParamManager::getRoleMagnetTime, 0, 52, 8.05},
        {ParamManager::getRoleIvbTime, 0, 3, 5.0},      {ParamManager::getRoleIvbTime, 0, 4, 5.5},
        {ParamManager::getRoleIvbTime, 0, 24, 7.5},     {ParamManager::getRoleIvbTime, 0, 49, 8.0},
        {ParamManager::getRoleIvbTime, 0, 54, 8.05},    {ParamManager::getRoleSpintTime, 0, 4, 1.0},
        {ParamManager::getRoleSpintTime, 0, 25, 2.0},   {ParamManager::getRoleSpintTime, 0, 30, 2.1},
        {ParamManager::getRoleSpintTime, 0, 50, 2.5},   {ParamManager::getRoleSpintTime, 0, 53, 2.5},
        {ParamManager::getRoleSpintTime, 0, 54, 2.55},  {ParamManager::getRoleSkillTime, 1, 1, 0.3},
        {ParamManager::getRoleSkillTime, 1, 2, 0.4},    {ParamManager::getRoleSkillTime, 2, 1, 10.0},
        {ParamManager::getRoleSkillTime, 2, 100, 19.9}, {ParamManager::getRoleSkillTime, 0, 50, 0.0},
        {ParamManager::getRoleCDTime, 1, 1, 60.0},      {ParamManager::getRoleCDTime, 1, 100, 30.3},
        {ParamManager::getRoleCDTime, 2, 100, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << " lv " << c.lv);
        // Double-precision evaluation rounded once to float.
        EXPECT_EQ(c.formula(c.role, c.lv), static_cast<float>(c.expected));
    }
}

TEST(ParamManagerTest, FlyItemChanceInSinglePrecision) {
    struct Case {
        int lv;
        float expected;
    };
    // The chance gains 5 every five levels from level 3 to 23, then 1 from level 28 to 48, then
    // 0.5. These values are whole or halves, which float holds exactly, so comparing with == is
    // sound.
    const Case cases[] = {{1, 50}, {3, 55}, {23, 75}, {27, 75}, {28, 76}, {48, 80}, {53, 80.5f}, {100, 85}};
    for (const Case& c : cases) EXPECT_EQ(ParamManager::getRoleFlyItemProb(c.lv), c.expected) << c.lv;
}

TEST(ParamManagerTest, HeroPricesAndCurrencies) {
    struct Case {
        int role;
        int lv;
        int currency;
        int price;
    };
    // Level 0 is the purchase of the hero: nothing for hero 0, 12000 in currency 0 for hero 1 and
    // 128 in currency 1 for hero 2. After that an upgrade costs 100 × level until it stays at 3000
    // from level 30. From level 60 it costs 20 in currency 1.
    const Case cases[] = {
        {0, 0, 0, 0},     {1, 0, 0, 12000}, {2, 0, 1, 128}, {0, 1, 0, 100}, {1, 29, 0, 2900},
        {1, 30, 0, 3000}, {2, 59, 0, 3000}, {2, 60, 1, 20}, {1, 99, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << " lv " << c.lv);
        EXPECT_EQ(ParamManager::getRoleCurrency(c.role, c.lv), c.currency);
        EXPECT_EQ(ParamManager::getRolePrice(c.role, c.lv), c.price);
    }
}

TEST(ParamManagerTest, SkillPriceCapsAndSkillTimeGrows) {
    // The price is 2 + 3 × level, so 17 at level 5. Level 6 reaches the cap of 20, which still
    // holds at level 40.
    const IntCase prices[] = {{0, 2}, {1, 5}, {5, 17}, {6, 20}, {40, 20}};
    for (const IntCase& c : prices) EXPECT_EQ(ParamManager::getSkillPrice(c.lv), c.expected) << c.lv;
    EXPECT_EQ(ParamManager::getSkillTime(0), 6.0f);
    EXPECT_EQ(ParamManager::getSkillTime(5), static_cast<float>(6.0 + 0.8 * 5));
}

TEST(ParamManagerTest, PickupScores) {
    // 1015 scores the same as 15. The numbers just outside 11 to 15 score nothing.
    const IntCase gold[] = {{11, 5}, {12, 6}, {13, 3}, {14, 4}, {15, 1}, {1015, 1}, {10, 0}, {16, 0}};
    for (const IntCase& c : gold) EXPECT_EQ(ParamManager::getGoldScore(c.lv), c.expected) << c.lv;
    EXPECT_EQ(ParamManager::getBadgeScore(21), 10);
}

TEST(ParamManagerTest, BossStrengthTruncatesEveryStep) {
    // Each step multiplies the previous strength by 1.3: 20000, 26000, 33800. A negative count is
    // treated as 0.
    const IntCase cases[] = {{-1, 20000}, {0, 20000}, {1, 26000}, {2, 33800}, {3, 43940}, {4, 57122}};
    for (const IntCase& c : cases) EXPECT_EQ(ParamManager::getBossHP(c.lv), c.expected) << c.lv;
    // A very long run must not wrap round to a weak (or negative) boss.
    EXPECT_EQ(ParamManager::getBossHP(200), 2147483647);
    // Around 40 the value is still below the ceiling, at roughly 20000 × 1.3^40 = 722 million, so
    // it must go on growing. Once capped, two neighbours would be equal.
    EXPECT_GT(ParamManager::getBossHP(40), ParamManager::getBossHP(39));
}

TEST(ParamManagerTest, SettleRewardBands) {
    // Both ends of each shared band are listed, for example 4 and 6 for a reward of 50, or 7 and
    // 10 for 40. Zero, negative input and anything past 30 give nothing.
    const IntCase cases[] = {{0, 0},   {1, 100}, {2, 80},  {3, 60},  {4, 50},  {6, 50},
                             {7, 40},  {10, 40}, {11, 30}, {15, 30}, {16, 20}, {20, 20},
                             {21, 15}, {25, 15}, {26, 10}, {30, 10}, {31, 0},  {-5, 0}};
    for (const IntCase& c : cases) EXPECT_EQ(ParamManager::getSettleReward(c.lv), c.expected) << c.lv;
}

}  // namespace
