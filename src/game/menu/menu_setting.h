#pragma once
// The settings panel of the menu: the music and sound toggles, whose pictures show the
// sound controller's two flags each time the panel is shown, and the language button, which
// names the language shown and moves to the next one the game speaks.

#include "engine/registry.h"
#include "engine/ui.h"
#include "game/progress/audio_toggles.h"

namespace game {

class MenuSetting : public engine::Component, public AudioToggles {
public:
    bool isEnable = false;  // a picture refresh is due
    engine::Ref<engine::Text> mTextLanguage;

    static void reflect(engine::Reflect<MenuSetting>& r);
    void onEnable() override { isEnable = true; }
    void update(float dt) override;

    void btnMusic();
    void btnSound();
    void btnLanguage();
    void showLanguage();
    void mLoadImgAudio();
};

}  // namespace game
