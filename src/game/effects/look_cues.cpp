#include "game/effects/look_cues.h"

#include <algorithm>
#include <cmath>

#include "engine/graphic.h"
#include "game/effects/countdown.h"
#include "game/progress/control_games.h"

namespace game {

void BoardBackCue::reflect(engine::Reflect<BoardBackCue>& r) {
    r.field("mGames", &BoardBackCue::mGames)
        .field("arrShake", &BoardBackCue::arrShake)
        .field("timeShow", &BoardBackCue::timeShow);
}
ENGINE_COMPONENT(BoardBackCue);

void BoardBackCue::checkData(DataCheck& check) const {
    if (!mGames.get()) check.fault("mGames", "names no puzzle: no setback is ever shown");
    check.refs(arrShake, "arrShake");
    if (!(timeShow > 0)) check.fault("timeShow", "a setback would not be seen");
}

void BoardBackCue::awake() {
    logDataFaults(*this);
    const Puzzle* games = mGames.get();
    seen = games ? games->setbacks() : 0;
    remaining = 0;
    apply();
}

float BoardBackCue::strength() const {
    if (remaining <= 0) return 0;
    return std::min(1.0f, remaining / std::min(FADE, timeShow));
}

void BoardBackCue::update(float dt) {
    if (remaining > 0) {
        remaining -= dt;
        if (countdownDone(remaining)) remaining = 0;
    }
    if (engine::Object* piece = shaken.get()) {
        shakeTime += dt;
        if (shakeTime >= SHAKE_TIME) {
            endShake();
        } else {
            const float t = shakeTime / SHAKE_TIME;
            const float swing = SHAKE_REACH * (1 - t) * std::sin(t * 5 * 3.14159265f);
            piece->anchoredPosition = shakenAt + engine::Vec2{swing, 0};
        }
    }
    if (const Puzzle* games = mGames.get(); games && games->setbacks() != seen) {
        seen = games->setbacks();
        remaining = timeShow;
        startShake(games->setbackAt());
    }
    apply();
}

void BoardBackCue::onDisable() {
    endShake();
}

void BoardBackCue::startShake(int at) {
    endShake();
    if (at < 0 || static_cast<size_t>(at) >= arrShake.size()) return;
    engine::Object* piece = arrShake[static_cast<size_t>(at)].get();
    if (!piece) return;
    shaken.reset(piece);
    shakenAt = piece->anchoredPosition;
    shakeTime = 0;
}

// The piece goes back exactly where it stood.
void BoardBackCue::endShake() {
    if (engine::Object* piece = shaken.get()) piece->anchoredPosition = shakenAt;
    shaken.reset();
}

void BoardBackCue::apply() {
    const float a = strength();
    for (auto& c : object().components())
        if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) g->color.a = a;
}

void WinPicture::reflect(engine::Reflect<WinPicture>& r) {
    r.field("picture", &WinPicture::picture);
}
ENGINE_COMPONENT(WinPicture);

void WinPicture::update(float) {
    if (isShown || ControlGames::inStatus != ControlGames::GAMES_WIN) return;
    isShown = true;
    if (auto* img = object().getComponent<engine::Image>()) img->setPicture(picture.name);
}

void FadeOnWin::reflect(engine::Reflect<FadeOnWin>& r) {
    r.field("timeWait", &FadeOnWin::timeWait).field("timeFade", &FadeOnWin::timeFade);
}
ENGINE_COMPONENT(FadeOnWin);

float FadeOnWin::strength() const {
    if (sinceWin < timeWait) return 1;
    if (timeFade <= 0) return 0;
    return std::clamp(1 - (sinceWin - timeWait) / timeFade, 0.0f, 1.0f);
}

void FadeOnWin::collect(engine::Object& o) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<engine::Graphic*>(c.get()))
            faded.emplace_back(engine::Ref<engine::Graphic>(g), g->color.a);
    for (const auto& child : o.children()) collect(*child);
}

void FadeOnWin::update(float dt) {
    if (sinceWin < 0) {
        if (ControlGames::inStatus != ControlGames::GAMES_WIN) return;
        sinceWin = 0;
    } else {
        sinceWin += dt;
    }
    if (sinceWin < timeWait) return;
    // Taken as the fade begins, so that the solved board's own last looks are what fades.
    if (!collected) {
        collected = true;
        collect(object());
    }
    const float f = strength();
    for (auto& [g, alpha] : faded)
        if (engine::Graphic* graphic = g.getIfAlive()) graphic->color.a = alpha * f;
}

void KeepUpright::reflect(engine::Reflect<KeepUpright>&) {}
ENGINE_COMPONENT(KeepUpright);

void KeepUpright::apply() {
    float turned = 0;
    for (const engine::Object* o = object().parent(); o; o = o->parent()) turned += o->rotation;
    object().rotation = -turned;
}

}  // namespace game
