#pragma once
// A run in a sandbox: a fresh data directory, inventory and settings store, the run fixtures as the
// asset pack, a fixed random seed and a fresh director; helpers start a run scene and find its layers.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/ResMgr.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/LoadLayer.h"
#include "game/actors/HeroDamage.h"
#include "game/actors/Player.h"
#include "platform/InventoryService.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TempDir.h"
#include "ui/run/HudLayer.h"

class SpyHud;

class RunTestEnv : public tern::testing::EngineTest {
protected:
    // Replaces the run's terrain with these rectangles, given as a map's collision objects are.
    static void useRects(GameLayer* game, std::initializer_list<tern::Rect> rects) {
        game->removeAllCollObjs();
        for (const tern::Rect& r : rects) {
            auto* d = tern::Dictionary::create();
            d->setObject(std::to_string(r.origin.x), "x");
            d->setObject(std::to_string(r.origin.y), "y");
            d->setObject(std::to_string(r.size.width), "width");
            d->setObject(std::to_string(r.size.height), "height");
            game->addCollObjs(d);
        }
    }

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/run");
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        resetStores();
        ASSERT_TRUE(InventoryService::getInstance()->initializeAt("run-test", dir_.file("inventory.db")));
        UserDataManager::sharedUserDataManager()->loadUserData();
        GameConfig::loadGameConfig();
        ToolsUtil::setFixedRandomSeed(20140503);
        HeroDamage::resetProcessTally();
    }

    void TearDown() override {
        EngineTest::TearDown();
        resetStores();
        tern::ArmatureDataManager::destroyInstance();
        tern::SpriteFrameCache::destroyInstance();
        ToolsUtil::clearFixedRandomSeed();
    }

    static void resetStores() {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
    }

    static InventoryService& inventory() { return *InventoryService::getInstance(); }
    static tern::SilentAudioBackend& audio() { return *tern::AudioEngine::getInstance()->silentBackend(); }

    // A run scene on stage, after `frames` frames (by default the whole load).
    GameScene* startRun(bool guide, int frames = LoadLayer::kStepCount) {
        GameScene* scene = GameScene::createRunScene(guide);
        EXPECT_NE(scene, nullptr);
        tern::Director::getInstance()->runWithScene(scene);
        tern::testing::runFrames(frames);
        return scene;
    }

    static LoadLayer* loadLayerOf(GameScene* scene) {
        for (tern::Node* child : scene->getChildren())
            if (auto* loading = dynamic_cast<LoadLayer*>(child)) return loading;
        return nullptr;
    }

    // The sounds named by the audio calls of one kind ("preloadEffect"), relative to the sound folder.
    static std::vector<std::string> soundCalls(const std::string& verb) {
        const std::string folder = "/sounds/";
        std::vector<std::string> out;
        for (const std::string& call : audio().calls()) {
            if (call.rfind(verb + " ", 0) != 0) continue;
            size_t at = call.find(folder);
            out.push_back(at == std::string::npos ? call : call.substr(at + folder.size()));
        }
        return out;
    }

    // A recording HUD on stage in the run scene (so that the scene's end cleans it up), used by the
    // run controller instead of the scene's own.
    static SpyHud* addSpyHud(GameScene* scene);

    testsupport::TempDir dir_;
};

// A HUD that records what the run controller asks of it.
class SpyHud : public HudLayer {
public:
    void popReliveDialog() override { log.add("popReliveDialog"); }
    void menuOnReliveCancel() override { log.add("menuOnReliveCancel"); }
    void popGuideFinishDialog() override { log.add("popGuideFinishDialog"); }
    void pauseRoleSkill() override {
        log.add("pauseRoleSkill");
        HudLayer::pauseRoleSkill();
    }
    void resumeRoleSkill() override {
        log.add("resumeRoleSkill");
        HudLayer::resumeRoleSkill();
    }
    void showFingerAnim(int target) override {
        log.add("finger " + std::to_string(target));
        HudLayer::showFingerAnim(target);
    }
    void showGuideTextInfo(int n) override {
        log.add("text " + std::to_string(n));
        HudLayer::showGuideTextInfo(n);
    }

    tern::testing::CallLog log;
};

inline SpyHud* RunTestEnv::addSpyHud(GameScene* scene) {
    auto* hud = tern::createObject<SpyHud>(scene);
    scene->addChild(hud, 5);
    scene->getGameLayer()->setHudLayer(hud);
    return hud;
}

// The test name of a case that sets the run's random bonus (-1: none).
inline std::string bonusCaseName(int randomId) {
    return randomId < 0 ? std::string("NoBonus") : "Bonus" + std::to_string(randomId);
}
