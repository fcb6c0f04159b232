/*
 * Gives each test a newly initialised inventory, with assets read from the source tree and
 * writable files kept in the fixture's own directory.
 */
#include "InventoryTestSupport.h"

#include "engine/files/FileUtils.h"
#include "platform/StoreConfig.h"

namespace {
const std::string kAssets = std::string(RUNNER_TEST_FIXTURES) + "/../../assets-src";
}

void InventoryTest::SetUp() {
    ASSERT_FALSE(dir_.path().empty());
    tern::FileUtils::getInstance()->setAssetRoot(kAssets);
    tern::FileUtils::getInstance()->setWritablePath(dir_.path());
    InventoryService::destroyInstance();
    ASSERT_TRUE(inventory()->initialize(storeSecret()));
}

void InventoryTest::TearDown() {
    InventoryService::destroyInstance();
}

bool InventoryTest::reopen() {
    // Dropping the instance makes initialize() load the stored balances, as a new launch would.
    InventoryService::destroyInstance();
    return inventory()->initialize(storeSecret());
}

std::string InventoryTest::storeSecret() {
    StoreConfig config;
    if (!config.load()) return std::string();
    return config.getStoreSecret();
}
