#include "game/puzzles/move/pegs.h"

#include <algorithm>
#include <string>

#include "game/effects/countdown.h"
#include "game/puzzles/kit.h"

namespace game {

template <class Board>
void PegBoard::reflect(engine::Reflect<Board>& r) {
    r.field("numW", &PegBoard::numW)
        .field("numH", &PegBoard::numH)
        .field("arrS", &PegBoard::arrS)
        .field("arrImg", &PegBoard::arrImg)
        .field("arrValue", &PegBoard::arrValue)
        .field("arrDir", &PegBoard::arrDir)
        .handler("btnGames", &PegBoard::btnGames);
}
ENGINE_COMPONENT(GS45);
ENGINE_COMPONENT(GS47);

void PegBoard::awake() {
    Puzzle::awake();
    selected = -1;
    timeReset = 0;
    showCells();
}

void PegBoard::update(float dt) {
    if (timeReset <= 0) return;
    timeReset -= dt;
    if (!countdownDone(timeReset)) return;
    timeReset = 0;
    resetBoard();
    showCells();
}

void PegBoard::checkData(DataCheck& check) const {
    if (numW <= 0 || numH <= 0) {
        check.fault("numW", "the board is " + std::to_string(numW) + " x " + std::to_string(numH));
        return;
    }
    const size_t n = static_cast<size_t>(cells());
    if (check.length(arrValue, n, "arrValue"))
        for (size_t i = 0; i < n; ++i)
            if (arrValue[i] != EMPTY && arrValue[i] != DOT)
                check.fault("arrValue[" + std::to_string(i) + "]",
                            std::to_string(arrValue[i]) + " is neither an empty cell (0) nor a dot (2)");
    if (check.length(arrImg, n, "arrImg")) check.refs(arrImg, "arrImg");
    check.length(arrS, 3, "arrS");
    // Any order, but each of the four directions once: a missing one is a jump the player
    // sees and cannot make.
    const engine::Vec2 four[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    if (arrDir.size() != 4 || !std::is_permutation(arrDir.begin(), arrDir.end(), std::begin(four)))
        check.fault("arrDir", "must hold (1, 0), (-1, 0), (0, 1) and (0, -1), each once");
    for (int c : resetEmpty())
        if (c >= cells())
            check.fault("numW", "the reset empties cell " + std::to_string(c) + ", outside the " +
                                    std::to_string(cells()) + " cells of the board");
}

bool PegBoard::canJump(engine::Vec2 from, engine::Vec2 d) const {
    const engine::Vec2 over = from + d, to = from + d * 2.0f;
    // A landing mark is no empty cell.
    return isInMatrix(over, numW, numH) && isInMatrix(to, numW, numH) && value(over) == DOT && value(to) == EMPTY;
}

void PegBoard::clearMarks() {
    for (int& v : arrValue)
        if (v == MARK) v = EMPTY;
}

bool PegBoard::canJumpFrom(int cell) const {
    if (arrValue[static_cast<size_t>(cell)] != DOT) return false;
    const engine::Vec2 p = gridPoint(cell, numW);
    return std::any_of(arrDir.begin(), arrDir.end(), [&](engine::Vec2 d) { return canJump(p, d); });
}

void PegBoard::judgeBoard() {
    int count = 0;
    bool movable = false;
    for (int i = 0; i < cells(); ++i) {
        count += arrValue[static_cast<size_t>(i)] == DOT;
        movable = movable || canJumpFrom(i);
    }
    if (count < 2) {
        reportWin();
    } else if (!movable) {
        // The stuck board stays in sight for a moment, so that the player sees why it resets.
        timeReset = TIME_STUCK;
        setback();
    }
}

// Always the fixed layout, never the authored start.
void PegBoard::resetBoard() {
    std::fill(arrValue.begin(), arrValue.begin() + cells(), DOT);
    for (int c : resetEmpty())
        if (has(arrValue, c, "arrValue")) arrValue[static_cast<size_t>(c)] = EMPTY;
}

void PegBoard::showCells() {
    for (size_t i = 0; i < arrImg.size(); ++i) {
        engine::Image* img = arrImg[i].get();
        const int* v = at(arrValue, static_cast<int>(i), "arrValue");
        const engine::Picture* pic = v ? at(arrS, *v, "arrS") : nullptr;
        if (img && pic) img->picture = *pic;
    }
}

void PegBoard::btnGames(int inB) {
    if (isWin) return;
    // A board shorter than its size is a fault of the template: nothing is played on it.
    if (inB < 0 || inB >= cells() || !has(arrValue, cells() - 1, "arrValue")) {
        has(arrValue, inB, "arrValue");
        return;
    }
    soundNumber();
    // A stuck board waiting for its reset takes no moves.
    if (timeReset > 0) return;
    const int tapped = arrValue[static_cast<size_t>(inB)];
    if (tapped == DOT) {
        clearMarks();
        const engine::Vec2 p = gridPoint(inB, numW);
        for (const engine::Vec2& d : arrDir)
            if (canJump(p, d)) {
                selected = inB;
                const engine::Vec2 to = p + d * 2.0f;
                arrValue[static_cast<size_t>(cellIndex(to, numW))] = MARK;
            }
        showCells();
    } else if (tapped == MARK && selected >= 0) {
        arrValue[static_cast<size_t>(selected)] = EMPTY;
        arrValue[static_cast<size_t>((inB + selected) / 2)] = EMPTY;
        arrValue[static_cast<size_t>(inB)] = DOT;
        // The selection ends with its jump: a mark left standing would be a jump with no dot
        // to make it, and a cell the end-of-jump test took for full.
        clearMarks();
        judgeBoard();
        showCells();
    }
}

}  // namespace game
