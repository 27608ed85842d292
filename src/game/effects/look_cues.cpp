/*
 * Turns changes in a puzzle's counters and the game's win status into short visual effects. The
 * two cues that watch a puzzle keep the last counter value in seen; when update reads a different
 * one, they start a shake or pulse helper, which they step on every update. The helpers store a
 * piece's resting look at start and write it back in end. The win effects poll
 * ControlGames::inStatus instead, and KeepUpright depends only on its parents' rotations.
 */
#include "game/effects/look_cues.h"

#include <algorithm>
#include <cmath>

#include "engine/graphic.h"
#include "game/effects/countdown.h"
#include "game/progress/control_games.h"

namespace game {

namespace {

// An index outside the list, negative included, gives nullptr, which both helpers accept.
engine::Object* entry(const std::vector<engine::Ref<engine::Object>>& list, int at) {
    if (at < 0 || static_cast<size_t>(at) >= list.size()) return nullptr;
    return list[static_cast<size_t>(at)].get();
}

}  // namespace

void PieceShake::start(engine::Object* p) {
    // Ends a running shake before the position is read; otherwise a restart in mid-swing would
    // store the shifted position as the resting one.
    end();
    if (!p) return;
    piece.reset(p);
    restAt = p->anchoredPosition;
    time = 0;
}

void PieceShake::step(float dt) {
    engine::Object* p = piece.get();
    if (!p) return;
    time += dt;
    if (time >= TIME) {
        end();
        return;
    }
    const float t = time / TIME;
    // Five half waves under a linear decay: at 0.03 s, t is 0.1, the sine is at its peak and the
    // offset is 18 * 0.9 = 16.2.
    const float swing = REACH * (1 - t) * std::sin(t * 5 * 3.14159265f);
    p->anchoredPosition = restAt + engine::Vec2{swing, 0};
}

void PieceShake::end() {
    if (engine::Object* p = piece.get()) p->anchoredPosition = restAt;
    piece.reset();
}

void PiecePulse::start(const std::vector<engine::Object*>& list) {
    end();
    for (engine::Object* p : list)
        if (p) pieces.emplace_back(engine::Ref<engine::Object>(p), p->scale);
    time = 0;
}

void PiecePulse::step(float dt) {
    if (pieces.empty()) return;
    time += dt;
    if (time >= TIME) {
        end();
        return;
    }
    // The absolute value turns one full sine wave into two swells, with peaks of 1.14 at 0.175 s
    // and 0.525 s.
    const float swell = 1 + REACH * std::fabs(std::sin(time / TIME * 2 * 3.14159265f));
    for (auto& [p, scale] : pieces)
        if (engine::Object* o = p.get()) o->scale = engine::Vec3{scale.x * swell, scale.y * swell, scale.z};
}

void PiecePulse::end() {
    for (auto& [p, scale] : pieces)
        if (engine::Object* o = p.get()) o->scale = scale;
    pieces.clear();
}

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
    // Starts from the present count, so setbacks counted earlier are not shown.
    seen = games ? games->setbacks() : 0;
    remaining = 0;
    apply();
}

float BoardBackCue::strength() const {
    if (remaining <= 0) return 0;
    // With timeShow 0.8 the glow stays full until 0.3 s remain and is at half with 0.15 s left. A
    // timeShow shorter than FADE becomes the divisor itself, so the glow still starts at full
    // strength.
    return std::min(1.0f, remaining / std::min(FADE, timeShow));
}

void BoardBackCue::update(float dt) {
    if (remaining > 0) {
        remaining -= dt;
        if (countdownDone(remaining)) remaining = 0;
    }
    shake.step(dt);
    // Checked after the countdown and the shake step, so a new show starts with its whole time.
    // Several setbacks between two updates give one show, for the latest.
    if (const Puzzle* games = mGames.get(); games && games->setbacks() != seen) {
        seen = games->setbacks();
        remaining = timeShow;
        shake.start(entry(arrShake, games->setbackAt()));
    }
    apply();
}

void BoardBackCue::onDisable() {
    shake.end();
}

void BoardBackCue::apply() {
    const float a = strength();
    for (auto& c : object().components())
        if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) g->color.a = a;
}

void RefusedTapCue::reflect(engine::Reflect<RefusedTapCue>& r) {
    r.field("mGames", &RefusedTapCue::mGames)
        .field("arrShake", &RefusedTapCue::arrShake)
        .field("arrPulse", &RefusedTapCue::arrPulse)
        .field("mPulse", &RefusedTapCue::mPulse);
}
ENGINE_COMPONENT(RefusedTapCue);

void RefusedTapCue::checkData(DataCheck& check) const {
    if (!mGames.get()) check.fault("mGames", "names no puzzle: no refused tap is ever shown");
    check.refs(arrShake, "arrShake");
    check.refs(arrPulse, "arrPulse");
    if (arrShake.empty()) check.fault("arrShake", "names no cells: a refused tap would not be seen");
}

void RefusedTapCue::awake() {
    logDataFaults(*this);
    const Puzzle* games = mGames.get();
    seen = games ? games->refusals() : 0;
}

void RefusedTapCue::update(float dt) {
    // Stepped before the early return below, so that running effects go on while no new refusal
    // comes.
    shake.step(dt);
    pulse.step(dt);
    const Puzzle* games = mGames.get();
    if (!games || games->refusals() == seen) return;
    seen = games->refusals();
    shake.start(entry(arrShake, games->refusedAt()));
    pulse.start({entry(arrPulse, games->refusedFrom()), mPulse.get()});
}

void RefusedTapCue::onDisable() {
    shake.end();
    pulse.end();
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
    // Before the win sinceWin is -1, which also lands here. With the default times, 0.6 s after
    // the win gives 1 - 0.3 / 0.6 = 0.5.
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
    // Scales the recorded alpha, not the current one, so the fade does not compound from frame to
    // frame: 0.8 at half strength is 0.4.
    for (auto& [g, alpha] : faded)
        if (engine::Graphic* graphic = g.getIfAlive()) graphic->color.a = alpha * f;
}

void KeepUpright::reflect(engine::Reflect<KeepUpright>&) {}
ENGINE_COMPONENT(KeepUpright);

// Cancels the summed rotation of all ancestors: parents at 90 and 30 give -120. The object's own
// rotation is overwritten each time.
void KeepUpright::apply() {
    float turned = 0;
    for (const engine::Object* o = object().parent(); o; o = o->parent()) turned += o->rotation;
    object().rotation = -turned;
}

}  // namespace game
