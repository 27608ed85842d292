#include "game/menu/menu_setting.h"

#include "engine/catalogue.h"
#include "game/progress/control_audio.h"

namespace game {

void MenuSetting::reflect(engine::Reflect<MenuSetting>& r) {
    reflectToggles(r)
        .handler("btnMusic", &MenuSetting::btnMusic)
        .field("mTextLanguage", &MenuSetting::mTextLanguage)
        .handler("btnSound", &MenuSetting::btnSound)
        .handler("btnLanguage", &MenuSetting::btnLanguage);
}
ENGINE_COMPONENT(MenuSetting);

void MenuSetting::update(float) {
    if (!isEnable) return;
    isEnable = false;
    mLoadImgAudio();
}

void MenuSetting::mLoadImgAudio() {
    showAudioFlags();
    showLanguage();
}

void MenuSetting::showLanguage() {
    engine::Text* t = mTextLanguage.get();
    if (!t) return;
    for (const engine::Language& l : engine::offeredLanguages())
        if (l.code == engine::catalogue().language()) t->setText(l.name);
}

// Every text on screen follows at once: each draws itself again in the new language.
void MenuSetting::btnLanguage() {
    if (ControlAudio* a = ControlAudio::get()) a->mSoundButton();
    const std::vector<engine::Language> all = engine::offeredLanguages();
    size_t next = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].code == engine::catalogue().language()) next = (i + 1) % all.size();
    engine::chooseLanguage(all[next].code);
    showLanguage();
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
