/*
 * Keeps one sound controller alive across scene changes and makes its two sources follow the
 * on/off flags. awake() reads the stored flags, publishes the instance and then mutes; a button
 * press flips one flag, mutes or unmutes its source and stores both. Effects go through play(),
 * which tests the flag itself.
 */
#include "game/progress/control_audio.h"

#include "engine/world.h"
#include "game/progress/control_data.h"

namespace game {

void ControlAudio::reflect(engine::Reflect<ControlAudio>& r) {
    r.field("audioMusic", &ControlAudio::audioMusic)
        .field("audioSound", &ControlAudio::audioSound)
        .field("mClip", &ControlAudio::mClip)
        .handler("btnMusic", &ControlAudio::btnMusic)
        .handler("btnSound", &ControlAudio::btnSound);
}
ENGINE_COMPONENT(ControlAudio);

ControlAudio* ControlAudio::get() {
    if (ControlAudio* a = _instance.get()) return a;
    engine::logOnce("no sound controller: sounds are not played");
    return nullptr;
}

void ControlAudio::awake() {
    if (_instance) {
        // A second controller (its scene entered again) removes itself before anything else.
        engine::world().destroy(&object());
        // Leaving here keeps the live instance, its flags and its sources as they are.
        return;
    }
    // Comes before the mute steps below, which read the flags it fills.
    ControlData::loadAudio();
    _instance.reset(this);
    if (auto* s = audioSound.get()) s->setMute(false);
    if (auto* m = audioMusic.get())
        if (inMusic != 1) m->setMute(true);
    if (auto* s = audioSound.get())
        if (inSound != 1) s->setMute(true);
    engine::world().dontDestroyOnLoad(&object());
}

namespace {
// A switch pressed: on (1) goes off (0), anything else on; its source is muted while it is off.
void flip(int& on, engine::AudioSource* source) {
    // The flags are stored numbers read without a check, so a 7 counts as off and the press makes
    // it 1.
    on = on == 1 ? 0 : 1;
    if (source) source->setMute(on != 1);
}
}  // namespace

void ControlAudio::btnMusic() {
    flip(inMusic, audioMusic.get());
    ControlData::setAudio();
}

void ControlAudio::btnSound() {
    flip(inSound, audioSound.get());
    ControlData::setAudio();
}

void ControlAudio::play(size_t index) {
    if (inSound != 1) return;
    // A table of five clips ends at index 4, so mSoundPass(), which asks for 5, only logs.
    if (index >= mClip.size()) {
        engine::logOnce("the sound controller's effect table has no entry " + std::to_string(index));
        return;
    }
    if (auto* s = audioSound.get()) s->playOneShot(mClip[index]);
}

}  // namespace game
