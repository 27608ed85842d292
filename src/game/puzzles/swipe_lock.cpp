#include "game/puzzles/swipe_lock.h"

namespace game {

void SwipeLock::reflect(engine::Reflect<SwipeLock>& r) {
    r.field("mScroll", &SwipeLock::bar).handler("OnValueChanged", &SwipeLock::barMoved);
}
ENGINE_COMPONENT_AS(SwipeLock, "Gs1");

// The lock is its bar: with none there is nothing to push.
void SwipeLock::checkData(DataCheck& check) const {
    if (!bar.get()) check.fault("mScroll", "refers to no scroll bar");
}

void SwipeLock::barMoved(float value) {
    if (!isPlaying() || value <= 0.95f || isWin) return;
    // The flag goes up before the bar is touched: setting its value calls this handler
    // again, and that call must find the lock already open.
    isWin = true;
    bar->setValue(1);
    bar->interactable = false;
    ControlGames::sendGameWin();
}

}  // namespace game
