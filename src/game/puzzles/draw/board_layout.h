#pragma once
// What the boards of buttons in this folder check of their layout: the image of cell
// (column, row) stands in that column and that row, columns from left to right and row 0 at
// the bottom, so that a press lands on the square the rules think it is.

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

}  // namespace game
