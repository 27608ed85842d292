/*
 * Measures positions and rotations relative to a frame object, and uses the positions to test that
 * a board's cells form a grid. Working in the frame's own coordinates makes the result independent
 * of where the frame itself stands on the canvas.
 */
#include "game/puzzles/draw/board_layout.h"

#include <cmath>
#include <string>

namespace game {

engine::Vec2 positionIn(const engine::Object& frame, const engine::Object& o) {
    engine::Affine inv;
    // A frame that cannot be inverted, such as one scaled to zero, puts every object at the
    // origin.
    if (!frame.canvasMatrix().invert(inv)) return {0, 0};
    return inv.apply(o.canvasMatrix().apply({0, 0}));
}

// Adds up the rotations from the object to just below the frame, or to the root if the frame is
// not among its parents. The sum is not wrapped to 360, so callers must do that.
float rotationIn(const engine::Object& frame, const engine::Object& o) {
    float deg = 0;
    for (const engine::Object* p = &o; p && p != &frame; p = p->parent()) deg += p->rotation;
    return deg;
}

void checkCellsAtTheirCells(DataCheck& check, const engine::Object& frame,
                            const std::vector<engine::Ref<engine::Image>>& cells, int w, int h, const char* field) {
    if (w <= 0 || h <= 0) return;
    auto cellAt = [&](int col, int row) -> const engine::Image* {
        const size_t i = static_cast<size_t>(col + w * row);
        // A list shorter than the board reads as missing images.
        return i < cells.size() ? cells[i].get() : nullptr;
    };
    // Each column's x is read from row 0, each row's y from column 0; every other cell must
    // agree with both, and they must rise along the board.
    constexpr float TOLERANCE = 1.0f;
    std::vector<float> colX(static_cast<size_t>(w)), rowY(static_cast<size_t>(h));
    for (int c = 0; c < w; ++c) {
        const engine::Image* img = cellAt(c, 0);
        // Without a reference cell its column cannot be judged, so the whole check ends; a gap
        // elsewhere in the board is only skipped.
        if (!img) return;
        colX[static_cast<size_t>(c)] = positionIn(frame, img->object()).x;
    }
    for (int r = 0; r < h; ++r) {
        const engine::Image* img = cellAt(0, r);
        if (!img) return;
        rowY[static_cast<size_t>(r)] = positionIn(frame, img->object()).y;
    }
    // Neighbours must be more than the tolerance apart: 100 followed by 100.5 is a fault.
    for (int c = 1; c < w; ++c)
        if (colX[static_cast<size_t>(c)] <= colX[static_cast<size_t>(c - 1)] + TOLERANCE)
            check.fault(std::string(field) + "[" + std::to_string(c) + "]",
                        "stands left of the column before it: columns must rise to the right");
    for (int r = 1; r < h; ++r)
        if (rowY[static_cast<size_t>(r)] <= rowY[static_cast<size_t>(r - 1)] + TOLERANCE)
            check.fault(std::string(field) + "[" + std::to_string(w * r) + "]",
                        "stands below the row before it: row 0 is the bottom row");
    // On a board 4 wide, cell 6 (column 2, row 1) must match the x of cell 2 and the y of cell 4,
    // each within one unit.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const engine::Image* img = cellAt(c, r);
            if (!img) continue;
            const engine::Vec2 p = positionIn(frame, img->object());
            if (std::fabs(p.x - colX[static_cast<size_t>(c)]) > TOLERANCE ||
                std::fabs(p.y - rowY[static_cast<size_t>(r)]) > TOLERANCE)
                check.fault(std::string(field) + "[" + std::to_string(c + w * r) + "]",
                            "does not stand at column " + std::to_string(c) + ", row " + std::to_string(r));
        }
}

}  // namespace game
