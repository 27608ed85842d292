#pragma once
// The line shift (level 41): a 5 x 5 grid of coloured cells with a button at each end of every
// line; a button shifts its column or its row by one cell, cyclically. The door opens when
// column c holds colour c from top to bottom.
//   GS41  cells numbered by columns: cell 5c + r is column c (left to right), row r (top to
//         bottom), so a column is five consecutive cells. The authored colours are scrambled
//         the same way at every start. It plays no sound of its own.

#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GS41 : public Puzzle {
public:
    static constexpr int SIZE = 5;

    std::vector<int> arrValue;  // the colour of each cell, 5c + r
    std::vector<engine::Picture> arrSpri;
    std::vector<engine::Ref<engine::Image>> arrImgData;

    static void reflect(engine::Reflect<GS41>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;

    void btnTop(int inB);
    void btnBottom(int inB);
    void btnLeft(int inB);
    void btnRight(int inB);

    void mLoadTop(int inB);
    void mLoadBottom(int inB);
    void mLoadLeft(int inB);
    void mLoadRight(int inB);
    void reloadImg();
    void mLoadWin();

private:
    void press(void (GS41::*shift)(int), int line);
    // Moves the value of each of the five cells to the next one, the last to the first.
    void rotate(const int (&cells)[SIZE]);
};

}  // namespace game
