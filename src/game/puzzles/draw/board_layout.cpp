/*
 * Measures the position and rotation of objects relative to a frame object, and uses the positions
 * to check that a grid of images stands in the order of its cell indices.
 */
#include "game/puzzles/draw/board_layout.h"

#include <cmath>
#include <string>

namespace game {

engine::Vec2 positionIn(const engine::Object& frame, const engine::Object& o) {
    engine::Affine inv;
    // A frame that cannot be inverted, such as one scaled to zero, yields the same {0, 0} as an
    // object at the frame's origin.
    if (!frame.canvasMatrix().invert(inv)) return {0, 0};
    return inv.apply(o.canvasMatrix().apply({0, 0}));
}

// Adds up rotations from the object to just below the frame, or to the root if the frame is no
// ancestor. The sum is not wrapped: 270 and 180 give 450, so callers reduce it themselves.
float rotationIn(const engine::Object& frame, const engine::Object& o) {
    float deg = 0;
    for (const engine::Object* p = &o; p && p != &frame; p = p->parent()) deg += p->rotation;
    return deg;
}

void checkCellsAtTheirCells(DataCheck& check, const engine::Object& frame,
                            const std::vector<engine::Ref<engine::Image>>& cells, int w, int h, const char* field) {
    if (w <= 0 || h <= 0) return;
    const size_t columns = static_cast<size_t>(w), rows = static_cast<size_t>(h);
    auto cellAt = [&](size_t col, size_t row) -> const engine::Image* {
        // On a board 4 wide, column 1 of row 2 is index 9.
        const size_t i = col + columns * row;
        return i < cells.size() ? cells[i].get() : nullptr;
    };
    auto cellField = [field](size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; };
    // Each column's x is read from row 0, each row's y from column 0; every other cell must
    // agree with both, and they must rise along the board.
    constexpr float TOLERANCE = 1.0f;
    std::vector<float> colX(columns), rowY(rows);
    for (size_t c = 0; c < columns; ++c) {
        const engine::Image* img = cellAt(c, 0);
        // Without this cell its column has no x to compare with, so the whole check ends without a
        // fault.
        if (!img) return;
        colX[c] = positionIn(frame, img->object()).x;
    }
    for (size_t r = 0; r < rows; ++r) {
        const engine::Image* img = cellAt(0, r);
        if (!img) return;
        rowY[r] = positionIn(frame, img->object()).y;
    }
    for (size_t c = 1; c < columns; ++c)
        if (colX[c] <= colX[c - 1] + TOLERANCE)
            check.fault(cellField(c), "stands left of the column before it: columns must rise to the right");
    for (size_t r = 1; r < rows; ++r)
        if (rowY[r] <= rowY[r - 1] + TOLERANCE)
            check.fault(cellField(columns * r), "stands below the row before it: row 0 is the bottom row");
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const engine::Image* img = cellAt(c, r);
            if (!img) continue;
            const engine::Vec2 p = positionIn(frame, img->object());
            // Cells of row 0 and column 0 are tested here as well, which catches a bottom row that
            // is not level.
            if (std::fabs(p.x - colX[c]) > TOLERANCE || std::fabs(p.y - rowY[r]) > TOLERANCE)
                check.fault(cellField(c + columns * r),
                            "does not stand at column " + std::to_string(c) + ", row " + std::to_string(r));
        }
}

}  // namespace game
