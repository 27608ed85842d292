#include "game/puzzles/draw/arrows.h"

#include <algorithm>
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
    squares.assign(static_cast<size_t>(std::max(0, columns * rows)), OPEN);
    // A board whose data has faults is left as the template shows it.
    if (!takesCalls()) return;
    // The template shows every square not cleared; only the arrows are dimmed here.
    dimArrows();
}

bool ArrowClearing::isInMatrix(engine::Vec2 point) const {
    return Puzzle::isInMatrix(point, columns, rows);
}

void ArrowClearing::press(int inB) {
    // Every press clicks, whatever the board or the game status.
    soundButton();
    if (clearedCount == 0) {
        // Any square may be the first.
        clearedCount = 1;
        squares[inB] = CLEARED;
        showSquare(inB, mImgOn);
        lastCleared = inB;
        tintArrow(inB, ALPHA_LAST);
        openNextFrom(inB);
        return;
    }
    if (squares[inB] != OPEN) {
        // A square the last arrow does not reach is refused while the board waits for a
        // next square; a stuck or cleared board has none to wait for.
        if (std::find(squares.begin(), squares.end(), OPEN) != squares.end()) refuse(inB, lastCleared);
        return;
    }
    squares[inB] = CLEARED;
    showSquare(inB, mImgOn);
    openNextFrom(inB);
    tintArrow(lastCleared, ALPHA_GONE);
    tintArrow(inB, ALPHA_LAST);
    lastCleared = inB;
    if (++clearedCount == winCount_) reportWin();
}

void ArrowClearing::openNextFrom(int from) {
    for (int& c : squares)
        if (c == OPEN) c = CLOSED;
    bool opened = false;
    const engine::Vec2 start = gridPoint(from, columns);
    const engine::Vec2 dir = arrDir[arrDirItem[from]];
    for (int k = 1; k <= reach(); ++k) {
        const engine::Vec2 q = start + dir * static_cast<float>(k);
        if (!isInMatrix(q)) continue;
        int& c = squares[cellIndex(q, columns)];
        if (c == CLOSED) {
            c = OPEN;
            opened = true;
        }
    }
    if (opened) return;
    // The last square cleared is the win, and the cleared board stays for the door to open
    // on. Anything else is a dead end: the board shows it stuck, then starts again.
    for (int c : squares)
        if (c != CLEARED) {
            setback();
            invoke(&ArrowClearing::reload, 1.0f);
            return;
        }
}

void ArrowClearing::reload() {
    clearedCount = 0;
    for (int& c : squares) c = OPEN;
    for (const auto& square : arrImg) square->picture = mImgOff;
    dimArrows();
}

void ArrowClearing::showSquare(int inB, const engine::Picture& picture) {
    arrImg[inB]->picture = picture;
}

void ArrowClearing::tintArrow(int inB, float alpha) {
    arrImgTop[inB]->color = engine::Color{1, 1, 1, alpha};
}

void ArrowClearing::dimArrows() {
    for (const auto& arrow : arrImgTop) arrow->color = engine::Color{1, 1, 1, ALPHA_WAITING};
}

void ArrowClearing::checkData(DataCheck& check) const {
    if (columns < 1 || rows < 1 || columns * rows != winCount_) {
        check.fault("numW", "the board is " + std::to_string(columns) + " x " + std::to_string(rows) + " but " +
                                std::to_string(winCount_) + " cleared squares win");
        return;
    }
    const size_t n = static_cast<size_t>(columns * rows);
    exactLength(check, arrImg, n, "arrImg");
    exactLength(check, arrImgTop, n, "arrImgTop");
    exactLength(check, arrDirItem, n, "arrDirItem");
    check.handlerArgs("buttonWin", 0, columns * rows);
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
