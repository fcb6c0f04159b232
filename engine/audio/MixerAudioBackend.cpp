/*
 * Plays sound through SDL2_mixer, with effects on a pool of mixing channels and one music track
 * beside them. The factory opens the audio subsystem and the mixer before it constructs the
 * backend, and end() closes both. An effect goes from path to cached chunk to channel, and two
 * maps that must change together tie its id to that channel. Music has a single slot, so asking
 * for another path replaces what is loaded.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <unordered_map>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace tern {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 2048;
constexpr int kMixingChannels = 32;

// Effects are decoded once and kept by path; music streams from its file.
class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() { Mix_AllocateChannels(kMixingChannels); }
    ~MixerAudioBackend() override { end(); }

    void preloadEffect(const std::string& path) override { chunkFor(path); }
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void stopAllEffects() override;
    void preloadBackgroundMusic(const std::string& path) override { musicFor(path); }
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool release) override;
    void pauseBackgroundMusic() override { Mix_PauseMusic(); }
    void resumeBackgroundMusic() override { Mix_ResumeMusic(); }
    // Mix_PlayingMusic stays true for paused music, so the pause needs its own test.
    bool isBackgroundMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
    void end() override;

private:
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    void freeMusic();
    // The channel still playing the effect with this id, or -1 once the channel went to another effect.
    int channelOf(unsigned id) const;

    // Cleared by the first end(), so that the call from the destructor does not free or close
    // things twice.
    bool open_ = true;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::map<unsigned, int> idToChannel_;
    std::unordered_map<int, unsigned> channelToId_;
    unsigned nextId_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
};

// A failed load is not cached, so the next request for the path tries and logs again. The chunk
// stays owned by `chunks_`.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log(LogLevel::Warning, "cannot load sound effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

void MixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < kMixingChannels; ++channel) {
        // Mix_GetChunk gives the chunk a channel was last handed, even after it finished, hence
        // the Mix_Playing test.
        if (Mix_GetChunk(channel) == it->second && Mix_Playing(channel)) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

unsigned MixerAudioBackend::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    // Channel -1 takes the first free one. The last argument counts repeats after the first pass:
    // 0 plays once, -1 loops without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log(LogLevel::Debug, "no free channel for %s", path.c_str());
        return 0;
    }
    unsigned id = nextId_++;
    // A finished effect leaves its map entries behind until its channel is reused. If id 7 ended
    // on channel 3 and id 12 starts there, 7 is dropped here, so stopEffect(7) cannot cut off 12.
    auto previous = channelToId_.find(channel);
    if (previous != channelToId_.end()) idToChannel_.erase(previous->second);
    channelToId_[channel] = id;
    idToChannel_[id] = channel;
    return id;
}

int MixerAudioBackend::channelOf(unsigned id) const {
    auto it = idToChannel_.find(id);
    return it == idToChannel_.end() ? -1 : it->second;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    idToChannel_.erase(id);
    channelToId_.erase(channel);
}

void MixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    idToChannel_.clear();
    channelToId_.clear();
}

Mix_Music* MixerAudioBackend::musicFor(const std::string& path) {
    if (music_ && musicPath_ == path) return music_;
    // The current music is halted and freed before the new file is tried, so preloading another
    // path also silences it, and a failed load leaves no music.
    freeMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        log(LogLevel::Warning, "cannot load music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    musicPath_ = path;
    return music_;
}

void MixerAudioBackend::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

void MixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* music = musicFor(path);
    // Music counts whole plays, unlike the repeats of effects, so playing once is 1 here.
    if (music && Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log(LogLevel::Warning, "cannot play music %s: %s", path.c_str(), Mix_GetError());
    }
}

void MixerAudioBackend::stopBackgroundMusic(bool release) {
    Mix_HaltMusic();
    if (release) freeMusic();
}

void MixerAudioBackend::end() {
    if (!open_) return;
    open_ = false;
    // Playback stops first because data in use must not be freed, and all chunks and music go
    // before Mix_CloseAudio shuts the mixer.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    chunks_.clear();
    idToChannel_.clear();
    channelToId_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

std::unique_ptr<AudioBackend> createMixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogLevel::Warning, "no audio device (%s); sound stays off", SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log(LogLevel::Warning, "MP3 decoding unavailable (%s); MP3 sounds will not play", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        log(LogLevel::Warning, "no audio device (%s); sound stays off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerAudioBackend>();
}

}  // namespace tern
