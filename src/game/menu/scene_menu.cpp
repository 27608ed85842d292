#include "game/menu/scene_menu.h"

#include <cstdint>

#include "engine/log.h"
#include "engine/platform.h"
#include "game/level/game_general.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"
#include "game/services/contro_gp.h"

namespace game {

void SceneMenu::reflect(engine::Reflect<SceneMenu>& r) {
    r.field("mPanelSetting", &SceneMenu::mPanelSetting)
        .field("mDoor", &SceneMenu::mDoor)
        .field("mOpen", &SceneMenu::mOpen)
        .field("mOpen2", &SceneMenu::mOpen2)
        .field("mTextIQ", &SceneMenu::mTextIQ)
        .field("mTextCoins", &SceneMenu::mTextCoins)
        .handler("btnPlay", &SceneMenu::btnPlay)
        .handler("btnShop", &SceneMenu::btnShop)
        .handler("btnLeaderBroad", &SceneMenu::btnLeaderBroad)
        .handler("btnRate", &SceneMenu::btnRate)
        .handler("btnDownload", &SceneMenu::btnDownload)
        .handler("btnSetting", &SceneMenu::btnSetting)
        .handler("btnCloseSetting", &SceneMenu::btnCloseSetting);
}
ENGINE_COMPONENT(SceneMenu);

void SceneMenu::awake() {
    isActive = true;
    ControlData::loadAudio();
    ControlData::mLoadIQ();
    ControlData::mLoadCoin();
    if (auto* t = mTextIQ.get()) t->setText(std::to_string(ControlData::inIQ));
    if (auto* t = mTextCoins.get()) t->setText(std::to_string(ControlData::inCoin));
    // Play leads to the level scene: its pictures are made while the menu waits, so that the
    // door opens onto a level that is ready. The level is made under one that covers the canvas.
    GameGeneral::prepareLevelScene(ControlGames::mLevel, {engine::kCanvasWidth, engine::kCanvasHeight});
}

bool SceneMenu::onBack() {
    // The leaderboard screen takes the back event before the menu; here the settings panel
    // closes, and the menu on its way into a level stays on it. The menu at rest leaves the
    // back to the system (on a phone: the game goes to the background).
    if (engine::Object* p = mPanelSetting.get(); p && p->activeSelf()) {
        btnCloseSetting();
        return true;
    }
    // True keeps the back event here while the level is on its way; false passes it on.
    return !isActive;
}

void SceneMenu::btnPlay() {
    if (!isActive) return;
    sound::openDoor();
    if (ObjDoor* d = mDoor.get()) d->open();
    isActive = false;
    invoke(&SceneMenu::runSendScene, 1.0f);
}

void SceneMenu::runSendScene() {
    if (AniOpen* a = mOpen.get()) a->grow();
    if (AniOpen* a = mOpen2.get()) a->grow();
    invoke(&SceneMenu::openScene, 0.6f);
}

void SceneMenu::openScene() {
    ControlData::sendSceneGames();
}

void SceneMenu::btnShop() {
    if (!isActive) return;
    sound::button();
    ControlData::sendSceneShop(false);
}

void SceneMenu::btnLeaderBroad() {
    if (!isActive) return;
    sound::button();
    ControGP* gp = ControGP::mControlGP.get();
    if (!gp) {
        engine::logOnce("no leaderboard controller: the leaderboard cannot be shown");
        return;
    }
    // The score is submitted before the board is asked for, so the request follows the newest IQ.
    gp->submitLeaderbroad(static_cast<std::int64_t>(ControlData::inIQ));
    gp->showLeaderbroad();
}

void SceneMenu::btnRate() {
    if (!isActive) return;
    sound::button();
    // Unlike the rating screen, this path does not call SetRate(), so the prompt between levels
    // can still come.
    const std::string url = engine::settingString("storePageUrl", "");
    if (url.empty()) {
        engine::logOnce("the setting 'storePageUrl' is empty: the store page cannot be opened");
        return;
    }
    engine::openUrl(url);
}

void SceneMenu::btnDownload() {
    if (!isActive) return;
    sound::button();
}

void SceneMenu::btnSetting() {
    sound::button();
    if (engine::Object* p = mPanelSetting.get()) p->setActive(true);
}

void SceneMenu::btnCloseSetting() {
    if (!isActive) return;
    sound::button();
    if (engine::Object* p = mPanelSetting.get()) p->setActive(false);
}

}  // namespace game
