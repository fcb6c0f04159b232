// The monkey's rules, each shown to fire on a fault planted for it: the scene stack emptied, two hub
// panels at rest, a purchase and a change of a balance with no button touched, a hurt after death, and
// a window with no way out; and a session of the real game that keeps every rule.
#include "hosts/runner/Monkey.h"

#include <gtest/gtest.h>

#include "game/actors/HeroDamage.h"
#include "hosts/runner/HostReport.h"
#include "hosts/runner/SceneRegistry.h"
#include "platform/InventoryService.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/PanelSlides.h"
#include "ui/screens/RankPanel.h"
#include "ui/screens/StorePanel.h"
#include "ui/widgets/ZoDialog.h"

namespace {

class MonkeyRules : public CombatTestEnv {
protected:
    void SetUp() override {
        CombatTestEnv::SetUp();
        // The pack's own catalogue, so that the hub's screens sell what the game sells.
        ASSERT_TRUE(InventoryService::getInstance()->initializeAt("run-test", dir_.file("inventory.db")));
        UserDataManager::sharedUserDataManager()->setIsFirst(false);
    }
    // Frames as the runner plays them with the monkey, `plant` run inside each frame after its input;
    // the frame the monkey stopped at, or -1.
    template <typename Plant>
    long play(long frames, Plant plant) {
        for (long limit = frame_ + frames; frame_ < limit; ++frame_) {
            monkey_.beforeFrame(frame_);
            plant();
            tern::testing::runFrames(1);
            if (!monkey_.afterFrame(frame_)) return frame_;
        }
        return -1;
    }
    long play(long frames) {
        return play(frames, [] {});
    }
    // The hub as the game shows it, the monkey watching from the first frame on.
    void startAtHub(const char* scene = "hub") {
        tern::Director::getInstance()->runWithScene(SceneRegistry::runnerScenes().create(scene));
        tern::testing::runFrames(60);  // the panels have come to rest
        monkey_.enable(report_);
    }
    MainLayer* hub() const { return MainLayer::getInstance(); }
    // A good of the catalogue with a price, bought with the currency it costs.
    static std::string pricedItem() {
        for (const auto& [id, item] : InventoryService::getInstance()->getCatalogue())
            if (item.forSale && item.price > 0 && !InventoryService::getInstance()->isCurrency(id)) return id;
        return "";
    }
    void expectFault(const char* what) const {
        EXPECT_NE(monkey_.fault().find(what), std::string::npos) << monkey_.fault();
        EXPECT_NE(monkey_.fault().find("seed 7"), std::string::npos);
        EXPECT_NE(monkey_.fault().find("last events"), std::string::npos);
    }

    Monkey monkey_{7};
    HostReport report_;
    long frame_ = 0;
};

TEST_F(MonkeyRules, TheSceneStackMayNotEmpty) {
    startAtHub();
    tern::Director::getInstance()->popScene();
    EXPECT_GE(play(2, [] {}), 0);
    expectFault("the scene stack emptied");
}

TEST_F(MonkeyRules, TheHubShowsOnePanelAtRest) {
    startAtHub();
    EXPECT_GE(play(3, [this] { hub()->getStorePanel()->setPosition(PanelSlides::kRest); }), 0);
    expectFault("panels at rest, not one");
}

TEST_F(MonkeyRules, NoPurchaseWithoutATouchOnAVisibleButton) {
    InventoryService::getInstance()->giveItem(kItemIdDiamond, 500);
    InventoryService::getInstance()->giveItem(kItemIdGold, 50000);
    startAtHub();
    bool planted = false;
    EXPECT_GE(play(3,
                   [&planted] {
                       if (!planted) InventoryService::getInstance()->buy(pricedItem());
                       planted = true;
                   }),
              0);
    expectFault("without a touch on a visible button");
}

TEST_F(MonkeyRules, NoBalanceChangesWithoutACause) {
    startAtHub();
    bool planted = false;
    EXPECT_GE(play(3,
                   [&planted] {
                       if (!planted) InventoryService::getInstance()->giveItem(kItemIdGold, 5);
                       planted = true;
                   }),
              0);
    expectFault("changed by 5 with no input and no settlement");
}

TEST_F(MonkeyRules, TheHeroIsHurtOnlyWhileAlive) {
    startAtHub("run");
    tern::testing::runFrames(LoadLayer::kStepCount + 10);
    GameScene* run = dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
    ASSERT_NE(run, nullptr);
    Player* hero = run->getGameLayer()->getHero();
    hero->setIsDead(true);
    // The planted fault: a hit that lands on the dead hero (as a touch after a fall did).
    EXPECT_GE(play(3,
                   [hero] {
                       hero->setIsDead(false);
                       hero->setSpecialEffects(Player::Invincible, 0, 0);
                       hero->doHurt(HeroDamage::kEnemy);
                       hero->setIsDead(true);
                   }),
              0);
    expectFault("hurt after its death");
}

TEST_F(MonkeyRules, EveryScreenHasAWayBackToTheHub) {
    startAtHub();
    // The planted fault: a window that takes every touch and answers neither a button nor the back key.
    ZoDialog* trap = ZoDialog::create(ZoCallback(), false);
    hub()->getMainScene()->addChild(trap, 100);
    const long stopped = play(Monkey::kMaxPlayFrames + 1000);
    ASSERT_GE(stopped, 0);
    EXPECT_LE(stopped, Monkey::kMaxPlayFrames + Monkey::kMaxWayOutInputs * 50);
    expectFault("stuck");
    EXPECT_NE(monkey_.script().find("back"), std::string::npos) << "it tried the back key";
}

// The game as it is keeps every rule for a while of random play from the hub, with its money.
TEST_F(MonkeyRules, TheGameKeepsEveryRule) {
    InventoryService::getInstance()->giveItem(kItemIdGold, 100000);
    InventoryService::getInstance()->giveItem(kItemIdDiamond, 2000);
    startAtHub();
    EXPECT_EQ(play(3000), -1) << monkey_.fault();
    const nlohmann::json line = report_.build(frame_, 60);
    EXPECT_GT(line["monkey"]["events"].get<long>(), 300);
    EXPECT_GT(line["monkey"]["screens"].get<long>(), 3);
}

}  // namespace
