// Cost of the HUD's gauges each frame: a health bar whose percentage changes every frame (the clip must
// cost no allocation) and a row of hearts laid out again and drawn from its one batch.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/NullRenderer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "ui/widgets/ZoHealthBar.h"
#include "ui/widgets/ZoScaleBar.h"

namespace {

using namespace tern;

// Four bytes a pixel, 256 * 64 * 4 = 65,536 in all, each 255: an opaque white sheet that needs no
// image file.
Texture* sheet() {
    return Texture::createWithPixels(256, 64, std::vector<uint8_t>(256 * 64 * 4, 255), "gauges");
}

// Registers the part of the sheet under a name in the shared frame cache, unrotated, with no
// offset and its own size as the full size, as if nothing had been trimmed from it.
void addFrame(Texture* texture, const char* name, const Rect& rect) {
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(texture, rect, false, Point(), rect.size), name);
}

// Draws the tree from its root, untransformed, at full opacity and in white. Reading the triangle
// count through DoNotOptimize keeps the compiler from dropping the work as unused.
void draw(NullRenderer& renderer, Node* root) {
    renderer.beginFrame(Size(800, 480), Color4B());
    root->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    benchmark::DoNotOptimize(renderer.stats().triangles);
}

void BM_HealthBarPercentEachFrame(benchmark::State& state) {
    RefPtr<Texture> texture(sheet());
    RefPtr<Node> root(Node::create());
    ZoHealthBar* bar =
        ZoHealthBar::nodeWithSprite(Sprite::createWithTexture(texture.get(), Rect(0, 0, 200, 20)),
                                    Sprite::createWithTexture(texture.get(), Rect(0, 20, 200, 20)), 100,
                                    Sprite::createWithTexture(texture.get(), Rect(0, 40, 16, 16)),
                                    Sprite::createWithTexture(texture.get(), Rect(16, 40, 8, 20)));
    bar->setPosition(300, 440);
    root->addChild(bar);
    // Releases the autoreleased objects of the set-up before timing starts. The texture and the
    // root survive through their RefPtr, and the bar through its parent.
    AutoreleasePool::shared().drain();
    NullRenderer renderer;
    int percent = 0;
    for (auto _ : state) {
        bar->setPercent(percent);
        // Runs through 0 to 100 and back to 0, 101 values, so no two successive frames show the
        // same percentage.
        percent = (percent + 1) % 101;
        draw(renderer, root.get());
    }
}
BENCHMARK(BM_HealthBarPercentEachFrame);

void BM_HeartRowUpdateAndDraw(benchmark::State& state) {
    RefPtr<Texture> texture(sheet());
    // The three frames lie side by side on one texture (0 to 150, 150 to 178, 178 to 206 of its
    // 256 points), which lets a single batch node draw them all.
    addFrame(texture.get(), "bench_row_bg.png", Rect(0, 0, 150, 38));
    addFrame(texture.get(), "bench_heart.png", Rect(150, 0, 28, 26));
    addFrame(texture.get(), "bench_heart_empty.png", Rect(178, 0, 28, 26));
    const int count = static_cast<int>(state.range(0));
    RefPtr<ZoScaleBar> row(ZoScaleBar::create(SpriteBatchNode::createWithTexture(texture.get()),
                                              "bench_row_bg.png", "bench_heart.png", "bench_heart_empty.png",
                                              count));
    RefPtr<Node> root(Node::create());
    // Only the batch node joins the tree; the row itself is kept alive by its RefPtr and is
    // updated by hand in the loop.
    root->addChild(row->getBatchNode());
    AutoreleasePool::shared().drain();
    NullRenderer renderer;
    int active = 0;
    for (auto _ : state) {
        row->setActiveCount(active);
        // Goes from no active heart to all of them and starts again: with a count of 5 that is 0
        // to 5, six states.
        active = (active + 1) % (count + 1);
        row->updateScaleBar();
        draw(renderer, root.get());
    }
    state.counters["drawCalls"] = static_cast<double>(renderer.stats().drawCalls);
    // Drops the bench frames from the shared cache, since the next run registers the same names
    // again on a new texture.
    SpriteFrameCache::destroyInstance();
}
// The arguments are the numbers of hearts, a short row and a long one, to show how the cost grows
// with the count.
BENCHMARK(BM_HeartRowUpdateAndDraw)->Arg(5)->Arg(14);

}  // namespace
