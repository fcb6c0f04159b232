/*
 * Runs the real mixer backend against SDL's dummy audio driver, so playback, ids and music state
 * can be checked without hardware. The fixture creates the backend, then writes a short WAV file
 * that serves as both effect and music. A machine on which no device opens skips the tests rather
 * than failing them. Each test drives the backend through its interface, and TearDown ends it
 * while the temporary folder still exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "tests/support/TempDir.h"

namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order: 0x1234
// is written as 34 12.
void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xff)).put(char(v >> 8));
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

// Half a second of a quiet 440 Hz tone as 16-bit stereo PCM.
void writeTone(const std::string& path) {
    // A frame holds two 16-bit samples, hence 4 bytes: 22050 frames give 88200 bytes of sample
    // data.
    const uint32_t rate = 44100, frames = rate / 2, bytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data header, then the samples, 88236 in all.
    put32(out, 36 + bytes);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, rate);
    put32(out, rate * 4);
    put16(out, 4);
    put16(out, 16);
    out << "data";
    put32(out, bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        auto sample = static_cast<int16_t>(1000 * std::sin(2 * M_PI * 440 * i / rate));
        // The conversion to unsigned keeps the two's complement bits, so -1 is stored as ff ff.
        // Writing the sample twice fills the left and right channels.
        put16(out, uint16_t(sample));
        put16(out, uint16_t(sample));
    }
}

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver variable must be set before this call, because SDL reads it when audio is
        // initialised.
        backend_ = tern::createMixerAudioBackend();
        if (!backend_) GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
        writeTone(tone_);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when the pointer is null.
        if (backend_) backend_->end();
    }

    testsupport::TempDir dir_;
    // Initialised from dir_, so it has to be declared after it.
    std::string tone_ = dir_.file("tone.wav");
    std::unique_ptr<tern::AudioBackend> backend_;
};

TEST_F(MixerAudioBackendTest, EffectsPlayWithIdsAndMissingFilesGiveZero) {
    backend_->preloadEffect(tone_);
    unsigned looped = backend_->playEffect(tone_, true);
    unsigned once = backend_->playEffect(tone_, false);
    EXPECT_NE(looped, 0u);
    EXPECT_NE(once, 0u);
    EXPECT_NE(looped, once);
    EXPECT_EQ(backend_->playEffect(dir_.file("missing.wav"), false), 0u);
    backend_->pauseAllEffects();
    backend_->resumeAllEffects();
    backend_->stopEffect(looped);
    // Stopping an id that has already stopped, or one never handed out, must do nothing.
    backend_->stopEffect(looped);
    backend_->stopEffect(12345);
    // Unloading a chunk that still plays must stop it first rather than free it under the mixer.
    backend_->unloadEffect(tone_);
    EXPECT_NE(backend_->playEffect(tone_, false), 0u) << "reloaded on demand";
    backend_->stopAllEffects();
}

TEST_F(MixerAudioBackendTest, MusicStateFollowsPlayPauseResumeAndStop) {
    EXPECT_FALSE(backend_->isBackgroundMusicPlaying());
    backend_->playBackgroundMusic(tone_, true);
    EXPECT_TRUE(backend_->isBackgroundMusicPlaying());
    backend_->pauseBackgroundMusic();
    EXPECT_FALSE(backend_->isBackgroundMusicPlaying());
    backend_->resumeBackgroundMusic();
    EXPECT_TRUE(backend_->isBackgroundMusicPlaying());
    backend_->stopBackgroundMusic(true);
    EXPECT_FALSE(backend_->isBackgroundMusicPlaying());
    // The music was stopped before this, so a false result shows that a failed load does not count
    // as playing.
    backend_->playBackgroundMusic(dir_.file("missing.mp3"), true);
    EXPECT_FALSE(backend_->isBackgroundMusicPlaying());
}

TEST_F(MixerAudioBackendTest, EndReleasesEverythingAndCanBeRepeated) {
    backend_->playEffect(tone_, true);
    backend_->playBackgroundMusic(tone_, true);
    backend_->end();
    backend_->end();
    // The old backend is destroyed before the next one is created, so the two never hold the
    // device together.
    backend_.reset();
    // The device was closed, so a second backend can open it again.
    backend_ = tern::createMixerAudioBackend();
    ASSERT_NE(backend_, nullptr);
    EXPECT_NE(backend_->playEffect(tone_, false), 0u);
}

}  // namespace
