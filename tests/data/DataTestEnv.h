#pragma once
// A fresh data directory per test: the settings store, the inventory and the audio engine start empty,
// and the asset root is this area's fixture folder.

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/InventoryService.h"
#include "tests/support/TempDir.h"

class DataTestEnv : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/data");
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
        InventoryService::destroyInstance();
        ASSERT_TRUE(InventoryService::getInstance()->initializeAt("test-secret", dir_.file("inventory.db")));
    }

    void TearDown() override {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
    }

    // Forgets the loaded store, as a restart of the game does; the next use reads the file again.
    static void restartStore() { tern::UserDefault::destroyInstance(false); }
    static InventoryService& inventory() { return *InventoryService::getInstance(); }
    static tern::SilentAudioBackend& audio() { return *tern::AudioEngine::getInstance()->silentBackend(); }

private:
    testsupport::TempDir dir_;
};
