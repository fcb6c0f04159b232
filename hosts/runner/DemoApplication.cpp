// A small scene of the engine: coloured blocks moving, a blinking marker and a tappable menu item,
// started with --scene demo.

#include "hosts/runner/DemoApplication.h"

#include "engine/Engine.h"
#include "hosts/runner/SceneRegistry.h"

namespace {

using namespace tern;

class DemoLayer : public Layer {
public:
    static DemoLayer* create() { return createObject<DemoLayer>(); }

    bool init() override {
        if (!Layer::init()) return false;
        // Depth -1 puts the backdrop behind the blocks, which sit at 0 to 5, and the menu at 10
        // stays above them all.
        addChild(LayerColor::create(Color4B(30, 40, 70, 255)), -1);
        for (int i = 0; i < 6; ++i) addBlock(i);
        addMenu();
        scheduleUpdate();
        return true;
    }

    void update(float dt) override { elapsed_ += dt; }

private:
    void addBlock(int i) {
        // With i from 0 to 5 red runs from 80 to 230 and blue from 240 down to 90, so the casts to
        // a byte lose nothing.
        auto* block = LayerColor::create(
            Color4B(static_cast<uint8_t>(80 + 30 * i), 160, static_cast<uint8_t>(240 - 30 * i), 255), 60, 60);
        block->setPosition(80.0f + 110.0f * static_cast<float>(i), 300);
        block->setTag(100 + i);
        // The first move takes longer for each block while the move back takes 0.8 s, so the
        // blocks drift out of step: a cycle lasts 1.8 s for block 0 and 2.3 s for block 5. The two
        // offsets of 120 cancel out, which brings a block back to its start before the sequence
        // repeats.
        auto* up = MoveBy::create(0.8f + 0.1f * static_cast<float>(i), Point(0, -120));
        block->runAction(RepeatForever::create(
            Sequence::create(up, DelayTime::create(0.2f), MoveBy::create(0.8f, Point(0, 120)))));
        addChild(block, i);
    }

    void addMenu() {
        auto* face = LayerColor::create(Color4B(240, 200, 60, 255), 160, 50);
        auto* item = MenuItemSprite::create(face, nullptr, nullptr, [this](Ref*) { taps_++; });
        item->setPosition(0, -170);
        auto* menu = Menu::create(item);
        addChild(menu, 10, 1);
    }

    float elapsed_ = 0;
    int taps_ = 0;
};

Scene* demoScene() {
    Scene* scene = Scene::create();
    scene->addChild(DemoLayer::create());
    return scene;
}

}  // namespace

void addDemoScene(SceneRegistry& scenes) {
    scenes.add("demo", demoScene);
}
