#include "game/puzzles/tap/line_shift.h"

#include <algorithm>
#include <string>

#include "game/puzzles/kit.h"

namespace game {

void LineShift::reflect(engine::Reflect<LineShift>& r) {
    r.field("arrValue", &LineShift::arrValue)
        .field("arrSpri", &LineShift::pictures)
        .field("arrImgData", &LineShift::cells)
        .handler("btnTop", &LineShift::shiftUp)
        .handler("btnBottom", &LineShift::shiftDown)
        .handler("btnLeft", &LineShift::shiftLeft)
        .handler("btnRight", &LineShift::shiftRight);
}
ENGINE_COMPONENT_AS(LineShift, "GS41");

void LineShift::awake() {
    Puzzle::awake();
    // A grid with faults in its data takes no input and is left as authored.
    if (!takesCalls()) return;
    // The grid is authored solved; the same three rows are pushed out of place at every start.
    rotateRowRight(1);
    for (int i = 0; i < 3; ++i) rotateRowRight(2);
    rotateRowRight(3);
    showCells();
}

void LineShift::checkData(DataCheck& check) const {
    check.refs(cells, "arrImgData");
    check.length(cells, SIZE * SIZE, "arrImgData");
    check.length(pictures, SIZE, "arrSpri");
    // Every edge button names one of the five lines.
    for (const char* handler : {"btnTop", "btnBottom", "btnLeft", "btnRight"}) check.handlerArgs(handler, 0, SIZE);
    if (!check.length(arrValue, SIZE * SIZE, "arrValue")) return;
    // Shifts only move colours about: unless each colour is there five times, no column can
    // ever be one colour.
    std::vector<int> count(SIZE, 0);
    for (size_t i = 0; i < SIZE * SIZE; ++i)
        if (check.range(arrValue[i], 0, static_cast<int>(std::max<size_t>(pictures.size(), SIZE)), "arrValue", i) &&
            arrValue[i] < SIZE)
            ++count[arrValue[i]];
    for (int c = 0; c < SIZE; ++c)
        if (count[c] != SIZE)
            check.fault("arrValue", "holds colour " + std::to_string(c) + " " + std::to_string(count[c]) +
                                        " times, needs " + std::to_string(SIZE));
}

void LineShift::shiftUp(int column) {
    shift(&LineShift::rotateColumnUp, column);
}
void LineShift::shiftDown(int column) {
    shift(&LineShift::rotateColumnDown, column);
}
void LineShift::shiftLeft(int row) {
    shift(&LineShift::rotateRowLeft, row);
}
void LineShift::shiftRight(int row) {
    shift(&LineShift::rotateRowRight, row);
}

void LineShift::shift(void (LineShift::*rotation)(int), int line) {
    if (isWin) return;
    (this->*rotation)(line);
    showCells();
    judgeBoard();
}

void LineShift::rotateCells(const int (&line)[SIZE]) {
    // line[0] takes line[1], ..., the last takes the kept first.
    const int kept = arrValue[line[0]];
    for (int k = 0; k + 1 < SIZE; ++k) arrValue[line[k]] = arrValue[line[k + 1]];
    arrValue[line[SIZE - 1]] = kept;
}

void LineShift::rotateColumnUp(int c) {
    rotateCells({5 * c, 5 * c + 1, 5 * c + 2, 5 * c + 3, 5 * c + 4});
}
void LineShift::rotateColumnDown(int c) {
    rotateCells({5 * c + 4, 5 * c + 3, 5 * c + 2, 5 * c + 1, 5 * c});
}
void LineShift::rotateRowLeft(int r) {
    rotateCells({r, r + 5, r + 10, r + 15, r + 20});
}
void LineShift::rotateRowRight(int r) {
    rotateCells({r + 20, r + 15, r + 10, r + 5, r});
}

void LineShift::showCells() {
    for (size_t i = 0; i < SIZE * SIZE; ++i) cells[i]->picture = pictures[arrValue[i]];
}

void LineShift::judgeBoard() {
    for (int c = 0; c < SIZE; ++c)
        for (int r = 0; r < SIZE; ++r)
            if (arrValue[5 * c + r] != c) return;
    reportWin();
}

}  // namespace game
