#include "game/puzzles/draw/knight.h"

#include <cmath>
#include <string>

#include "game/puzzles/draw/board_layout.h"

namespace game {

void GS49::reflect(engine::Reflect<GS49>& r) {
    r.field("numW", &GS49::numW)
        .field("numH", &GS49::numH)
        .field("arrImg", &GS49::arrImg)
        .field("arrSpri", &GS49::arrSpri)
        .field("arrNeibor", &GS49::arrNeibor)
        .handler("btnGames", &GS49::btnGames)
        .handler("reloadImgGames", &GS49::reloadImgGames);
}
ENGINE_COMPONENT(GS49);

void GS49::awake() {
    Puzzle::awake();
    timeResetGames = 0;
    arrMa.assign(static_cast<size_t>(std::max(numW, 0)),
                 std::vector<int>(static_cast<size_t>(std::max(numH, 0)), FREE));
    resetData();
    reloadImgGames();
}

void GS49::update(float dt) {
    if (timeResetGames <= 0) return;
    timeResetGames -= dt;
    if (timeResetGames <= 0) {
        resetData();
        reloadImgGames();
    }
}

engine::Vec2 GS49::convertTagToPoint(int mTag) const {
    if (numW <= 0) return {-1, -1};
    return {static_cast<float>(mTag % numW), static_cast<float>(mTag / numW)};
}

int GS49::convertPointToTag(engine::Vec2 point) const {
    return static_cast<int>(point.x) + static_cast<int>(point.y) * numW;
}

bool GS49::isInMatrix(engine::Vec2 point) const {
    return Puzzle::isInMatrix(point, numW, numH);
}

int GS49::code(int inB) const {
    const engine::Vec2 p = convertTagToPoint(inB);
    if (inB < 0 || !isInMatrix(p)) return FREE;
    return arrMa[static_cast<size_t>(p.x)][static_cast<size_t>(p.y)];
}

void GS49::resetData() {
    for (auto& column : arrMa)
        for (int& c : column) c = FREE;
    // The knight is not on the board yet: the lower-left square is the only one to put it on.
    if (numW > 0 && numH > 0) arrMa[0][0] = REACH;
}

void GS49::reloadImgGames() {
    for (int row = 0; row < numH; ++row)
        for (int col = 0; col < numW; ++col) {
            const int c = arrMa[static_cast<size_t>(col)][static_cast<size_t>(row)];
            // Free squares keep the board's chequer; the others show what happened there.
            const int picture = c == FREE ? (col + row) % 2 : c + 1;
            engine::Image* img = ref(arrImg, col + row * numW, "arrImg");
            const engine::Picture* p = at(arrSpri, picture, "arrSpri");
            if (img && p) img->picture = *p;
        }
}

void GS49::btnGames(int inB) {
    if (isWin) return;
    const engine::Vec2 p = convertTagToPoint(inB);
    // Every tap clicks, a square that cannot be entered too (also through the dead end).
    soundNumber();
    if (inB < 0 || !isInMatrix(p) || square(p) != REACH) return;
    for (auto& column : arrMa)
        for (int& c : column) {
            if (c == REACH)
                c = FREE;
            else if (c == KNIGHT)
                c = VISITED;
        }
    square(p) = KNIGHT;
    checkNewPoint(p);
    reloadImgGames();
}

void GS49::checkNewPoint(engine::Vec2 point) {
    bool moved = false;
    for (const engine::Vec2& offset : arrNeibor) {
        const engine::Vec2 q = point + offset;
        if (isInMatrix(q) && square(q) == FREE) {
            square(q) = REACH;
            moved = true;
        }
    }
    if (moved) return;
    for (const auto& column : arrMa)
        for (int c : column)
            if (c == FREE) {
                // Stuck with squares left: the dead end stays in sight, then the tour starts again.
                timeResetGames = 1;
                setback();
                return;
            }
    reportWin();
}

void GS49::checkData(DataCheck& check) const {
    if (numW < 1 || numH < 1) {
        check.fault("numW", "the board is " + std::to_string(numW) + " x " + std::to_string(numH));
        return;
    }
    check.length(arrImg, static_cast<size_t>(numW * numH), "arrImg");
    check.refs(arrImg, "arrImg");
    check.length(arrSpri, 5, "arrSpri");
    if (arrNeibor.empty()) check.fault("arrNeibor", "has no moves: the knight can never leave its first square");
    for (size_t i = 0; i < arrNeibor.size(); ++i) {
        const engine::Vec2 d = arrNeibor[i];
        if (std::floor(d.x) != d.x || std::floor(d.y) != d.y || (d.x == 0 && d.y == 0))
            check.fault("arrNeibor[" + std::to_string(i) + "]", "is no move from one square to another");
    }
    checkCellsAtTheirCells(check, object(), arrImg, numW, numH, "arrImg");
}

}  // namespace game
