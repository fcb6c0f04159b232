// The hub opens the hero selection and the skill screen, refreshes them after each purchase, and
// closes them again with the back key, innermost first.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/input/KeyDispatcher.h"
#include "tests/ui/screens/HubScreensTestEnv.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/RoleSelectLayer.h"
#include "ui/screens/SkillUpgradeLayer.h"
#include "ui/screens/UpgradeLayer.h"

namespace {

class HeroHubWiring : public HubScreensTestEnv {
protected:
    void SetUp() override {
        HubScreensTestEnv::SetUp();
        scene_ = MainScene::create();
        ASSERT_NE(scene_, nullptr);
        scene_->setTag(MainScene::kHubSceneTag);
        tern::Director::getInstance()->replaceScene(scene_);
        settle();
        hubLayer_ = scene_->getMainLayer();
        // The day's reward opens with a new hub; these tests have no use for it.
        if (DailyRewardLayer* reward = DailyRewardLayer::getCurDailyRewardLayer()) reward->removeFromParent();
    }
    static void back() {
        tern::Director::getInstance()->getKeyDispatcher().dispatch(tern::KeyDispatcher::Key::Back);
        settle();
    }
    RoleSelectLayer* heroes() const { return dynamic_cast<RoleSelectLayer*>(scene_->getCurLayer()); }

    MainScene* scene_ = nullptr;
    MainLayer* hubLayer_ = nullptr;
};

TEST_F(HeroHubWiring, TheHeroSelectionReplacesTheHubUntilTheBackKeyClosesItsScreens) {
    setHeroLevel(1, 5);
    hold(kItemIdGold, 500);
    hubLayer_->menuRoleSelCallback();
    settle();
    ASSERT_NE(heroes(), nullptr);
    EXPECT_EQ(heroes()->getTag(), RoleSelectLayer::kTag);
    EXPECT_FALSE(hubLayer_->isVisible());
    heroes()->menuBuyCallback(1);
    settle();
    ASSERT_NE(UpgradeLayer::getCurUpgradeLayer(), nullptr);
    UpgradeLayer::getCurUpgradeLayer()->menuOnBuyCB();
    settle();
    EXPECT_EQ(heroLevel(1), 6);
    EXPECT_EQ(UpgradeLayer::getCurUpgradeLayer()->getLevel(), 6)
        << "the hub's refresh reached the level-up screen";
    back();
    EXPECT_EQ(UpgradeLayer::getCurUpgradeLayer(), nullptr) << "the level-up screen goes first";
    ASSERT_NE(heroes(), nullptr);
    back();
    EXPECT_EQ(scene_->getCurLayer(), nullptr);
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
    EXPECT_EQ(diamonds(), 3);
    back();
    EXPECT_EQ(SkillUpgradeLayer::getCurSkillUpgradeLayer(), nullptr);
    EXPECT_TRUE(hubLayer_->isVisible());
}

}  // namespace
