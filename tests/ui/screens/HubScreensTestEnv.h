#pragma once
// The hub's screens on the generated asset pack, over a scene tagged as the hub: a fresh data folder,
// inventory and profile, the hub's sprite sheets, and the game's inventory receiver, whose hub refresh
// a test may stand in for (the open screens refresh after each completed purchase).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/GameConfig.h"
#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/BMFontConfiguration.h"
#include "platform/InventoryService.h"
#include "platform/StoreEventHandler.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TempDir.h"
#include "ui/screens/PurchaseLayer.h"

class HubScreensTestEnv : public tern::testing::EngineTest {
protected:
    // The purchase receiver of the game, with the hub's refresh replaced by the test's.
    class Receiver : public StoreEventHandler {
    public:
        std::function<void(const std::string&)> refresh;

    protected:
        void notifyHubItemPurchased(tern::Scene* hub, const std::string& itemId) override {
            if (refresh) {
                refresh(itemId);
            } else {
                StoreEventHandler::notifyHubItemPurchased(hub, itemId);
            }
        }
    };

    void SetUp() override {
        EngineTest::SetUp();
        dir_ = std::make_unique<testsupport::TempDir>();
        ASSERT_FALSE(dir_->path().empty());
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        tern::FileUtils::getInstance()->setWritablePath(dir_->path());
        resetStores();
        ASSERT_TRUE(inventory().initializeAt("hub-test", dir_->file("inventory.db")));
        inventory().getEventDispatcher().addEventHandler(&receiver_);
        UserDataManager::sharedUserDataManager()->loadUserData();
        inventory().giveItem("itemid_good_role_0", 1);
        for (const char* sheet :
             {"ui/commonbg.plist", "ui/commonui.plist", "ui/roleanim.plist", "ui/mainui.plist",
              "ui/gameui.plist", "ui/gametext.plist", "ui/otherui.plist"}) {
            ASSERT_TRUE(tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        }
        hub_ = startScene();
        hub_->setTag(StoreEventHandler::kHubSceneTag);
    }

    void TearDown() override {
        inventory().getEventDispatcher().removeEventHandler(&receiver_);
        EngineTest::TearDown();
        resetStores();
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

    // A fresh sandbox for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
    }
    // Sets a balance to exactly `amount`.
    static void hold(const std::string& itemId, int amount) {
        const int now = inventory().getItemBalance(itemId);
        if (now > amount) inventory().takeItem(itemId, now - amount);
        if (now < amount) inventory().giveItem(itemId, amount - now);
    }
    static void setHeroLevel(int hero, int level) { hold("itemid_good_role_" + std::to_string(hero), level); }
    static InventoryService& inventory() { return *InventoryService::getInstance(); }
    static UserDataManager& profile() { return *UserDataManager::sharedUserDataManager(); }
    static int gold() { return inventory().getItemBalance(kItemIdGold); }
    static int diamonds() { return inventory().getItemBalance(kItemIdDiamond); }
    static int heroLevel(int hero) { return profile().getRoleLvByRoleId(hero); }
    // Frames enough for a direct purchase (0.01 s) and the screens' 0.2 s opening to finish.
    static void settle() { tern::testing::runFrames(20); }
    static PurchaseLayer* openPurchase() { return PurchaseLayer::getCurPurchaseLayer(); }

    // A new folder at each SetUp, so that a table of cases can start each case afresh.
    std::unique_ptr<testsupport::TempDir> dir_;
    Receiver receiver_;
    tern::Scene* hub_ = nullptr;
};
