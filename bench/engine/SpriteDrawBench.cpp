// Cost of drawing pictures each frame: loose sprites, a batch of sprites, and the cached progress sweep.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/NullRenderer.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"

namespace {

// 64 × 64 pixels of 4 bytes each, all 255: 16,384 bytes made in memory, so no image file is read.
tern::Texture* sheet() {
    return tern::Texture::createWithPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255), "bench");
}

// Visits the tree directly, without a director or a running scene, so only the drawing is timed.
// Reading the triangle count keeps the result in use.
void drawFrames(benchmark::State& state, tern::Node* root) {
    tern::NullRenderer renderer;
    for (auto _ : state) {
        renderer.beginFrame(tern::Size(800, 480), tern::Color4B());
        root->visit(renderer, tern::AffineTransform::identity(), 255, tern::Color3B::white());
        benchmark::DoNotOptimize(renderer.stats().triangles);
    }
    // Items are the root's direct children, so the rate is sprites per second in the sprite
    // benchmarks and timers per second, with one child, in the progress one.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(root->getChildrenCount()));
}

void BM_LooseSprites(benchmark::State& state) {
    tern::RefPtr<tern::Node> root = tern::Node::create();
    tern::Texture* texture = sheet();
    for (int i = 0; i < state.range(0); ++i) {
        tern::Sprite* sprite = tern::Sprite::createWithTexture(texture, tern::Rect(0, 0, 16, 16));
        sprite->setPosition(tern::Point(static_cast<float>(i % 800), static_cast<float>(i % 480)));
        root->addChild(sprite);
    }
    // The RefPtr keeps the root through this drain and the root keeps its children; temporaries
    // left from the setup go before timing starts.
    tern::AutoreleasePool::shared().drain();
    drawFrames(state, root.get());
}
BENCHMARK(BM_LooseSprites)->Arg(100)->Arg(400);

void BM_BatchedSprites(benchmark::State& state) {
    tern::RefPtr<tern::SpriteBatchNode> batch = tern::SpriteBatchNode::createWithTexture(sheet(), 100);
    for (int i = 0; i < state.range(0); ++i) {
        // Made from the batch's own texture, because a batch draws its children from a single
        // texture.
        tern::Sprite* sprite =
            tern::Sprite::createWithTexture(batch->getTexture(), tern::Rect(16, 0, 16, 16));
        sprite->setPosition(tern::Point(static_cast<float>(i * 3), 40));
        batch->addChild(sprite);
    }
    tern::AutoreleasePool::shared().drain();
    drawFrames(state, batch.get());
}
BENCHMARK(BM_BatchedSprites)->Arg(100)->Arg(400);

void BM_RadialProgress(benchmark::State& state) {
    tern::RefPtr<tern::Node> root = tern::Node::create();
    tern::ProgressTimer* timer = tern::ProgressTimer::create(tern::Sprite::createWithTexture(sheet()));
    // Set once before the loop, so every timed frame draws the same unchanged value.
    timer->setPercentage(62.5f);
    root->addChild(timer);
    tern::AutoreleasePool::shared().drain();
    drawFrames(state, root.get());
}
BENCHMARK(BM_RadialProgress);

}  // namespace
