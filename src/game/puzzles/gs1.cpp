#include "game/puzzles/gs1.h"

namespace game {

void Gs1::reflect(engine::Reflect<Gs1>& r) {
    r.field("mScroll", &Gs1::mScroll).handler("OnValueChanged", &Gs1::OnValueChanged);
}
ENGINE_COMPONENT(Gs1);

// The lock is its bar: with none there is nothing to push.
void Gs1::checkData(DataCheck& check) const {
    if (!mScroll.get()) check.fault("mScroll", "refers to no scroll bar");
}

void Gs1::OnValueChanged(float value) {
    if (!isPlaying() || value <= 0.95f || isWin) return;
    // The flag goes up before the bar is touched: setting its value calls this handler
    // again, and that call must find the lock already open.
    isWin = true;
    mScroll->setValue(1);
    mScroll->interactable = false;
    ControlGames::sendGameWin();
}

}  // namespace game
