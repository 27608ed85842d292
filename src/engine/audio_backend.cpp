#include "engine/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <chrono>
#include <unordered_map>
#include <utility>

#include "engine/assets.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr const char* kClipExtensions[] = {".ogg", ".wav"};

std::string missingMessage(const std::string& clip) {
    return "Audio clip missing: " + clip + " (no .ogg or .wav under the assets folder)";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// SilentAudio

int SilentAudio::createSource(bool isMusic) {
    int id = nextId_++;
    sources_[id].isMusic = isMusic;
    return id;
}

void SilentAudio::destroySource(int source) {
    sources_.erase(source);
}

void SilentAudio::playLoop(int source, const std::string& clip) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    noteMissing(clip);
    MusicState& s = it->second.state;
    s.track = clip;
    s.playing = true;
    ++s.starts;
}

void SilentAudio::stop(int source) {
    auto it = sources_.find(source);
    if (it != sources_.end()) it->second.state.playing = false;
}

void SilentAudio::playOneShot(int source, const std::string& clip) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    noteMissing(clip);
    // In the background the mixer drops one-shots, so they are not audible here either.
    plays_.push_back({clip, !it->second.state.muted && !paused_});
}

void SilentAudio::setMuted(int source, bool muted) {
    auto it = sources_.find(source);
    if (it != sources_.end()) it->second.state.muted = muted;
}

void SilentAudio::setPaused(bool paused) {
    paused_ = paused;
}

std::vector<SoundPlay> SilentAudio::takePlays() {
    std::vector<SoundPlay> plays;
    plays.swap(plays_);
    return plays;
}

MusicState SilentAudio::music() const {
    for (const auto& [id, s] : sources_)
        if (s.isMusic) return s.state;
    return {};
}

// Headless runs should still point at a misspelt clip name, as the real device would;
// each name is looked up once, so a clip played every frame costs one file open.
void SilentAudio::noteMissing(const std::string& clip) {
    auto [it, inserted] = known_.try_emplace(clip, false);
    if (!inserted) return;
    for (const char* ext : kClipExtensions) {
        if (assetExists(clip + ext)) {
            it->second = true;
            return;
        }
    }
    logOnce(missingMessage(clip));
}

// ---------------------------------------------------------------------------------------
// SDL_mixer

namespace {

constexpr int kChannels = 16;

class MixerAudio : public AudioBackend {
public:
    MixerAudio() { channelOwner_.fill(0); }

    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        if (music_) Mix_FreeMusic(music_);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int createSource(bool isMusic) override {
        int id = nextId_++;
        sources_[id].isMusic = isMusic;
        return id;
    }

    void destroySource(int source) override {
        stop(source);
        sources_.erase(source);
    }

    void playLoop(int source, const std::string& clip) override {
        Source* s = find(source);
        if (!s) return;
        stopLoop(source, *s);
        // A muted source still starts its track, at volume 0, so that unmuting brings the
        // music back where it has got to rather than from silence.
        int volume = s->muted ? 0 : MIX_MAX_VOLUME;
        if (s->isMusic) {
            Mix_Music* music = loadMusic(clip);
            if (!music) return;
            Mix_VolumeMusic(volume);
            if (Mix_PlayMusic(music, -1) < 0) {
                logOnce("Could not play " + clip + ": " + Mix_GetError());
                return;
            }
            if (paused_) Mix_PauseMusic();
            musicOwner_ = source;
        } else {
            Mix_Chunk* chunk = loadChunk(clip);
            if (!chunk) return;
            int channel = startChunk(source, chunk, volume, -1);
            if (channel < 0) return;
            if (paused_) Mix_Pause(channel);
            s->loopChannel = channel;
        }
    }

    void stop(int source) override {
        Source* s = find(source);
        if (!s) return;
        stopLoop(source, *s);
        for (int ch = 0; ch < kChannels; ++ch) {
            if (channelOwner_[ch] != source) continue;
            Mix_HaltChannel(ch);
            channelOwner_[ch] = 0;
        }
    }

    void playOneShot(int source, const std::string& clip) override {
        Source* s = find(source);
        // Muted or in the background: nothing would be heard, so keep the channels free.
        if (!s || s->muted || paused_) return;
        if (Mix_Chunk* chunk = loadChunk(clip)) startChunk(source, chunk, MIX_MAX_VOLUME, 0);
    }

    void setMuted(int source, bool muted) override {
        Source* s = find(source);
        if (!s || s->muted == muted) return;
        s->muted = muted;
        if (musicOwner_ == source) Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
        if (muted) {
            for (int ch = 0; ch < kChannels; ++ch)
                if (channelOwner_[ch] == source) Mix_Volume(ch, 0);
        } else if (s->loopChannel >= 0 && channelOwner_[s->loopChannel] == source) {
            // One-shots cut off by the mute stay silent; only the loop comes back.
            Mix_Volume(s->loopChannel, MIX_MAX_VOLUME);
        }
    }

    void setPaused(bool paused) override {
        if (paused == paused_) return;
        paused_ = paused;
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

private:
    struct Source {
        bool isMusic = false;
        bool muted = false;
        int loopChannel = -1;
    };

    Source* find(int source) {
        auto it = sources_.find(source);
        return it == sources_.end() ? nullptr : &it->second;
    }

    void stopLoop(int source, Source& s) {
        if (musicOwner_ == source) {
            Mix_HaltMusic();
            musicOwner_ = 0;
        }
        if (s.loopChannel >= 0 && channelOwner_[s.loopChannel] == source) {
            Mix_HaltChannel(s.loopChannel);
            channelOwner_[s.loopChannel] = 0;
        }
        s.loopChannel = -1;
    }

    // The channel is picked and its volume set before it starts, so a muted loop never
    // sounds for the length of one mixing buffer.
    int startChunk(int source, Mix_Chunk* chunk, int volume, int loops) {
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0 || channel >= kChannels) {
            logOnce("All audio channels busy; a sound was dropped");
            return -1;
        }
        Mix_Volume(channel, volume);
        if (Mix_PlayChannel(channel, chunk, loops) < 0) {
            logOnce(std::string("Could not play a sound: ") + Mix_GetError());
            return -1;
        }
        channelOwner_[channel] = source;
        return channel;
    }

