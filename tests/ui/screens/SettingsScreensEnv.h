#pragma once
// The settings and help screens over a stand-in for the hub, in the screens' sandbox with the sheets
// the hub draws from, and the ways a person reaches them: taps on their buttons and the back key, each
// followed by a frame. The help screen's tutorial is a whole run, whose tally of deaths starts afresh.

#include <gtest/gtest.h>

#include "game/actors/HeroDamage.h"
#include "tests/ui/screens/ScreenSandbox.h"

class SettingsScreensEnv : public ScreenSandbox {
protected:
    void SetUp() override {
        ScreenSandbox::SetUp();
        HeroDamage::resetProcessTally();
        loadHubSheets();
        hub_ = startScene();
    }

    // Pushes a screen's scene over the stand-in hub, as the hub's corner buttons do.
    void push(tern::Scene* screen) {
        ASSERT_NE(screen, nullptr);
        tern::Director::getInstance()->pushScene(screen);
        frames(1);
    }

    static void tapAt(const tern::Point& at) {
        ScreenSandbox::tap(at);
        frames(1);
    }
    // The same on a node's centre.
    static void tap(const tern::Node* node) {
        ASSERT_NE(node, nullptr);
        tern::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(tern::Point(size.width / 2, size.height / 2)));
    }
    static void pressBack() {
        backKey();
        frames(1);
    }

    static size_t stackDepth() { return tern::Director::getInstance()->getSceneStack().size(); }

    tern::Scene* hub_ = nullptr;
};
