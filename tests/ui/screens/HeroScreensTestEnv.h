#pragma once
// The hero and skill screens on the real hub: the hub's sandbox, with the hub on stage and nothing over
// it, hero 0 owned as the first launch grants it, and the balances a case needs.

#include <string>

#include "tests/ui/screens/HubTestEnv.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/screens/PurchaseLayer.h"

class HeroScreensTestEnv : public HubTestEnv {
protected:
    void SetUp() override {
        HubTestEnv::SetUp();
        startOnHub();
    }

    // The day's reward opens with a new hub; these tests leave it unclaimed.
    void startOnHub() {
        setHeroLevel(0, 1);
        hub_ = startHub();
        ASSERT_NE(hub_, nullptr);
        settle();
        if (DailyRewardLayer* reward = DailyRewardLayer::getCurDailyRewardLayer()) reward->removeFromParent();
        hubLayer_ = hub_->getMainLayer();
    }
    // A new installation and a new hub, for the next case of a table.
    void restart() {
        freshInstall();
        startOnHub();
    }

    // Sets a balance to exactly `amount`.
    static void hold(const std::string& itemId, int amount) {
        const int now = balance(itemId);
        if (now > amount) inventory().takeItem(itemId, now - amount);
        if (now < amount) inventory().giveItem(itemId, amount - now);
    }
    static void setHeroLevel(int hero, int level) { hold("itemid_good_role_" + std::to_string(hero), level); }
    static int heroLevel(int hero) { return user()->getRoleLvByRoleId(hero); }
    // Frames enough for a direct purchase (0.01 s) and a screen's 0.2 s entrance to finish.
    static void settle() { frames(20); }
    static PurchaseLayer* openPurchase() { return PurchaseLayer::getCurPurchaseLayer(); }
    static void back() {
        backKey();
        settle();
    }

    MainScene* hub_ = nullptr;
    MainLayer* hubLayer_ = nullptr;
};
