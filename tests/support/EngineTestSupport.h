#pragma once
// Helpers for engine tests: a fixture that starts every test with a fresh director, frame stepping at
// the game's 1/60 s, and a recorder of call order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

namespace tern::testing {

constexpr float kFrameStep = 1.0f / 60.0f;

inline void runFrames(int frames, float dt = kFrameStep) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
}

// Names of calls in the order they happened.
struct CallLog {
    std::vector<std::string> calls;
    void add(const std::string& name) { calls.push_back(name); }
    size_t count(const std::string& name) const {
        size_t n = 0;
        for (const auto& c : calls) n += c == name ? 1 : 0;
        return n;
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        View::sharedView()->setFrameSize(800, 480);
        View::sharedView()->setDesignResolutionSize(800, 480, ResolutionPolicy::ExactFit);
    }
    void TearDown() override { Director::destroyInstance(); }

    // A running scene, entered by one frame.
    Scene* startScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        runFrames(1);
        return scene;
    }
};

}  // namespace tern::testing
