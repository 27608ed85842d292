#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <thread>

#include "engine/assets.h"
#include "engine/audio_backend.h"
#include "engine/platform.h"
#include "host.h"

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// SoundPlay. Without it a failed comparison of plays would print raw bytes instead of clip names.
void PrintTo(const SoundPlay& p, std::ostream* os) {
    *os << "{" << p.clip << (p.audible ? ", audible}" : ", silent}");
}
}  // namespace engine

namespace {

using engine::MusicState;
using engine::SilentAudio;
using engine::SoundPlay;

const char* const kEffects[] = {
    "audio/mSoundButton",        "audio/mSoundNumber", "audio/mSoundCoins",   "audio/mSoundOpenDoor",
    "audio/mSoundOpenDoorCoins", "audio/mSoundPass",   "audio/mSoundSetback",
};

TEST(SilentAudio, RecordsOneShotsInOrderAudibleUnlessTheirSourceIsMuted) {
    engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
    SilentAudio audio;
    int music = audio.createSource(true);
    int a = audio.createSource(false);
    int b = audio.createSource(false);
    EXPECT_NE(a, b);
    EXPECT_NE(a, music);

    audio.playOneShot(a, "audio/mSoundButton");
    audio.setMuted(a, true);
    audio.playOneShot(a, "audio/mSoundPass");
    audio.playOneShot(b, "audio/mSoundCoins");  // another source's mute is not this one's
    audio.playOneShot(a, "audio/mSoundPass");   // the same clip twice is two plays
    audio.setMuted(a, false);
    audio.playOneShot(a, "audio/mSoundNumber");
    audio.playOneShot(999, "audio/mSoundNumber");  // no such source: nothing to record
    audio.setPaused(true);
    audio.playOneShot(b, "audio/mSoundButton");  // in the background nothing is heard
    audio.setPaused(false);
    audio.playOneShot(b, "audio/noSuchClip");  // a missing file is still the game's request

    std::vector<SoundPlay> expected = {
        {"audio/mSoundButton", true}, {"audio/mSoundPass", false},  {"audio/mSoundCoins", true},
        {"audio/mSoundPass", false},  {"audio/mSoundNumber", true}, {"audio/mSoundButton", false},
        {"audio/noSuchClip", true},
    };
    EXPECT_EQ(audio.takePlays(), expected);
    EXPECT_TRUE(audio.takePlays().empty()) << "takePlays hands each play out once";

    audio.destroySource(a);
    audio.playOneShot(a, "audio/mSoundButton");
    EXPECT_TRUE(audio.takePlays().empty()) << "a destroyed source plays nothing";
}

TEST(SilentAudio, MusicStateFollowsTheFirstMusicSource) {
    SilentAudio audio;
    EXPECT_EQ(audio.music().track, "");
    EXPECT_FALSE(audio.music().playing);

    // Created ahead of the music sources, so a backend that took the very first source for the
    // music would fail here.
    int effects = audio.createSource(false);
    int first = audio.createSource(true);
    int second = audio.createSource(true);
    audio.playLoop(effects, "audio/mSoundCoins");  // an effect loop is not the music
    // The second music source is looping while the first is idle, and starts must still read 0:
    // the first is chosen by creation, not by which one plays.
    audio.playLoop(second, "audio/other");
    EXPECT_EQ(audio.music().starts, 0);

    audio.playLoop(first, "audio/music");
    audio.playLoop(first, "audio/music");  // a restart counts as a start
    audio.setMuted(first, true);
    MusicState m = audio.music();
    EXPECT_EQ(m.track, "audio/music");
    EXPECT_TRUE(m.playing) << "muting keeps the track going, silently";
    EXPECT_TRUE(m.muted);
    EXPECT_EQ(m.starts, 2);

    audio.setMuted(first, false);
    audio.stop(first);
    // m is a copy, so it has to be fetched again to see the stop. Stopping clears playing but
    // keeps the track name and the start count.
    m = audio.music();
    EXPECT_EQ(m.track, "audio/music");
    EXPECT_FALSE(m.playing);
    EXPECT_FALSE(m.muted);
    EXPECT_EQ(m.starts, 2);

    audio.destroySource(first);
    // With the first gone the second takes its place, bringing the one start it made earlier,
    // while it was not being reported.
    EXPECT_EQ(audio.music().track, "audio/other");
    EXPECT_EQ(audio.music().starts, 1);
}

// What the game asks while the device opens reaches the device once it is open: the music
// loops (muted if it was muted), a stopped or destroyed source's track does not, and a
// one-shot that would have been heard is played late rather than lost.
TEST(LateAudio, HandsWhatWasAskedToTheDeviceOnceItOpens) {
    if (!engine::hostHasThreads()) GTEST_SKIP() << "a build for Node starts no thread (its device opens at once)";
    engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
    // Holds the opener back until set_value, so the calls before it come before the device without
    // relying on timing. The checks up to there are EXPECT: an early return would destroy late
    // while its opener still waits on this promise.
    std::promise<void> release;
    SilentAudio* device = nullptr;
    // share() gives a copyable future, which keeps the lambda copyable; capturing a plain
    // std::future would make it move-only.
    engine::LateAudio late([&, opened = release.get_future().share()]() -> std::unique_ptr<engine::AudioBackend> {
        opened.wait();
        auto d = std::make_unique<SilentAudio>();
        device = d.get();
        return d;
    });
    EXPECT_FALSE(late.settle()) << "not started";
    late.start();
    // If this loop stayed on the device, its music() would report mSoundPass instead of
    // audio/music, as this source comes first.
    const int gone = late.createSource(true);
    late.playLoop(gone, "audio/mSoundPass");
    late.destroySource(gone);
    const int music = late.createSource(true);
    const int effects = late.createSource(false);
    const int stopped = late.createSource(false);
    late.playLoop(stopped, "audio/mSoundCoins");
    late.stop(stopped);
    late.playLoop(music, "audio/music");
    late.setMuted(music, true);
    late.playOneShot(effects, "audio/mSoundButton");
    late.setMuted(stopped, true);
    late.playOneShot(stopped, "audio/mSoundNumber");  // muted: nothing to hear, now or later
    // Without an argument settle does not wait: the opener is still blocked here, and the answer
    // is false at once.
    EXPECT_FALSE(late.settle());
    EXPECT_EQ(late.device(), nullptr);

    release.set_value();
    // Waits for the opener to finish, so the device pointer it wrote on its own thread can be read
    // from here on.
    ASSERT_TRUE(late.settle(true));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(late.device(), device);
    EXPECT_EQ(device->music(), (MusicState{"audio/music", true, true, 1}));
    // The muted one-shot is missing altogether. Asked directly, SilentAudio would have logged it
    // as silent, so it was dropped before the device opened rather than handed over.
    EXPECT_EQ(device->takePlays(), (std::vector<SoundPlay>{{"audio/mSoundButton", true}}));

    // From now on every call goes straight through, to the device's own sources.
    late.setMuted(music, false);
    late.playOneShot(effects, "audio/mSoundCoins");
    late.setPaused(true);
    // Unlike a silent play asked before the opening, this one does reach the device, which logs it
    // as not audible.
    late.playOneShot(effects, "audio/mSoundPass");
    EXPECT_FALSE(device->music().muted);
    EXPECT_EQ(device->takePlays(), (std::vector<SoundPlay>{{"audio/mSoundCoins", true}, {"audio/mSoundPass", false}}));
    late.destroySource(music);
    EXPECT_FALSE(device->music().playing);
}

// No device: the game carries on silent; and a game that ends while the device is still
// opening waits for it rather than leaving the thread behind.
TEST(LateAudio, NoDeviceIsSilenceAndAnEndWaitsForTheOpening) {
    if (!engine::hostHasThreads()) GTEST_SKIP() << "a build for Node starts no thread (its device opens at once)";
    {
        engine::LateAudio late([] { return std::unique_ptr<engine::AudioBackend>(); });
        late.start();
        const int s = late.createSource(true);
        late.playLoop(s, "audio/music");
        // True means that the opening is over, not that it gave a device: here it gave none.
        ASSERT_TRUE(late.settle(true));
        EXPECT_EQ(late.device(), nullptr);
        late.playOneShot(s, "audio/mSoundButton");
        late.destroySource(s);
    }
    // Set on the opener's thread, hence atomic, and declared outside the block so it outlives
    // late. The 30 ms sleep lets the block end first; finding true afterwards shows that the
    // destructor waited.
    std::atomic<bool> ended{false};
    {
        engine::LateAudio late([&]() -> std::unique_ptr<engine::AudioBackend> {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ended = true;
            return std::make_unique<SilentAudio>();
        });
        late.start();
        late.createSource(false);
    }
    EXPECT_TRUE(ended);
}

// Its source id 7 is a marker that shows whose createSource answered through engine::audio().
class FakeBackend : public engine::AudioBackend {
public:
    int createSource(bool) override { return 7; }
    void destroySource(int) override {}
    void playLoop(int, const std::string&) override {}
    void stop(int) override {}
    void playOneShot(int, const std::string&) override {}
    void setMuted(int, bool) override {}
    void setPaused(bool) override {}
};

TEST(AudioBackend, ProcessWideBackendFallsBackToSilent) {
    engine::setAudio(nullptr);
    ASSERT_NE(engine::silentAudio(), nullptr);
    EXPECT_EQ(engine::silentAudio(), &engine::audio());

    engine::setAudio(std::make_unique<FakeBackend>());
    EXPECT_EQ(engine::silentAudio(), nullptr);
    EXPECT_EQ(engine::audio().createSource(false), 7);

    // Also takes the fake out of the process-wide slot, so later tests do not run on it.
    engine::setAudio(nullptr);
    EXPECT_NE(engine::silentAudio(), nullptr);
}

// Runs the mixer on SDL's given audio driver, putting the caller's choice back afterwards.
class MixerAudio : public ::testing::Test {
protected:
    void useDriver(const char* driver) {
        if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already opened by this process";
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) oldDriver_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
        engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
    }
    void TearDown() override {
        if (oldDriver_)
            setenv("SDL_AUDIODRIVER", oldDriver_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

    // Channels that would be heard now: playing at a volume above zero.
    static int audibleChannels() {
        int n = 0;
        // An argument of -1 makes both mixer calls report without changing anything. Music does
        // not play on a channel, so it is not counted.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch) && Mix_Volume(ch, -1) > 0) ++n;
        return n;
    }

    std::optional<std::string> oldDriver_;
};

TEST_F(MixerAudio, PlaysTheGamesClipsAndMutesAtOnce) {
    SKIP_WITHOUT_AUDIO_DEVICE();
    useDriver("dummy");
    auto backend = engine::makeMixerAudio();
    ASSERT_NE(backend, nullptr) << "the dummy driver always opens";
    EXPECT_EQ(Mix_AllocateChannels(-1), 16);

    int music = backend->createSource(true);
    int effects = backend->createSource(false);
    backend->playLoop(music, "audio/music");
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the music track loads and plays";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    // Every effect the game names decodes and starts on a channel of its own, right away. The
    // clips already started are held while the next one loads, so that none can end unseen in
    // between, however busy the machine.
    for (const char* clip : kEffects) {
        int before = audibleChannels();
        backend->playOneShot(effects, clip);
        EXPECT_EQ(audibleChannels(), before + 1) << clip;
        Mix_Pause(-1);
    }
    Mix_Resume(-1);
    backend->playOneShot(effects, "audio/noSuchClip");
    backend->setMuted(effects, true);
    EXPECT_EQ(audibleChannels(), 0) << "muting silences the one-shots still ringing";
    backend->playOneShot(effects, "audio/mSoundPass");
    EXPECT_EQ(audibleChannels(), 0) << "a muted source plays silently";
    backend->setMuted(effects, false);
    backend->playOneShot(effects, "audio/noSuchClip");
    EXPECT_EQ(audibleChannels(), 0) << "a missing clip plays nothing";
    backend->playOneShot(effects, "audio/mSoundOpenDoor");
    EXPECT_EQ(audibleChannels(), 1) << "after unmuting, new plays are heard again";

    backend->setMuted(music, true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    backend->setMuted(music, false);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    backend->setPaused(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    backend->setPaused(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);

    backend->stop(music);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    backend->destroySource(effects);
    EXPECT_EQ(Mix_Playing(-1), 0) << "a destroyed source leaves nothing sounding";
}

TEST_F(MixerAudio, EffectLoopComesBackAfterUnmuteAndMutedMusicStartsSilent) {
    SKIP_WITHOUT_AUDIO_DEVICE();
    useDriver("dummy");
    auto backend = engine::makeMixerAudio();
    ASSERT_NE(backend, nullptr);
    int music = backend->createSource(true);
    int hum = backend->createSource(false);

    // Muted before anything plays: the mute has to be remembered and applied when the track
    // starts.
    backend->setMuted(music, true);
    backend->playLoop(music, "audio/music");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    backend->playLoop(hum, "audio/mSoundNumber");
    backend->playLoop(hum, "audio/mSoundNumber");  // a restart, not a second loop
    EXPECT_EQ(Mix_Playing(-1), 1);
    backend->setMuted(hum, true);
    EXPECT_EQ(audibleChannels(), 0);
    backend->setMuted(hum, false);
    EXPECT_EQ(audibleChannels(), 1) << "the loop is still going and heard again";
    backend->stop(hum);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudio, NoDeviceGivesNullAndLeavesAudioClosed) {
    useDriver("none");
    EXPECT_EQ(engine::makeMixerAudio(), nullptr);
    // A failed opening must not leave the subsystem initialised, or useDriver would take audio as
    // already open in later tests.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
