#pragma once
// Peg jumping: tap a green dot to select it, and every empty cell it can jump to (over a
// neighbouring dot, in one of four directions) gets a landing mark; tap a mark to jump, which
// removes the dot jumped over. Fewer than two dots left opens the door; two or more dots
// with no jump left are shown stuck for a moment, then the board resets to its fixed layout.
//   PegBoard  the rules, told once.
//   GS45      level 45; its reset leaves cells 6 and 10 empty.
//   GS47      level 47; its reset leaves cell 15 empty.

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class PegBoard : public Puzzle {
public:
    static constexpr int EMPTY = 0, MARK = 1, DOT = 2;

    int numW = 0, numH = 0;
    std::vector<engine::Picture> arrS;               // by cell value: the empty cell, the landing mark, the dot
    std::vector<engine::Ref<engine::Image>> arrImg;  // one per cell, in cell-index order
    std::vector<int> arrValue;                       // authored start (0 or 2); the board from then on
    std::vector<engine::Vec2> arrDir;                // the four jump directions, in any order

    template <class Board>
    static void reflect(engine::Reflect<Board>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void update(float dt) override;
    void btnGames(int inB);

    // The cells that the reset leaves empty.
    virtual std::span<const int> resetEmpty() const = 0;

    // How long a stuck board is shown before it resets.
    static constexpr float TIME_STUCK = 0.8f;
    bool resetPending() const { return timeReset > 0; }

private:
    int selected = -1;    // the selected dot: set by a selection that finds a landing
    float timeReset = 0;  // seconds until a stuck board resets

    int cells() const { return numW * numH; }
    int value(engine::Vec2 p) const { return arrValue[static_cast<size_t>(cellIndex(p, numW))]; }
    bool canJump(engine::Vec2 from, engine::Vec2 d) const;
    void clearMarks();
    bool canJumpFrom(int cell) const;
    void judgeBoard();
    void resetBoard();
    void showCells();
};

class GS45 : public PegBoard {
public:
    static constexpr int RESET_EMPTY[] = {6, 10};
    std::span<const int> resetEmpty() const override { return RESET_EMPTY; }
};

class GS47 : public PegBoard {
public:
    static constexpr int RESET_EMPTY[] = {15};
    std::span<const int> resetEmpty() const override { return RESET_EMPTY; }
};

}  // namespace game
