#include <gtest/gtest.h>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tern::setLogLevel(tern::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
