#include "game/puzzles/draw/cards.h"

#include "engine/resources.h"
#include "engine/world.h"
#include "game/progress/control_data.h"

namespace game {

using CG = ControlGames;

// ---- GS26Obj: one card ------------------------------------------------------------------

void GS26Obj::reflect(engine::Reflect<GS26Obj>& r) {
    (void)r;
}
ENGINE_COMPONENT(GS26Obj);

void GS26Obj::awake() {
    mRatio = 6;
    inS = INS_BG;
    mRT = &object();
    // The image keeps its authored back until the card first turns.
    mS_Bg.name = BACK_PICTURE;
    mS_Sel.name = facePicture(inID);
}

void GS26Obj::setID(int i) {
    inID = i;
    mS_Sel.name = facePicture(i);
}

void GS26Obj::setOpenTrue() {
    if (isOpenForever) return;
    inS = INS_BG_SUB;
    isUpdate = true;
}

void GS26Obj::setOpenForever() {
    isOpenForever = true;
    inS = INS_BG_SUB;
    isUpdate = true;
}

void GS26Obj::setClose() {
    if (isOpenForever || inS != INS_ITEM) return;
    inS = INS_ITEM_SUB;
    isUpdate = true;
}

void GS26Obj::update(float dt) {
    if (!isUpdate || !mRT) return;
    switch (inS) {
        case INS_BG_SUB:
            shrink(dt, mS_Sel, INS_ITEM_ADD);
            break;
        case INS_ITEM_ADD:
            grow(dt, INS_ITEM);
            break;
        case INS_ITEM_SUB:
            shrink(dt, mS_Bg, INS_BG_ADD);
            break;
        case INS_BG_ADD:
            grow(dt, INS_BG);
            break;
        default:
            break;
    }
}

void GS26Obj::shrink(float dt, const engine::Picture& next, int nextState) {
    const float x = mRT->scale.x - mRatio * dt;
    if (x < 0) {
        // The edge: the other side shows, and the scale of this frame stays.
        show(next);
        inS = nextState;
        return;
    }
    mRT->scale.x = x;
}

void GS26Obj::grow(float dt, int endState) {
    const float x = mRT->scale.x + mRatio * dt;
    if (x > 1) {
        mRT->scale.x = 1;
        inS = endState;
        return;
    }
    mRT->scale.x = x;
}

void GS26Obj::show(const engine::Picture& p) {
    if (auto* img = object().getComponent<engine::Image>()) img->picture = p;
}

// ---- GS26: the table --------------------------------------------------------------------

void GS26::reflect(engine::Reflect<GS26>& r) {
    r.field("arrImage", &GS26::arrImage)
        .field("arrValue", &GS26::arrValue)
        .handler("btnGames", &GS26::btnGames)
        .handler("runLoadData", &GS26::runLoadData)
        .handler("closeItemFalse", &GS26::closeItemFalse)
        .handler("closeWin", &GS26::closeWin);
}
ENGINE_COMPONENT(GS26);

void GS26::awake() {
    Puzzle::awake();
    isCloseItem = false;
    isWon = false;
    isWin = true;  // input opens with runLoadData
    object().tag = CG::TAG_GAMES;
    ID = inC0 = inC1 = -1;
    deal();
    invoke(&GS26::runLoadData, OPEN_DELAY);
}

void GS26::deal() {
    const int n = static_cast<int>(arrValue.size());
    for (int i = 0; i < n; ++i) arrValue[static_cast<size_t>(i)] = i / 2;
    for (int k = 0; k < SWAPS && n > 0; ++k) {
        const int a = engine::world().randomRange(0, n);
        const int b = engine::world().randomRange(0, n);
        if (a != b) std::swap(arrValue[static_cast<size_t>(a)], arrValue[static_cast<size_t>(b)]);
    }
    // The cards are children of this object and wake after it, with the faces dealt here; a
    // card told its kind later takes the new face all the same.
    for (int i = 0; i < n; ++i)
        if (GS26Obj* c = card(i)) c->setID(arrValue[static_cast<size_t>(i)]);
}

GS26Obj* GS26::card(int i) const {
    engine::Image* img = ref(arrImage, i, "arrImage");
    return img ? img->object().getComponent<GS26Obj>() : nullptr;
}

void GS26::runLoadData() {
    if (isWon) return;
    isWin = false;
    const int s = ControlData::getLevelStatus(CG::mLevel);
    if (s != CG::LEVEL_HINT && s != CG::LEVEL_SKIP && s != CG::LEVEL_WIN && s != CG::LEVEL_WIN_PERFECT_HINT) return;
    for (size_t i = 0; i < arrImage.size(); ++i) {
        GS26Obj* c = card(static_cast<int>(i));
        if (!c) continue;
        if (c->kind() < FIXED_KINDS)
            c->setOpenForever();
        else
            c->setClose();
    }
    dropFirstCardIfDown();
}

void GS26::dropFirstCardIfDown() {
    if (ID == -1) return;
    const GS26Obj* first = card(ID);
    if (!first || !first->isTurnedUp()) ID = -1;
}

void GS26::btnGames(int inB) {
    if (isWin || isCloseItem || inB == inC0 || inB == inC1) return;
    GS26Obj* pressed = card(inB);
    if (!pressed || !pressed->isCanOpen()) return;
    dropFirstCardIfDown();
    if (ID == -1) {
        ID = inB;
        pressed->setOpenTrue();
        soundNumber();
        return;
    }
    if (inB == ID) return;
    pressed->setOpenTrue();
    GS26Obj* first = card(ID);
    if (!first || first->kind() != pressed->kind()) {
        inC0 = ID;
        inC1 = inB;
        invoke(&GS26::closeItemFalse, CLOSE_DELAY);
        isCloseItem = true;
        ID = -1;
        soundButton();
        return;
    }
    ID = inC0 = inC1 = -1;
    invoke(&GS26::closeWin, CLOSE_DELAY);
    soundNumber();
}

void GS26::closeItemFalse() {
    isCloseItem = false;
    if (inC0 >= 0 && inC1 >= 0) {
        if (GS26Obj* c = card(inC0)) c->setClose();
        if (GS26Obj* c = card(inC1)) c->setClose();
        inC0 = inC1 = -1;
    }
    // The pairs found before turn back too: only a run without a wrong pair wins.
    for (size_t i = 0; i < arrImage.size(); ++i)
        if (GS26Obj* c = card(static_cast<int>(i))) c->setClose();
}

void GS26::closeWin() {
    // Two right pairs a moment apart each judge the table; the win is reported once.
    if (isWon) return;
    for (size_t i = 0; i < arrImage.size(); ++i) {
        const GS26Obj* c = card(static_cast<int>(i));
        if (!c || !c->isWin()) return;
    }
    isWon = true;
    isWin = true;
    CG::sendGameWin();
}

void GS26::checkData(DataCheck& check) const {
    const size_t n = arrValue.size();
    if (n % 2 != 0) check.fault("arrValue", "has " + std::to_string(n) + " entries: the cards cannot all pair");
    // The win is judged after a right pair only, so the hint must leave a kind to find.
    if (n <= 2 * FIXED_KINDS)
        check.fault("arrValue", "has " + std::to_string(n) + " entries: the hint would leave no pair to find");
    if (arrImage.size() != n)
        check.fault("arrImage",
                    "has " + std::to_string(arrImage.size()) + " cards for " + std::to_string(n) + " kinds");
    check.refs(arrImage, "arrImage");
    for (size_t i = 0; i < arrImage.size(); ++i)
        if (const engine::Image* img = arrImage[i].get())
            if (!img->object().getComponent<GS26Obj>())
                check.fault("arrImage[" + std::to_string(i) + "]", "carries no GS26Obj");
    const engine::Picture back{GS26Obj::BACK_PICTURE};
    check.shownPictures(arrImage, "arrImage", [&back](size_t) { return &back; });
    engine::Vec2 size;
    if (!engine::resources().nativeSize(back.name, size))
        check.fault("arrImage", "the back " + back.name + " is missing");
    for (size_t k = 0; k < n / 2; ++k)
        if (!engine::resources().nativeSize(GS26Obj::facePicture(static_cast<int>(k)), size))
            check.fault("arrValue",
                        "kind " + std::to_string(k) + " has no face " + GS26Obj::facePicture(static_cast<int>(k)));
}

}  // namespace game
