#include "game/puzzles/tap/line_shift.h"

#include <algorithm>
#include <string>

#include "game/puzzles/kit.h"

namespace game {

void GS41::reflect(engine::Reflect<GS41>& r) {
    r.field("arrValue", &GS41::arrValue)
        .field("arrSpri", &GS41::arrSpri)
        .field("arrImgData", &GS41::arrImgData)
        .handler("btnTop", &GS41::btnTop)
        .handler("btnBottom", &GS41::btnBottom)
        .handler("btnLeft", &GS41::btnLeft)
        .handler("btnRight", &GS41::btnRight);
}
ENGINE_COMPONENT(GS41);

void GS41::awake() {
    Puzzle::awake();
    // The grid is authored solved; the same three rows are pushed out of place at every start.
    mLoadRight(1);
    for (int i = 0; i < 3; ++i) mLoadRight(2);
    mLoadRight(3);
    reloadImg();
}

void GS41::checkData(DataCheck& check) const {
    check.refs(arrImgData, "arrImgData");
    check.length(arrImgData, SIZE * SIZE, "arrImgData");
    check.length(arrSpri, SIZE, "arrSpri");
    if (!check.length(arrValue, SIZE * SIZE, "arrValue")) return;
    // Shifts only move colours about: unless each colour is there five times, no column can
    // ever be one colour.
    std::vector<int> count(SIZE, 0);
    for (size_t i = 0; i < SIZE * SIZE; ++i)
        if (check.range(arrValue[i], 0, static_cast<int>(std::max<size_t>(arrSpri.size(), SIZE)), "arrValue", i) &&
            arrValue[i] < SIZE)
            ++count[static_cast<size_t>(arrValue[i])];
    for (int c = 0; c < SIZE; ++c)
        if (count[static_cast<size_t>(c)] != SIZE)
            check.fault("arrValue", "holds colour " + std::to_string(c) + " " +
                                        std::to_string(count[static_cast<size_t>(c)]) + " times, needs " +
                                        std::to_string(SIZE));
}

void GS41::btnTop(int inB) {
    press(&GS41::mLoadTop, inB);
}
void GS41::btnBottom(int inB) {
    press(&GS41::mLoadBottom, inB);
}
void GS41::btnLeft(int inB) {
    press(&GS41::mLoadLeft, inB);
}
void GS41::btnRight(int inB) {
    press(&GS41::mLoadRight, inB);
}

void GS41::press(void (GS41::*shift)(int), int line) {
    if (isWin) return;
    (this->*shift)(line);
    reloadImg();
    mLoadWin();
}

void GS41::rotate(const int (&cells)[SIZE]) {
    for (int c : cells)
        if (!has(arrValue, c, "arrValue")) return;
    // cells[0] takes cells[1], ..., the last takes the kept first.
    const int kept = arrValue[static_cast<size_t>(cells[0])];
    for (int k = 0; k + 1 < SIZE; ++k)
        arrValue[static_cast<size_t>(cells[k])] = arrValue[static_cast<size_t>(cells[k + 1])];
    arrValue[static_cast<size_t>(cells[SIZE - 1])] = kept;
}

// A line index outside 0..4 names no line: nothing moves.
void GS41::mLoadTop(int c) {
    if (c < 0 || c >= SIZE) return;
    rotate({5 * c, 5 * c + 1, 5 * c + 2, 5 * c + 3, 5 * c + 4});
}
void GS41::mLoadBottom(int c) {
    if (c < 0 || c >= SIZE) return;
    rotate({5 * c + 4, 5 * c + 3, 5 * c + 2, 5 * c + 1, 5 * c});
}
void GS41::mLoadLeft(int r) {
    if (r < 0 || r >= SIZE) return;
    rotate({r, r + 5, r + 10, r + 15, r + 20});
}
void GS41::mLoadRight(int r) {
    if (r < 0 || r >= SIZE) return;
    rotate({r + 20, r + 15, r + 10, r + 5, r});
}

void GS41::reloadImg() {
    for (size_t i = 0; i < arrValue.size() && i < arrImgData.size(); ++i) {
        engine::Image* img = arrImgData[i].get();
        const engine::Picture* p = img ? at(arrSpri, arrValue[i], "arrSpri") : nullptr;
        if (p) img->picture = *p;
    }
}

void GS41::mLoadWin() {
    for (int c = 0; c < SIZE; ++c)
        for (int r = 0; r < SIZE; ++r) {
            const int* v = at(arrValue, 5 * c + r, "arrValue");
            if (!v || *v != c) return;
        }
    reportWin();
}

}  // namespace game
