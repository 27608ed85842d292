#pragma once
// The line shift (level 41): a 5 x 5 grid of coloured cells with a button at each end of every
// line; a button shifts its column or its row by one cell, cyclically. The door opens when
// column c holds colour c from top to bottom.
//   LineShift ("GS41", the name its template uses)  cells numbered by columns: cell 5c + r is
//         column c (left to right), row r (top to bottom), so a column is five consecutive
//         cells. The authored colours are scrambled the same way at every start. It plays no
//         sound of its own.

#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class LineShift : public Puzzle {
public:
    static constexpr int SIZE = 5;

    std::vector<int> arrValue;  // the colour of each cell, 5c + r
    std::vector<engine::Picture> pictures;
    std::vector<engine::Ref<engine::Image>> cells;

    static void reflect(engine::Reflect<LineShift>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;

    // The edge buttons: the line moves by one, is drawn, and the board is judged.
    void shiftUp(int column);
    void shiftDown(int column);
    void shiftLeft(int row);
    void shiftRight(int row);

    // The line's colours move by one cell, cyclically, and nothing else happens.
    void rotateColumnUp(int column);
    void rotateColumnDown(int column);
    void rotateRowLeft(int row);
    void rotateRowRight(int row);
    void showCells();
    void judgeBoard();

private:
    void shift(void (LineShift::*rotation)(int), int line);
    // Moves the value of each of the five cells to the one before it, the first to the last.
    void rotateCells(const int (&line)[SIZE]);
};

}  // namespace game
