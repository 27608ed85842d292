#pragma once
// Peg jumping: tap a green dot to select it, and every empty cell it can jump to (over a
// neighbouring dot, in one of four directions) gets a landing mark; tap a mark to jump, which
// removes the dot jumped over. Fewer than two dots left opens the door; two or more dots
// with no jump left are shown stuck for a moment, then the board resets to its fixed layout.
//   PegBoard  the rules, told once.
//   PegBoardOfLevel45 ("GS45")  level 45; its reset leaves cells 6 and 10 empty.
//   PegBoardOfLevel47 ("GS47")  level 47; its reset leaves cell 15 empty.

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class PegBoard : public Puzzle {
public:
    static constexpr int EMPTY = 0, MARK = 1, DOT = 2;

    int columns = 0, rows = 0;
    std::vector<engine::Picture> pictures;           // by cell value: the empty cell, the landing mark, the dot
    std::vector<engine::Ref<engine::Image>> images;  // one per cell, in cell-index order
    std::vector<int> cells;                          // authored start (0 or 2); the board from then on
    std::vector<engine::Vec2> directions;            // the four jump directions, in any order

    template <class Board>
    static void reflect(engine::Reflect<Board>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void update(float dt) override;
    void press(int cell);

    // The cells that the reset leaves empty.
    virtual std::span<const int> resetEmpty() const = 0;

    // How long a stuck board is shown before it resets.
    static constexpr float TIME_STUCK = 0.8f;
    bool resetPending() const { return resetIn > 0; }

private:
    int selected = -1;  // the selected dot: set by a selection that finds a landing
    float resetIn = 0;  // seconds until a stuck board resets

    int cellCount() const { return columns * rows; }
    int value(engine::Vec2 p) const { return cells[cellIndex(p, columns)]; }
    bool canJump(engine::Vec2 from, engine::Vec2 d) const;
    void clearMarks();
    bool canJumpFrom(int cell) const;
    void judgeBoard();
    void resetBoard();
    void showCells();
};

class PegBoardOfLevel45 : public PegBoard {
public:
    static constexpr int RESET_EMPTY[] = {6, 10};
    std::span<const int> resetEmpty() const override { return RESET_EMPTY; }
};

class PegBoardOfLevel47 : public PegBoard {
public:
    static constexpr int RESET_EMPTY[] = {15};
    std::span<const int> resetEmpty() const override { return RESET_EMPTY; }
};

}  // namespace game
