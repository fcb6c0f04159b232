#include <algorithm>

#include "engine/audio/AudioEngine.h"

namespace tern {

namespace {

std::string withLoop(const char* call, const std::string& path, bool loop) {
    return std::string(call) + " " + path + " loop=" + (loop ? "1" : "0");
}

}  // namespace

void SilentAudioBackend::preloadEffect(const std::string& path) {
    calls_.push_back("preloadEffect " + path);
    if (std::find(preloaded_.begin(), preloaded_.end(), path) == preloaded_.end()) preloaded_.push_back(path);
}

void SilentAudioBackend::unloadEffect(const std::string& path) {
    calls_.push_back("unloadEffect " + path);
    preloaded_.erase(std::remove(preloaded_.begin(), preloaded_.end(), path), preloaded_.end());
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop) {
    calls_.push_back(withLoop("playEffect", path, loop));
    return nextId_++;
}

void SilentAudioBackend::stopEffect(unsigned id) {
    calls_.push_back("stopEffect " + std::to_string(id));
}

void SilentAudioBackend::pauseAllEffects() {
    calls_.push_back("pauseAllEffects");
}

void SilentAudioBackend::resumeAllEffects() {
    calls_.push_back("resumeAllEffects");
}

void SilentAudioBackend::stopAllEffects() {
    calls_.push_back("stopAllEffects");
}

void SilentAudioBackend::preloadBackgroundMusic(const std::string& path) {
    calls_.push_back("preloadBackgroundMusic " + path);
}

void SilentAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    calls_.push_back(withLoop("playBackgroundMusic", path, loop));
    musicPlaying_ = true;
    musicPaused_ = false;
}

void SilentAudioBackend::stopBackgroundMusic(bool release) {
    calls_.push_back(std::string("stopBackgroundMusic release=") + (release ? "1" : "0"));
    musicPlaying_ = false;
    musicPaused_ = false;
}

// Like a real mixer, pausing or resuming when no music plays changes nothing.
void SilentAudioBackend::pauseBackgroundMusic() {
    calls_.push_back("pauseBackgroundMusic");
    if (musicPlaying_) musicPaused_ = true;
}

void SilentAudioBackend::resumeBackgroundMusic() {
    calls_.push_back("resumeBackgroundMusic");
    musicPaused_ = false;
}

bool SilentAudioBackend::isBackgroundMusicPlaying() const {
    return musicPlaying_ && !musicPaused_;
}

void SilentAudioBackend::end() {
    calls_.push_back("end");
    preloaded_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
}

}  // namespace tern
