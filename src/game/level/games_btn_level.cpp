#include "game/level/games_btn_level.h"

#include <cstdio>

#include "engine/log.h"
#include "game/level/level.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

namespace game {

using CG = ControlGames;

void GamesBtnLevel::reflect(engine::Reflect<GamesBtnLevel>& r) {
    r.field("imgButton", &GamesBtnLevel::imgButton)
        .field("mTextLevel", &GamesBtnLevel::mTextLevel)
        .field("imgStatus", &GamesBtnLevel::imgStatus)
        .handler("btnLevel", &GamesBtnLevel::btnLevel);
}
ENGINE_COMPONENT(GamesBtnLevel);

std::string GamesBtnLevel::levelLabel(int inL) {
    char label[16];
    std::snprintf(label, sizeof label, "%02d", inL);
    return label;
}

void GamesBtnLevel::start() {
    if (inB < 1 || inB > Level::count()) {
        // A button nobody numbered would start a level that does not exist: keep it shut.
        engine::logOnce("a level button has no level (" + std::to_string(inB) + "): it stays locked");
        isActive = false;
        return;
    }
    const int s = ControlData::getLevelStatus(inB);
    if (engine::Text* t = mTextLevel.get()) t->setText(levelLabel(inB));
    if (s >= CG::LEVEL_WIN && s <= CG::LEVEL_WIN_PERFECT_HINT) {
        if (engine::Image* i = imgStatus.get()) i->setPicture("ui/img_level_pass");
        if (engine::Image* i = imgButton.get()) i->setPicture("ui/img_level_unlock");
    } else if (s != CG::LEVEL_LOCK) {
        // Playable, hint bought or skipped: the authored background without the lock.
        if (engine::Image* i = imgStatus.get()) i->object().setActive(false);
    } else {
        // Locked: both pictures stay as authored.
        isActive = false;
    }
}

void GamesBtnLevel::btnLevel() {
    if (!isActive) return;
    CG::mLevel = inB;
    ControlData::sendSceneGames();
}

}  // namespace game
