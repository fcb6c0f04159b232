#pragma once
// The real hub, launched as the game launches it on a chosen day: the previous launch's scenes end,
// the profile is read again from the settings store, and a new hub scene is run with its daily and
// weekly checks. The ranking client points at a loopback port where nothing answers.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/storage/UserDefault.h"
#include "net/NetDataMgr.h"
#include "tests/ui/screens/ShopTestEnv.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"

class HubLaunchTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        NetDataMgr::getInstance()->setBaseUrl("http://127.0.0.1:9");
        UserDataManager::sharedUserDataManager()->setIsFirst(false);
        UserDataManager::sharedUserDataManager()->saveUserData();
    }

    // A launch on (year, month, day) at the hour; the hub scene, entered.
    MainScene* launch(int year, int month, int day, int hour = 12) {
        tern::Director::destroyInstance();
        tern::UserDefault::destroyInstance(false);
        setToday(year, month, day, hour);
        UserDataManager::sharedUserDataManager()->loadUserData();
        MainScene* hub = MainScene::create();
        EXPECT_NE(hub, nullptr);
        if (!hub) return nullptr;
        hub->setTag(MainScene::kHubSceneTag);
        tern::Director::getInstance()->runWithScene(hub);
        frames(2);
        return hub;
    }

    // The day of the reward dialog on show, 0 when none is.
    static int rewardDayShown() {
        DailyRewardLayer* dialog = DailyRewardLayer::getCurDailyRewardLayer();
        return dialog && dialog->getParent() ? dialog->getDay() : 0;
    }
    // The take button, as the player taps it.
    static void takeReward() { tap(tern::Point(332 + 77, 30 + 23)); }
};
