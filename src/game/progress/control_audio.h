#pragma once
// The game's one sound controller: a music source, an effect source and the effect table.
// It lives for the whole run (made from the boot template) and keeps the player's two
// on/off choices.

#include <vector>

#include "engine/audio_source.h"
#include "engine/registry.h"

namespace game {

class ControlAudio : public engine::Component {
public:
    static inline engine::Ref<ControlAudio> _instance;
    static inline int inMusic = 1;
    static inline int inSound = 1;

    engine::Ref<engine::AudioSource> audioMusic;
    engine::Ref<engine::AudioSource> audioSound;
    std::vector<engine::AudioClipRef> mClip;

    static void reflect(engine::Reflect<ControlAudio>& r);
    void awake() override;

    void btnMusic();
    void btnSound();
    void mSoundButton() { play(0); }
    void mSoundNumber() { play(1); }
    void mSoundCoins() { play(2); }
    void mSoundOpenDoor() { play(3); }
    void mSoundOpenDoorCoins() { play(4); }
    void mSoundPass() { play(5); }
    // The board taking the player's work back: soft and short, so that it tells and never scolds.
    void mSoundSetback() { play(6); }

    // The live controller, or nullptr (and one log line) when there is none.
    static ControlAudio* get();

private:
    void play(size_t index);
};

// One effect through the live controller (none while there is no controller, logged once):
// `sound::button()` wherever a control clicks.
namespace sound {
inline void button() {
    if (ControlAudio* a = ControlAudio::get()) a->mSoundButton();
}
inline void number() {
    if (ControlAudio* a = ControlAudio::get()) a->mSoundNumber();
}
inline void openDoor() {
    if (ControlAudio* a = ControlAudio::get()) a->mSoundOpenDoor();
}
inline void pass() {
    if (ControlAudio* a = ControlAudio::get()) a->mSoundPass();
}
inline void setback() {
    if (ControlAudio* a = ControlAudio::get()) a->mSoundSetback();
}
}  // namespace sound

}  // namespace game
