#include "game/puzzles/tap/wheels.h"

#include <algorithm>

namespace game {

namespace {

// Every entry of `list` lies in [0, size).
void inRange(DataCheck& check, const std::vector<int>& list, int size, const char* field) {
    for (size_t i = 0; i < list.size(); ++i) check.range(list[i], 0, size, field, i);
}

// One step of a wheel round a cycle of `length` symbols (the data check keeps every position
// inside its cycle).
int stepRound(int value, size_t length) {
    return (value + 1) % length;
}

}  // namespace

// ---- CodeLock, CodeLockOfLevel6, CodeLockOfLevel12: the code lock ---------------------

template <class Lock>
void CodeLock::reflect(engine::Reflect<Lock>& r) {
    r.field("arrValue", &CodeLock::arrValue)
        .field("arrAnswer", &CodeLock::arrAnswer)
        .field("arrText", &CodeLock::arrText)
        .handler("btnButton", &CodeLock::press);
}
ENGINE_COMPONENT_AS(CodeLock, "GS3");
ENGINE_COMPONENT_AS(CodeLockOfLevel6, "GS6");
ENGINE_COMPONENT_AS(CodeLockOfLevel12, "GS12");

// The lock draws nothing when it is created: the template shows the start. A wheel authored
// to show another digit would have the player read one code and turn another.
void CodeLock::checkData(DataCheck& check) const {
    // Every wheel needs a digit to reach and a text to show it; with less the lock never opens.
    check.length(arrAnswer, arrValue.size(), "arrAnswer");
    check.length(arrText, arrValue.size(), "arrText");
    check.refs(arrText, "arrText");
    inRange(check, arrValue, 10, "arrValue");
    inRange(check, arrAnswer, 10, "arrAnswer");
    std::string digit;
    check.shownTexts(arrText, "arrText", [&](size_t i) -> const std::string* {
        if (i >= arrValue.size()) return nullptr;
        digit = std::to_string(arrValue[i]);
        return &digit;
    });
    // A wheel's button turns a wheel there is.
    check.handlerArgs("btnButton", arrValue.size());
}

void CodeLock::press(int wheel) {
    if (!canPlay()) return;
    int& digit = arrValue[wheel];
    digit = stepRound(digit, 10);
    arrText[wheel]->setText(std::to_string(digit));
    // The pass sound of the win stands in for the wheel's click on the last press.
    if (solved())
        reportWin();
    else
        soundNumber();
}

// Every wheel shows its digit of the code (the answers hold one for each wheel).
bool CodeLock::solved() const {
    return allEqual(arrAnswer, arrValue);
}

// ---- WordLock: the word lock ----------------------------------------------------------

void WordLock::reflect(engine::Reflect<WordLock>& r) {
    r.field("arrText", &WordLock::arrText)
        .field("arrCharactor", &WordLock::letters)
        .field("arrValue", &WordLock::arrValue)
        .field("arrAnswer", &WordLock::arrAnswer)
        .handler("btnProcess", &WordLock::press);
}
ENGINE_COMPONENT_AS(WordLock, "GS9");

void WordLock::awake() {
    Puzzle::awake();
    if (!takesCalls()) return;
    // The word lock writes its letters itself, so the template's texts may say anything.
    for (size_t i = 0; i < arrAnswer.size(); ++i) show(i);
}

void WordLock::checkData(DataCheck& check) const {
    check.length(letters, 1, "arrCharactor");
    const bool values = check.length(arrValue, arrAnswer.size(), "arrValue");
    const bool texts = check.length(arrText, arrAnswer.size(), "arrText");
    check.refs(arrText, "arrText");
    const int letterCount = static_cast<int>(letters.size());
    inRange(check, arrValue, letterCount, "arrValue");
    inRange(check, arrAnswer, letterCount, "arrAnswer");
    // A wheel is a position and a text; one beyond the answer's wheels turns but does not
    // count. (With a list short of the answer that fault is named already.)
    if (values && texts) check.handlerArgs("btnProcess", std::min(arrValue.size(), arrText.size()));
}

void WordLock::press(int wheel) {
    // No win flag here: the win report ends the playing status, and that ends the presses.
    if (!isPlaying()) return;
    // The letter's click is heard on every press, the winning one too.
    soundNumber();
    arrValue[wheel] = stepRound(arrValue[wheel], letters.size());
    show(wheel);
    if (solved()) reportWin();
}

void WordLock::show(size_t wheel) {
    arrText[wheel]->setText(letters[arrValue[wheel]]);
}

bool WordLock::solved() const {
    return allEqual(arrValue, arrAnswer);
}

// ---- CoupledCode: the coupled code ----------------------------------------------------

void CoupledCode::reflect(engine::Reflect<CoupledCode>& r) {
    r.field("arrText", &CoupledCode::arrText)
        .field("arrValue", &CoupledCode::arrValue)
        .field("arrAnswer", &CoupledCode::arrAnswer)
        .handler("btnGames", &CoupledCode::press);
}
ENGINE_COMPONENT_AS(CoupledCode, "GS48");

void CoupledCode::awake() {
    Puzzle::awake();
    if (takesCalls()) showAll();
}

void CoupledCode::checkData(DataCheck& check) const {
    check.length(arrValue, WHEELS, "arrValue");
    check.length(arrAnswer, WHEELS, "arrAnswer");
    check.length(arrText, WHEELS, "arrText");
    check.refs(arrText, "arrText");
    inRange(check, arrValue, 10, "arrValue");
    inRange(check, arrAnswer, 10, "arrAnswer");
    // A button is a row of the table.
    check.handlerArgs("btnGames", 0, WHEELS);
}

void CoupledCode::press(int button) {
    if (!canPlay()) return;
    soundButton();
    for (int w = 0; w < WHEELS; ++w)
        if (COUPLED[button][w]) arrValue[w] = stepRound(arrValue[w], 10);
    showAll();
    if (solved()) reportWin();
}

void CoupledCode::showAll() {
    for (int w = 0; w < WHEELS; ++w) arrText[w]->setText(std::to_string(arrValue[w]));
}

bool CoupledCode::solved() const {
    return allEqual(arrValue, arrAnswer);
}

// ---- ColourWheels: the colour wheels --------------------------------------------------

void ColourWheels::reflect(engine::Reflect<ColourWheels>& r) {
    r.field("arrS", &ColourWheels::colours)
        .field("arrImg", &ColourWheels::arrImg)
        .field("arrValue", &ColourWheels::arrValue)
        .field("arrAnswer", &ColourWheels::arrAnswer)
        .handler("btnGames", &ColourWheels::press);
}
ENGINE_COMPONENT_AS(ColourWheels, "GS54");

// The wheels draw nothing when they are created: the template shows the start.
void ColourWheels::checkData(DataCheck& check) const {
    check.length(colours, 1, "arrS");
    check.length(arrAnswer, arrValue.size(), "arrAnswer");
    check.length(arrImg, arrValue.size(), "arrImg");
    check.refs(arrImg, "arrImg");
    const int colourCount = static_cast<int>(colours.size());
    inRange(check, arrValue, colourCount, "arrValue");
    inRange(check, arrAnswer, colourCount, "arrAnswer");
    check.shownPictures(arrImg, "arrImg", [&](size_t i) -> const engine::Picture* {
        if (i >= arrValue.size() || arrValue[i] < 0 || arrValue[i] >= colourCount) return nullptr;
        return &colours[arrValue[i]];
    });
    check.handlerArgs("btnGames", arrValue.size());
}

void ColourWheels::press(int wheel) {
    if (!canPlay()) return;
    soundButton();
    arrValue[wheel] = stepRound(arrValue[wheel], colours.size());
    arrImg[wheel]->picture = colours[arrValue[wheel]];
    if (solved()) reportWin();
}

// Every wheel shows its colour of the answer (the answers hold one for each wheel).
bool ColourWheels::solved() const {
    return allEqual(arrAnswer, arrValue);
}

ENGINE_COMPONENT_AS(EmptyPuzzle, "GS14");

}  // namespace game
