// One frame of a busy scene: 2,000 nodes three levels deep under colour layers, 500 running actions,
// stepped and visited headlessly by the director's main loop.

#include <benchmark/benchmark.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace tern;

// The tree is 20 layers, 20 × 9 = 180 groups and 180 × 10 = 1,800 leaves, which makes 2,000 nodes
// without the scene. kActions has to stay at or below the leaf count, since a leaf gets at most
// one action.
constexpr int kLayers = 20;
constexpr int kGroupsPerLayer = 9;
constexpr int kLeavesPerGroup = 10;
constexpr int kActions = 500;

// Picks one of five kinds by the remainder, so 500 actions are 100 of each. Each is wrapped in
// RepeatForever so that none finishes and the load stays the same however many iterations run.
Action* actionFor(int i) {
    switch (i % 5) {
        case 0:
            return RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, Point(20, 0)), MoveBy::create(0.5f, Point(-20, 0))));
        case 1:
            return RepeatForever::create(RotateBy::create(1.0f, 360));
        case 2:
            return RepeatForever::create(
                Sequence::create(FadeTo::create(0.4f, 40), FadeTo::create(0.4f, 255)));
        case 3:
            return RepeatForever::create(Sequence::create(
                ScaleTo::create(0.3f, 1.5f), DelayTime::create(0.2f), ScaleTo::create(0.3f, 1.0f)));
        default:
            // Unlike case 0 there is no move back, so these nodes drift up 5 points every 0.7
            // seconds.
            return RepeatForever::create(
                Spawn::create(MoveBy::create(0.7f, Point(0, 5)), TintTo::create(0.7f, 200, 100, 50)));
    }
}

Scene* buildScene() {
    Scene* scene = Scene::create();
    int leaf = 0;
    for (int l = 0; l < kLayers; ++l) {
        LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 128), 200, 100);
        layer->setPosition(static_cast<float>(l * 30), static_cast<float>(l * 10));
        // The z orders cycle through -1, 0 and 1, so children are not added in drawing order.
        scene->addChild(layer, l % 3 - 1);
        for (int g = 0; g < kGroupsPerLayer; ++g) {
            Node* group = Node::create();
            group->setPosition(static_cast<float>(g * 10), 5);
            group->setScale(0.9f);
            layer->addChild(group, g % 2);
            for (int k = 0; k < kLeavesPerGroup; ++k, ++leaf) {
                Node* node = Node::create();
                node->setContentSize(Size(16, 16));
                node->setAnchorPoint(Point(0.5f, 0.5f));
                node->setPosition(static_cast<float>(k * 4), static_cast<float>(k * 3));
                group->addChild(node, k % 3 - 1);
                // The leaf counter runs across the whole scene, so the actions fill the first five
                // layers (5 × 90 = 450) and the first five groups of the sixth; later leaves stand
                // still.
                if (leaf < kActions) node->runAction(actionFor(leaf));
            }
        }
    }
    return scene;
}

void BM_Frame(benchmark::State& state) {
    setLogLevel(LogLevel::Warning);
    Director* director = Director::getInstance();
    director->runWithScene(buildScene());
    // One untimed frame, so that first-frame work after the scene starts stays out of the
    // measurement.
    director->mainLoop(1.0f / 60.0f);
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    // Read before destroyInstance, because the action manager is reached through the director.
    state.counters["actions"] = static_cast<double>(director->getActionManager().totalRunningActions());
    Director::destroyInstance();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
