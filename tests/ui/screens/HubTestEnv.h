#pragma once
// The hub in the screens' sandbox, on a fixed day (24 December 2026, a Thursday) that a test may move,
// with the sheets the start scene loads before it.

#include "tests/ui/screens/ScreenSandbox.h"
#include "ui/screens/MainLayer.h"

class HubTestEnv : public ScreenSandbox {
protected:
    void SetUp() override {
        ScreenSandbox::SetUp();
        setNow(2026, 12, 24, 12);
        StartLogoScene::preloadAll();
    }
};
