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
    // A board whose data has faults is left as its template shows it.
    if (takesCalls()) showCells();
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
    check.handlerArgs("btnGames", n);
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
    if (cells[cell] != DOT) return false;
    const engine::Vec2 p = gridPoint(cell, columns);
    return std::any_of(directions.begin(), directions.end(), [&](engine::Vec2 d) { return canJump(p, d); });
}

void PegBoard::judgeBoard() {
    const auto count = std::count(cells.begin(), cells.begin() + cellCount(), DOT);
    bool movable = false;
    for (int i = 0; i < cellCount(); ++i) movable = movable || canJumpFrom(i);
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
    for (int c : resetEmpty()) cells[c] = EMPTY;
}

void PegBoard::showCells() {
    for (int i = 0; i < cellCount(); ++i) images[i]->picture = pictures[cells[i]];
}

void PegBoard::press(int cell) {
    if (isWin) return;
    soundNumber();
    // A stuck board waiting for its reset takes no moves.
    if (resetIn > 0) return;
    const int tapped = cells[cell];
    if (tapped == DOT) {
        clearMarks();
        const engine::Vec2 p = gridPoint(cell, columns);
        for (const engine::Vec2& d : directions)
            if (canJump(p, d)) {
                selected = cell;
                const engine::Vec2 to = p + d * 2.0f;
                cells[cellIndex(to, columns)] = MARK;
            }
        showCells();
    } else if (tapped == MARK && selected >= 0) {
        cells[selected] = EMPTY;
        cells[(cell + selected) / 2] = EMPTY;
        cells[cell] = DOT;
        // The selection ends with its jump: a mark left standing would be a jump with no dot
        // to make it, and a cell the end-of-jump test took for full.
        clearMarks();
        judgeBoard();
        showCells();
    }
}

}  // namespace game
