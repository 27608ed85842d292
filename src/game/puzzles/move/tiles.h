#pragma once
// The sliding tiles of level 8: fifteen numbered tiles and a gap on a 4 x 4 board. A tap on a
// tile beside the gap slides it in; the door opens when every tile is home. The board is
// shuffled at the start by sliding tiles (a walk of the gap), so every start can be solved.
//   SlidingTiles ("GS8")  the board; its cells show the pictures "i/8_0" .. "i/8_14" (the
//                         tiles 1 to 15) and "i/8_15" (the gap).

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class SlidingTiles : public Puzzle {
public:
    // The cells' images in cell-index order: entry k is column k % 4, row k / 4.
    std::vector<engine::Ref<engine::Image>> images;
    int gapValue = 15;  // the value of the gap; the walk starts from it at its home (3, 3)

    static constexpr int SIDE = 4;
    static constexpr int CELLS = SIDE * SIDE;
    // A start is at least this many slides from solved.
    static constexpr int MIN_MOVES = 20;
    // The picture of value v: "i/8_" + v.
    static std::string pictureOf(int value) { return "i/8_" + std::to_string(value); }

    static void reflect(engine::Reflect<SlidingTiles>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int cell);

    // The tile in a cell (column, row), for tests and tools that read the board.
    int valueAt(int col, int row) const { return tiles[col + SIDE * row]; }

private:
    std::array<int, CELLS> tiles{};  // by cell index: column k % 4, row k / 4
    // Searched in this order by a slide and by the shuffle: the order is what a seed replays.
    std::array<engine::Vec2, 4> neighbours{};

    static bool onBoard(engine::Vec2 p) { return isInMatrix(p, SIDE, SIDE); }
    int& tile(engine::Vec2 p) { return tiles[cellIndex(p, SIDE)]; }
    void shuffle();
    int tilesFromHome() const;
    void slideIntoGap(engine::Vec2 p);
    void swapTiles(engine::Vec2 p1, engine::Vec2 p2);
    void showTiles();
};

}  // namespace game
