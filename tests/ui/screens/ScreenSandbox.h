#pragma once
// A hub screen in a sandbox: the build's asset pack, a fresh data folder that the game writes to, the
// profile, settings and inventory opened there as a launch opens them, the game's settings read, a
// fixed random seed, a ranking client that reaches nobody, and touches and keys through the engine's
// dispatchers. The clock is the real one until a fixture pins it with setNow(): the weekly settlement
// follows the week the test runs in, the login reward a chosen day.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/StoreScreenHooks.h"
#include "data/GameConfig.h"
#include "data/ResMgr.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Node.h"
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
#include "ui/screens/MainScene.h"
#include "ui/screens/StartLogoScene.h"

class ScreenSandbox : public tern::testing::EngineTest {
protected:
    static constexpr const char* kGold = "itemid_currency_goldcoin";
    static constexpr const char* kDiamond = "itemid_currency_diamond";

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        installIn(dir_.path());
        GameConfig::loadGameConfig();
        // Nothing answers there: a test that wants replies starts a server or gives them itself.
        NetDataMgr::destroyInstance();
        net()->setBaseUrl("http://127.0.0.1:" + std::to_string(testsupport::freeLoopbackPort()));
        ToolsUtil::setFixedRandomSeed(20140503);
    }

    void TearDown() override {
        tern::HttpClient::destroyInstance();
        EngineTest::TearDown();
        closeStores();
        NetDataMgr::destroyInstance();
        ZoTime::resetClock();
        ToolsUtil::clearFixedRandomSeed();
        releaseSharedCaches();
    }

    // The local time the game reads from now on; `now_` may be moved on from there.
    void setNow(int year, int month, int day, int hour) {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_isdst = -1;
        now_ = std::mktime(&fields);
        ZoTime::setClock([this] { return now_; });
    }
    void advanceDays(int days) { now_ += static_cast<std::time_t>(days) * 24 * 3600; }

    // The inventory with the game's receiver of its events, and the profile, as a launch opens them.
    void openStores() {
        ASSERT_TRUE(InventoryService::getInstance()->initializeAt("screen-test", install_ + "inventory.db"));
        InventoryService::getInstance()->getEventDispatcher().addEventHandler(&events_);
        UserDataManager::sharedUserDataManager()->loadUserData();
    }
    static void closeStores() {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
    }
    // The game installed in `folder`: what it stores goes there, and its stores open from there.
    void installIn(const std::string& folder) {
        closeStores();
        install_ = folder;
        tern::FileUtils::getInstance()->setWritablePath(folder);
        openStores();
    }
    // The process ends: the director, the hub and the stores go; what is stored stays.
    void quitGame() {
        tern::Director::destroyInstance();
        installIn(install_);
    }
    // A new installation: nothing stored yet.
    void freshInstall() {
        tern::Director::destroyInstance();
        const std::string folder = dir_.file("install-" + std::to_string(++installs_) + "/");
        std::filesystem::create_directories(folder);
        installIn(folder);
    }

    // Every sheet a hub screen draws from: those the start scene loads under its logo, and the hub's own.
    static void loadHubSheets() {
        for (const char* sheet : StartLogoScene::kPreloadSheets) loadSheet(sheet);
        for (const char* sheet : MainScene::kSheets) loadSheet(sheet);
    }
    static void loadSheet(const char* sheet) {
        EXPECT_TRUE(tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }

    // A hub as the start scene leaves it, on stage after one frame, in place of any running scene.
    static MainScene* startHub() {
        MainScene* hub = MainScene::create();
        EXPECT_NE(hub, nullptr);
        if (!hub) return nullptr;
        hub->setTag(MainScene::kHubSceneTag);
        tern::Director::getInstance()->runWithScene(hub);
        frames(1);
        return hub;
    }

    static UserDataManager* user() { return UserDataManager::sharedUserDataManager(); }
    static InventoryService& inventory() { return *InventoryService::getInstance(); }
    static int balance(const std::string& itemId) { return inventory().getItemBalance(itemId); }
    static int gold() { return balance(kGold); }
    static int diamonds() { return balance(kDiamond); }
    static NetDataMgr* net() { return NetDataMgr::getInstance(); }
    static tern::SilentAudioBackend& audio() { return *tern::AudioEngine::getInstance()->silentBackend(); }

    static void frames(int n) { tern::testing::runFrames(n); }
    // A finger down and up at a point of the screen, within one frame.
    static void tap(tern::Point at) {
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(1, at);
        touches.touchesEnded(1, at);
    }
    static void backKey() {
        tern::Director::getInstance()->getKeyDispatcher().dispatch(tern::KeyDispatcher::Key::Back);
    }
    static tern::Scene* running() { return tern::Director::getInstance()->getRunningScene(); }

    // The sprite-sheet frame a node shows ("" when it shows none).
    static std::string frameOf(const tern::Node* node) {
        if (!node) return "";
        tern::NodeDescription description;
        node->describe(description);
        const auto it = description.extra.find("frame");
        return it == description.extra.end() ? "" : std::get<std::string>(it->second);
    }
    // Every node below `root` (itself excluded) that is a T, in drawing order.
    template <typename T>
    static std::vector<T*> findAll(tern::Node* root) {
        std::vector<T*> found;
        for (tern::Node* child : root->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child)) found.push_back(hit);
            for (T* below : findAll<T>(child)) found.push_back(below);
        }
        return found;
    }

    testsupport::TempDir dir_;
    std::time_t now_ = 0;

private:
    // What one test's screens leave cached in the engine's singletons.
    static void releaseSharedCaches() {
        tern::ArmatureDataManager::destroyInstance();
        tern::SpriteFrameCache::destroyInstance();
        tern::TextureCache::destroyInstance();
        tern::BMFontConfiguration::purgeCache();
        ResMgr::purgeResMgr();
    }

    std::string install_;
    int installs_ = 0;
    StoreEventHandler events_{storeScreenHooks()};
};
