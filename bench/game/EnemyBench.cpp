// Twenty live enemies of a run on the generated asset pack: what one frame of their own updates costs
// (each enemy's armature step, then its attack cycle), with and without drawing them (the perfect bar
// is laid out by the draw hook), and the heap allocations of such a steady frame (the goal is none).
// Half are melee enemies with the hero inside their bar's span but short of their reach, half ranged
// ones out of range, so that no frame starts an attack.

#include <benchmark/benchmark.h>

#include <vector>

#include "data/ParamManager.h"
#include "engine/armature/Armature.h"
#include "engine/render/NullRenderer.h"
#include "game/GameLayer.h"
#include "game/actors/CloseEnemy.h"
#include "game/actors/Player.h"
#include "game/actors/RemoteEnemy.h"

#include "bench/support/HeldRun.h"
#include "bench/support/SteadyFrames.h"

namespace {

using namespace tern;

using benchsupport::HeldRun;

constexpr int kEnemies = 20;
constexpr float kFrame = benchsupport::PackRun::kFrame;

class EnemyFrame {
public:
    bool start() {
        if (!run_.start("enemy", "armature/wuren.xml")) return false;
        run_.game()->removeAllEnemies();
        addEnemies();
        return enemies_.size() == kEnemies;
    }

    // The enemies' own updates and the hero's passes over them (its sprint reach, the enemies it has
    // left behind).
    void update() {
        for (EnemyBase* enemy : enemies_) {
            enemy->getArmature()->update(kFrame);
            enemy->update(kFrame);
        }
        run_.hero()->checkSprintAttWithEnemy();
        run_.hero()->checkAttCombo();
    }

    void draw() {
        renderer_.beginFrame(Size(800, 480), Color4B());
        for (EnemyBase* enemy : enemies_)
            enemy->visit(renderer_, AffineTransform::identity(), 255, Color3B::white());
        renderer_.endFrame();
        benchmark::DoNotOptimize(renderer_.stats().triangles);
    }

    void stop() {
        enemies_.clear();
        run_.stop();
    }

private:
    // Melee enemies 175 to 215 points ahead (the bar shows from 120 to 220, the swing starts at 170);
    // ranged ones past the hero or beyond their 800-point reach.
    void addEnemies() {
        for (int i = 0; i < kEnemies; ++i) {
            bool melee = i % 2 == 0;
            int row = melee ? (i % 4 == 0 ? 0 : 2) : (i % 4 == 1 ? 1 : 3);
            EnemyBase* enemy = nullptr;
            float x = 0;
            if (melee) {
                enemy = CloseEnemy::nodeWithTheGame(run_.game(), ParamManager::getEnemyBase(row));
                x = HeldRun::kHeroX + 175 + static_cast<float>(i) * 2;
            } else {
                enemy = RemoteEnemy::nodeWithTheGame(run_.game(), ParamManager::getEnemyBase(row));
                x = i % 4 == 1 ? HeldRun::kHeroX - 100 - static_cast<float>(i) * 10
                               : HeldRun::kHeroX + 900 + static_cast<float>(i) * 10;
            }
            if (!enemy) return;
            enemy->setPosition(x, HeldRun::kGroundY);
            run_.game()->addChild(enemy, GameLayer::kEnemyZ);
            run_.game()->getEnemyArr()->addObject(enemy);
            enemies_.push_back(enemy);
        }
        AutoreleasePool::shared().drain();
    }

    HeldRun run_;
    std::vector<EnemyBase*> enemies_;
    NullRenderer renderer_;
};

void runEnemies(benchmark::State& state, bool draw) {
    EnemyFrame frame;
    if (!frame.start()) {
        state.SkipWithError("no run on the asset pack (build the assets target)");
        frame.stop();
        return;
    }
    // Past the first plays, the bar's creation and capacity growth.
    for (int i = 0; i < 120; ++i) {
        frame.update();
        frame.draw();
    }
    benchsupport::measureSteadyFrames(state, [&] {
        frame.update();
        if (draw) frame.draw();
    });
    frame.stop();
}

void BM_TwentyEnemiesUpdate(benchmark::State& state) {
    runEnemies(state, false);
}
void BM_TwentyEnemiesUpdateAndDraw(benchmark::State& state) {
    runEnemies(state, true);
}

BENCHMARK(BM_TwentyEnemiesUpdate);
BENCHMARK(BM_TwentyEnemiesUpdateAndDraw);

}  // namespace
