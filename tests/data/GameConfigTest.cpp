/*
 * Checks that the player's settings start at their defaults, are saved the moment they change and
 * come back after a restart. Each test begins with an empty store and loads the settings from it.
 * A restart drops the store held in memory and loads again, which separates what reached the disk
 * from what was merely remembered. The audio backend's call log shows what the sound switches do
 * to playback.
 */
#include <gtest/gtest.h>

#include "DataTestEnv.h"
#include "data/GameConfig.h"

namespace {

class GameConfigTest : public DataTestEnv {
protected:
    void SetUp() override {
        // The base class must run first, because it points the store at this test's empty
        // directory. Loading before that would pick up the settings of an earlier test.
        DataTestEnv::SetUp();
        GameConfig::loadGameConfig();
    }
    static tern::UserDefault& store() { return *tern::UserDefault::getInstance(); }
    // A restart of the game: the store is read from its file again and the settings reloaded.
    static void restartGame() {
        restartStore();
        GameConfig::loadGameConfig();
    }
};

TEST_F(GameConfigTest, FreshInstallDefaults) {
    EXPECT_TRUE(GameConfig::isEffectOn());
    EXPECT_TRUE(GameConfig::isMusicOn());
    EXPECT_TRUE(GameConfig::isJumpLeft());
    EXPECT_TRUE(GameConfig::isFirstRun());
    EXPECT_TRUE(GameConfig::isFirstPlay());
    EXPECT_EQ(GameConfig::getWinLevel(), 0);
    EXPECT_STREQ(GameConfig::getFontName(), "fonts/Berlin Sans FB Demi.ttf");
    EXPECT_STREQ(GameConfig::getFontNameEx(), GameConfig::getFontName());
}

TEST_F(GameConfigTest, EveryWriterIsDurableAtOnceUnderItsKey) {
    struct Case {
        void (*write)();
        bool (*read)();
        const char* key;
        bool value;
    };
    // Each row changes the value left by the default or by the row before it, so a writer that did
    // nothing would fail. Jump, for example, starts as left and goes right, left, right.
    const Case cases[] = {
        {GameConfig::switchEffectOff, GameConfig::isEffectOn, "sound", false},
        {GameConfig::switchEffectOn, GameConfig::isEffectOn, "sound", true},
        {GameConfig::switchMusicOff, GameConfig::isMusicOn, "music", false},
        {GameConfig::switchMusicOn, GameConfig::isMusicOn, "music", true},
        {GameConfig::switchJumpRight, GameConfig::isJumpLeft, "jump", false},
        {GameConfig::switchJumpLeft, GameConfig::isJumpLeft, "jump", true},
        {GameConfig::switchJumpRight, GameConfig::isJumpLeft, "jump", false},
        {GameConfig::clearFirstRun, GameConfig::isFirstRun, "firstrun", false},
        {GameConfig::clearFirsPlay, GameConfig::isFirstPlay, "firstplay", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The count is read again for each row because restartGame() replaces the store. One write
        // must raise it by exactly one: neither put off nor flushed twice.
        const unsigned writes = store().getWriteCount();
        c.write();
        EXPECT_EQ(c.read(), c.value);
        EXPECT_EQ(store().getWriteCount(), writes + 1) << "not flushed at once";
        restartGame();
        EXPECT_EQ(c.read(), c.value);
        // The fallback is the opposite of the expected value, so a missing key fails. For "sound"
        // switched off, the fallback is true and only a stored false passes.
        EXPECT_EQ(store().getBoolForKey(c.key, !c.value), c.value);
    }
    GameConfig::setWinLevel(9);
    restartGame();
    EXPECT_EQ(GameConfig::getWinLevel(), 9);
    EXPECT_EQ(store().getIntegerForKey("winlevel"), 9);
}

TEST_F(GameConfigTest, FirstRunFlagSurvivesARestartOfTheStore) {
    GameConfig::clearFirstRun();
    restartGame();
    EXPECT_FALSE(GameConfig::isFirstRun());
    // Clearing one flag must leave the others at their defaults.
    EXPECT_TRUE(GameConfig::isFirstPlay());
    EXPECT_TRUE(GameConfig::isEffectOn());
}

TEST_F(GameConfigTest, DamagedSettingFallsBackToItsDefault) {
    // The text is put in the store directly, past the writers, and only the settings are reloaded.
    // Text that is no boolean or number gives the default: left for jump, 0 for the level.
    store().setStringForKey("jump", "sideways");
    store().setStringForKey("winlevel", "lots");
    GameConfig::loadGameConfig();
    EXPECT_TRUE(GameConfig::isJumpLeft());
    EXPECT_EQ(GameConfig::getWinLevel(), 0);
}

TEST_F(GameConfigTest, SwitchingSoundOffSilencesWhatPlays) {
    tern::AudioEngine::getInstance()->playBackgroundMusic("sounds/battle.mp3", true);
    ASSERT_TRUE(tern::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    audio().clearCalls();

    GameConfig::switchMusicOff();
    EXPECT_FALSE(tern::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    GameConfig::switchEffectOff();
    EXPECT_EQ(audio().calls(), (std::vector<std::string>{"stopBackgroundMusic release=1", "stopAllEffects"}));

    audio().clearCalls();
    // Switching back on changes the setting but restarts nothing: the backend gets no call, and
    // the music stays stopped until something plays it.
    GameConfig::switchMusicOn();
    GameConfig::switchEffectOn();
    EXPECT_FALSE(tern::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().calls().empty());
}

}  // namespace
