#include <gtest/gtest.h>

#include "app/RunScreens.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tern::setLogLevel(tern::LogLevel::Warning);
    // As the application does at start: runs get their HUD and effects layer.
    installRunScreens();
    int result = RUN_ALL_TESTS();
    // A test run alone may end with objects still in the frame's pool and a director alive.
    tern::Director::destroyInstance();
    return result;
}
