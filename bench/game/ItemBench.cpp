// A run on the generated asset pack with its item pool full: what one frame of the hero's pickup pass
// costs over a hundred live items (the magnet on, every item beyond its reach and the hero's box), with
// twenty obstacles standing, and the heap allocations of such a steady frame (the goal is none).

#include <benchmark/benchmark.h>

#include "game/GameLayer.h"
#include "game/ItemFactory.h"
#include "game/ObstacleBase.h"
#include "game/actors/Player.h"
#include "game/model/PickupModel.h"

#include "bench/support/HeldRun.h"
#include "bench/support/SteadyFrames.h"

namespace {

using namespace tern;

using benchsupport::HeldRun;

constexpr int kObstacles = 20;
constexpr float kFrame = benchsupport::PackRun::kFrame;

class ItemFrame {
public:
    bool start() {
        if (!run_.start("item", "armature/light.xml")) return false;
        run_.hero()->setXSpeed(8);
        run_.hero()->setSpecialEffects(Player::Magnet, 1, 1e9f);
        run_.game()->removeAllItems();
        run_.game()->removeAllObstacles();
        addObjects();
        return run_.game()->getGameItems()->count() == pickupmodel::kGroundPool &&
               run_.game()->getObstacles()->count() == kObstacles;
    }

    void update() {
        run_.hero()->checkCollWithItems();
        for (Ref* entry : *run_.game()->getObstacles()) static_cast<ObstacleBase*>(entry)->update(kFrame);
    }

    void stop() { run_.stop(); }

private:
    // Items from 520 points ahead (just past the magnet's reach) in rows above the hero; obstacles
    // further on, beyond their arise ranges.
    void addObjects() {
        for (int i = 0; i < pickupmodel::kGroundPool; ++i) {
            float x = HeldRun::kHeroX + pickupmodel::kMagnetAhead + 20 + static_cast<float>(i % 25) * 40;
            float y = HeldRun::kGroundY + 150 + static_cast<float>(i / 25) * 40;
            ItemFactory::getInstance()->createItem(11 + i % 5, Point(x, y));
        }
        for (int i = 0; i < kObstacles; ++i) {
            ObstacleBase* obstacle = ObstacleBase::nodeWithTheGame(run_.game(), i % 3);
            if (!obstacle) return;
            obstacle->setPosition(HeldRun::kHeroX + 2000 + static_cast<float>(i) * 100, HeldRun::kGroundY);
            run_.game()->addChild(obstacle, 2);
            run_.game()->getObstacles()->addObject(obstacle);
        }
        AutoreleasePool::shared().drain();
    }

    HeldRun run_;
};

void BM_PickupPassOverAFullPool(benchmark::State& state) {
    ItemFrame frame;
    if (!frame.start()) {
        state.SkipWithError("no run on the asset pack (build the assets target)");
        frame.stop();
        return;
    }
    for (int i = 0; i < 60; ++i) frame.update();
    benchsupport::measureSteadyFrames(state, [&] { frame.update(); });
    frame.stop();
}

BENCHMARK(BM_PickupPassOverAFullPool);

}  // namespace
