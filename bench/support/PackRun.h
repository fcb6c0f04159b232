#pragma once
// A run of the game on the generated asset pack, past its loading, for the benchmarks that measure a
// frame of the real game: a fresh data folder with its inventory and profile, the 800 x 480 view, the
// sheets the hub leaves loaded, the run scene with no renderer, and the loading's frames played.

#include <filesystem>
#include <string>

#include "app/RunScreens.h"
#include "data/GameConfig.h"
#include "data/UserDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/LoadLayer.h"
#include "platform/InventoryService.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/StartLogoScene.h"

namespace benchsupport {

class PackRun {
public:
    static constexpr float kFrame = 1.0f / 60;

    // Null when the pack (or `probeFile` in it) is missing or the run does not start.
    GameLayer* start(const std::string& name, const std::string& probeFile, int extraFrames = 0) {
        tern::FileUtils* files = tern::FileUtils::getInstance();
        files->setAssetRoot(RUNNER_ASSET_PACK);
        if (!files->isFileExist(probeFile)) return nullptr;
        dataDir_ = std::filesystem::temp_directory_path() / (name + "-bench");
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        files->setWritablePath(dataDir_.string());
        if (!InventoryService::getInstance()->initializeAt(name, (dataDir_ / "inventory.db").string()))
            return nullptr;
        UserDataManager::sharedUserDataManager()->loadUserData();
        GameConfig::loadGameConfig();
        tern::View::sharedView()->setFrameSize(800, 480);
        tern::View::sharedView()->setDesignResolutionSize(800, 480, tern::ResolutionPolicy::ExactFit);
        tern::Director* director = tern::Director::getInstance();
        director->setRenderer(nullptr);
        // A run starts from the hub, which leaves its own sheets and the start scene's loaded; the
        // run's HUD draws from them.
        tern::SpriteFrameCache* frames = tern::SpriteFrameCache::getInstance();
        for (const char* sheet : StartLogoScene::kPreloadSheets) frames->addSpriteFramesWithFile(sheet);
        for (const char* sheet : MainScene::kSheets) frames->addSpriteFramesWithFile(sheet);
        installRunScreens();
        GameScene* scene = GameScene::createRunScene(false);
        director->runWithScene(scene);
        for (int i = 0; i < LoadLayer::kStepCount + extraFrames; ++i) director->mainLoop(kFrame);
        GameLayer* game = scene->getGameLayer();
        return game && game->getHero() ? game : nullptr;
    }

    void stop() {
        tern::Director::destroyInstance();
        InventoryService::destroyInstance();
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
    }

private:
    std::filesystem::path dataDir_;
};

}  // namespace benchsupport
