/*
 * Answers the backend calls without a device, turning them into lines of text and keeping just
 * enough state for the queries. The calls that ask for an action are recorded even when they
 * change nothing, so the record shows what was asked, not what took effect. Two flags model the
 * music, which counts as playing while it is started and not paused. The record itself outlives
 * end().
 */
#include <algorithm>
#include <utility>

#include "engine/audio/AudioEngine.h"

namespace tern {

namespace {

std::string withLoop(const char* call, const std::string& path, bool loop) {
    return std::string(call) + " " + path + " loop=" + (loop ? "1" : "0");
}

}  // namespace

// The older half goes when the record is full, which keeps recording cheap on average.
void SilentAudioBackend::record(std::string call) {
    // At 4096 entries the oldest 2048 are erased, so the new call becomes entry 2049 and the next
    // erase is 2048 calls away.
    if (calls_.size() >= kMaxRecordedCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kMaxRecordedCalls / 2));
    calls_.push_back(std::move(call));
}

void SilentAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect " + path);
    // A path is listed once however often it is preloaded, so a single unload removes it.
    if (std::find(preloaded_.begin(), preloaded_.end(), path) == preloaded_.end()) preloaded_.push_back(path);
}

void SilentAudioBackend::unloadEffect(const std::string& path) {
    record("unloadEffect " + path);
    preloaded_.erase(std::remove(preloaded_.begin(), preloaded_.end(), path), preloaded_.end());
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop) {
    record(withLoop("playEffect", path, loop));
    // Ids start at 1, which keeps them apart from the 0 of a failed play.
    return nextId_++;
}

void SilentAudioBackend::stopEffect(unsigned id) {
    record("stopEffect " + std::to_string(id));
}

void SilentAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
}

void SilentAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}

void SilentAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}

void SilentAudioBackend::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic " + path);
}

void SilentAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    record(withLoop("playBackgroundMusic", path, loop));
    musicPlaying_ = true;
    // A fresh start also ends an earlier pause.
    musicPaused_ = false;
}

void SilentAudioBackend::stopBackgroundMusic(bool release) {
    record(std::string("stopBackgroundMusic release=") + (release ? "1" : "0"));
    musicPlaying_ = false;
    musicPaused_ = false;
}

// Like a real mixer, pausing or resuming when no music plays changes nothing.
void SilentAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (musicPlaying_) musicPaused_ = true;
}

void SilentAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

bool SilentAudioBackend::isBackgroundMusicPlaying() const {
    return musicPlaying_ && !musicPaused_;
}

void SilentAudioBackend::end() {
    record("end");
    preloaded_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
}

}  // namespace tern
