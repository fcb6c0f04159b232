/*
 * Drives the store event handler through real inventory changes and checks what follows: the
 * weekly count of spent diamonds and the screen hooks it calls. The fixture registers a recording
 * handler with the inventory's dispatcher, so giving, taking and buying items reach it as events,
 * and its overridden hooks log text instead of touching a screen. Tests that depend on the current
 * scene first run one with a chosen tag through the Director.
 */
#include "platform/StoreEventHandler.h"

#include <string>
#include <vector>

#include "InventoryTestSupport.h"
#include "data/UserDataManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

namespace {

const char* const kRevive = "itemid_good_revive_1";

// Records which screen hooks the handler reached.
class HookRecorder : public StoreEventHandler {
public:
    // Holds the hook calls in order. Tests clear it after their setup steps, so that only the
    // calls under test are compared.
    std::vector<std::string> calls;

protected:
    void confirmRevive(tern::Node* hud) override {
        calls.push_back("revive on tag " + std::to_string(hud->getTag()));
    }
    void notifyHubItemPurchased(tern::Scene*, const std::string& itemId) override {
        calls.push_back("hub " + itemId);
    }
    void closePurchaseDialog() override { calls.push_back("close dialog"); }
};

class StoreEventHandlerTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        inventory()->getEventDispatcher().addEventHandler(&handler_);
    }
    void TearDown() override {
        // The dispatcher was given the address of a fixture member, so it is unregistered while
        // both that member and the inventory still exist.
        inventory()->getEventDispatcher().removeEventHandler(&handler_);
        tern::Director::destroyInstance();
        InventoryTest::TearDown();
    }
    // Runs a scene with the tag (and a HUD child when asked) and lets it take the stage.
    void runScene(int tag, bool withHud) {
        tern::Scene* scene = tern::Scene::create();
        scene->setTag(tag);
        if (withHud) scene->addChild(tern::Node::create(), 3, StoreEventHandler::kHudTag);
        tern::Director::getInstance()->runWithScene(scene);
        tern::Director::getInstance()->mainLoop(1.0f / 60);
    }
    int weeklyConsume() { return UserDataManager::sharedUserDataManager()->getWeeklyConsume(); }

    HookRecorder handler_;
};

TEST_F(StoreEventHandlerTest, OnlyDiamondsSpentCountTowardsTheWeek) {
    // The count lives in a shared singleton and need not start at zero, so the checks compare
    // against this starting value.
    const int before = weeklyConsume();
    inventory()->giveItem(kItemIdDiamond, 100);
    inventory()->giveItem(kItemIdGold, 5000);
    EXPECT_EQ(weeklyConsume(), before) << "gains are not spending";
    inventory()->takeItem(kItemIdGold, 1000);
    EXPECT_EQ(weeklyConsume(), before) << "gold is not counted";
    inventory()->takeItem(kItemIdDiamond, 7);
    inventory()->buy(kRevive);
    // 7 diamonds were taken directly and the revive good costs 20, which makes 27. That leaves 73
    // of the 100, so taking 500 below is refused.
    EXPECT_EQ(weeklyConsume(), before + 27);
    inventory()->takeItem(kItemIdDiamond, 500);  // refused: nothing spent
    EXPECT_EQ(weeklyConsume(), before + 27);
    // Dropping the UserDefault instance and loading the user data again makes the count come from
    // storage, not from memory.
    tern::UserDefault::destroyInstance(false);
    UserDataManager::sharedUserDataManager()->loadUserData();
    EXPECT_EQ(weeklyConsume(), before + 27) << "stored with each purchase";
}

TEST_F(StoreEventHandlerTest, ReviveBoughtDuringARunIsConfirmedToTheHud) {
    struct Case {
        int sceneTag;
        bool withHud;
        bool confirmed;
    };
    // Scene tag 1 and a HUD child are both needed. The second case lacks the HUD, and the third
    // has it under the wrong scene tag.
    const Case cases[] = {{1, true, true}, {1, false, false}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene tag " + std::to_string(c.sceneTag) + (c.withHud ? " with HUD" : " without HUD"));
        tern::Director::destroyInstance();
        runScene(c.sceneTag, c.withHud);
        handler_.calls.clear();
        // Both goods are given in every case, so one recorded call means that the sprint good
        // stayed silent, and none means that both did.
        inventory()->giveItem(kRevive, 1);
        inventory()->giveItem("itemid_good_sprint", 1);
        const bool confirmed = !handler_.calls.empty() && handler_.calls[0] == "revive on tag 2";
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(handler_.calls.size(), c.confirmed ? 1u : 0u) << "only the revive good confirms";
    }
}

TEST_F(StoreEventHandlerTest, CompletedPurchaseReachesTheHubAndClosesTheDialog) {
    inventory()->giveItem(kItemIdGold, 1000);
    runScene(StoreEventHandler::kHubSceneTag, false);
    // Giving the gold raises an event too, so the record is emptied just before the purchase.
    handler_.calls.clear();
    StoreEventHandler::buyItem("itemid_good_sprint");
    // Comparing the whole list also fixes the order: the hub hears of the item before the dialog
    // closes.
    EXPECT_EQ(handler_.calls, (std::vector<std::string>{"hub itemid_good_sprint", "close dialog"}));
    EXPECT_EQ(inventory()->getItemBalance("itemid_good_sprint"), 1);
}

TEST_F(StoreEventHandlerTest, BuyItemSwallowsFailedPurchases) {
    handler_.calls.clear();
    EXPECT_NO_THROW(StoreEventHandler::buyItem(kRevive));  // no diamonds
    EXPECT_NO_THROW(StoreEventHandler::buyItem("itemid_good_none"));
    EXPECT_TRUE(handler_.calls.empty());
    EXPECT_EQ(inventory()->getItemBalance(kRevive), 0);
}

}  // namespace
