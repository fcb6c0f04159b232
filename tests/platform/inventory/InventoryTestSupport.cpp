#include "InventoryTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/files/FileUtils.h"
#include "platform/StoreConfig.h"

namespace {
const std::string kAssets = std::string(RUNNER_TEST_FIXTURES) + "/../../assets-src";
}

void InventoryTest::SetUp() {
    char pattern[] = "/tmp/runner-inventory-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    tern::FileUtils::getInstance()->setAssetRoot(kAssets);
    tern::FileUtils::getInstance()->setWritablePath(dir_);
    InventoryService::destroyInstance();
    ASSERT_TRUE(inventory()->initialize(storeSecret()));
}

void InventoryTest::TearDown() {
    InventoryService::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

bool InventoryTest::reopen() {
    InventoryService::destroyInstance();
    return inventory()->initialize(storeSecret());
}

std::string InventoryTest::storeSecret() {
    StoreConfig config;
    if (!config.load()) return std::string();
    return config.getStoreSecret();
}
