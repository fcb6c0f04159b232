#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tern::setLogLevel(tern::LogLevel::Warning);
    int result = RUN_ALL_TESTS();
    // A test run alone may end with objects still in the frame's pool and a director alive.
    tern::Director::destroyInstance();
    return result;
}
