#pragma once
// The ranking screens on the generated asset pack, in a sandbox: a fresh data directory with its
// profile, settings and inventory, every sheet the hub draws from, a clean ranking client, and real
// touches through the engine's dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"
#include "engine/files/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "net/NetDataMgr.h"
#include "platform/InventoryService.h"
#include "tests/net/NetTestSupport.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TempDir.h"
#include "ui/screens/DailyRewardLayer.h"

class RankingScreensEnv : public tern::testing::EngineTest {
protected:
    static constexpr const char* kDiamond = "itemid_currency_diamond";

    void SetUp() override {
        EngineTest::SetUp();
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        resetStores();
        ASSERT_TRUE(InventoryService::getInstance()->initializeAt("ranking-test", dir_.file("inventory.db")));
        UserDataManager::sharedUserDataManager()->loadUserData();
        // Nothing answers there: a test that wants replies gives them itself.
        NetDataMgr::destroyInstance();
        net()->setBaseUrl("http://127.0.0.1:" + std::to_string(testsupport::freeLoopbackPort()));
        for (const char* sheet :
             {"ui/commonbg.plist", "ui/commonui.plist", "ui/mainui.plist", "ui/gameui.plist",
              "ui/gametext.plist", "ui/otherui.plist", "ui/roleanim.plist"})
            ASSERT_TRUE(tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        scene_ = startScene();
    }

    void TearDown() override {
        EngineTest::TearDown();
        resetStores();
        NetDataMgr::destroyInstance();
        ZoTime::resetClock();
        tern::SpriteFrameCache::destroyInstance();
        tern::TextureCache::destroyInstance();
        tern::BMFontConfiguration::purgeCache();
        ResMgr::purgeResMgr();
    }

    static void resetStores() {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
    }

    static NetDataMgr* net() { return NetDataMgr::getInstance(); }
    static UserDataManager* user() { return UserDataManager::sharedUserDataManager(); }
    static int diamonds() { return InventoryService::getInstance()->getItemBalance(kDiamond); }

    // A new hub offers the day's login reward first; a player takes it.
    static void takeTodaysReward() {
        if (DailyRewardLayer* reward = DailyRewardLayer::getCurDailyRewardLayer())
            reward->menuGetRewardCallback();
        frames(2);
        ASSERT_EQ(DailyRewardLayer::getCurDailyRewardLayer(), nullptr);
    }

    static void frames(int n) { tern::testing::runFrames(n); }
    static void tap(tern::Point at) {
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(1, at);
        touches.touchesEnded(1, at);
    }

    // The texts of the labels of one kind under a node, in drawing order.
    template <typename Label>
    static std::vector<std::string> textsOf(const tern::Node* node) {
        std::vector<std::string> out;
        collect<Label>(node, out);
        return out;
    }
    template <typename Label>
    static void collect(const tern::Node* node, std::vector<std::string>& out) {
        if (auto* label = dynamic_cast<const Label*>(node)) out.push_back(label->getString());
        for (const tern::Node* child : node->getChildren()) collect<Label>(child, out);
    }

    testsupport::TempDir dir_;
    tern::Scene* scene_ = nullptr;
};
