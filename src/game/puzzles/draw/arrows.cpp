#include "game/puzzles/draw/arrows.h"

#include <cmath>
#include <string>

#include "game/puzzles/draw/board_layout.h"

namespace game {

ENGINE_COMPONENT_AS(ShortArrows, "GS44");
ENGINE_COMPONENT_AS(LongArrows, "GS50");

void ArrowClearing::awake() {
    Puzzle::awake();
    lastCleared = 0;
    clearedCount = 0;
    arrValue.assign(static_cast<size_t>(std::max(columns, 0)),
                    std::vector<int>(static_cast<size_t>(std::max(rows, 0)), OPEN));
    // The template shows every square not cleared; only the arrows are dimmed here.
    for (size_t i = 0; i < arrImgTop.size(); ++i) tintArrow(static_cast<int>(i), ALPHA_WAITING);
}

bool ArrowClearing::isInMatrix(engine::Vec2 point) const {
    return Puzzle::isInMatrix(point, columns, rows);
}

int ArrowClearing::code(int inB) const {
    if (columns <= 0 || inB < 0 || inB >= columns * rows) return CLOSED;
    return arrValue[static_cast<size_t>(inB % columns)][static_cast<size_t>(inB / columns)];
}

void ArrowClearing::press(int inB) {
    // Every press clicks, whatever the board or the game status.
    soundButton();
    if (columns <= 0 || inB < 0 || inB >= columns * rows) return;
    const int col = inB % columns, row = inB / columns;
    if (clearedCount == 0) {
        // Any square may be the first.
        clearedCount = 1;
        square(col, row) = CLEARED;
        showSquare(inB, mImgOn);
        lastCleared = inB;
        tintArrow(inB, ALPHA_LAST);
        openNextFrom(inB, col, row);
        return;
    }
    if (square(col, row) != OPEN) return;
    square(col, row) = CLEARED;
    showSquare(inB, mImgOn);
    openNextFrom(inB, col, row);
    tintArrow(lastCleared, ALPHA_GONE);
    tintArrow(inB, ALPHA_LAST);
    lastCleared = inB;
    if (++clearedCount == winCount_) reportWin();
}

void ArrowClearing::openNextFrom(int mTag, int i, int j) {
    for (auto& column : arrValue)
        for (int& c : column)
            if (c == OPEN) c = CLOSED;
    bool opened = false;
    const int* d = at(arrDirItem, mTag, "arrDirItem");
    const engine::Vec2* dir = d ? at(arrDir, *d, "arrDir") : nullptr;
    if (dir) {
        for (int k = 1; k <= reach(); ++k) {
            const engine::Vec2 q =
                engine::Vec2{static_cast<float>(i), static_cast<float>(j)} + *dir * static_cast<float>(k);
            if (!isInMatrix(q)) continue;
            int& c = square(static_cast<int>(q.x), static_cast<int>(q.y));
            if (c == CLOSED) {
                c = OPEN;
                opened = true;
            }
        }
    }
    if (opened) return;
    // The last square cleared is the win, and the cleared board stays for the door to open
    // on. Anything else is a dead end: the board shows it stuck, then starts again.
    for (const auto& column : arrValue)
        for (int c : column)
            if (c != CLEARED) {
                setback();
                invoke(&ArrowClearing::reload, 1.0f);
                return;
            }
}

void ArrowClearing::reload() {
    clearedCount = 0;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            square(col, row) = OPEN;
            showSquare(col + columns * row, mImgOff);
        }
    for (size_t i = 0; i < arrImgTop.size(); ++i) tintArrow(static_cast<int>(i), ALPHA_WAITING);
}

void ArrowClearing::showSquare(int inB, const engine::Picture& picture) {
    if (engine::Image* img = ref(arrImg, inB, "arrImg")) img->picture = picture;
}

void ArrowClearing::tintArrow(int inB, float alpha) {
    if (engine::Image* img = ref(arrImgTop, inB, "arrImgTop")) img->color = engine::Color{1, 1, 1, alpha};
}

void ArrowClearing::checkData(DataCheck& check) const {
    if (columns < 1 || rows < 1 || columns * rows != winCount_) {
        check.fault("numW", "the board is " + std::to_string(columns) + " x " + std::to_string(rows) + " but " +
                                std::to_string(winCount_) + " cleared squares win");
        return;
    }
    const size_t n = static_cast<size_t>(columns * rows);
    check.length(arrImg, n, "arrImg");
    check.length(arrImgTop, n, "arrImgTop");
    check.length(arrDirItem, n, "arrDirItem");
    check.refs(arrImg, "arrImg");
    check.refs(arrImgTop, "arrImgTop");
    check.shownPictures(arrImg, "arrImg", [this](size_t) { return &mImgOff; });
    for (size_t i = 0; i < arrDir.size(); ++i) {
        const engine::Vec2 d = arrDir[i];
        if (std::floor(d.x) != d.x || std::floor(d.y) != d.y || std::fabs(d.x) > 1 || std::fabs(d.y) > 1 ||
            (d.x == 0 && d.y == 0))
            check.fault("arrDir[" + std::to_string(i) + "]", "is not one step to a neighbouring square");
    }
    checkCellsAtTheirCells(check, object(), arrImg, columns, rows, "arrImg");

    // Each arrow lies on its square, takes no touches (the press is the square's), and
    // points the way its direction leads: the picture points right, turned counter-clockwise.
    for (size_t i = 0; i < n && i < arrImgTop.size() && i < arrDirItem.size(); ++i) {
        const std::string field = "arrImgTop[" + std::to_string(i) + "]";
        if (!check.range(arrDirItem[i], 0, static_cast<int>(arrDir.size()), "arrDirItem", i)) continue;
        const engine::Image* arrow = arrImgTop[i].get();
        if (!arrow) continue;
        if (arrow->raycastTarget) check.fault(field, "takes touches meant for its square");
        if (i < arrImg.size())
            if (const engine::Image* sq = arrImg[i].get())
                if (engine::distance(positionIn(object(), arrow->object()), positionIn(object(), sq->object())) > 1.0f)
                    check.fault(field, "does not lie on its square");
        const engine::Vec2 d = arrDir[static_cast<size_t>(arrDirItem[i])];
        const float want = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        float off = std::fmod(rotationIn(object(), arrow->object()) - want, 360.0f);
        if (off < 0) off += 360.0f;
        if (off > 1.0f && off < 359.0f)
            check.fault(field, "points " + std::to_string(static_cast<int>(std::lround(off))) +
                                   " degrees away from its direction in arrDir");
    }
}

}  // namespace game
