#pragma once
// The music and sound toggles of a panel: two images, each showing its on or its off picture
// as the sound controller's flag for it says. The menu's settings panel and the pause panel
// both hold them, under the same field names.

#include "engine/registry.h"
#include "engine/ui.h"
#include "game/progress/control_audio.h"

namespace game {

class AudioToggles {
public:
    engine::Ref<engine::Image> imgMusic;
    engine::Ref<engine::Image> imgSound;
    engine::Picture imgMusicOn;
    engine::Picture imgMusicOff;
    engine::Picture imgSoundOn;
    engine::Picture imgSoundOff;

    // The six fields, for the reflection of the panel that holds them.
    template <class T>
    static engine::Reflect<T>& reflectToggles(engine::Reflect<T>& r) {
        return r.field("imgMusic", &AudioToggles::imgMusic)
            .field("imgSound", &AudioToggles::imgSound)
            .field("imgMusicOn", &AudioToggles::imgMusicOn)
            .field("imgMusicOff", &AudioToggles::imgMusicOff)
            .field("imgSoundOn", &AudioToggles::imgSoundOn)
            .field("imgSoundOff", &AudioToggles::imgSoundOff);
    }

protected:
    // Each image shows the picture of its flag now.
    void showAudioFlags() const {
        if (engine::Image* i = imgMusic.get()) i->picture = ControlAudio::inMusic == 1 ? imgMusicOn : imgMusicOff;
        if (engine::Image* i = imgSound.get()) i->picture = ControlAudio::inSound == 1 ? imgSoundOn : imgSoundOff;
    }
};

}  // namespace game
