#include "game/menu/scene_rate.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/platform.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"

namespace game {

namespace {
// One, two or three stars are thanked here; four and five go to the store page.
constexpr int kStoreFromStar = 3;
}  // namespace

void SceneRate::reflect(engine::Reflect<SceneRate>& r) {
    r.field("mText", &SceneRate::mText)
        .field("mTextButton", &SceneRate::mTextButton)
        .field("arrImgStar", &SceneRate::arrImgStar)
        .field("mSpriteOn", &SceneRate::mSpriteOn)
        .handler("btnStar", &SceneRate::btnStar)
        .handler("btnCancel", &SceneRate::btnCancel);
}
ENGINE_COMPONENT(SceneRate);

void SceneRate::awake() {
    isChoose = false;
}

// The back key is the bottom button, whatever it reads.
bool SceneRate::onBack() {
    btnCancel();
    return true;
}

void SceneRate::btnStar(int inStar) {
    if (isChoose) return;
    if (inStar < 0 || inStar >= static_cast<int>(arrImgStar.size())) {
        engine::logOnce("SceneRate: a star button passes " + std::to_string(inStar) + " but there are " +
                        std::to_string(arrImgStar.size()) + " stars (a fault of the scene)");
        return;
    }
    isChoose = true;
    if (inStar < kStoreFromStar)
        sendThanks(inStar);
    else
        sendRate();
}

void SceneRate::sendThanks(int mStar) {
    ControlData::SetRate();
    if (auto* t = mText.get()) t->setText("Thank you very much!");
    if (auto* t = mTextButton.get()) t->setText("CLOSE");
    const int last = std::min(mStar, static_cast<int>(arrImgStar.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (auto* img = arrImgStar[static_cast<size_t>(i)].get()) img->picture = mSpriteOn;
}

void SceneRate::sendRate() {
    sound::button();
    ControlData::SetRate();
    // Where the store cannot be opened the game still goes on to the next level.
    const std::string url = engine::settingString("storePageUrl", "");
    if (url.empty())
        engine::logWarn("SceneRate: no storePageUrl setting; the store page is not opened");
    else
        engine::openUrl(url);
    ControlData::sendSceneGames();
}

void SceneRate::btnCancel() {
    sound::button();
    ControlData::sendSceneGames();
}

}  // namespace game
