#include "game/puzzles/tap/lights.h"

#include <algorithm>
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

// ---- LightPattern: a pattern ----------------------------------------------------------

void LightPattern::reflect(engine::Reflect<LightPattern>& r) {
    r.field("imgOn", &LightPattern::imgOn)
        .field("imgOff", &LightPattern::imgOff)
        .field("arrImg", &LightPattern::arrImg)
        .field("arrValue", &LightPattern::arrValue)
        .field("arrAnswer", &LightPattern::arrAnswer)
        .handler("btnButton", &LightPattern::press);
}
ENGINE_COMPONENT_AS(LightPattern, "GS2");

void LightPattern::checkData(DataCheck& check) const {
    // Every wanted light needs a state and a picture; a shorter list can never be solved.
    // (Any state but 1 is off, so no value is out of range.)
    const bool values = check.length(arrValue, arrAnswer.size(), "arrValue");
    const bool images = check.length(arrImg, arrAnswer.size(), "arrImg");
    check.refs(arrImg, "arrImg");
    check.shownPictures(arrImg, "arrImg", [this](size_t i) -> const engine::Picture* {
        if (i >= arrValue.size()) return nullptr;
        return arrValue[i] == 1 ? &imgOn : &imgOff;
    });
    // A light is a state and a picture; one beyond the answer's lights switches but does not
    // count. (With a list short of the answer that fault is named already.)
    if (values && images) check.handlerArgs("btnButton", std::min(arrValue.size(), arrImg.size()));
}

void LightPattern::press(int light) {
    if (!canPlay()) return;
    int& value = arrValue[light];
    value = value == 1 ? 0 : 1;
    arrImg[light]->picture = value == 1 ? imgOn : imgOff;
    // The pass sound of the win stands in for the click on the last press.
    if (solved())
        reportWin();
    else
        soundButton();
}

bool LightPattern::solved() const {
    // Anything but 1 is off, in the answer as in the state.
    for (size_t i = 0; i < arrAnswer.size(); ++i)
        if ((arrValue[i] == 1) != (arrAnswer[i] == 1)) return false;
    return true;
}

// ---- LightOrder: an order -------------------------------------------------------------

void LightOrder::reflect(engine::Reflect<LightOrder>& r) {
    r.field("imgOn", &LightOrder::imgOn)
        .field("imgOff", &LightOrder::imgOff)
        .field("arrImg", &LightOrder::arrImg)
        .field("arrAnswer", &LightOrder::arrAnswer)
        .handler("btnButton", &LightOrder::press);
}
ENGINE_COMPONENT_AS(LightOrder, "GS11");

void LightOrder::awake() {
    Puzzle::awake();
    pressedInOrder = 0;
}

void LightOrder::checkData(DataCheck& check) const {
    // An order shorter than six, or one naming a light that is not there, cannot be finished.
    check.length(arrAnswer, ORDER_LENGTH, "arrAnswer");
    lightsNamed(check, arrAnswer, arrImg);
    check.refs(arrImg, "arrImg");
    shownAll(check, arrImg, imgOff);
    check.handlerArgs("btnButton", arrImg.size());
}

void LightOrder::press(int light) {
    // Won after ORDER_LENGTH presses in order: until then the next one is in the answer.
    if (!canPlay()) return;
    if (light == arrAnswer[pressedInOrder]) {
        arrImg[light]->picture = imgOn;
        ++pressedInOrder;
    } else {
        // A wrong press starts the order over and does not count itself, even when it is
        // the first light of the order: the player sees every light go dark, hears the
        // setback and begins again.
        pressedInOrder = 0;
        for (const auto& img : arrImg) img->picture = imgOff;
        setback(light);
        return;
    }
    if (pressedInOrder >= ORDER_LENGTH)
        reportWin();
    else
        soundButton();
}

// ---- LightPair: a pair ----------------------------------------------------------------

void LightPair::reflect(engine::Reflect<LightPair>& r) {
    r.field("mSpriOn", &LightPair::imgOn)
        .field("mSpriteOff", &LightPair::imgOff)
        .field("arrImg", &LightPair::arrImg)
        .field("arrAnswer", &LightPair::arrAnswer)
        .field("arrValue", &LightPair::arrValue)
        .handler("btnGames", &LightPair::press);
}
ENGINE_COMPONENT_AS(LightPair, "GS16");

void LightPair::awake() {
    Puzzle::awake();
    switchedOff = 0;
    relightIn = 0;
}

void LightPair::update(float dt) {
    if (relightIn <= 0) return;
    relightIn -= dt;
    if (countdownDone(relightIn)) relight();
}

void LightPair::checkData(DataCheck& check) const {
    // An attempt is two presses: both lists need room for the pair.
    check.length(arrValue, 2, "arrValue");
    check.length(arrAnswer, 2, "arrAnswer");
    lightsNamed(check, arrAnswer, arrImg);
    check.refs(arrImg, "arrImg");
    shownAll(check, arrImg, imgOn);
    check.handlerArgs("btnGames", arrImg.size());
}

void LightPair::press(int light) {
    if (!canPlay()) return;
    // A press while a wrong pair is still seen off lights it first: no press is lost.
    if (relightIn > 0) relight();
    arrImg[light]->picture = imgOff;
    arrValue[switchedOff] = light;
    if (++switchedOff < 2) return;
    if (pairIsWanted()) {
        reportWin();
        return;
    }
    // A wrong pair: both stay off for a moment, long enough to see the second go out, then
    // light again; the other lights never went out.
    switchedOff = 0;
    relightIn = TIME_WRONG_PAIR;
    setback();
}

// The wrong pair just pressed: both of its lights are there.
void LightPair::relight() {
    relightIn = 0;
    arrImg[arrValue[0]]->picture = imgOn;
    arrImg[arrValue[1]]->picture = imgOn;
}

bool LightPair::pairIsWanted() const {
    const int a = arrAnswer[0], b = arrAnswer[1];
    return (arrValue[0] == a && arrValue[1] == b) || (arrValue[0] == b && arrValue[1] == a);
}

}  // namespace game
