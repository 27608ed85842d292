#include "game/puzzles/draw/cards.h"

#include "engine/resources.h"
#include "engine/world.h"
#include "game/progress/control_data.h"

namespace game {

using CG = ControlGames;

// ---- MemoryCard: one card ------------------------------------------------------------------

void MemoryCard::reflect(engine::Reflect<MemoryCard>& r) {
    (void)r;
}
ENGINE_COMPONENT_AS(MemoryCard, "GS26Obj");

void MemoryCard::awake() {
    turnSpeed = 6;
    state_ = FACE_DOWN;
    // The image keeps its authored back until the card first turns.
    backSide.name = BACK_PICTURE;
    faceSide.name = facePicture(kind_);
}

void MemoryCard::setKind(int i) {
    kind_ = i;
    faceSide.name = facePicture(i);
}

void MemoryCard::turnUp() {
    if (fixed_) return;
    state_ = BACK_SHRINKING;
    turning = true;
}

void MemoryCard::fixFaceUp() {
    fixed_ = true;
    state_ = BACK_SHRINKING;
    turning = true;
}

void MemoryCard::turnDown() {
    if (fixed_ || state_ != FACE_UP) return;
    state_ = FACE_SHRINKING;
    turning = true;
}

void MemoryCard::update(float dt) {
    if (!turning) return;
    switch (state_) {
        case BACK_SHRINKING:
            shrink(dt, faceSide, FACE_GROWING);
            break;
        case FACE_GROWING:
            grow(dt, FACE_UP);
            break;
        case FACE_SHRINKING:
            shrink(dt, backSide, BACK_GROWING);
            break;
        case BACK_GROWING:
            grow(dt, FACE_DOWN);
            break;
        default:
            break;
    }
}

void MemoryCard::shrink(float dt, const engine::Picture& next, int nextState) {
    const float x = object().scale.x - turnSpeed * dt;
    if (x < 0) {
        // The edge: the other side shows, and the scale of this frame stays.
        show(next);
        state_ = nextState;
        return;
    }
    object().scale.x = x;
}

void MemoryCard::grow(float dt, int endState) {
    const float x = object().scale.x + turnSpeed * dt;
    if (x > 1) {
        object().scale.x = 1;
        state_ = endState;
        return;
    }
    object().scale.x = x;
}

void MemoryCard::show(const engine::Picture& p) {
    if (auto* img = object().getComponent<engine::Image>()) img->picture = p;
}

// ---- MemoryCards: the table --------------------------------------------------------------------

void MemoryCards::reflect(engine::Reflect<MemoryCards>& r) {
    r.field("arrImage", &MemoryCards::cardImages)
        .field("arrValue", &MemoryCards::kinds)
        .handler("btnGames", &MemoryCards::press)
        .handler("runLoadData", &MemoryCards::runLoadData)
        .handler("closeItemFalse", &MemoryCards::turnBackWrongPair)
        .handler("closeWin", &MemoryCards::judgeTable);
}
ENGINE_COMPONENT_AS(MemoryCards, "GS26");

void MemoryCards::awake() {
    Puzzle::awake();
    closingWrongPair = false;
    isWon = false;
    isWin = true;  // input opens with runLoadData
    object().tag = CG::TAG_GAMES;
    firstOfPair = wrongFirst = wrongSecond = -1;
    // A table whose data has faults is left as the template shows it, and never opens.
    if (!takesCalls()) return;
    deal();
    invoke(&MemoryCards::runLoadData, OPEN_DELAY);
}

void MemoryCards::deal() {
    const int n = static_cast<int>(kinds.size());
    for (int i = 0; i < n; ++i) kinds[i] = i / 2;
    for (int k = 0; k < SWAPS && n > 0; ++k) {
        const int a = engine::world().randomRange(0, n);
        const int b = engine::world().randomRange(0, n);
        if (a != b) std::swap(kinds[a], kinds[b]);
    }
    // The cards are children of this object and wake after it, with the faces dealt here; a
    // card told its kind later takes the new face all the same.
    for (int i = 0; i < n; ++i) card(i)->setKind(kinds[i]);
}

MemoryCard* MemoryCards::card(int i) const {
    return cardOn(*cardImages[i]);
}

MemoryCard* MemoryCards::cardOn(const engine::Image& image) {
    return image.object().getComponent<MemoryCard>();
}

void MemoryCards::runLoadData() {
    // The hint panel calls this directly; a table with faults takes no hint either.
    if (isWon || !takesCalls()) return;
    isWin = false;
    const int s = ControlData::getLevelStatus(CG::mLevel);
    if (s != CG::LEVEL_HINT && s != CG::LEVEL_SKIP && s != CG::LEVEL_WIN && s != CG::LEVEL_WIN_PERFECT_HINT) return;
    for (const auto& image : cardImages) {
        MemoryCard* c = cardOn(*image);
        if (c->kind() < FIXED_KINDS)
            c->fixFaceUp();
        else
            c->turnDown();
    }
    dropFirstCardIfDown();
}

void MemoryCards::dropFirstCardIfDown() {
    if (firstOfPair != -1 && !card(firstOfPair)->isTurnedUp()) firstOfPair = -1;
}

void MemoryCards::press(int i) {
    if (isWin || closingWrongPair || i == wrongFirst || i == wrongSecond) return;
    MemoryCard* pressed = card(i);
    if (!pressed->canTurnUp()) return;
    dropFirstCardIfDown();
    if (firstOfPair == -1) {
        firstOfPair = i;
        pressed->turnUp();
        soundNumber();
        return;
    }
    if (i == firstOfPair) return;
    pressed->turnUp();
    if (card(firstOfPair)->kind() != pressed->kind()) {
        wrongFirst = firstOfPair;
        wrongSecond = i;
        invoke(&MemoryCards::turnBackWrongPair, CLOSE_DELAY);
        closingWrongPair = true;
        firstOfPair = -1;
        soundButton();
        return;
    }
    firstOfPair = wrongFirst = wrongSecond = -1;
    invoke(&MemoryCards::judgeTable, CLOSE_DELAY);
    soundNumber();
}

void MemoryCards::turnBackWrongPair() {
    closingWrongPair = false;
    if (wrongFirst >= 0 && wrongSecond >= 0) {
        card(wrongFirst)->turnDown();
        card(wrongSecond)->turnDown();
        wrongFirst = wrongSecond = -1;
    }
    // The pairs found before turn back too: only a run without a wrong pair wins.
    for (const auto& image : cardImages) cardOn(*image)->turnDown();
}

void MemoryCards::judgeTable() {
    // Two right pairs a moment apart each judge the table; the win is reported once.
    if (isWon) return;
    for (const auto& image : cardImages)
        if (!cardOn(*image)->showsFace()) return;
    isWon = true;
    isWin = true;
    CG::sendGameWin();
}

void MemoryCards::checkData(DataCheck& check) const {
    const size_t n = kinds.size();
    if (n % 2 != 0) check.fault("arrValue", "has " + std::to_string(n) + " entries: the cards cannot all pair");
    // The win is judged after a right pair only, so the hint must leave a kind to find.
    if (n <= 2 * FIXED_KINDS)
        check.fault("arrValue", "has " + std::to_string(n) + " entries: the hint would leave no pair to find");
    if (cardImages.size() != n)
        check.fault("arrImage",
                    "has " + std::to_string(cardImages.size()) + " cards for " + std::to_string(n) + " kinds");
    check.refs(cardImages, "arrImage");
    const int cards = static_cast<int>(n);
    check.handlerArgs("btnGames", 0, cards);
    for (size_t i = 0; i < cardImages.size(); ++i)
        if (const engine::Image* img = cardImages[i].get())
            if (!img->object().getComponent<MemoryCard>())
                check.fault("arrImage[" + std::to_string(i) + "]", "carries no GS26Obj");
    const engine::Picture back{MemoryCard::BACK_PICTURE};
    check.shownPictures(cardImages, "arrImage", [&back](size_t) { return &back; });
    engine::Vec2 size;
    if (!engine::resources().nativeSize(back.name, size))
        check.fault("arrImage", "the back " + back.name + " is missing");
    for (int k = 0; k < cards / 2; ++k)
        if (!engine::resources().nativeSize(MemoryCard::facePicture(k), size))
            check.fault("arrValue", "kind " + std::to_string(k) + " has no face " + MemoryCard::facePicture(k));
}

}  // namespace game
