#pragma once
// The settings and help screens over a stand-in for the hub, on the generated asset pack with the sheets
// the start scene loads for every screen, and the ways a person reaches them: taps on their buttons and
// the back key.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "tests/game/run/RunTestEnv.h"

class SettingsScreensEnv : public RunTestEnv {
protected:
    void SetUp() override {
        RunTestEnv::SetUp();
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        ASSERT_TRUE(tern::FileUtils::getInstance()->isFileExist("ui/mainui.plist"))
            << "the screens' sheets come from the build's asset pack";
        for (const char* sheet :
             {"ui/mainui.plist", "ui/commonbg.plist", "ui/commonui.plist", "ui/gametext.plist"})
            tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        hub_ = tern::Scene::create();
        tern::Director::getInstance()->runWithScene(hub_);
        tern::testing::runFrames(1);
    }

    // Pushes a screen's scene over the stand-in hub, as the hub's corner buttons do.
    void push(tern::Scene* screen) {
        ASSERT_NE(screen, nullptr);
        tern::Director::getInstance()->pushScene(screen);
        tern::testing::runFrames(1);
    }

    // A finger down and up at a point of the screen, then a frame.
    static void tapAt(const tern::Point& at) {
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(1, at);
        touches.touchesEnded(1, at);
        tern::testing::runFrames(1);
    }
    // The same on a node's centre.
    static void tap(const tern::Node* node) {
        ASSERT_NE(node, nullptr);
        tern::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(tern::Point(size.width / 2, size.height / 2)));
    }

    static void pressBack() {
        tern::Director::getInstance()->getKeyDispatcher().dispatch(tern::KeyDispatcher::Key::Back);
        tern::testing::runFrames(1);
    }

    // The sprite-sheet frame a node shows ("" when it shows none).
    static std::string frameOf(const tern::Node* node) {
        if (!node) return "";
        tern::NodeDescription description;
        node->describe(description);
        auto it = description.extra.find("frame");
        return it == description.extra.end() ? "" : std::get<std::string>(it->second);
    }

    static tern::Scene* running() { return tern::Director::getInstance()->getRunningScene(); }
    static size_t stackDepth() { return tern::Director::getInstance()->getSceneStack().size(); }

    tern::Scene* hub_ = nullptr;
};
