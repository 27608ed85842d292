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

// ---- GS3, GS6, GS12: the code lock ----------------------------------------------------

template <class Lock>
void GS3::reflect(engine::Reflect<Lock>& r) {
    r.field("arrValue", &GS3::arrValue)
        .field("arrAnswer", &GS3::arrAnswer)
        .field("arrText", &GS3::arrText)
        .handler("btnButton", &GS3::btnButton);
}
ENGINE_COMPONENT(GS3);
ENGINE_COMPONENT(GS6);
ENGINE_COMPONENT(GS12);

// The lock draws nothing when it is created: the template shows the start. A wheel authored
// to show another digit would have the player read one code and turn another.
void GS3::checkData(DataCheck& check) const {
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

void GS3::btnButton(int inB) {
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
bool GS3::solved() const { return allEqual(arrAnswer, arrValue); }

// ---- GS9: the word lock ---------------------------------------------------------------

void GS9::reflect(engine::Reflect<GS9>& r) {
    r.field("arrText", &GS9::arrText)
        .field("arrCharactor", &GS9::arrCharactor)
        .field("arrValue", &GS9::arrValue)
        .field("arrAnswer", &GS9::arrAnswer)
        .handler("btnProcess", &GS9::btnProcess);
}
ENGINE_COMPONENT(GS9);

void GS9::awake() {
    Puzzle::awake();
    mLenght = static_cast<int>(arrAnswer.size());
    // The word lock writes its letters itself, so the template's texts may say anything.
    for (int i = 0; i < mLenght; ++i) show(i);
}

void GS9::checkData(DataCheck& check) const {
    check.length(arrCharactor, 1, "arrCharactor");
    check.length(arrValue, arrAnswer.size(), "arrValue");
    check.length(arrText, arrAnswer.size(), "arrText");
    check.refs(arrText, "arrText");
    const int letters = static_cast<int>(arrCharactor.size());
    inRange(check, arrValue, letters, "arrValue");
    inRange(check, arrAnswer, letters, "arrAnswer");
}

void GS9::btnProcess(int inB) {
    // No win flag here: the win report ends the playing status, and that ends the presses.
    if (!isPlaying() || !has(arrText, inB, "arrText") || !has(arrCharactor, 0, "arrCharactor")) return;
    int* position = at(arrValue, inB, "arrValue");
    if (!position) return;
    // The letter's click is heard on every press, the winning one too.
    soundNumber();
    *position = stepRound(*position, static_cast<int>(arrCharactor.size()));
    show(inB);
    if (solved()) reportWin();
}

void GS9::show(int wheel) {
    const int* position = at(arrValue, wheel, "arrValue");
    const std::string* letter = position ? at(arrCharactor, *position, "arrCharactor") : nullptr;
    engine::Text* t = ref(arrText, wheel, "arrText");
    if (letter && t) t->setText(*letter);
}

bool GS9::solved() const { return allEqual(arrValue, arrAnswer); }

// ---- GS48: the coupled code -----------------------------------------------------------

void GS48::reflect(engine::Reflect<GS48>& r) {
    r.field("arrText", &GS48::arrText)
        .field("arrValue", &GS48::arrValue)
        .field("arrAnswer", &GS48::arrAnswer)
        .handler("btnGames", &GS48::btnGames);
}
ENGINE_COMPONENT(GS48);

void GS48::awake() {
    Puzzle::awake();
    showAll();
}

void GS48::checkData(DataCheck& check) const {
    check.length(arrValue, WHEELS, "arrValue");
    check.length(arrAnswer, WHEELS, "arrAnswer");
    check.length(arrText, WHEELS, "arrText");
    check.refs(arrText, "arrText");
    inRange(check, arrValue, 10, "arrValue");
    inRange(check, arrAnswer, 10, "arrAnswer");
}

void GS48::btnGames(int inB) {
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

void GS48::showAll() {
    for (int w = 0; w < WHEELS; ++w) {
        const int* digit = at(arrValue, w, "arrValue");
        engine::Text* t = ref(arrText, w, "arrText");
        if (digit && t) t->setText(std::to_string(*digit));
    }
}

bool GS48::solved() const { return arrAnswer.size() >= WHEELS && allEqual(arrValue, arrAnswer); }

// ---- GS54: the colour wheels ----------------------------------------------------------

void GS54::reflect(engine::Reflect<GS54>& r) {
    r.field("arrS", &GS54::arrS)
        .field("arrImg", &GS54::arrImg)
        .field("arrValue", &GS54::arrValue)
        .field("arrAnswer", &GS54::arrAnswer)
        .handler("btnGames", &GS54::btnGames);
}
ENGINE_COMPONENT(GS54);

// The wheels draw nothing when they are created: the template shows the start.
void GS54::checkData(DataCheck& check) const {
    check.length(arrS, 1, "arrS");
    check.length(arrAnswer, arrValue.size(), "arrAnswer");
    check.length(arrImg, arrValue.size(), "arrImg");
    check.refs(arrImg, "arrImg");
    const int colours = static_cast<int>(arrS.size());
    inRange(check, arrValue, colours, "arrValue");
    inRange(check, arrAnswer, colours, "arrAnswer");
    check.shownPictures(arrImg, "arrImg", [&](size_t i) -> const engine::Picture* {
        if (i >= arrValue.size() || arrValue[i] < 0 || arrValue[i] >= colours) return nullptr;
        return &arrS[static_cast<size_t>(arrValue[i])];
    });
}

void GS54::btnGames(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg") || !has(arrS, 0, "arrS")) return;
    int* position = at(arrValue, inB, "arrValue");
    if (!position) return;
    soundButton();
    *position = stepRound(*position, static_cast<int>(arrS.size()));
    if (engine::Image* img = ref(arrImg, inB, "arrImg")) img->picture = arrS[static_cast<size_t>(*position)];
    if (solved()) reportWin();
}

// Every wheel shows its colour of the answer (the answers hold one for each wheel).
bool GS54::solved() const { return allEqual(arrAnswer, arrValue); }

ENGINE_COMPONENT(GS14);

}  // namespace game
