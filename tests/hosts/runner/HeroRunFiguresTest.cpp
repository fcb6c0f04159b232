// The run takes its hero from the profile at its start: the chosen hero, its level from the inventory,
// and what the level tables give that level (health, fight value, the role skill), and the runner's
// line reports them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "hosts/runner/RunScenes.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

class HeroRunFigures : public CombatTestEnv {
protected:
    static void hold(int hero, int level) {
        const std::string good = "itemid_good_role_" + std::to_string(hero);
        const int held = inventory().getItemBalance(good);
        if (held > level) inventory().takeItem(good, held - level);
        if (held < level) inventory().giveItem(good, level - held);
    }
};

// Level 30 brings the third heart; the fight value rises by 100 every five levels up to 21, then by 20.
TEST_F(HeroRunFigures, TheNextRunPlaysTheChosenHeroAtItsLevel) {
    struct Case {
        int hero;
        int level;
        int fight;
        int hearts;
        bool shield;  // hero 1 starts every run with its shield up
    };
    const Case cases[] = {
        {0, 1, 1000, 2, false}, {0, 6, 1100, 2, false}, {1, 1, 1000, 2, true},
        {1, 29, 1420, 2, true}, {1, 30, 1420, 3, true}, {2, 60, 1540, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hero " + std::to_string(c.hero) + " level " + std::to_string(c.level));
        TearDown();
        SetUp();
        // Hero 0 at level 1, as the first launch grants it, and the case's hero at its level.
        for (int hero = 0; hero < 3; ++hero) hold(hero, hero == 0 ? 1 : 0);
        hold(c.hero, c.level);
        UserDataManager::sharedUserDataManager()->setRoleId(c.hero);
        startRun(false);
        nlohmann::json line;
        reportRun(line);
        EXPECT_EQ(line["hero"]["role_id"], c.hero);
        EXPECT_EQ(line["hero"]["level"], c.level);
        EXPECT_EQ(line["hero"]["fight"], c.fight);
        EXPECT_EQ(line["hero"]["max_hp"], c.hearts);
        EXPECT_EQ(line["hero"]["hp"], c.hearts);
        EXPECT_EQ(line["hero"]["shield"], c.shield);
    }
}

}  // namespace
