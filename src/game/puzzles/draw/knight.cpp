#include "game/puzzles/draw/knight.h"

#include <cmath>
#include <string>

#include "game/puzzles/draw/board_layout.h"

namespace game {

void KnightsTour::reflect(engine::Reflect<KnightsTour>& r) {
    r.field("numW", &KnightsTour::columns)
        .field("numH", &KnightsTour::rows)
        .field("arrImg", &KnightsTour::arrImg)
        .field("arrSpri", &KnightsTour::pictures)
        .field("arrNeibor", &KnightsTour::moves)
        .handler("btnGames", &KnightsTour::press)
        .handler("reloadImgGames", &KnightsTour::showBoard);
}
ENGINE_COMPONENT_AS(KnightsTour, "GS49");

void KnightsTour::awake() {
    Puzzle::awake();
    resetIn = 0;
    squares.assign(static_cast<size_t>(std::max(0, columns * rows)), FREE);
    // A board whose data has faults is left as the template shows it.
    if (!takesCalls()) return;
    resetData();
    showBoard();
}

void KnightsTour::update(float dt) {
    if (resetIn <= 0) return;
    resetIn -= dt;
    if (resetIn <= 0) {
        resetData();
        showBoard();
    }
}

bool KnightsTour::isInMatrix(engine::Vec2 point) const {
    return Puzzle::isInMatrix(point, columns, rows);
}

void KnightsTour::resetData() {
    for (int& c : squares) c = FREE;
    // The knight is not on the board yet: the lower-left square is the only one to put it on.
    squares[0] = REACH;
}

void KnightsTour::showBoard() {
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            const int i = col + columns * row;
            const int c = squares[i];
            // Free squares keep the board's chequer; the others show what happened there.
            arrImg[i]->picture = pictures[c == FREE ? (col + row) % 2 : c + 1];
        }
}

void KnightsTour::press(int inB) {
    if (isWin) return;
    // Every tap clicks, a square that cannot be entered too (also through the dead end).
    soundNumber();
    if (squares[inB] != REACH) return;
    for (int& c : squares) {
        if (c == REACH)
            c = FREE;
        else if (c == KNIGHT)
            c = VISITED;
    }
    squares[inB] = KNIGHT;
    checkNewPoint(gridPoint(inB, columns));
    showBoard();
}

void KnightsTour::checkNewPoint(engine::Vec2 point) {
    bool moved = false;
    for (const engine::Vec2& offset : moves) {
        const engine::Vec2 q = point + offset;
        if (!isInMatrix(q)) continue;
        int& c = squares[cellIndex(q, columns)];
        if (c == FREE) {
            c = REACH;
            moved = true;
        }
    }
    if (moved) return;
    for (int c : squares)
        if (c == FREE) {
            // Stuck with squares left: the dead end stays in sight, then the tour starts again.
            resetIn = 1;
            setback();
            return;
        }
    reportWin();
}

void KnightsTour::checkData(DataCheck& check) const {
    if (columns < 1 || rows < 1) {
        check.fault("numW", "the board is " + std::to_string(columns) + " x " + std::to_string(rows));
        return;
    }
    check.length(arrImg, static_cast<size_t>(columns * rows), "arrImg");
    check.handlerArgs("btnGames", 0, columns * rows);
    check.refs(arrImg, "arrImg");
    check.length(pictures, 5, "arrSpri");
    if (moves.empty()) check.fault("arrNeibor", "has no moves: the knight can never leave its first square");
    for (size_t i = 0; i < moves.size(); ++i) {
        const engine::Vec2 d = moves[i];
        if (std::floor(d.x) != d.x || std::floor(d.y) != d.y || (d.x == 0 && d.y == 0))
            check.fault("arrNeibor[" + std::to_string(i) + "]", "is no move from one square to another");
    }
    checkCellsAtTheirCells(check, object(), arrImg, columns, rows, "arrImg");
}

}  // namespace game
