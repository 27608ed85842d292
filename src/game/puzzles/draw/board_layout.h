#pragma once
// What the boards of buttons in this folder check of their layout: the image of cell
// (column, row) stands in that column and that row, columns from left to right and row 0 at
// the bottom, so that a press lands on the square the rules think it is.

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/puzzles/kit.h"

namespace game {

// Where `o`'s pivot lies in `frame`'s local coordinates (canvas units).
engine::Vec2 positionIn(const engine::Object& frame, const engine::Object& o);
// Rotation of `o` relative to `frame`, in degrees counter-clockwise.
float rotationIn(const engine::Object& frame, const engine::Object& o);

// Faults for cells of a w x h board (numbered column + w * row) that do not stand on one
// grid, columns rising to the right and rows rising upward. Missing images are left to refs().
void checkCellsAtTheirCells(DataCheck& check, const engine::Object& frame,
                            const std::vector<engine::Ref<engine::Image>>& cells, int w, int h, const char* field);

// The list holds exactly `n` entries, one for each cell (or each thing the rules walk it for):
// too few is check.length's fault, and too many is named the same way.
template <class T>
bool exactLength(DataCheck& check, const std::vector<T>& list, size_t n, const char* field) {
    if (list.size() <= n) return check.length(list, n, field);
    check.fault(field, "has " + std::to_string(list.size()) + " entries, needs " + std::to_string(n));
    return false;
}

}  // namespace game
