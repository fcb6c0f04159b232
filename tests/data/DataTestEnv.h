#pragma once
// A fresh data directory per test: the settings store, the inventory and the audio engine start empty,
// and the asset root is this area's fixture folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/InventoryService.h"

class DataTestEnv : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "data-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/data");
        tern::FileUtils::getInstance()->setWritablePath(dir_);
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
        InventoryService::destroyInstance();
        ASSERT_TRUE(InventoryService::getInstance()->initializeAt("test-secret", dir_ + "/inventory.db"));
    }

    void TearDown() override {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
        std::filesystem::remove_all(dir_);
    }

    // Forgets the loaded store, as a restart of the game does; the next use reads the file again.
    static void restartStore() { tern::UserDefault::destroyInstance(false); }
    static InventoryService& inventory() { return *InventoryService::getInstance(); }
    static tern::SilentAudioBackend& audio() { return *tern::AudioEngine::getInstance()->silentBackend(); }

    const std::string& dataDir() const { return dir_; }

private:
    std::string dir_;
};