    // Tries each extension in turn; a file that opens but does not decode falls through to
    // the next one, with its own line in the log.
    template <typename T, typename Load>
    T* loadClip(const std::string& clip, Load load) {
        for (const char* ext : kClipExtensions) {
            SDL_RWops* rw = openAsset(clip + ext);
            if (!rw) continue;
            if (T* loaded = load(rw)) return loaded;  // takes ownership of rw
            logOnce("Could not decode " + clip + ext + ": " + Mix_GetError());
        }
        logOnce(missingMessage(clip));
        return nullptr;
    }

    Mix_Chunk* loadChunk(const std::string& clip) {
        auto it = chunks_.find(clip);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = loadClip<Mix_Chunk>(clip, [](SDL_RWops* rw) { return Mix_LoadWAV_RW(rw, 1); });
        chunks_.emplace(clip, chunk);  // a miss is cached too, so it is looked for once
        return chunk;
    }

    // One track streams at a time, so only the current one is kept.
    Mix_Music* loadMusic(const std::string& clip) {
        if (clip == musicClip_) return music_;
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            musicOwner_ = 0;
        }
        musicClip_ = clip;
        music_ = loadClip<Mix_Music>(clip, [](SDL_RWops* rw) { return Mix_LoadMUS_RW(rw, 1); });
        return music_;
    }

    std::map<int, Source> sources_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::array<int, kChannels> channelOwner_{};  // source id per channel, 0 for none
    Mix_Music* music_ = nullptr;
    std::string musicClip_;
    int musicOwner_ = 0;
    int nextId_ = 1;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        logWarn("No audio device (%s); the game runs silent", SDL_GetError());
        return nullptr;
    }
    // Without Ogg support the .wav fallbacks still play, so this is only worth a line.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) logWarn("SDL_mixer has no Ogg support (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        logWarn("No audio device (%s); the game runs silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<MixerAudio>();
}

// ---------------------------------------------------------------------------------------
// LateAudio

namespace {
// One-shots kept while the device opens: a start plays a few at most.
constexpr size_t kKeptOneShots = 16;
}  // namespace

void LateAudio::start() {
    if (open_) opening_ = std::async(std::launch::async, std::exchange(open_, nullptr));
}

LateAudio::~LateAudio() {
    if (opening_.valid()) settle(true);
    device_.reset();
}

LateAudio::Source* LateAudio::find(int source) {
    auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

bool LateAudio::settle(bool wait) {
    if (settled_) return true;
    if (!opening_.valid()) return false;
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    settled_ = true;
    device_ = opening_.get();
    if (!device_) {
        sources_.clear();
        oneShots_.clear();
        return true;
    }
    if (paused_) device_->setPaused(true);
    for (auto& [id, s] : sources_) {
        s.device = device_->createSource(s.isMusic);
        if (s.muted) device_->setMuted(s.device, true);
        if (!s.loop.empty()) device_->playLoop(s.device, s.loop);
    }
    for (const auto& [id, clip] : oneShots_)
        if (Source* s = find(id)) device_->playOneShot(s->device, clip);
    oneShots_.clear();
    return true;
}

int LateAudio::createSource(bool isMusic) {
    const int id = nextId_++;
    Source& s = sources_[id];
    s.isMusic = isMusic;
    if (device_) s.device = device_->createSource(isMusic);
    return id;
}

void LateAudio::destroySource(int source) {
    Source* s = find(source);
    if (!s) return;
    if (device_) device_->destroySource(s->device);
    sources_.erase(source);
}

void LateAudio::playLoop(int source, const std::string& clip) {
    Source* s = find(source);
    if (!s) return;
    s->loop = clip;
    if (device_) device_->playLoop(s->device, clip);
}

void LateAudio::stop(int source) {
    Source* s = find(source);
    if (!s) return;
    s->loop.clear();
    if (device_) device_->stop(s->device);
    std::erase_if(oneShots_, [&](const auto& shot) { return shot.first == source; });
}

void LateAudio::playOneShot(int source, const std::string& clip) {
    Source* s = find(source);
    if (!s) return;
    if (device_) device_->playOneShot(s->device, clip);
    // Muted or in the background nothing would be heard, as on the device.
    else if (!settled_ && !s->muted && !paused_ && oneShots_.size() < kKeptOneShots)
        oneShots_.emplace_back(source, clip);
}

void LateAudio::setMuted(int source, bool muted) {
    Source* s = find(source);
    if (!s) return;
    s->muted = muted;
    if (device_) device_->setMuted(s->device, muted);
}

void LateAudio::setPaused(bool paused) {
    paused_ = paused;
    if (device_) device_->setPaused(paused);
}

// ---------------------------------------------------------------------------------------
// The process-wide backend

namespace {
std::unique_ptr<AudioBackend>& backendStorage() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

AudioBackend& audio() {
    auto& backend = backendStorage();
    if (!backend) backend = std::make_unique<SilentAudio>();
    return *backend;
}

void setAudio(std::unique_ptr<AudioBackend> backend) {
    backendStorage() = std::move(backend);
}

SilentAudio* silentAudio() {
    return dynamic_cast<SilentAudio*>(&audio());
}

}  // namespace engine
