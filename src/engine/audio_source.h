#pragma once
// An audio source: a looping track (music) or overlapping one-shots (effects), with mute.

#include "engine/registry.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;   // the track a music source plays
    bool music = false;  // plays through the music stream
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    static void reflect(Reflect<AudioSource>& r);
    void awake() override;
    void onDestroy() override;

    void play();  // (re)starts the clip
    void stop();
    void playOneShot(const AudioClipRef& effect);  // overlaps what is sounding
    void setMute(bool muted);
    bool isMuted() const { return mute; }

private:
    int source_ = -1;
};

}  // namespace engine
