/*
 * Two components that poll once a frame and react to a change. LampsDarkCue compares the number of
 * lit lamps with the previous frame's, and a drop to zero starts a countdown that sets the alpha
 * of its object's graphics. WinPicture waits for the won status and swaps its picture a single
 * time.
 */
#include "game/effects/look_cues.h"

#include "engine/graphic.h"
#include "game/effects/countdown.h"
#include "game/progress/control_games.h"

namespace game {

void LampsDarkCue::reflect(engine::Reflect<LampsDarkCue>& r) {
    r.field("arrImg", &LampsDarkCue::arrImg).field("imgOn", &LampsDarkCue::imgOn).field("timeShow", &LampsDarkCue::timeShow);
}
ENGINE_COMPONENT(LampsDarkCue);

void LampsDarkCue::awake() {
    lastLit = 0;
    remaining = 0;
    apply();
}

int LampsDarkCue::litCount() const {
    int n = 0;
    for (const auto& ref : arrImg)
        if (const engine::Image* img = ref.get(); img && img->picture.name == imgOn.name) ++n;
    return n;
}

void LampsDarkCue::update(float dt) {
    const int lit = litCount();
    // The frame that sees 2 lit lamps become 0 takes no time off, so the flash begins at strength
    // 1.
    if (lastLit > 0 && lit == 0)
        remaining = timeShow;
    else if (remaining > 0) {
        remaining -= dt;
        if (countdownDone(remaining)) remaining = 0;
    }
    lastLit = lit;
    apply();
}

void LampsDarkCue::apply() {
    const float a = strength();
    for (auto& c : object().components())
        if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) g->color.a = a;
}

void WinPicture::reflect(engine::Reflect<WinPicture>& r) { r.field("picture", &WinPicture::picture); }
ENGINE_COMPONENT(WinPicture);

void WinPicture::update(float) {
    if (isShown || ControlGames::inStatus != ControlGames::GAMES_WIN) return;
    isShown = true;
    if (auto* img = object().getComponent<engine::Image>()) img->setPicture(picture.name);
}

}  // namespace game
