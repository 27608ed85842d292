#include "game/menu/menu_setting.h"

#include "game/progress/control_audio.h"

namespace game {

void MenuSetting::reflect(engine::Reflect<MenuSetting>& r) {
    reflectToggles(r)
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
    showAudioFlags();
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
