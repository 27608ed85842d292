#include "game/puzzles/tap/wheels.h"

#include "engine/log.h"

namespace game {

namespace {

// Every entry of `list` lies in [0, size).
void inRange(DataCheck& check, const std::vector<int>& list, int size, const char* field) {
    for (size_t i = 0; i < list.size(); ++i) check.range(list[i], 0, size, field, i);
}

// One step of a wheel round a cycle of `length` symbols. A position authored outside the
// cycle comes back to the first symbol rather than running on.
int stepRound(int value, int length) {
    ++value;
    return value >= length || value < 0 ? 0 : value;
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
}

void CodeLock::press(int inB) {
    if (!canPlay() || !has(arrText, inB, "arrText")) return;
    int* digit = at(arrValue, inB, "arrValue");
    if (!digit) return;
    *digit = stepRound(*digit, 10);
    if (engine::Text* t = ref(arrText, inB, "arrText")) t->setText(std::to_string(*digit));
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
    wheelsThatCount = static_cast<int>(arrAnswer.size());
    // The word lock writes its letters itself, so the template's texts may say anything.
    for (int i = 0; i < wheelsThatCount; ++i) show(i);
}

void WordLock::checkData(DataCheck& check) const {
    check.length(letters, 1, "arrCharactor");
    check.length(arrValue, arrAnswer.size(), "arrValue");
    check.length(arrText, arrAnswer.size(), "arrText");
    check.refs(arrText, "arrText");
    const int letterCount = static_cast<int>(letters.size());
    inRange(check, arrValue, letterCount, "arrValue");
    inRange(check, arrAnswer, letterCount, "arrAnswer");
}

void WordLock::press(int inB) {
    // No win flag here: the win report ends the playing status, and that ends the presses.
    if (!isPlaying() || !has(arrText, inB, "arrText") || !has(letters, 0, "arrCharactor")) return;
    int* position = at(arrValue, inB, "arrValue");
    if (!position) return;
    // The letter's click is heard on every press, the winning one too.
    soundNumber();
    *position = stepRound(*position, static_cast<int>(letters.size()));
    show(inB);
    if (solved()) reportWin();
}

void WordLock::show(int wheel) {
    const int* position = at(arrValue, wheel, "arrValue");
    const std::string* letter = position ? at(letters, *position, "arrCharactor") : nullptr;
    engine::Text* t = ref(arrText, wheel, "arrText");
    if (letter && t) t->setText(*letter);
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
    showAll();
}

void CoupledCode::checkData(DataCheck& check) const {
    check.length(arrValue, WHEELS, "arrValue");
    check.length(arrAnswer, WHEELS, "arrAnswer");
    check.length(arrText, WHEELS, "arrText");
    check.refs(arrText, "arrText");
    inRange(check, arrValue, 10, "arrValue");
    inRange(check, arrAnswer, 10, "arrAnswer");
}

void CoupledCode::press(int inB) {
    if (!canPlay()) return;
    // A button the table does not know steps nothing, and so it makes no click either; all
    // four wheels must be there before any of them turns.
    if (inB < 0 || inB >= WHEELS) {
        engine::logOnce(templateName() + ": GS48 has no button " + std::to_string(inB) +
                        " (buttons 0 to 3; a fault of the template)");
        return;
    }
    if (!has(arrValue, WHEELS - 1, "arrValue")) return;
    soundButton();
    for (int w = 0; w < WHEELS; ++w)
        if (COUPLED[inB][w]) arrValue[static_cast<size_t>(w)] = stepRound(arrValue[static_cast<size_t>(w)], 10);
    showAll();
    if (solved()) reportWin();
}

void CoupledCode::showAll() {
    for (int w = 0; w < WHEELS; ++w) {
        const int* digit = at(arrValue, w, "arrValue");
        engine::Text* t = ref(arrText, w, "arrText");
        if (digit && t) t->setText(std::to_string(*digit));
    }
}

bool CoupledCode::solved() const {
    return arrAnswer.size() >= WHEELS && allEqual(arrValue, arrAnswer);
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
        return &colours[static_cast<size_t>(arrValue[i])];
    });
}

void ColourWheels::press(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg") || !has(colours, 0, "arrS")) return;
    int* position = at(arrValue, inB, "arrValue");
    if (!position) return;
    soundButton();
    *position = stepRound(*position, static_cast<int>(colours.size()));
    if (engine::Image* img = ref(arrImg, inB, "arrImg")) img->picture = colours[static_cast<size_t>(*position)];
    if (solved()) reportWin();
}

// Every wheel shows its colour of the answer (the answers hold one for each wheel).
bool ColourWheels::solved() const {
    return allEqual(arrAnswer, arrValue);
}

ENGINE_COMPONENT(GS14);

}  // namespace game
