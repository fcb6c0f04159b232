#include "platform/StoreConfig.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

TEST(StoreConfigTest, ReadsKeyValueLines) {
    StoreConfig config;
    std::string logged;
    tern::setLogSink([&](tern::LogLevel, const std::string& line) { logged += line + "\n"; });
    config.parse("# comment\n\n  store_secret =  s3cret value \r\nbroken line\n = no key\nempty=\nx=1=2\n",
                 "t.cfg");
    tern::setLogSink(nullptr);
    EXPECT_EQ(config.getStoreSecret(), "s3cret value");
    EXPECT_EQ(config.get("empty"), "");
    EXPECT_EQ(config.get("x"), "1=2");
    EXPECT_EQ(config.get("missing"), "");
    EXPECT_NE(logged.find("t.cfg line 4"), std::string::npos) << logged;
    EXPECT_NE(logged.find("t.cfg line 5"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("broken"), std::string::npos) << "lines are named, never quoted";
}

TEST(StoreConfigTest, TheShippedFileHoldsTheStoreSecret) {
    tern::FileUtils::getInstance()->setAssetRoot(std::string(RUNNER_TEST_FIXTURES) + "/../../assets-src");
    StoreConfig config;
    ASSERT_TRUE(config.load());
    EXPECT_EQ(config.getStoreSecret().size(), 17u);
    StoreConfig missing;
    EXPECT_FALSE(missing.load("config/no-such.cfg"));
    EXPECT_EQ(missing.getStoreSecret(), "");
}

}  // namespace
