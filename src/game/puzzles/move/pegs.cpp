#include "game/puzzles/move/pegs.h"

#include <algorithm>
#include <string>

#include "game/effects/countdown.h"
#include "game/puzzles/kit.h"

namespace game {

template <class Board>
void PegBoard::reflect(engine::Reflect<Board>& r) {
    r.field("numW", &PegBoard::columns)
        .field("numH", &PegBoard::rows)
        .field("arrS", &PegBoard::pictures)
        .field("arrImg", &PegBoard::images)
        .field("arrValue", &PegBoard::cells)
        .field("arrDir", &PegBoard::directions)
        .handler("btnGames", &PegBoard::press);
}
ENGINE_COMPONENT_AS(PegBoardOfLevel45, "GS45");
ENGINE_COMPONENT_AS(PegBoardOfLevel47, "GS47");

void PegBoard::awake() {
    Puzzle::awake();
    selected = -1;
    resetIn = 0;
    showCells();
}

void PegBoard::update(float dt) {
    if (resetIn <= 0) return;
    resetIn -= dt;
    if (!countdownDone(resetIn)) return;
    resetIn = 0;
    resetBoard();
    showCells();
}

void PegBoard::checkData(DataCheck& check) const {
    if (columns <= 0 || rows <= 0) {
        check.fault("numW", "the board is " + std::to_string(columns) + " x " + std::to_string(rows));
        return;
    }
    const size_t n = static_cast<size_t>(cellCount());
    if (check.length(cells, n, "arrValue"))
        for (size_t i = 0; i < n; ++i)
            if (cells[i] != EMPTY && cells[i] != DOT)
                check.fault("arrValue[" + std::to_string(i) + "]",
                            std::to_string(cells[i]) + " is neither an empty cell (0) nor a dot (2)");
    if (check.length(images, n, "arrImg")) check.refs(images, "arrImg");
    check.length(pictures, 3, "arrS");
    // Any order, but each of the four directions once: a missing one is a jump the player
    // sees and cannot make.
    const engine::Vec2 four[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    if (directions.size() != 4 || !std::is_permutation(directions.begin(), directions.end(), std::begin(four)))
        check.fault("arrDir", "must hold (1, 0), (-1, 0), (0, 1) and (0, -1), each once");
    for (int c : resetEmpty())
        if (c >= cellCount())
            check.fault("numW", "the reset empties cell " + std::to_string(c) + ", outside the " +
                                    std::to_string(cellCount()) + " cells of the board");
}

bool PegBoard::canJump(engine::Vec2 from, engine::Vec2 d) const {
    const engine::Vec2 over = from + d, to = from + d * 2.0f;
    // A landing mark is no empty cell.
    return isInMatrix(over, columns, rows) && isInMatrix(to, columns, rows) && value(over) == DOT && value(to) == EMPTY;
}

void PegBoard::clearMarks() {
    for (int& v : cells)
        if (v == MARK) v = EMPTY;
}

bool PegBoard::canJumpFrom(int cell) const {
    if (cells[static_cast<size_t>(cell)] != DOT) return false;
    const engine::Vec2 p = gridPoint(cell, columns);
    return std::any_of(directions.begin(), directions.end(), [&](engine::Vec2 d) { return canJump(p, d); });
}

void PegBoard::judgeBoard() {
    int count = 0;
    bool movable = false;
    for (int i = 0; i < cellCount(); ++i) {
        count += cells[static_cast<size_t>(i)] == DOT;
        movable = movable || canJumpFrom(i);
    }
    if (count < 2) {
        reportWin();
    } else if (!movable) {
        // The stuck board stays in sight for a moment, so that the player sees why it resets.
        resetIn = TIME_STUCK;
        setback();
    }
}

// Always the fixed layout, never the authored start.
void PegBoard::resetBoard() {
    std::fill(cells.begin(), cells.begin() + cellCount(), DOT);
    for (int c : resetEmpty())
        if (has(cells, c, "arrValue")) cells[static_cast<size_t>(c)] = EMPTY;
}

void PegBoard::showCells() {
    for (size_t i = 0; i < images.size(); ++i) {
        engine::Image* img = images[i].get();
        const int* v = at(cells, static_cast<int>(i), "arrValue");
        const engine::Picture* pic = v ? at(pictures, *v, "arrS") : nullptr;
        if (img && pic) img->picture = *pic;
    }
}

void PegBoard::press(int cell) {
    if (isWin) return;
    // A board shorter than its size is a fault of the template: nothing is played on it.
    if (cell < 0 || cell >= cellCount() || !has(cells, cellCount() - 1, "arrValue")) {
        has(cells, cell, "arrValue");
        return;
    }
    soundNumber();
    // A stuck board waiting for its reset takes no moves.
    if (resetIn > 0) return;
    const int tapped = cells[static_cast<size_t>(cell)];
    if (tapped == DOT) {
        clearMarks();
        const engine::Vec2 p = gridPoint(cell, columns);
        for (const engine::Vec2& d : directions)
            if (canJump(p, d)) {
                selected = cell;
                const engine::Vec2 to = p + d * 2.0f;
                cells[static_cast<size_t>(cellIndex(to, columns))] = MARK;
            }
        showCells();
    } else if (tapped == MARK && selected >= 0) {
        cells[static_cast<size_t>(selected)] = EMPTY;
        cells[static_cast<size_t>((cell + selected) / 2)] = EMPTY;
        cells[static_cast<size_t>(cell)] = DOT;
        // The selection ends with its jump: a mark left standing would be a jump with no dot
        // to make it, and a cell the end-of-jump test took for full.
        clearMarks();
        judgeBoard();
        showCells();
    }
}

}  // namespace game
