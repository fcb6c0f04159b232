/*
 * Checks the profile that UserDataManager keeps in memory against the tern::UserDefault store
 * behind it. Setters change memory only, saveUserData writes the entries that changed, and
 * loadUserData replaces memory with what the store holds. Gold, diamonds, the experience level and
 * hero levels are read from the inventory instead. The manager is one shared instance, so each
 * test begins by loading it from the store prepared by the base fixture.
 */
#include <gtest/gtest.h>

#include "DataTestEnv.h"
#include "data/UserDataManager.h"

namespace {

class UserDataManagerTest : public DataTestEnv {
protected:
    void SetUp() override {
        DataTestEnv::SetUp();
        // Must follow the base set-up, whose store it reads. Without it the shared manager could
        // still hold values set by the previous test.
        profile().loadUserData();
    }
    static UserDataManager& profile() { return *UserDataManager::sharedUserDataManager(); }
    static tern::UserDefault& store() { return *tern::UserDefault::getInstance(); }
};

TEST_F(UserDataManagerTest, FreshInstallDefaults) {
    const _GameInfo& info = profile().getGameInfo();
    EXPECT_EQ(info.expLevel, 1);
    // The random id and the selected item start at -1 and not at 0 like the numbers below, so a
    // stored id of 0 stays distinct from the default.
    EXPECT_EQ(profile().getRandomId(), -1);
    EXPECT_EQ(profile().getSelectedItemId(), -1);
    EXPECT_TRUE(profile().getIsFirst());
    EXPECT_FALSE(info.isGuided);
    EXPECT_FALSE(profile().getIsGetReward());
    for (int value :
         {profile().getHighestScore(), profile().getFurthestDist(), profile().getScoreAdd(),
          profile().getLastLoginYear(), profile().getLastLoginDay(), profile().getRewardDay(),
          profile().getSettleDay(), profile().getWeeklyScore(), profile().getWeeklyConsume(),
          profile().getRoleId(), profile().getCupCount(0), profile().getCupCount(1), profile().getCupCount(2),
          profile().getWeeklyScoreRank(), profile().getWeeklyFortuneRank()}) {
        EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(profile().getAccount(), "");
    EXPECT_EQ(profile().getNick(), "");
}

TEST_F(UserDataManagerTest, EveryFieldSurvivesARestartUnderItsKey) {
    // The values set here all differ from the fresh defaults, so a field that was not saved or not
    // loaded cannot pass by showing its default.
    profile().setExpLevel(7);
    profile().setHighestScore(1234);
    profile().setFurthestDist(567);
    profile().setSelectedItemId(3);
    profile().setScoreAdd(4);
    profile().setLastLoginYear(2016);
    profile().setLastLoginDay(366);
    profile().setRewardDay(5);
    profile().setSettleDay(130);
    profile().setRandomId(104);
    profile().setIsFirst(false);
    profile().setIsGetReward(true);
    profile().setAccount("acc-42");
    profile().setWeeklyScore(900);
    profile().setWeeklyConsume(60);
    profile().setRoleId(2);
    // Angle brackets, an ampersand and quotes would damage a marked-up file if written raw, so
    // this name also tests that the store brings them back unchanged.
    profile().setNick("Runner <&> \"one\"");
    profile().setWeeklyScoreRank(3);
    profile().setWeeklyFortuneRank(12);
    profile().saveUserData();

    // Reopens the store, so the reads below depend on what saveUserData really wrote and not on
    // values still held in memory.
    restartStore();
    // The keys the app has always used, so that an existing installation keeps its profile.
    EXPECT_EQ(store().getIntegerForKey("lastYear"), 2016);
    EXPECT_EQ(store().getIntegerForKey("lastDay"), 366);
    // Some keys differ from the names in the interface: the reward flag is kept under
    // "weeklyReward" and the last login under "lastYear" and "lastDay". Renaming a key would make
    // existing profiles fall back to defaults.
    EXPECT_TRUE(store().getBoolForKey("weeklyReward"));
    EXPECT_EQ(store().getStringForKey("nick"), "Runner <&> \"one\"");

    // The manager still holds 1234 from the setter. Zeroing it first means that 1234 can only come
    // back through loadUserData.
    profile().setHighestScore(0);
    profile().loadUserData();
    const _GameInfo& info = profile().getGameInfo();
    EXPECT_EQ(info.expLevel, 7);
    EXPECT_EQ(profile().getHighestScore(), 1234);
    EXPECT_EQ(profile().getFurthestDist(), 567);
    EXPECT_EQ(profile().getSelectedItemId(), 3);
    EXPECT_EQ(profile().getScoreAdd(), 4);
    EXPECT_EQ(profile().getLastLoginYear(), 2016);
    EXPECT_EQ(profile().getLastLoginDay(), 366);
    EXPECT_EQ(profile().getRewardDay(), 5);
    EXPECT_EQ(profile().getSettleDay(), 130);
    EXPECT_EQ(profile().getRandomId(), 104);
    EXPECT_FALSE(profile().getIsFirst());
    EXPECT_TRUE(profile().getIsGetReward());
    EXPECT_EQ(profile().getAccount(), "acc-42");
    EXPECT_EQ(profile().getWeeklyScore(), 900);
    EXPECT_EQ(profile().getWeeklyConsume(), 60);
    EXPECT_EQ(profile().getRoleId(), 2);
    EXPECT_EQ(profile().getNick(), "Runner <&> \"one\"");
    EXPECT_EQ(profile().getWeeklyScoreRank(), 3);
    EXPECT_EQ(profile().getWeeklyFortuneRank(), 12);
}

TEST_F(UserDataManagerTest, CupsAndGuideFlagAreReadAsFound) {
    // The cup counts and the guide flag are put straight into the store, then loaded. Index 0
    // reads "rank_1st", 1 reads "rank_2nd" and 2 reads "rank_3rd".
    store().setIntegerForKey("rank_1st", 4);
    store().setIntegerForKey("rank_2nd", 2);
    store().setIntegerForKey("rank_3rd", 1);
    store().setBoolForKey("isGuided", true);
    profile().loadUserData();
    EXPECT_EQ(profile().getCupCount(0), 4);
    EXPECT_EQ(profile().getCupCount(1), 2);
    EXPECT_EQ(profile().getCupCount(2), 1);
    // Indexes outside 0 to 2 give 0 on both sides instead of reading past the three counts.
    EXPECT_EQ(profile().getCupCount(3), 0);
    EXPECT_EQ(profile().getCupCount(-1), 0);
    EXPECT_TRUE(profile().getGameInfo().isGuided);
}

TEST_F(UserDataManagerTest, SavingWritesOnlyChangedEntries) {
    profile().setHighestScore(10);
    profile().saveUserData();
    const unsigned afterFirst = store().getWriteCount();
    EXPECT_EQ(afterFirst, 1u);
    EXPECT_TRUE(store().hasKey("highestScore"));
    // Entries never changed stay absent: a fresh profile costs nothing in the file.
    EXPECT_FALSE(store().hasKey("nick"));
    EXPECT_FALSE(store().hasKey("expLevel"));

    profile().saveUserData();
    // The first save must also forget what had changed, or this second one would write
    // highestScore again and raise the count.
    EXPECT_EQ(store().getWriteCount(), afterFirst);

    // An entry changed behind the profile's back is not overwritten by a save that did not touch it.
    store().setIntegerForKey("furthestDist", 77);
    // Puts 77 into the file before the profile saves, so this write is not mixed up with the
    // profile's own.
    store().flush();
    profile().setNick("n");
    profile().saveUserData();
    // The profile has not reloaded and still holds 0 for this field. A save that wrote every field
    // would replace 77 with 0.
    EXPECT_EQ(store().getIntegerForKey("furthestDist"), 77);
    EXPECT_EQ(store().getStringForKey("nick"), "n");
}

TEST_F(UserDataManagerTest, UnsavedChangesAreLostOnRestart) {
    profile().setWeeklyScore(50);
    restartStore();
    profile().loadUserData();
    // The 50 lived only in memory, so loading brings back the default from a store that never
    // received it.
    EXPECT_EQ(profile().getWeeklyScore(), 0);
}

TEST_F(UserDataManagerTest, UpdateRaisesOnlyOnABetterValue) {
    // Member pointers let one set of checks run over the four values that share the same update
    // rule.
    struct Case {
        bool (UserDataManager::*update)(int);
        int (UserDataManager::*read)() const;
        void (UserDataManager::*set)(int);
    };
    const Case cases[] = {
        {&UserDataManager::updateHighestScore, &UserDataManager::getHighestScore,
         &UserDataManager::setHighestScore},
        {&UserDataManager::updateFurthestDist, &UserDataManager::getFurthestDist,
         &UserDataManager::setFurthestDist},
        {&UserDataManager::updateWeeklyScore, &UserDataManager::getWeeklyScore,
         &UserDataManager::setWeeklyScore},
        {&UserDataManager::updateWeeklyConsume, &UserDataManager::getWeeklyConsume,
         &UserDataManager::setWeeklyConsume},
    };
    for (const Case& c : cases) {
        UserDataManager& p = profile();
        (p.*c.set)(500);
        // Equalling the stored value is no improvement: 500 against 500 returns false, as does 20,
        // and the value stays at 500.
        EXPECT_FALSE((p.*c.update)(500));
        EXPECT_FALSE((p.*c.update)(20));
        EXPECT_EQ((p.*c.read)(), 500);
        (p.*c.set)(499);
        // From 499 a single point more is enough, and true goes together with the new value being
        // stored.
        EXPECT_TRUE((p.*c.update)(500));
        EXPECT_EQ((p.*c.read)(), 500);
    }
    profile().setWeeklyConsume(5);
    // Adding is unconditional, unlike updating: 5 + 7 = 12.
    profile().addWeeklyConsume(7);
    EXPECT_EQ(profile().getWeeklyConsume(), 12);
}

TEST_F(UserDataManagerTest, BalancesComeFromTheInventory) {
    inventory().giveItem("itemid_currency_goldcoin", 300);
    inventory().giveItem("itemid_currency_diamond", 12);
    inventory().giveItem("itemid_good_upgrade", 4);
    // Must have no effect on the getter below: the level is one more than the number of upgrade
    // goods held, so 4 goods give 5 and not 40.
    profile().setExpLevel(40);
    EXPECT_EQ(profile().getGoldCount(), 300);
    EXPECT_EQ(profile().getDiamondCount(), 12);
    EXPECT_EQ(profile().getExpLevel(), 5);
}

TEST_F(UserDataManagerTest, HeroLevelIsItsBalanceAndADamagedBalanceIsCutBack) {
    struct Case {
        int balance;
        int level;
        int balanceAfter;
    };
    // Up to 100 the balance is the level. Anything above counts as damaged and is cut to 1: a
    // balance of 101 loses 100 and reads as level 1, and so does 5000.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {60, 60, 60}, {100, 100, 100}, {101, 1, 1}, {5000, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        const int have = inventory().getItemBalance("itemid_good_role_1");
        // Clears what the previous case left, since giveItem adds to the balance: after the case
        // of 100, giving 101 would make 201. Amounts of zero are skipped in both directions.
        if (have > 0) inventory().takeItem("itemid_good_role_1", have);
        if (c.balance > 0) inventory().giveItem("itemid_good_role_1", c.balance);
        // This read also repairs the balance, so the balance check has to come after it.
        EXPECT_EQ(profile().getRoleLvByRoleId(1), c.level);
        EXPECT_EQ(inventory().getItemBalance("itemid_good_role_1"), c.balanceAfter);
    }
    // Other heroes are untouched.
    EXPECT_EQ(inventory().getItemBalance("itemid_good_role_0"), 0);
}

}  // namespace
