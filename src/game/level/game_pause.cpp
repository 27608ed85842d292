#include "game/level/game_pause.h"

#include <algorithm>

#include "engine/scroll.h"
#include "engine/world.h"
#include "game/level/games_btn_level.h"
#include "game/level/level.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"
#include "game/services/ads_manager.h"

namespace game {

using CG = ControlGames;

void GamePause::reflect(engine::Reflect<GamePause>& r) {
    r.field("mBtnObject", &GamePause::mBtnObject).field("mParent", &GamePause::mParent);
    reflectToggles(r)
        .field("mPanelDelay", &GamePause::mPanelDelay)
        .handler("btnHome", &GamePause::btnHome)
        .handler("btnResume", &GamePause::btnResume)
        .handler("btnMusic", &GamePause::btnMusic)
        .handler("btnSound", &GamePause::btnSound);
}
ENGINE_COMPONENT(GamePause);

engine::Vec2 GamePause::buttonPosition(int i) {
    return {static_cast<float>(i % LIST_COLUMNS) * LIST_STEP_X + LIST_LEFT,
            -static_cast<float>(i / LIST_COLUMNS) * LIST_STEP_Y - LIST_TOP};
}

float GamePause::scrollFor(int inL) {
    const float v = static_cast<float>(inL / LIST_COLUMNS) * LIST_STEP_Y - LIST_SCROLL_BACK;
    return std::max(v, LIST_MIN_SCROLL);
}

void GamePause::awake() {
    mLoadAudio();
    buildList();
}

// Built once per level: later showings reuse the list as it is. Nothing it shows changes
// while a level is played (a hint or a skip leaves a level playable, or won, as it was).
void GamePause::buildList() {
    engine::Object* list = mParent.get();
    if (!list || mBtnObject.empty()) {
        engine::logOnce("the pause panel has no level list or no level button template");
        return;
    }
    for (int i = 0; i < Level::count(); ++i) {
        engine::Object* b = engine::world().instantiate(mBtnObject.path, list);
        if (!b) return;  // the template failed to load (logged once)
        b->name = "Level" + GamesBtnLevel::levelLabel(i + 1);
        // Positions are measured from the list's own pivot, its top-left corner.
        b->anchor = list->pivot;
        b->anchoredPosition = buttonPosition(i);
        if (GamesBtnLevel* btn = b->getComponent<GamesBtnLevel>())
            btn->setLevel(i + 1);
        else
            engine::logOnce("the level button template '" + mBtnObject.path + "' has no GamesBtnLevel");
    }
    list->anchoredPosition.y = scrollFor(CG::mLevel);
    // The last rows are reached before the list's end would leave the view empty below
    // them: the scroll view keeps the list inside its range, as a drag would.
    if (engine::Object* view = list->parent())
        if (auto* sv = view->getComponent<engine::ScrollView>()) sv->clampContent();
}

bool GamePause::onBack() {
    // On the way to the menu there is nothing left to resume.
    if (engine::Object* d = mPanelDelay.get(); d && d->activeSelf()) return true;
    btnResume();
    return true;
}

void GamePause::mLoadAudio() {
    showAudioFlags();
}

void GamePause::btnResume() {
    sound::button();
    object().setActive(false);
}

// The click comes before the toggle: switching effects on is silent, switching them off
// clicks.
void GamePause::btnMusic() {
    sound::button();
    if (ControlAudio* a = ControlAudio::get()) a->btnMusic();
    mLoadAudio();
}

void GamePause::btnSound() {
    sound::button();
    if (ControlAudio* a = ControlAudio::get()) a->btnSound();
    mLoadAudio();
}

void GamePause::btnHome() {
    sound::button();
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->showFullAds();
    else
        engine::logOnce("no advertising controller: no interstitial on the way home");
    startRoutine(leaveForMenu());
    // The overlay takes every touch until the menu loads, so nothing starts twice.
    if (engine::Object* d = mPanelDelay.get()) d->setActive(true);
}

engine::Routine GamePause::leaveForMenu() {
    co_await engine::seconds{0.2f};
    ControlData::sendSceneMenu();
}

}  // namespace game
