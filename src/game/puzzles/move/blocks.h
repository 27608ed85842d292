#pragma once
// Block sliding, level 27: blocks of one or more cells on a grid. Drag a block one way and
// let go: it slides that way as far as it can, to the edge or the next block. The door opens
// once the crate (block 0) has its reference cell at the exit, column 1 of the bottom row;
// the win is looked for once a second. A block keeps no cell: its cell is read from where it
// stands (or, while it glides, from where it is going).
//   SlidingBlocks ("GS27")   the board: the drags, the occupancy grid, the slides and the win.
//   SlidingBlock ("GS27Obj")  one block: its cells round its reference cell, its offset, its
//                             glide.

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class SlidingBlock : public engine::Component {
public:
    engine::Vec2 offset;              // from the anchored position to the reference cell's centre
    std::vector<engine::Vec2> cells;  // the block's cells, relative to its reference cell

    static constexpr float SPEED = 600;  // units of the blocks' parent a second
    static constexpr float SNAP = 10;

    static void reflect(engine::Reflect<SlidingBlock>& r);
    void awake() override;
    void update(float dt) override;
    // The reference point where the block is drawn: its anchored position + offset.
    engine::Vec2 drawnPoint() const;
    // The reference point the rules count: where the block is going while it glides.
    engine::Vec2 restingPoint() const;
    // Glides the block so that its reference point reaches p; dropped while a glide runs.
    void glideTo(engine::Vec2 p);
    bool gliding() const { return moving; }

private:
    engine::Object* rect = nullptr;
    bool moving = false;
    float speed = SPEED;
    engine::Vec2 target;
};

class SlidingBlocks : public Puzzle {
public:
    int columns = 0, rows = 0;
    std::vector<engine::Ref<SlidingBlock>> blocks;  // block 0 is the one to bring to the exit
    std::vector<int> occupied;                      // the occupancy grid, rebuilt before every slide
    std::vector<engine::Vec2> directions;           // left, right, up, down

    static constexpr float DRAG_DISTANCE = 0.2f;  // world units, strictly beyond
    static constexpr int EXIT_COL = 1, EXIT_ROW = 0;

    // The centre of cell (c, r), and the cell of a point, in the blocks' parent: cells are
    // 200 wide and 124 high, y up.
    static engine::Vec2 cellCentre(engine::Vec2 cell) { return {200 * cell.x - 300, 124 * cell.y - 224}; }
    static engine::Vec2 cellAt(engine::Vec2 p);

    static void reflect(engine::Reflect<SlidingBlocks>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;
    void drag(int block);
    void drop(int block);
    // Slides block a in direction dir (an index of directions).
    void slide(int a, int dir);
    // The reference cell where block a stops sliding in direction dir.
    engine::Vec2 slideEnd(int a, int dir) const;
    void checkWin();

private:
    engine::Vec3 pressedAt;
    float winLookIn = 1;

    engine::Vec2 cellOf(const SlidingBlock& o) const { return cellAt(o.restingPoint()); }
    bool onGrid(engine::Vec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows; }
};

}  // namespace game
