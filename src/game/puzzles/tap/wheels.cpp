#include "game/puzzles/tap/wheels.h"

#include "engine/log.h"

namespace game {

namespace {

// The code lock and the colour wheels draw nothing when they are created: the template shows
// the start. A wheel authored to show something else would have the player read one code and
// turn another, so each wheel that disagrees leaves a line in the debug log.
void reportShownStart(const std::string& where, const char* list, size_t wheel, const std::string& shown,
                      const std::string& wanted) {
    if (shown == wanted) return;
    engine::logOnce(where + ": " + list + "[" + std::to_string(wheel) + "] shows '" + shown + "' but starts as '" +
                    wanted + "' (a fault of the template)");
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

void GS3::awake() {
    Puzzle::awake();
    inL = static_cast<int>(arrValue.size());
    if (inL == 0) return;
    // Every wheel needs a digit to reach and a text to show it; with less the lock never opens.
    has(arrAnswer, inL - 1, "arrAnswer");
    has(arrText, inL - 1, "arrText");
    for (int i = 0; i < inL && i < static_cast<int>(arrText.size()); ++i)
        if (const engine::Text* t = ref(arrText, i, "arrText"))
            reportShownStart(templateName() + ": " + typeName(), "arrText", static_cast<size_t>(i), t->text,
                             std::to_string(arrValue[static_cast<size_t>(i)]));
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

bool GS3::solved() const {
    for (int i = 0; i < inL; ++i) {
        const int* want = at(arrAnswer, i, "arrAnswer");
        if (!want || arrValue[static_cast<size_t>(i)] != *want) return false;
    }
    return true;
}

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

bool GS9::solved() const {
    for (int i = 0; i < mLenght; ++i) {
        const int* position = at(arrValue, i, "arrValue");
        if (!position || *position != arrAnswer[static_cast<size_t>(i)]) return false;
    }
    return true;
}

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
    has(arrValue, WHEELS - 1, "arrValue");
    has(arrAnswer, WHEELS - 1, "arrAnswer");
    showAll();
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

bool GS48::solved() const {
    for (int w = 0; w < WHEELS; ++w) {
        const int* digit = at(arrValue, w, "arrValue");
        const int* want = at(arrAnswer, w, "arrAnswer");
        if (!digit || !want || *digit != *want) return false;
    }
    return true;
}

// ---- GS54: the colour wheels ----------------------------------------------------------

void GS54::reflect(engine::Reflect<GS54>& r) {
    r.field("arrS", &GS54::arrS)
        .field("arrImg", &GS54::arrImg)
        .field("arrValue", &GS54::arrValue)
        .field("arrAnswer", &GS54::arrAnswer)
        .handler("btnGames", &GS54::btnGames);
}
ENGINE_COMPONENT(GS54);

void GS54::awake() {
    Puzzle::awake();
    const int wheels = static_cast<int>(arrValue.size());
    if (wheels == 0) return;
    has(arrAnswer, wheels - 1, "arrAnswer");
    has(arrImg, wheels - 1, "arrImg");
    for (int i = 0; i < wheels && i < static_cast<int>(arrImg.size()); ++i) {
        const engine::Image* img = ref(arrImg, i, "arrImg");
        const engine::Picture* start = at(arrS, arrValue[static_cast<size_t>(i)], "arrS");
        if (img && start)
            reportShownStart(templateName() + ": GS54", "arrImg", static_cast<size_t>(i), img->picture.name,
                             start->name);
    }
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

bool GS54::solved() const {
    for (size_t i = 0; i < arrValue.size(); ++i) {
        const int* want = at(arrAnswer, static_cast<int>(i), "arrAnswer");
        if (!want || arrValue[i] != *want) return false;
    }
    return true;
}

ENGINE_COMPONENT(GS14);

}  // namespace game
