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
    if (!check.length(arrValue, SIZE * SIZE, "arrValue")) return;
    // Shifts only move colours about: unless each colour is there five times, no column can
    // ever be one colour.
    std::vector<int> count(SIZE, 0);
    for (size_t i = 0; i < SIZE * SIZE; ++i)
        if (check.range(arrValue[i], 0, static_cast<int>(std::max<size_t>(pictures.size(), SIZE)), "arrValue", i) &&
            arrValue[i] < SIZE)
            ++count[static_cast<size_t>(arrValue[i])];
    for (int c = 0; c < SIZE; ++c)
        if (count[static_cast<size_t>(c)] != SIZE)
            check.fault("arrValue", "holds colour " + std::to_string(c) + " " +
                                        std::to_string(count[static_cast<size_t>(c)]) + " times, needs " +
                                        std::to_string(SIZE));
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
    for (int c : line)
        if (!has(arrValue, c, "arrValue")) return;
    // line[0] takes line[1], ..., the last takes the kept first.
    const int kept = arrValue[static_cast<size_t>(line[0])];
    for (int k = 0; k + 1 < SIZE; ++k)
        arrValue[static_cast<size_t>(line[k])] = arrValue[static_cast<size_t>(line[k + 1])];
    arrValue[static_cast<size_t>(line[SIZE - 1])] = kept;
}

// A line index outside 0..4 names no line: nothing moves.
void LineShift::rotateColumnUp(int c) {
    if (c < 0 || c >= SIZE) return;
    rotateCells({5 * c, 5 * c + 1, 5 * c + 2, 5 * c + 3, 5 * c + 4});
}
void LineShift::rotateColumnDown(int c) {
    if (c < 0 || c >= SIZE) return;
    rotateCells({5 * c + 4, 5 * c + 3, 5 * c + 2, 5 * c + 1, 5 * c});
}
void LineShift::rotateRowLeft(int r) {
    if (r < 0 || r >= SIZE) return;
    rotateCells({r, r + 5, r + 10, r + 15, r + 20});
}
void LineShift::rotateRowRight(int r) {
    if (r < 0 || r >= SIZE) return;
    rotateCells({r + 20, r + 15, r + 10, r + 5, r});
}

void LineShift::showCells() {
    for (size_t i = 0; i < arrValue.size() && i < cells.size(); ++i) {
        engine::Image* img = cells[i].get();
        const engine::Picture* p = img ? at(pictures, arrValue[i], "arrSpri") : nullptr;
        if (p) img->picture = *p;
    }
}

void LineShift::judgeBoard() {
    for (int c = 0; c < SIZE; ++c)
        for (int r = 0; r < SIZE; ++r) {
            const int* v = at(arrValue, 5 * c + r, "arrValue");
            if (!v || *v != c) return;
        }
    reportWin();
}

}  // namespace game
