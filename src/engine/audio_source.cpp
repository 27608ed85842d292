/*
 * Ties a component's life to one source in the process-wide audio backend: awake() obtains the id,
 * the playing and muting calls pass it on, and onDestroy() gives it back. While the id is
 * negative, before awake() or after onDestroy(), none of those calls reaches the backend.
 */
#include "engine/audio_source.h"

#include "engine/audio_backend.h"

namespace engine {

void AudioSource::reflect(Reflect<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("music", &AudioSource::music)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute);
}
ENGINE_COMPONENT(AudioSource);

void AudioSource::awake() {
    source_ = audio().createSource(music);
    // Mute is set before play(), so a source that starts muted is silent from its first clip.
    audio().setMuted(source_, mute);
    if (playOnAwake) play();
}

void AudioSource::onDestroy() {
    if (source_ >= 0) audio().destroySource(source_);
    source_ = -1;
}

void AudioSource::play() {
    if (source_ < 0 || clip.name.empty()) return;
    if (loop)
        audio().playLoop(source_, clip.name);
    else
        audio().playOneShot(source_, clip.name);
}

void AudioSource::stop() {
    if (source_ >= 0) audio().stop(source_);
}

void AudioSource::playOneShot(const AudioClipRef& effect) {
    if (source_ >= 0 && !effect.name.empty()) audio().playOneShot(source_, effect.name);
}

void AudioSource::setMute(bool muted) {
    mute = muted;
    if (source_ >= 0) audio().setMuted(source_, muted);
}

}  // namespace engine
