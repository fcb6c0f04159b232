#pragma once
// Shared pieces of the widget tests: a running scene with the fixture sheet loaded, real touches through
// the engine's dispatcher, and frame stepping.

#include <gtest/gtest.h>

#include <string>

#include "data/ResMgr.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/BMFontConfiguration.h"
#include "tests/support/EngineTestSupport.h"

namespace widgettest {

using tern::Point;

inline tern::TouchDispatcher& touches() {
    return tern::Director::getInstance()->getTouchDispatcher();
}

// A whole tap at one point.
inline void tap(Point at, int id = 1) {
    touches().touchesBegan(id, at);
    touches().touchesEnded(id, at);
}

// A press that slides from `from` to `to` before lifting there.
inline void slide(Point from, Point to, int id = 1) {
    touches().touchesBegan(id, from);
    touches().touchesMoved(id, to);
    touches().touchesEnded(id, to);
}

// A handler behind a widget that claims and counts every touch offered to it, to see what gets past.
struct CountingHandler : tern::TouchHandler {
    bool onTouchBegan(tern::Touch*) override { return ++got, true; }
    int got = 0;
};

// The same as a touch-enabled layer in the scene, standing in for the HUD.
class CountingLayer : public tern::Layer {
public:
    static CountingLayer* create() { return tern::createObject<CountingLayer>(); }
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(tern::Touch*) override { return ++touched, true; }
    int touched = 0;
};

class WidgetTest : public tern::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/widgets");
        ResMgr::purgeResMgr();
        ASSERT_TRUE(tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("widgets.plist"));
        scene_ = startScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        tern::SpriteFrameCache::destroyInstance();
        tern::TextureCache::destroyInstance();
        tern::BMFontConfiguration::purgeCache();
        ResMgr::purgeResMgr();
    }

    static void frames(int n) { tern::testing::runFrames(n); }
    // Enough frames for a 0.5 s press animation to settle.
    static void settle() { frames(40); }

    tern::Scene* scene_ = nullptr;
};

}  // namespace widgettest
