/*
 * Holds one engine object that forwards calls to whichever backend is installed. Play, preload and
 * unload calls first drop null or empty names and turn the rest into full paths, so a backend has
 * nothing left to resolve. The constructor fills the backend pointer and setBackend ignores null,
 * so the forwarding methods use it without a check. After end(), pointers taken earlier from
 * getInstance() are dangling.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/files/FileUtils.h"

namespace tern {

namespace {

std::unique_ptr<AudioEngine> g_audio;

bool isEmpty(const char* name) {
    return !name || !*name;
}

}  // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!g_audio) g_audio.reset(new AudioEngine());
    return g_audio.get();
}

void AudioEngine::end() {
    if (!g_audio) return;
    g_audio->backend_->end();
    g_audio.reset();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // The old backend lets go of its device and sounds before the new one takes over.
    backend_->end();
    backend_ = std::move(backend);
}

SilentAudioBackend* AudioEngine::silentBackend() {
    return dynamic_cast<SilentAudioBackend*>(backend_.get());
}

// Callers test isEmpty first, so `name` has at least one character here.
std::string AudioEngine::resolve(const char* name) const {
    return FileUtils::getInstance()->fullPathForFilename(name);
}

void AudioEngine::preloadEffect(const char* name) {
    if (!isEmpty(name)) backend_->preloadEffect(resolve(name));
}

void AudioEngine::unloadEffect(const char* name) {
    if (!isEmpty(name)) backend_->unloadEffect(resolve(name));
}

unsigned AudioEngine::playEffect(const char* name, bool loop) {
    return isEmpty(name) ? 0 : backend_->playEffect(resolve(name), loop);
}

void AudioEngine::stopEffect(unsigned id) {
    // 0 is what playEffect gives when nothing was played, so callers can pass its result here
    // unchecked.
    if (id != 0) backend_->stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioEngine::preloadBackgroundMusic(const char* name) {
    if (!isEmpty(name)) backend_->preloadBackgroundMusic(resolve(name));
}

void AudioEngine::playBackgroundMusic(const char* name, bool loop) {
    if (!isEmpty(name)) backend_->playBackgroundMusic(resolve(name), loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    backend_->stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isBackgroundMusicPlaying();
}

}  // namespace tern
