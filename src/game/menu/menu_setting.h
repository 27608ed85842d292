#pragma once
// The settings panel of the menu: the music and sound toggles, whose pictures show the
// sound controller's two flags each time the panel is shown.

#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

class MenuSetting : public engine::Component {
public:
    engine::Ref<engine::Image> imgMusic;
    engine::Ref<engine::Image> imgSound;
    engine::Picture imgMusicOn;
    engine::Picture imgMusicOff;
    engine::Picture imgSoundOn;
    engine::Picture imgSoundOff;
    bool isEnable = false;  // a picture refresh is due

    static void reflect(engine::Reflect<MenuSetting>& r);
    void onEnable() override { isEnable = true; }
    void update(float dt) override;

    void btnMusic();
    void btnSound();
    void mLoadImgAudio();
};

}  // namespace game
