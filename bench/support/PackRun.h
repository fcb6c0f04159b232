#pragma once
// A run of the game on the generated asset pack, past its loading, for the benchmarks that measure a
// frame of the real game: a fresh data folder with its inventory and profile, the 800 x 480 view, the
// run scene with no renderer, and the loading's frames played.

#include <filesystem>
#include <string>

#include "data/GameConfig.h"
#include "data/UserDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/files/FileUtils.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/LoadLayer.h"
#include "platform/InventoryService.h"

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
