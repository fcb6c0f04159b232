/*
 * Checks the path from the game's sound wrappers through the sound manager to the audio backend.
 * The silent backend logs each call with its full path, so the tests compare text instead of
 * listening. The manager adds the sound folder to a name, while the wrappers first ask the
 * settings whether to play at all.
 */
#include <gtest/gtest.h>

#include "DataTestEnv.h"
#include "data/GameConfig.h"
#include "data/GameUtils.h"
#include "data/SoundsMgr.h"

namespace {

class SoundTest : public DataTestEnv {
protected:
    void SetUp() override {
        DataTestEnv::SetUp();
        GameConfig::loadGameConfig();
        // The folder is set for each test because one of them empties it. The log is cleared last,
        // so it starts with the calls of the test itself.
        SoundsMgr::getInstance()->setSoundFilePath("sounds");
        audio().clearCalls();
    }
    // The backend is handed resolved paths, so expected log lines need the same resolution.
    static std::string asset(const std::string& name) {
        return tern::FileUtils::getInstance()->fullPathForFilename(name);
    }
};

TEST_F(SoundTest, NamesAreRelativeToTheSoundFolder) {
    SoundsMgr* sounds = SoundsMgr::getInstance();
    sounds->preloadEffect("jump.mp3");
    const unsigned id = sounds->playEffect("jump.mp3", true);
    EXPECT_NE(id, 0u);
    sounds->stopEffect(id);
    sounds->unloadEffect("jump.mp3");
    sounds->playBackgroundMusic("battle.mp3", false);
    const std::string jump = asset("sounds/jump.mp3");
    // The whole log is compared, so order and loop flags count too, and the stop must name the id
    // that the play returned.
    EXPECT_EQ(audio().calls(),
              (std::vector<std::string>{"preloadEffect " + jump, "playEffect " + jump + " loop=1",
                                        "stopEffect " + std::to_string(id), "unloadEffect " + jump,
                                        "playBackgroundMusic " + asset("sounds/battle.mp3") + " loop=0"}));

    sounds->setSoundFilePath("");
    audio().clearCalls();
    sounds->playEffect("hit.mp3", false);
    // No folder: the name stays relative to the assets instead of turning into "/hit.mp3".
    EXPECT_EQ(audio().calls(), (std::vector<std::string>{"playEffect " + asset("hit.mp3") + " loop=0"}));
}

TEST_F(SoundTest, WrappersPlayWhileTheSettingsAllowIt) {
    const unsigned id = GameUtils::playEffect("coin.mp3");
    EXPECT_NE(id, 0u);
    GameUtils::playBackgroundMusic("battle.mp3", true);
    EXPECT_TRUE(tern::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // No loop argument was passed to playEffect, and the log shows loop=0: an effect plays once by
    // default.
    EXPECT_EQ(audio().calls().front(), "playEffect " + asset("sounds/coin.mp3") + " loop=0");
}

TEST_F(SoundTest, WrappersAreSilentWhenTheSettingsSwitchSoundOff) {
    GameConfig::switchEffectOff();
    GameConfig::switchMusicOff();
    // Switching off stops sounds through the backend, and those calls must not count below.
    audio().clearCalls();

    EXPECT_EQ(GameUtils::playEffect("coin.mp3", true), 0u);
    EXPECT_EQ(GameUtils::playEffect("coin.mp3"), 0u);
    // 0 is what a silenced playEffect returns, so callers may hand it back here; it must not reach
    // the backend.
    GameUtils::stopEffect(0);
    GameUtils::playBackgroundMusic("battle.mp3", true);
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_FALSE(tern::AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // Loading is not playing: it goes on, so that switching sound back on finds the effects ready.
    GameUtils::preloadEffect("coin.mp3");
    GameUtils::unloadEffect("coin.mp3");
    EXPECT_EQ(audio().calls().size(), 2u);
}

TEST_F(SoundTest, SoundManagerOutlivesTheSceneHoldingIt) {
    SoundsMgr* sounds = SoundsMgr::getInstance();
    tern::Node* scene = tern::Node::create();
    // The extra reference is given back at once, so draining the pool drops the last one and
    // destroys the scene together with its hold on its children. The manager must survive because
    // it is also owned elsewhere, and it must no longer point to the dead parent.
    scene->retain();
    scene->addChild(sounds);
    scene->release();
    tern::AutoreleasePool::shared().drain();
    EXPECT_EQ(SoundsMgr::getInstance(), sounds);
    EXPECT_EQ(sounds->getParent(), nullptr);
    // Playing an effect shows that the manager still works after the scene is gone, and is not
    // just the same pointer.
    EXPECT_NE(sounds->playEffect("jump.mp3", false), 0u);
}

}  // namespace
