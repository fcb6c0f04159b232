#pragma once
// The hub on the generated asset pack, in a sandbox: a fresh data directory with its profile, settings
// and inventory, a calendar pinned to a chosen local time, a fixed random seed, a ranking client that
// reaches nobody, and touches through the engine's dispatcher.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "data/GameConfig.h"
#include "data/ResMgr.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/BMFontConfiguration.h"
#include "net/NetDataMgr.h"
#include "platform/InventoryService.h"
#include "platform/StoreEventHandler.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TempDir.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/StartLogoScene.h"

class HubTestEnv : public tern::testing::EngineTest {
protected:
    static constexpr const char* kGold = "itemid_currency_goldcoin";
    static constexpr const char* kDiamond = "itemid_currency_diamond";

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        resetStores();
        openStores();
        GameConfig::loadGameConfig();
        NetDataMgr::destroyInstance();
        NetDataMgr::getInstance()->setBaseUrl("http://127.0.0.1:" +
                                              std::to_string(testsupport::freeLoopbackPort()));
        setNow(2026, 12, 24, 12);
        ZoTime::setClock([this] { return now_; });
        ToolsUtil::setFixedRandomSeed(20140503);
        StartLogoScene::preloadAll();
    }

    void TearDown() override {
        EngineTest::TearDown();
        resetStores();
        NetDataMgr::destroyInstance();
        ZoTime::resetClock();
        ToolsUtil::clearFixedRandomSeed();
        tern::ArmatureDataManager::destroyInstance();
        tern::SpriteFrameCache::destroyInstance();
        tern::TextureCache::destroyInstance();
        tern::BMFontConfiguration::purgeCache();
        ResMgr::purgeResMgr();
    }

    static void resetStores() {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
    }

    // The local time the game reads from now on.
    void setNow(int year, int month, int day, int hour) {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_isdst = -1;
        now_ = std::mktime(&fields);
    }
    void advanceDays(int days) { now_ += static_cast<std::time_t>(days) * 24 * 3600; }

    // A hub as the start scene leaves it, on stage after one frame.
    MainScene* startHub() {
        MainScene* hub = MainScene::create();
        EXPECT_NE(hub, nullptr);
        if (!hub) return nullptr;
        hub->setTag(MainScene::kHubSceneTag);
        tern::Director::getInstance()->runWithScene(hub);
        frames(1);
        return hub;
    }
    // The process ends: the director, the hub and the stores go; what is stored stays.
    void quitGame() {
        tern::Director::destroyInstance();
        resetStores();
        openStores();
    }
    // A new installation: nothing stored yet.
    void freshInstall() {
        tern::Director::destroyInstance();
        resetStores();
        const std::string folder = dir_.file("install-" + std::to_string(++installs_));
        std::filesystem::create_directories(folder);
        tern::FileUtils::getInstance()->setWritablePath(folder);
        install_ = folder;
        openStores();
    }
    // The inventory with the game's receiver of its events, and the profile, as a launch opens them.
    void openStores() {
        ASSERT_TRUE(InventoryService::getInstance()->initializeAt("hub-test", install_ + "/inventory.db"));
        InventoryService::getInstance()->getEventDispatcher().addEventHandler(&events_);
        UserDataManager::sharedUserDataManager()->loadUserData();
    }

    static UserDataManager* user() { return UserDataManager::sharedUserDataManager(); }
    static InventoryService& inventory() { return *InventoryService::getInstance(); }
    static int balance(const char* item) { return inventory().getItemBalance(item); }
    static void frames(int n) { tern::testing::runFrames(n); }
    static void tap(tern::Point at) {
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(1, at);
        touches.touchesEnded(1, at);
    }
    static tern::Scene* running() { return tern::Director::getInstance()->getRunningScene(); }

    testsupport::TempDir dir_;
    std::string install_ = dir_.path();
    int installs_ = 0;
    StoreEventHandler events_;
    std::time_t now_ = 0;
};
