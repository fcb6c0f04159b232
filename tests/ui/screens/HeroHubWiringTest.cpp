// The hub opens the hero selection and the skill screen, refreshes them after each purchase, and
// closes them again with the back key, innermost first.
#include <gtest/gtest.h>

#include "tests/ui/screens/HeroScreensTestEnv.h"
#include "ui/screens/RoleSelectLayer.h"
#include "ui/screens/SkillUpgradeLayer.h"
#include "ui/screens/UpgradeLayer.h"

namespace {

// Calls the hub layer's menu callbacks directly, lets frames pass with settle(), then reads the
// result from the hub and from each screen's current-instance getter. The hero selection becomes
// the hub's current layer and hides the hub layer, while the skill screen is a child of the hub
// layer. No test calls a refresh itself, so a new level on an open screen shows that the purchase
// reached it.
class HeroHubWiring : public HeroScreensTestEnv {
protected:
    RoleSelectLayer* heroes() const { return dynamic_cast<RoleSelectLayer*>(hub_->getCurLayer()); }
};

TEST_F(HeroHubWiring, TheHeroSelectionReplacesTheHubUntilTheBackKeyClosesItsScreens) {
    setHeroLevel(1, 5);
    // 500 gold is enough for the one step from level 5 to level 6 that this test buys.
    hold(kItemIdGold, 500);
    hubLayer_->menuRoleSelCallback();
    settle();
    ASSERT_NE(heroes(), nullptr);
    EXPECT_EQ(heroes()->getTag(), MainScene::kRoleSelectTag);
    EXPECT_FALSE(hubLayer_->isVisible());
    heroes()->menuBuyCallback(1);
    settle();
    ASSERT_NE(UpgradeLayer::getCurUpgradeLayer(), nullptr);
    UpgradeLayer::getCurUpgradeLayer()->menuOnBuyCB();
    settle();
    EXPECT_EQ(heroLevel(1), 6);
    EXPECT_EQ(UpgradeLayer::getCurUpgradeLayer()->getLevel(), 6)
        << "the hub's refresh reached the level-up screen";
    // back() also settles, so the closed screen is gone before the next key press goes to the
    // selection below.
    back();
    EXPECT_EQ(UpgradeLayer::getCurUpgradeLayer(), nullptr) << "the level-up screen goes first";
    ASSERT_NE(heroes(), nullptr);
    back();
    EXPECT_EQ(hub_->getCurLayer(), nullptr);
    EXPECT_TRUE(hubLayer_->isVisible());
}

TEST_F(HeroHubWiring, TheSkillScreenOpensOnTheHubAndFollowsItsPurchases) {
    hold(kItemIdDiamond, 5);
    hubLayer_->menuOnSkillCallback();
    settle();
    SkillUpgradeLayer* skill = SkillUpgradeLayer::getCurSkillUpgradeLayer();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getParent(), hubLayer_);
    EXPECT_EQ(skill->getZOrder(), MainLayer::kSkillZ);
    skill->menuOnBuyUpgrade();
    settle();
    EXPECT_EQ(skill->getLevel(), 1) << "the hub refreshed the skill screen after the purchase";
    // The first skill level takes 2 of the 5 diamonds.
    EXPECT_EQ(diamonds(), 3);
    back();
    EXPECT_EQ(SkillUpgradeLayer::getCurSkillUpgradeLayer(), nullptr);
    EXPECT_TRUE(hubLayer_->isVisible());
}

}  // namespace
