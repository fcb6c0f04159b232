// A run's worth of armatures (a few dozen) animating every frame: frames per second of the headless
// host, and heap allocations per frame once every armature is playing (the goal is none).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

#include "bench/support/SteadyFrames.h"

namespace {

using namespace tern;

std::string fixture(const std::string& name) {
    std::string here = __FILE__;  // <root>/bench/engine/ArmatureBench.cpp
    std::string root = here.substr(0, here.rfind("/bench/"));
    return root + "/tests/fixtures/armature/" + name;
}

void runArmatures(benchmark::State& state, bool draw) {
    const int count = static_cast<int>(state.range(0));
    View::sharedView()->setFrameSize(800, 480);
    View::sharedView()->setDesignResolutionSize(800, 480, ResolutionPolicy::ExactFit);
    if (!ArmatureDataManager::getInstance()->addArmatureFileInfo(
            fixture("tester.png"), fixture("tester.plist"), fixture("tester.xml"))) {
        state.SkipWithError("fixture armature missing");
        return;
    }
    Director* director = Director::getInstance();
    NullRenderer renderer;
    director->setRenderer(draw ? &renderer : nullptr);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    const char* movements[] = {"walk", "rise", "attack"};
    for (int i = 0; i < count; ++i) {
        Armature* armature = Armature::create("tester");
        armature->setPosition(static_cast<float>(i * 20), 100);
        scene->addChild(armature);
        // Looping movements, so that every armature keeps changing for the whole run.
        armature->getAnimation()->play(movements[i % 3], -1, -1, 1);
    }
    for (int i = 0; i < 120; ++i) director->mainLoop(1.0f / 60);  // past first plays and capacity growth

    benchsupport::measureSteadyFrames(state, [director] { director->mainLoop(1.0f / 60); });
    Director::destroyInstance();
    ArmatureDataManager::destroyInstance();
}

void BM_ArmatureUpdate(benchmark::State& state) {
    runArmatures(state, false);
}
void BM_ArmatureUpdateAndDraw(benchmark::State& state) {
    runArmatures(state, true);
}

BENCHMARK(BM_ArmatureUpdate)->Arg(12)->Arg(40);
BENCHMARK(BM_ArmatureUpdateAndDraw)->Arg(12)->Arg(40);

}  // namespace
