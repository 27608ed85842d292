#include "game/puzzles/tap/lights.h"

#include <string>

#include "game/effects/countdown.h"

namespace game {

namespace {

using Lights = std::vector<engine::Ref<engine::Image>>;

// None of the three draws its lights when it is created: the template shows the start. A
// light authored in the other state would have the player see one puzzle and play another.
void shownAll(DataCheck& check, const Lights& lights, const engine::Picture& picture) {
    check.shownPictures(lights, "arrImg", [&](size_t) { return &picture; });
}

// Every light an answer names is there.
void lightsNamed(DataCheck& check, const std::vector<int>& answer, const Lights& lights) {
    for (size_t i = 0; i < answer.size(); ++i)
        check.range(answer[i], 0, static_cast<int>(lights.size()), "arrAnswer", i);
}

}  // namespace

// ---- GS2: a pattern -------------------------------------------------------------------

void GS2::reflect(engine::Reflect<GS2>& r) {
    r.field("imgOn", &GS2::imgOn)
        .field("imgOff", &GS2::imgOff)
        .field("arrImg", &GS2::arrImg)
        .field("arrValue", &GS2::arrValue)
        .field("arrAnswer", &GS2::arrAnswer)
        .handler("btnButton", &GS2::btnButton);
}
ENGINE_COMPONENT(GS2);

void GS2::awake() {
    Puzzle::awake();
    inAmount = static_cast<int>(arrAnswer.size());
}

void GS2::checkData(DataCheck& check) const {
    // Every wanted light needs a state and a picture; a shorter list can never be solved.
    // (Any state but 1 is off, so no value is out of range.)
    check.length(arrValue, arrAnswer.size(), "arrValue");
    check.length(arrImg, arrAnswer.size(), "arrImg");
    check.refs(arrImg, "arrImg");
    check.shownPictures(arrImg, "arrImg", [this](size_t i) -> const engine::Picture* {
        if (i >= arrValue.size()) return nullptr;
        return arrValue[i] == 1 ? &imgOn : &imgOff;
    });
}

void GS2::btnButton(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg")) return;
    int* value = at(arrValue, inB, "arrValue");
    if (!value) return;
    *value = *value == 1 ? 0 : 1;
    showPicture(arrImg, static_cast<size_t>(inB), *value == 1 ? imgOn : imgOff);
    // The pass sound of the win stands in for the click on the last press.
    if (solved())
        reportWin();
    else
        soundButton();
}

bool GS2::solved() const {
    for (int i = 0; i < inAmount; ++i) {
        const int* value = at(arrValue, i, "arrValue");
        if (!value) return false;
        // Anything but 1 is off, in the answer as in the state.
        if ((*value == 1) != (arrAnswer[static_cast<size_t>(i)] == 1)) return false;
    }
    return true;
}

// ---- GS11: an order -------------------------------------------------------------------

void GS11::reflect(engine::Reflect<GS11>& r) {
    r.field("imgOn", &GS11::imgOn)
        .field("imgOff", &GS11::imgOff)
        .field("arrImg", &GS11::arrImg)
        .field("arrAnswer", &GS11::arrAnswer)
        .handler("btnButton", &GS11::btnButton);
}
ENGINE_COMPONENT(GS11);

void GS11::awake() {
    Puzzle::awake();
    inButton = 0;
}

void GS11::checkData(DataCheck& check) const {
    // An order shorter than six, or one naming a light that is not there, cannot be finished.
    check.length(arrAnswer, ORDER_LENGTH, "arrAnswer");
    lightsNamed(check, arrAnswer, arrImg);
    check.refs(arrImg, "arrImg");
    shownAll(check, arrImg, imgOff);
}

void GS11::btnButton(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg")) return;
    const int* next = at(arrAnswer, inButton, "arrAnswer");
    if (next && inB == *next) {
        showPicture(arrImg, static_cast<size_t>(inB), imgOn);
        ++inButton;
    } else {
        // A wrong press starts the order over and does not count itself, even when it is
        // the first light of the order: the player sees every light go dark and begins again.
        inButton = 0;
        for (size_t i = 0; i < arrImg.size(); ++i) showPicture(arrImg, i, imgOff);
    }
    if (inButton >= ORDER_LENGTH)
        reportWin();
    else
        soundButton();
}

// ---- GS16: a pair ---------------------------------------------------------------------

void GS16::reflect(engine::Reflect<GS16>& r) {
    r.field("mSpriOn", &GS16::mSpriOn)
        .field("mSpriteOff", &GS16::mSpriteOff)
        .field("arrImg", &GS16::arrImg)
        .field("arrAnswer", &GS16::arrAnswer)
        .field("arrValue", &GS16::arrValue)
        .handler("btnGames", &GS16::btnGames);
}
ENGINE_COMPONENT(GS16);

void GS16::awake() {
    Puzzle::awake();
    inI = 0;
    timeRelight = 0;
}

void GS16::update(float dt) {
    if (timeRelight <= 0) return;
    timeRelight -= dt;
    if (countdownDone(timeRelight)) relight();
}

void GS16::checkData(DataCheck& check) const {
    // An attempt is two presses: both lists need room for the pair.
    check.length(arrValue, 2, "arrValue");
    check.length(arrAnswer, 2, "arrAnswer");
    lightsNamed(check, arrAnswer, arrImg);
    check.refs(arrImg, "arrImg");
    shownAll(check, arrImg, mSpriOn);
}

void GS16::btnGames(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg")) return;
    // A press while a wrong pair is still seen off lights it first: no press is lost.
    if (timeRelight > 0) relight();
    int* slot = at(arrValue, inI, "arrValue");
    if (!slot) return;
    showPicture(arrImg, static_cast<size_t>(inB), mSpriteOff);
    *slot = inB;
    if (++inI < 2) return;
    if (pairIsWanted()) {
        reportWin();
        return;
    }
    // A wrong pair: both stay off for a moment, long enough to see the second go out, then
    // light again; the other lights never went out.
    inI = 0;
    timeRelight = TIME_WRONG_PAIR;
    setback();
}

void GS16::relight() {
    timeRelight = 0;
    showPicture(arrImg, static_cast<size_t>(arrValue[0]), mSpriOn);
    showPicture(arrImg, static_cast<size_t>(arrValue[1]), mSpriOn);
}

bool GS16::pairIsWanted() const {
    const int* a = at(arrAnswer, 0, "arrAnswer");
    const int* b = at(arrAnswer, 1, "arrAnswer");
    if (!a || !b) return false;
    return (arrValue[0] == *a && arrValue[1] == *b) || (arrValue[0] == *b && arrValue[1] == *a);
}

}  // namespace game
