#include "game/menu/menu_setting.h"

#include "game/progress/control_audio.h"

namespace game {

void MenuSetting::reflect(engine::Reflect<MenuSetting>& r) {
    r.field("imgMusic", &MenuSetting::imgMusic)
        .field("imgSound", &MenuSetting::imgSound)
        .field("imgMusicOn", &MenuSetting::imgMusicOn)
        .field("imgMusicOff", &MenuSetting::imgMusicOff)
        .field("imgSoundOn", &MenuSetting::imgSoundOn)
        .field("imgSoundOff", &MenuSetting::imgSoundOff)
        .handler("btnMusic", &MenuSetting::btnMusic)
        .handler("btnSound", &MenuSetting::btnSound);
}
ENGINE_COMPONENT(MenuSetting);

void MenuSetting::update(float) {
    if (!isEnable) return;
    isEnable = false;
    mLoadImgAudio();
}

void MenuSetting::mLoadImgAudio() {
    if (auto* i = imgMusic.get()) i->picture = ControlAudio::inMusic == 1 ? imgMusicOn : imgMusicOff;
    if (auto* i = imgSound.get()) i->picture = ControlAudio::inSound == 1 ? imgSoundOn : imgSoundOff;
}

// The toggle comes before the click: switching the effects off is silent, switching them
// on answers with a click.
void MenuSetting::btnMusic() {
    if (ControlAudio* a = ControlAudio::get()) {
        a->btnMusic();
        a->mSoundButton();
    }
    mLoadImgAudio();
}

void MenuSetting::btnSound() {
    if (ControlAudio* a = ControlAudio::get()) {
        a->btnSound();
        a->mSoundButton();
    }
    mLoadImgAudio();
}

}  // namespace game
