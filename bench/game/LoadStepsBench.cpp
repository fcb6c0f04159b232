// The loadings as a player meets them the first time: the start scene's preloads under the logo, and
// every step of the run's loading, from cold caches, one per frame, on the generated asset pack. A step
// that takes too long makes the screen stutter, so what counts is the slowest step, each step's time
// being its median over the loads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/RunScreens.h"
#include "data/GameConfig.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "game/GameScene.h"
#include "game/LoadLayer.h"
#include "platform/InventoryService.h"
#include "tests/support/TempDir.h"
#include "ui/screens/StartLogoScene.h"

namespace {

using Clock = std::chrono::steady_clock;

void forgetEverythingLoaded() {
    tern::Director::destroyInstance();
    tern::SpriteFrameCache::destroyInstance();
    tern::TextureCache::destroyInstance();
    tern::ArmatureDataManager::destroyInstance();
    tern::AudioEngine::end();
}

LoadLayer* loadLayerOf(GameScene* scene) {
    for (tern::Node* child : scene->getChildren())
        if (auto* loading = dynamic_cast<LoadLayer*>(child)) return loading;
    return nullptr;
}

struct Load {
    std::vector<double> seconds;  // of the frame that ran each step, in step order
    std::vector<std::string> names;
};

// The loading screen runs at 60 frames per second; pacing the frames gives work started in the
// background the time it has in the game.
Load timeRunLoad() {
    forgetEverythingLoaded();
    tern::Director* director = tern::Director::getInstance();
    installRunScreens();
    GameScene* scene = GameScene::createRunScene(false);
    director->runWithScene(scene);
    tern::RefPtr<LoadLayer> loading(loadLayerOf(scene));
    Load load;
    load.seconds.assign(LoadLayer::kStepCount, 0.0);
    for (int n = 0; n < LoadLayer::kStepCount; ++n) load.names.push_back(loading ? loading->stepName(n) : "");
    Clock::time_point frameStart = Clock::now();
    while (loading && loading->getStep() < LoadLayer::kStepCount) {
        int step = loading->getStep();
        Clock::time_point start = Clock::now();
        director->mainLoop(1.0f / 60);
        load.seconds[static_cast<size_t>(step)] = std::chrono::duration<double>(Clock::now() - start).count();
        frameStart += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(frameStart);
    }
    return load;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The start scene from cold caches: its preload steps, one a frame, while the logo plays.
Load timeStartLoad() {
    forgetEverythingLoaded();
    tern::Director* director = tern::Director::getInstance();
    tern::Scene* scene = StartLogoScene::scene();
    director->runWithScene(scene);
    tern::RefPtr<StartLogoScene> start(dynamic_cast<StartLogoScene*>(scene->getChildren().front()));
    Load load;
    // The first frame comes a frame after the launch built the scene. Each frame runs a step (the first
    // also enters the scene); the one after the last marks it loaded.
    Clock::time_point frameStart = Clock::now() + std::chrono::microseconds(16667);
    std::this_thread::sleep_until(frameStart);
    for (int n = 0; start && !start->getIsLoaded() && n <= StartLogoScene::kPreloadSteps; ++n) {
        load.names.push_back(StartLogoScene::preloadStepName(start->getLoadStep()));
        Clock::time_point begin = Clock::now();
        director->mainLoop(1.0f / 60);
        load.seconds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        frameStart += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(frameStart);
    }
    return load;
}

// Loads `state` times and reports the steps by their median time, the slowest first.
template <typename TimeOneLoad>
void timeSteps(benchmark::State& state, const char* what, TimeOneLoad timeOneLoad) {
    tern::setLogLevel(tern::LogLevel::Error);
    testsupport::TempDir dir;
    tern::View::sharedView()->setFrameSize(800, 480);
    tern::View::sharedView()->setDesignResolutionSize(800, 480, tern::ResolutionPolicy::ExactFit);
    tern::FileUtils::getInstance()->setAssetRoot(RUNNER_ASSET_PACK);
    tern::FileUtils::getInstance()->setWritablePath(dir.path());
    if (!InventoryService::getInstance()->initializeAt("bench", dir.file("inventory.db"))) {
        state.SkipWithError("no inventory");
        return;
    }
    UserDataManager::sharedUserDataManager()->loadUserData();
    GameConfig::loadGameConfig();
    ToolsUtil::setFixedRandomSeed(20140503);

    std::vector<Load> loads;
    for (auto _ : state) {
        loads.push_back(timeOneLoad());
        double total = 0;
        for (double s : loads.back().seconds) total += s;
        state.SetIterationTime(total);
    }
    std::vector<double> medians(loads.empty() ? 0 : loads[0].seconds.size());
    for (size_t step = 0; step < medians.size(); ++step) {
        std::vector<double> samples;
        samples.reserve(loads.size());
        for (const Load& load : loads) samples.push_back(load.seconds[step]);
        medians[step] = median(samples);
    }
    std::vector<size_t> order(medians.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return medians[a] > medians[b]; });
    std::fprintf(stderr, "slowest %s steps (median of %zu cold loads):\n", what, loads.size());
    for (size_t i = 0; i < std::min<size_t>(12, order.size()); ++i) {
        int step = static_cast<int>(order[i]);
        std::fprintf(stderr, "  %3d %-40s %7.3f ms\n", step, loads[0].names[order[i]].c_str(),
                     medians[order[i]] * 1e3);
    }
    state.counters["slowest_step_ms"] = medians[order[0]] * 1e3;
    state.counters["slowest_step"] = static_cast<double>(order[0]);
    state.SetLabel(loads[0].names[order[0]]);

    forgetEverythingLoaded();
    tern::UserDefault::destroyInstance(false);
    InventoryService::destroyInstance();
    ToolsUtil::clearFixedRandomSeed();
}

void LoadSteps(benchmark::State& state) {
    timeSteps(state, "loading", timeRunLoad);
}
BENCHMARK(LoadSteps)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void StartSteps(benchmark::State& state) {
    timeSteps(state, "start scene", timeStartLoad);
}
BENCHMARK(StartSteps)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
