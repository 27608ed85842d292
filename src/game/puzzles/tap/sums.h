#pragma once
// The sum grids: a square of small random numbers framed by target labels. Every number
// starts switched on; the player switches numbers off and on until each row and each column
// of switched-on numbers adds up to the target on its two labels. Each is registered under
// the name its template uses:
//   SumGrid ("GS32")             level 32: 6 x 6 cells, a 4 x 4 block of numbers.
//   SumGridOfLevel43 ("GS43")    level 43: 8 x 8 cells, a 6 x 6 block of numbers.
// The targets are made from a fixed set of cells switched off, one in every row and every
// column, so every game has at least that solution; any pattern meeting the targets wins.

#include <vector>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class SumGrid : public Puzzle {
public:
    int columns = 0;  // the grid is columns x columns cells; rows must be the same
    int rows = 0;
    std::vector<engine::Ref<engine::Object>> cells;  // every cell: an image, and a text among its children
    // 0 number on, 1 number off, 2 label whose line is not met, 3 label whose line is met.
    std::vector<engine::Picture> pictures;
    std::vector<int> arrValue;       // a number's value, a label's target (made at creation)
    std::vector<bool> switchedOn;    // a number is switched on
    std::vector<bool> onInSolution;  // a number is on in the made solution

    static constexpr int PICTURES = 4;

    // The grid a class is made for and the cells its made solution switches off.
    struct Made {
        int w;
        std::vector<int> off;
    };
    virtual const Made& made() const;

    // One reflection for the grid and its namesake.
    template <class Kind>
    static void reflect(engine::Reflect<Kind>& r);
    void awake() override;
    void press(int i);
    // Cell i is a number: column and row both inside the frame of labels.
    bool holdsNumber(int i) const;
    void checkData(DataCheck& check) const override;

private:
    engine::Image& image(int i) const;
    engine::Text& text(int i) const;
    int cell(int col, int row) const { return col + columns * row; }
    // The labels of line k: a column's top and bottom, or a row's left and right.
    void labels(bool column, int k, int& first, int& second) const;
    int lineSum(bool column, int k, const std::vector<bool>& on) const;
};

class SumGridOfLevel43 : public SumGrid {
public:
    const Made& made() const override;
};

}  // namespace game
