// A run on the generated asset pack with its item pool full: what one frame of the hero's pickup pass
// costs over a hundred live items (the magnet on, every item beyond its reach and the hero's box), with
// twenty obstacles standing, and the heap allocations of such a steady frame (the goal is none).

#include <benchmark/benchmark.h>

#include "game/GameLayer.h"
#include "game/ItemFactory.h"
#include "game/ObstacleBase.h"
#include "game/actors/Player.h"
#include "game/model/PickupModel.h"

#include "bench/support/CountingAllocator.h"
#include "bench/support/PackRun.h"

namespace {

using namespace tern;

constexpr int kObstacles = 20;
constexpr float kFrame = benchsupport::PackRun::kFrame;
constexpr float kHeroX = 300;
constexpr float kGroundY = 200;

class ItemFrame {
public:
    bool start() {
        game_ = run_.start("item", "armature/light.xml");
        if (!game_) return false;
        hero_ = Player::getInstance();
        hero_->pauseSchedulerAndActions();
        game_->pauseSchedulerAndActions();
        game_->setPositionX(0);
        hero_->setPosition(kHeroX, kGroundY);
        hero_->setXSpeed(8);
        hero_->setSpecialEffects(Player::Magnet, 1, 1e9f);
        game_->removeAllItems();
        game_->removeAllObstacles();
        addObjects();
        return game_->getGameItems()->count() == pickupmodel::kGroundPool &&
               game_->getObstacles()->count() == kObstacles;
    }

    void update() {
        hero_->checkCollWithItems();
        for (Ref* entry : *game_->getObstacles()) static_cast<ObstacleBase*>(entry)->update(kFrame);
    }

    void stop() { run_.stop(); }

private:
    // Items from 520 points ahead (just past the magnet's reach) in rows above the hero; obstacles
    // further on, beyond their arise ranges.
    void addObjects() {
        for (int i = 0; i < pickupmodel::kGroundPool; ++i) {
            float x = kHeroX + pickupmodel::kMagnetAhead + 20 + static_cast<float>(i % 25) * 40;
            float y = kGroundY + 150 + static_cast<float>(i / 25) * 40;
            ItemFactory::getInstance()->createItem(11 + i % 5, Point(x, y));
        }
        for (int i = 0; i < kObstacles; ++i) {
            ObstacleBase* obstacle = ObstacleBase::nodeWithTheGame(game_, i % 3);
            if (!obstacle) return;
            obstacle->setPosition(kHeroX + 2000 + static_cast<float>(i) * 100, kGroundY);
            game_->addChild(obstacle, 2);
            game_->getObstacles()->addObject(obstacle);
        }
        AutoreleasePool::shared().drain();
    }

    benchsupport::PackRun run_;
    GameLayer* game_ = nullptr;
    Player* hero_ = nullptr;
};

void BM_PickupPassOverAFullPool(benchmark::State& state) {
    ItemFrame frame;
    if (!frame.start()) {
        state.SkipWithError("no run on the asset pack (build the assets target)");
        frame.stop();
        return;
    }
    for (int i = 0; i < 60; ++i) frame.update();
    size_t before = benchsupport::allocations();
    size_t frames = 0;
    for (auto _ : state) {
        frame.update();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(benchsupport::allocations() - before) / static_cast<double>(frames) : 0;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    frame.stop();
}

BENCHMARK(BM_PickupPassOverAFullPool);

}  // namespace
