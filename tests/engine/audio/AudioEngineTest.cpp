/*
 * Checks the audio facade from two sides: the strings or mock calls that reach a backend when the
 * shared engine is used, and the state a silent backend keeps when driven directly. The engine is
 * a process-wide singleton, so the fixture ends it before and after each test and points the
 * shared file utilities at a temporary asset folder. Tests of the engine read the silent backend's
 * call log, or install a mock and let its ordered expectations do the checking. The remaining
 * tests build their own silent backend and leave the singleton alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

using tern::AudioEngine;
using ::testing::ElementsAre;

class MockBackend : public tern::AudioBackend {
public:
    MOCK_METHOD(void, preloadEffect, (const std::string&), (override));
    MOCK_METHOD(void, unloadEffect, (const std::string&), (override));
    MOCK_METHOD(unsigned, playEffect, (const std::string&, bool), (override));
    MOCK_METHOD(void, stopEffect, (unsigned), (override));
    MOCK_METHOD(void, pauseAllEffects, (), (override));
    MOCK_METHOD(void, resumeAllEffects, (), (override));
    MOCK_METHOD(void, stopAllEffects, (), (override));
    MOCK_METHOD(void, preloadBackgroundMusic, (const std::string&), (override));
    MOCK_METHOD(void, playBackgroundMusic, (const std::string&, bool), (override));
    MOCK_METHOD(void, stopBackgroundMusic, (bool), (override));
    MOCK_METHOD(void, pauseBackgroundMusic, (), (override));
    MOCK_METHOD(void, resumeBackgroundMusic, (), (override));
    MOCK_METHOD(bool, isBackgroundMusicPlaying, (), (const, override));
    MOCK_METHOD(void, end, (), (override));
};

class AudioEngineTest : public ::testing::Test {
protected:
    // Ending the engine first drops whatever backend or call log an earlier test left in the
    // singleton. The file needs no real audio data, because the tests that name it reach only the
    // silent backend or the mock.
    void SetUp() override {
        AudioEngine::end();
        std::filesystem::create_directories(assets_.file("sounds"));
        std::ofstream(assets_.file("sounds/jump.mp3")) << "not really audio";
        tern::FileUtils::getInstance()->setAssetRoot(assets_.path());
    }
    void TearDown() override { AudioEngine::end(); }

    // Returns a copy of the log. It dereferences silentBackend(), which is null once another
    // backend is installed, so call it only while the silent one is active.
    std::vector<std::string> calls() { return AudioEngine::getInstance()->silentBackend()->calls(); }

    testsupport::TempDir assets_;
};

TEST_F(AudioEngineTest, NamesAreResolvedAgainstTheAssetRootBeforeReachingTheBackend) {
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_NE(audio->silentBackend(), nullptr) << "the silent backend is the default";
    audio->preloadEffect("sounds/jump.mp3");
    audio->playEffect("sounds/jump.mp3", true);
    // This file does not exist, yet the request must still arrive with the asset root prepended: a
    // failed lookup is left to the backend. Leaving out the loop argument must show up as loop=0.
    audio->playBackgroundMusic("sounds/missing.mp3");
    const std::string root = assets_.path();
    EXPECT_THAT(calls(), ElementsAre("preloadEffect " + root + "sounds/jump.mp3",
                                     "playEffect " + root + "sounds/jump.mp3 loop=1",
                                     "playBackgroundMusic " + root + "sounds/missing.mp3 loop=0"));
}

// Null and empty names are filtered out by the engine itself, and playEffect answers them with 0.
// Since 0 is the "nothing was started" id, stopEffect(0) must be dropped as well. The empty log
// proves that none of the seven calls got through.
TEST_F(AudioEngineTest, EmptyNamesAndTheNullIdDoNotReachTheBackend) {
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_EQ(audio->playEffect(nullptr), 0u);
    EXPECT_EQ(audio->playEffect(""), 0u);
    audio->preloadEffect(nullptr);
    audio->unloadEffect("");
    audio->preloadBackgroundMusic(nullptr);
    audio->playBackgroundMusic("");
    audio->stopEffect(0);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EveryCallIsForwardedToAnInstalledBackend) {
    auto owned = std::make_unique<MockBackend>();
    // The reference is taken before ownership moves into the engine. It stays usable only as long
    // as the engine keeps the backend, so all expectations are set up front.
    MockBackend& mock = *owned;
    const std::string jump = assets_.path() + "sounds/jump.mp3";
    {
        ::testing::InSequence order;
        EXPECT_CALL(mock, preloadEffect(jump));
        // The 7 has to travel back through the engine unchanged: the test compares the returned id
        // and then passes the same number to stopEffect.
        EXPECT_CALL(mock, playEffect(jump, false)).WillOnce(::testing::Return(7u));
        EXPECT_CALL(mock, stopEffect(7u));
        EXPECT_CALL(mock, pauseAllEffects());
        EXPECT_CALL(mock, resumeAllEffects());
        EXPECT_CALL(mock, stopAllEffects());
        EXPECT_CALL(mock, unloadEffect(jump));
        EXPECT_CALL(mock, preloadBackgroundMusic(jump));
        EXPECT_CALL(mock, playBackgroundMusic(jump, true));
        EXPECT_CALL(mock, pauseBackgroundMusic());
        EXPECT_CALL(mock, resumeBackgroundMusic());
        EXPECT_CALL(mock, isBackgroundMusicPlaying()).WillOnce(::testing::Return(true));
        EXPECT_CALL(mock, stopBackgroundMusic(true));
        // Expected last in the sequence, so AudioEngine::end() has to tell the backend to shut
        // down before letting go of it. Google Mock reports calls that never came when the mock is
        // destroyed.
        EXPECT_CALL(mock, end());
    }
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackend(std::move(owned));
    EXPECT_EQ(audio->silentBackend(), nullptr);
    audio->preloadEffect("sounds/jump.mp3");
    EXPECT_EQ(audio->playEffect("sounds/jump.mp3"), 7u);
    audio->stopEffect(7);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopAllEffects();
    audio->unloadEffect("sounds/jump.mp3");
    audio->preloadBackgroundMusic("sounds/jump.mp3");
    audio->playBackgroundMusic("sounds/jump.mp3", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    AudioEngine::end();
    EXPECT_NE(AudioEngine::getInstance()->silentBackend(), nullptr) << "a new start is silent again";
}

TEST_F(AudioEngineTest, SilentBackendTracksTheMusicStateLikeAMixer) {
    struct Step {
        const char* call;
        bool playingAfter;
    };
    // One backend lives through all rows, so each result depends on the rows before it. Resume has
    // an effect only on paused music: it gives true after play and pause, but false before the
    // first play and after a stop. The second play follows a pause and must clear it, or the row
    // would stay false.
    const Step steps[] = {
        {"pause", false}, {"resume", false}, {"play", true},  {"pause", false},
        {"pause", false}, {"resume", true},  {"stop", false}, {"resume", false},
        {"play", true},   {"pause", false},  {"play", true},  {"end", false},
    };
    tern::SilentAudioBackend silent;
    for (const Step& step : steps) {
        std::string call = step.call;
        if (call == "play") silent.playBackgroundMusic("m.mp3", true);
        if (call == "pause") silent.pauseBackgroundMusic();
        if (call == "resume") silent.resumeBackgroundMusic();
        if (call == "stop") silent.stopBackgroundMusic(false);
        if (call == "end") silent.end();
        EXPECT_EQ(silent.isBackgroundMusicPlaying(), step.playingAfter) << "after " << call;
    }
}

TEST_F(AudioEngineTest, SilentBackendGivesDistinctIdsAndKeepsEachPreloadOnce) {
    tern::SilentAudioBackend silent;
    // The same file is played twice on purpose: ids identify a playback, not a file, and must
    // differ from the failure value 0.
    unsigned first = silent.playEffect("a.mp3", false);
    unsigned second = silent.playEffect("a.mp3", false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    silent.preloadEffect("a.mp3");
    silent.preloadEffect("b.mp3");
    silent.preloadEffect("a.mp3");
    EXPECT_THAT(silent.preloadedEffects(), ElementsAre("a.mp3", "b.mp3"));
    // "a.mp3" was preloaded twice, yet one unload removes it, so preloads are a set in first-come
    // order and are not counted.
    silent.unloadEffect("a.mp3");
    EXPECT_THAT(silent.preloadedEffects(), ElementsAre("b.mp3"));
    silent.end();
    EXPECT_TRUE(silent.preloadedEffects().empty());
    // Ending clears the preloads but not the call log, which still has to show the end call
    // itself.
    EXPECT_EQ(silent.calls().back(), "end");
}

TEST_F(AudioEngineTest, SilentBackendKeepsOnlyTheLatestCalls) {
    tern::SilentAudioBackend silent;
    // Enough calls to overflow the log several times; the extra 7 keeps the total from being a
    // multiple of the limit.
    const size_t played = tern::SilentAudioBackend::kMaxRecordedCalls * 3 + 7;
    for (size_t i = 0; i < played; ++i) silent.playEffect("e" + std::to_string(i) + ".mp3", false);
    const std::vector<std::string>& calls = silent.calls();
    // The log may drop old entries in batches, so any size from half the limit up to the limit is
    // accepted. The upper bound also keeps the unsigned subtraction below from wrapping.
    ASSERT_LE(calls.size(), tern::SilentAudioBackend::kMaxRecordedCalls);
    ASSERT_GE(calls.size(), tern::SilentAudioBackend::kMaxRecordedCalls / 2);
    for (size_t i = 0; i < calls.size(); ++i) {
        // Maps a log position to the number of the call it must hold, counting back from the
        // newest. With a limit of 100, 307 effects are played; if 60 entries remain, entry 0 must
        // be e247 and entry 59 must be e306.
        const size_t call = played - calls.size() + i;
        ASSERT_EQ(calls[i], "playEffect e" + std::to_string(call) + ".mp3 loop=0") << i;
    }
}

}  // namespace
