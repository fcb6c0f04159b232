#pragma once
// The shop's screens on the generated asset pack (its sheets, fonts, texts and the inventory's
// catalogue), in a sandbox: a fresh data directory, inventory and profile, a running scene standing in
// for the hub, and the game's inventory receiver, so that a purchase closes its dialog as in the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/BMFontConfiguration.h"
#include "platform/InventoryService.h"
#include "platform/StoreEventHandler.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TempDir.h"

class ShopTest : public tern::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        resetStores();
        // A table of cases starts each case afresh in the same folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(entry);
        ResMgr::purgeResMgr();
        ASSERT_TRUE(inventory().initializeAt("shop-test", dir_.file("inventory.db")));
        ASSERT_TRUE(inventory().isCurrency(kItemIdGold)) << "the pack's catalogue is read";
        inventory().getEventDispatcher().addEventHandler(&store_);
        UserDataManager::sharedUserDataManager()->loadUserData();
        for (const char* sheet : {"ui/commonbg.plist", "ui/commonui.plist", "ui/roleanim.plist",
                                  "ui/mainui.plist", "ui/gametext.plist"}) {
            ASSERT_TRUE(tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        }
        scene_ = startScene();
    }

    void TearDown() override {
        inventory().getEventDispatcher().removeEventHandler(&store_);
        EngineTest::TearDown();
        resetStores();
        ZoTime::resetClock();
        tern::ArmatureDataManager::destroyInstance();
        tern::SpriteFrameCache::destroyInstance();
        tern::BMFontConfiguration::purgeCache();
        ResMgr::purgeResMgr();
    }

    static void resetStores() {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
    }

    // Closes the inventory and opens it again on the same file, as the next launch of the game does.
    void relaunchInventory() {
        InventoryService::destroyInstance();
        ASSERT_TRUE(inventory().initializeAt("shop-test", dir_.file("inventory.db")));
        inventory().getEventDispatcher().addEventHandler(&store_);
    }

    // Local time pinned to a date and hour.
    static void setToday(int year, int month, int day, int hour = 12) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_isdst = -1;
        const std::time_t at = std::mktime(&local);
        ZoTime::setClock([at] { return at; });
    }

    static InventoryService& inventory() { return *InventoryService::getInstance(); }
    static int balance(const std::string& itemId) { return inventory().getItemBalance(itemId); }
    static int price(const std::string& itemId) { return static_cast<int>(inventory().getItemPrice(itemId)); }
    static tern::SilentAudioBackend& audio() { return *tern::AudioEngine::getInstance()->silentBackend(); }

    static void frames(int n) { tern::testing::runFrames(n); }
    static void tap(tern::Point at) {
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(1, at);
        touches.touchesEnded(1, at);
    }

    // The frame a sprite or a nine-slice sprite shows, empty for anything else.
    static std::string frameOf(const tern::Node* node) {
        const tern::SpriteFrame* frame = nullptr;
        if (const auto* sprite = dynamic_cast<const tern::Sprite*>(node)) frame = sprite->displayFrame();
        if (const auto* panel = dynamic_cast<const tern::Scale9Sprite*>(node))
            frame = panel->getSpriteFrame();
        return frame ? frame->getName() : std::string();
    }

    // Every node below `root` (itself excluded) that is a T.
    template <typename T>
    static std::vector<T*> findAll(tern::Node* root) {
        std::vector<T*> found;
        for (tern::Node* child : root->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child)) found.push_back(hit);
            for (T* below : findAll<T>(child)) found.push_back(below);
        }
        return found;
    }

    // The sprites below `root` showing a frame.
    static std::vector<tern::Sprite*> spritesShowing(tern::Node* root, const std::string& frame) {
        std::vector<tern::Sprite*> found;
        for (tern::Sprite* sprite : findAll<tern::Sprite>(root))
            if (frameOf(sprite) == frame) found.push_back(sprite);
        return found;
    }

    testsupport::TempDir dir_;
    StoreEventHandler store_;
    tern::Scene* scene_ = nullptr;
};
