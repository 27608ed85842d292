#include "game/puzzles/gs1.h"

namespace game {

void Gs1::reflect(engine::Reflect<Gs1>& r) {
    r.field("mScroll", &Gs1::mScroll).handler("OnValueChanged", &Gs1::OnValueChanged);
}
ENGINE_COMPONENT(Gs1);

void Gs1::OnValueChanged(float value) {
    if (!isPlaying() || value <= 0.95f || isWin) return;
    // The flag goes up before the bar is touched: setting its value calls this handler
    // again, and that call must find the lock already open.
    isWin = true;
    if (engine::Scrollbar* bar = mScroll.get()) {
        bar->setValue(1);
        bar->interactable = false;
    }
    ControlGames::sendGameWin();
}

}  // namespace game
