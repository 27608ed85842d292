#include "game/level/scene_end.h"

#include "engine/log.h"
#include "engine/store.h"
#include "engine/world.h"
#include "game/effects/countdown.h"
#include "game/level/level.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"
#include "game/services/ads_manager.h"

namespace game {

using CG = ControlGames;

namespace {
constexpr float kStageSeconds = 0.4f;
constexpr float kLeaveSeconds = 0.2f;
constexpr int kWinCoins = 10;
constexpr int kRatePromptEvery = 5;

void show(const engine::Ref<engine::Object>& o) {
    if (engine::Object* p = o.get()) p->setActive(true);
}
}  // namespace

void SceneEnd::reflect(engine::Reflect<SceneEnd>& r) {
    r.field("mBonus", &SceneEnd::mBonus)
        .field("mBtnNext", &SceneEnd::mBtnNext)
        .field("mBtnHome", &SceneEnd::mBtnHome)
        .field("mTextCombo", &SceneEnd::mTextCombo)
        .field("mTextAddCoins", &SceneEnd::mTextAddCoins)
        .field("mTextIQ", &SceneEnd::mTextIQ)
        .field("arrTextEffect", &SceneEnd::arrTextEffect)
        .field("timeUpdateEffect", &SceneEnd::timeUpdateEffect)
        .field("arrRepeatMove", &SceneEnd::arrRepeatMove)
        .field("mRepeatY", &SceneEnd::mRepeatY)
        .field("mLastDoor", &SceneEnd::mLastDoor)
        .handler("btnNext", &SceneEnd::btnNext)
        .handler("btnHome", &SceneEnd::btnHome);
}
ENGINE_COMPONENT(SceneEnd);

void SceneEnd::awake() {
    inStatusEnd = 0;
    engine::world().timeScale = 1;
}

// The win is stored the moment the panel shows, before any button: a player who leaves the
// game here keeps it.
void SceneEnd::onEnable() {
    recordWin();
    BackTakingComponent::onEnable();
}

// The panel's own buttons are the only way on; the back key does nothing here.
bool SceneEnd::onBack() {
    return true;
}

void SceneEnd::recordWin() {
    // The status, the unlock and the coins are one save: a kill leaves all or none.
    engine::Store::Batch together(engine::store());
    const int level = CG::mLevel;
    isWinFirst = ControlData::setLevelStatusWin(level);
    isLastDoor = level == Level::count();
    const int grade = ControlData::getLevelStatus(level);
    CG::mLevel = level + 1;
    ControlData::setLevelUnlock();  // after the last level, back to it
    ControlData::addCoins(kWinCoins);
    // Recomputing IQ also moves the current level to the highest one reached; the next
    // level is the one to play.
    const int next = CG::mLevel;
    ControlData::mLoadIQ();
    CG::mLevel = next;

    if (isWinFirst) {
        if (auto* t = mTextAddCoins.get()) t->setText("+" + std::to_string(kWinCoins));
        if (auto* t = mTextIQ.get()) {
            if (grade == CG::LEVEL_WIN)
                t->setText("IQ : +1");
            else if (grade == CG::LEVEL_WIN_PERFECT)
                t->setText("IQ : +2");
        }
    } else {
        if (engine::Object* b = mBonus.get()) b->setActive(false);
        for (const auto& m : arrRepeatMove)
            if (engine::Object* o = m.get()) o->anchoredPosition.y = mRepeatY;
    }

    const int praise = engine::world().randomRange(0, 3);
    if (static_cast<size_t>(praise) >= arrTextEffect.size()) {
        engine::logOnce("GameEnd: SceneEnd.arrTextEffect has " + std::to_string(arrTextEffect.size()) +
                        " pictures; it needs three (a fault of the template)");
    } else if (engine::Object* o = mTextCombo.get()) {
        if (auto* img = o->getComponent<engine::Image>())
            img->setPicture(arrTextEffect[static_cast<size_t>(praise)].name);
    }
}

void SceneEnd::update(float dt) {
    // A first wait authored as 0 runs stage 0 on the first frame rather than never.
    timeUpdateEffect -= dt;
    if (countdownDone(timeUpdateEffect)) runStage();
}

void SceneEnd::runStage() {
    timeUpdateEffect = kStageSeconds;
    switch (inStatusEnd) {
        case 0:
            if (ControlAudio* a = ControlAudio::get()) {
                if (isWinFirst)
                    a->mSoundOpenDoorCoins();
                else
                    a->mSoundOpenDoor();
            }
            break;
        case 1:
            if (isLastDoor) show(mLastDoor);
            if (isWinFirst) {
                show(mBonus);
                if (auto* t = mTextAddCoins.get()) t->object().setActive(true);
                if (auto* t = mTextIQ.get()) t->object().setActive(true);
            }
            break;
        case 2:
            show(mTextCombo);
            break;
        case 3:
            show(mBtnHome);
            break;
        case 4:
            show(mBtnNext);
            break;
        default:
            return;  // the countdown runs on and reveals nothing more
    }
    ++inStatusEnd;
}

void SceneEnd::btnNext() {
    // One press leaves; a second one while the panel waits to go would count twice.
    if (isLeaving) return;
    sound::button();
    if (ControlData::GetRate() == 0) {
        const bool prompt = nextLeadsToRating();
        ++CG::inRate;
        if (prompt) {
            // The rating screen leads on to the level scene, which plays the next level.
            isLeaving = true;
            engine::world().loadScene("SceneRate");
            return;
        }
    }
    leave(true);
}

bool SceneEnd::nextLeadsToRating() {
    return ControlData::GetRate() == 0 && (CG::inRate + 1) % kRatePromptEvery == 0;
}

void SceneEnd::btnHome() {
    if (isLeaving) return;
    sound::button();
    leave(false);
}

void SceneEnd::leave(bool toNextLevel) {
    isLeaving = true;
    engine::world().timeScale = 1;
    // Interstitials come only here, as the player leaves: never over the door opening.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->showFullAds();
    startRoutine(loadAfterWait(toNextLevel));
}

engine::Routine SceneEnd::loadAfterWait(bool toNextLevel) {
    co_await engine::seconds{kLeaveSeconds};
    if (toNextLevel)
        ControlData::sendSceneGames();
    else
        ControlData::sendSceneMenu();
}

}  // namespace game
