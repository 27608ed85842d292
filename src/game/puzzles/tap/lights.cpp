#include "game/puzzles/tap/lights.h"

#include <string>

#include "engine/log.h"

namespace game {

namespace {

using Lights = std::vector<engine::Ref<engine::Image>>;

// None of the three draws its lights when it is created: the template shows the start. A
// light authored in the other state would have the player see one puzzle and play another,
// so each light that disagrees gets a line in the debug log (nothing is redrawn).
template <class WantedPicture>
void checkShownStart(const std::string& where, const Lights& lights, WantedPicture wanted) {
    for (size_t i = 0; i < lights.size(); ++i) {
        const engine::Image* img = lights[i].get();
        const engine::Picture* want = wanted(i);
        if (img && want && img->picture != *want)
            engine::logOnce(where + ": arrImg[" + std::to_string(i) + "] shows '" + img->picture.name +
                            "' but starts as '" + want->name + "' (a fault of the template)");
    }
}

void show(const Lights& lights, size_t index, const engine::Picture& picture) {
    if (engine::Image* img = lights[index].get()) img->picture = picture;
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
    // Every wanted light needs a state and a picture; a shorter list can never be solved.
    if (inAmount > 0) {
        has(arrValue, inAmount - 1, "arrValue");
        has(arrImg, inAmount - 1, "arrImg");
    }
    checkShownStart(templateName() + ": GS2", arrImg, [this](size_t i) -> const engine::Picture* {
        if (i >= arrValue.size()) return nullptr;
        return arrValue[i] == 1 ? &imgOn : &imgOff;
    });
}

void GS2::btnButton(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg")) return;
    int* value = at(arrValue, inB, "arrValue");
    if (!value) return;
    *value = *value == 1 ? 0 : 1;
    show(arrImg, static_cast<size_t>(inB), *value == 1 ? imgOn : imgOff);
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
    inAmount = static_cast<int>(arrAnswer.size());
    // An order shorter than six, or one naming a light that is not there, cannot be finished.
    has(arrAnswer, ORDER_LENGTH - 1, "arrAnswer");
    for (int i = 0; i < ORDER_LENGTH && i < inAmount; ++i) has(arrImg, arrAnswer[static_cast<size_t>(i)], "arrImg");
    checkShownStart(templateName() + ": GS11", arrImg, [this](size_t) { return &imgOff; });
}

void GS11::btnButton(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg")) return;
    const int* next = at(arrAnswer, inButton, "arrAnswer");
    if (next && inB == *next) {
        show(arrImg, static_cast<size_t>(inB), imgOn);
        ++inButton;
    } else {
        // A wrong press starts the order over and does not count itself, even when it is
        // the first light of the order: the player sees every light go dark and begins again.
        inButton = 0;
        for (size_t i = 0; i < arrImg.size(); ++i) show(arrImg, i, imgOff);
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
    // An attempt is two presses: both lists need room for the pair.
    has(arrValue, 1, "arrValue");
    has(arrAnswer, 1, "arrAnswer");
    checkShownStart(templateName() + ": GS16", arrImg, [this](size_t) { return &mSpriOn; });
}

void GS16::btnGames(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg")) return;
    int* slot = at(arrValue, inI, "arrValue");
    if (!slot) return;
    show(arrImg, static_cast<size_t>(inB), mSpriteOff);
    *slot = inB;
    if (++inI < 2) return;
    if (pairIsWanted()) {
        reportWin();
        return;
    }
    // The wrong pair lights up again; the other lights never went out.
    inI = 0;
    show(arrImg, static_cast<size_t>(arrValue[0]), mSpriOn);
    show(arrImg, static_cast<size_t>(arrValue[1]), mSpriOn);
}

bool GS16::pairIsWanted() const {
    const int* a = at(arrAnswer, 0, "arrAnswer");
    const int* b = at(arrAnswer, 1, "arrAnswer");
    if (!a || !b) return false;
    return (arrValue[0] == *a && arrValue[1] == *b) || (arrValue[0] == *b && arrValue[1] == *a);
}

}  // namespace game
