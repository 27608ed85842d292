#pragma once
// Audio: sources that play a looping track or overlapping one-shots, with mute and the
// app's pause. Two backends: SDL_mixer for the real device, and a silent one that only
// remembers what was asked of it (tests, headless runs, machines without a device).
//
// Clips are named without extension, relative to the assets folder ("audio/mSoundPass");
// the .ogg file is tried first, then .wav. A missing clip logs once and plays nothing.

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int createSource(bool isMusic) = 0;                         // returns a source id
    virtual void destroySource(int source) = 0;                         // stops what it plays
    virtual void playLoop(int source, const std::string& clip) = 0;     // (re)starts the source's track, looping
    virtual void stop(int source) = 0;                                  // stops its track and its one-shots
    virtual void playOneShot(int source, const std::string& clip) = 0;  // overlaps earlier one-shots
    // A muted source sounds nothing, from now on and for what it plays while muted;
    // unmuting makes later plays and its looping track audible again.
    virtual void setMuted(int source, bool muted) = 0;
    virtual void setPaused(bool paused) = 0;  // app to background / foreground
};

// What a silent backend remembers; also what the automation's `state` prints.
struct SoundPlay {
    std::string clip;
    bool audible;
    bool operator==(const SoundPlay&) const = default;
};
struct MusicState {
    std::string track;
    bool playing = false;
    bool muted = false;
    int starts = 0;  // how often the track was (re)started
    bool operator==(const MusicState&) const = default;
};

class SilentAudio : public AudioBackend {
public:
    int createSource(bool isMusic) override;
    void destroySource(int source) override;
    void playLoop(int source, const std::string& clip) override;
    void stop(int source) override;
    void playOneShot(int source, const std::string& clip) override;
    void setMuted(int source, bool muted) override;
    void setPaused(bool paused) override;

    std::vector<SoundPlay> takePlays();  // the one-shots since the last call, in order
    MusicState music() const;            // the (first) music source's state
    bool paused() const { return paused_; }

private:
    struct Source {
        bool isMusic = false;
        MusicState state;  // track, playing, muted, starts; kept for every source
    };
    void noteMissing(const std::string& clip);

    std::map<int, Source> sources_;      // ordered, so the first music source is the oldest
    std::map<std::string, bool> known_;  // clip -> whether its file exists
    std::vector<SoundPlay> plays_;
    int nextId_ = 1;
    bool paused_ = false;
};

// SDL_mixer backend; nullptr when no audio device can be opened (it logs one line saying
// so, and the caller runs the game silent).
std::unique_ptr<AudioBackend> makeMixerAudio();

// A device opened on a thread of its own, so that the window's first frame never waits for
// the sound system (with no sound server, opening and giving up takes a tenth of a second).
// Until it is open, what is asked is kept: the sources, their mute, the tracks they loop and
// the one-shots; when it opens they are handed to it, and the looping tracks start.
class LateAudio : public AudioBackend {
public:
    // `open` runs on the thread; nullptr from it (no device) leaves the game silent.
    explicit LateAudio(std::function<std::unique_ptr<AudioBackend>()> open) : open_(std::move(open)) {}
    ~LateAudio() override;  // waits for the opening to end, then closes the device
    // Starts the thread: once SDL's settings (hints) are set, which the thread reads.
    void start();

    int createSource(bool isMusic) override;
    void destroySource(int source) override;
    void playLoop(int source, const std::string& clip) override;
    void stop(int source) override;
    void playOneShot(int source, const std::string& clip) override;
    void setMuted(int source, bool muted) override;
    void setPaused(bool paused) override;

    // Takes the device over once it is open (each frame; `wait`: until it is). True once the
    // opening has ended, with a device or without.
    bool settle(bool wait = false);
    AudioBackend* device() const { return device_.get(); }

private:
    struct Source {
        bool isMusic = false;
        bool muted = false;
        std::string loop;  // the track it loops, "" for none
        int device = 0;    // its id in the device, once open
    };
    Source* find(int source);

    std::function<std::unique_ptr<AudioBackend>()> open_;
    std::future<std::unique_ptr<AudioBackend>> opening_;
    std::unique_ptr<AudioBackend> device_;
    bool settled_ = false;
    bool paused_ = false;
    std::map<int, Source> sources_;
    std::vector<std::pair<int, std::string>> oneShots_;  // played while the device opened
    int nextId_ = 1;
};

// The process-wide backend, set by the application; a SilentAudio until something is set,
// and again after setAudio(nullptr). The application resets it before SDL_Quit, so that a
// mixer backend closes its device while SDL is still up.
AudioBackend& audio();
void setAudio(std::unique_ptr<AudioBackend> backend);
SilentAudio* silentAudio();  // the current backend if it is a SilentAudio, else nullptr

}  // namespace engine
