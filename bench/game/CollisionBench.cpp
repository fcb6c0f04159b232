// The hero's collision pass in a steady frame of a real run on the generated asset pack: the terrain
// probes of a running and of a falling hero, the shadow's search for the terrain below, and the
// terrain's look at its reserve floors. Each benchmark counts the heap allocations (operator new of
// this binary) and the dictionary lookups a frame makes; a steady frame must make neither.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "data/ToolsUtil.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "game/GameLayer.h"
#include "game/actors/Player.h"

#include "bench/support/CountingAllocator.h"
#include "bench/support/PackRun.h"

namespace {

// Frames played before measuring, so that several chunks have streamed in and out.
constexpr int kWarmUpFrames = 900;

// A normal run on the generated pack, played until it is well under way.
GameLayer* runningGame() {
    static benchsupport::PackRun run;
    static GameLayer* game = [] {
        tern::setLogLevel(tern::LogLevel::Error);
        ToolsUtil::setFixedRandomSeed(1);
        return run.start("collision", "maps/map1-1-1.tmx", kWarmUpFrames);
    }();
    return game;
}

// The middle of the widest rectangle on screen, standing on it.
tern::Point standingPlace(GameLayer* game) {
    float left = -game->getPositionX();
    tern::Rect best;
    for (const tern::Rect& r : game->getCollisionList().rects()) {
        float from = std::max(r.getMinX(), left), to = std::min(r.getMaxX(), left + 800);
        if (to - from > best.size.width) best = tern::Rect(from, r.getMinY(), to - from, r.size.height);
    }
    return tern::Point(best.getMidX(), best.getMaxY() - heromodel::kBoxBottom);
}

// One frame of the pass from the same place each time, so that every frame is the same steady frame.
void collisionPass(benchmark::State& state, int runState, float height) {
    GameLayer* game = runningGame();
    if (!game || !game->getHero()) {
        state.SkipWithError("the run did not start");
        return;
    }
    Player* hero = game->getHero();
    tern::Point at = standingPlace(game);
    float x = at.x;
    float y = height > 0 ? height : at.y;
    hero->setPosition(x, y);
    hero->setRunState(runState);
    TerrainNode* terrain = game->getTerrain();
    // Counted inside each frame only: the benchmark library allocates between batches of frames.
    unsigned long frameAllocations = 0, frameLookups = 0;
    for (auto _ : state) {
        unsigned long allocationsBefore = benchsupport::allocations();
        unsigned long lookupsBefore = tern::Dictionary::lookupCount();
        hero->setPosition(x, y);
        hero->playerLogic();
        hero->shadowLogic();
        terrain->updateProtect(0);
        frameLookups += tern::Dictionary::lookupCount() - lookupsBefore;
        frameAllocations += benchsupport::allocations() - allocationsBefore;
        benchmark::DoNotOptimize(hero->getPositionY());
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["rects"] = static_cast<double>(game->getCollisionList().count());
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / frames;
    state.counters["dict_lookups_per_frame"] = static_cast<double>(frameLookups) / frames;
    if (hero->getRunState() != runState) state.SkipWithError("the hero left the measured state");
    if (frameAllocations != 0) state.SkipWithError("a steady frame allocated");
    if (frameLookups != 0) state.SkipWithError("a steady frame read a dictionary");
}

void BM_CollisionPassRunning(benchmark::State& state) {
    collisionPass(state, Player::Run, 0);
}
BENCHMARK(BM_CollisionPassRunning);

// High in the air: the probes find nothing and the shadow looks through every rectangle.
void BM_CollisionPassFalling(benchmark::State& state) {
    collisionPass(state, Player::JumpDown, 460);
}
BENCHMARK(BM_CollisionPassFalling);

}  // namespace
