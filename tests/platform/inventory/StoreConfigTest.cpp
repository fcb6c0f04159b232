/*
 * Checks how key=value settings are parsed and how the secret found there opens the inventory. One
 * test parses a literal text. The fixture tests work through a settings file in a temporary asset
 * root, then pass the secret on to InventoryService, whose database belongs in a second temporary
 * directory. FileUtils and the service are singletons, so the fixture redirects the paths first
 * and destroys the service before and after each test.
 */
#include "platform/StoreConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/FileUtils.h"
#include "platform/InventoryService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(StoreConfigTest, ReadsKeyValueLines) {
    StoreConfig config;
    testsupport::LogCapture log;
    // The first equals sign splits a line, so x=1=2 yields 1=2. Blanks and the carriage return
    // around a value go, the blank inside it stays. Comment and blank lines are counted too, which
    // makes the line without an equals sign number 4 and the one without a key number 5.
    config.parse("# comment\n\n  store_secret =  s3cret value \r\nbroken line\n = no key\nempty=\nx=1=2\n",
                 "t.cfg");
    EXPECT_EQ(config.getStoreSecret(), "s3cret value");
    EXPECT_EQ(config.get("empty"), "");
    EXPECT_EQ(config.get("x"), "1=2");
    EXPECT_EQ(config.get("missing"), "");
    EXPECT_NE(log.text().find("t.cfg line 4"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("t.cfg line 5"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("broken"), std::string::npos) << "lines are named, never quoted";
}

// The secret comes from the asset pack and keys the inventory; a broken line that holds it is reported
// by number only. Without the file there is no secret, and the inventory stays closed rather than
// sealing balances with an empty key.
class StoreConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(assets_.path().empty());
        std::filesystem::create_directories(assets_.file("config"));
        tern::FileUtils::getInstance()->setAssetRoot(assets_.path());
        tern::FileUtils::getInstance()->setWritablePath(data_.path());
        InventoryService::destroyInstance();
    }
    void TearDown() override { InventoryService::destroyInstance(); }

    void writeConfig(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load() reads it.
        std::ofstream(assets_.file(StoreConfig::kDefaultFile)) << text;
    }

    testsupport::TempDir assets_;
    testsupport::TempDir data_;
};

TEST_F(StoreConfigFile, TheSecretInThePackOpensTheInventoryAndIsNeverLogged) {
    writeConfig("store_secret = pack-secret-1\nstore_secret pack-secret-2\n");
    StoreConfig config;
    testsupport::LogCapture log;
    ASSERT_TRUE(config.load());
    EXPECT_EQ(config.getStoreSecret(), "pack-secret-1");
    EXPECT_NE(log.text().find("line 2"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("pack-secret"), std::string::npos) << log.text();

    ASSERT_TRUE(InventoryService::getInstance()->initialize(config.getStoreSecret()));
    InventoryService::getInstance()->giveItem(kItemIdGold, 40);
    // Dropping the service forces the balance of 40 to be read back from disk, under a secret
    // loaded a second time.
    InventoryService::destroyInstance();
    StoreConfig again;
    ASSERT_TRUE(again.load());
    ASSERT_TRUE(InventoryService::getInstance()->initialize(again.getStoreSecret()));
    EXPECT_EQ(InventoryService::getInstance()->getItemBalance(kItemIdGold), 40);
}

TEST_F(StoreConfigFile, AMissingFileLeavesNoSecretAndTheInventoryClosed) {
    StoreConfig config;
    testsupport::LogCapture log;
    EXPECT_FALSE(config.load());
    EXPECT_FALSE(config.load("config/no-such.cfg"));
    EXPECT_NE(log.text().find("config/no-such.cfg"), std::string::npos) << log.text();
    EXPECT_EQ(config.getStoreSecret(), "");
    EXPECT_FALSE(InventoryService::getInstance()->initialize(config.getStoreSecret()));
    // Giving an item to the closed service must change nothing: the balance stays 0 and no
    // database file appears.
    InventoryService::getInstance()->giveItem(kItemIdGold, 40);
    EXPECT_EQ(InventoryService::getInstance()->getItemBalance(kItemIdGold), 0);
    EXPECT_FALSE(std::filesystem::exists(data_.file("inventory.db")));
}

}  // namespace
