#pragma once
// Sound effects and background music behind one interface, with a real (SDL2_mixer) and a silent backend.

#include <memory>
#include <string>
#include <vector>

namespace tern {

// What a backend must do; names are full paths already resolved against the asset root.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Returns an id for stopEffect, 0 when the effect could not be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // Stops the music; `release` frees its data too.
    virtual void stopBackgroundMusic(bool release) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Releases everything.
    virtual void end() = 0;
};

// Plays nothing and records the calls ("playEffect sounds/jump.mp3 loop=0"), for the headless host
// and tests. Only the latest calls are kept, so that a long headless session does not grow the record
// without end.
class SilentAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxRecordedCalls = 4096;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool release) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void end() override;

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const std::vector<std::string>& preloadedEffects() const { return preloaded_; }

private:
    void record(std::string call);

    std::vector<std::string> calls_;
    std::vector<std::string> preloaded_;
    unsigned nextId_ = 1;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

// The engine's audio engine. Sound names are asset names ("sounds/battle.mp3"), resolved by FileUtils.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Releases every sound and the backend; the next getInstance() starts again with a silent backend.
    static void end();

    // Installs a backend (the desktop host installs the SDL2_mixer one); the silent one is the default.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The silent backend when it is the one installed, else null.
    SilentAudioBackend* silentBackend();

    void preloadEffect(const char* name);
    void unloadEffect(const char* name);
    unsigned playEffect(const char* name, bool loop = false);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    void preloadBackgroundMusic(const char* name);
    void playBackgroundMusic(const char* name, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

private:
    AudioEngine();
    std::string resolve(const char* name) const;

    std::unique_ptr<AudioBackend> backend_;
};

// The SDL2_mixer backend; null when no audio device can be opened.
std::unique_ptr<AudioBackend> createMixerAudioBackend();

}  // namespace tern
