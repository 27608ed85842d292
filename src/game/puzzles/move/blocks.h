#pragma once
// Block sliding, level 27: blocks of one or more cells on a grid. Drag a block one way and
// let go: it slides that way as far as it can, to the edge or the next block. The door opens
// once the crate (block 0) has its reference cell at the exit, column 1 of the bottom row;
// the win is looked for once a second. A block keeps no cell: its cell is read from where it
// stands (or, while it glides, from where it is going).
//   GS27     the board: the drags, the occupancy grid, the slides and the win.
//   GS27Obj  one block: its cells round its reference cell, its offset, its glide.

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GS27Obj : public engine::Component {
public:
    engine::Vec2 arrOffSet;            // from the anchored position to the reference cell's centre
    std::vector<engine::Vec2> arrPos;  // the block's cells, relative to its reference cell

    static constexpr float SPEED = 600;  // units of the blocks' parent a second
    static constexpr float SNAP = 10;

    static void reflect(engine::Reflect<GS27Obj>& r);
    void awake() override;
    void update(float dt) override;
    // The reference point where the block is drawn: its anchored position + arrOffSet.
    engine::Vec2 getPoint() const;
    // The reference point the rules count: where the block is going while it glides.
    engine::Vec2 restingPoint() const;
    // Glides the block so that its reference point reaches p; dropped while a glide runs.
    void moveToPoint(engine::Vec2 p);
    bool gliding() const { return isMove; }

private:
    engine::Object* mRT = nullptr;
    bool isMove = false;
    float mSpeed = SPEED;
    engine::Vec2 mPosTarget;
};

class GS27 : public Puzzle {
public:
    int inW = 0, inH = 0;
    std::vector<engine::Ref<GS27Obj>> arrItem;  // block 0 is the one to bring to the exit
    std::vector<int> arrValue;                  // the occupancy grid, rebuilt before every slide
    std::vector<engine::Vec2> arrDir;           // left, right, up, down

    static constexpr float DRAG_DISTANCE = 0.2f;  // world units, strictly beyond
    static constexpr int EXIT_COL = 1, EXIT_ROW = 0;

    // The centre of cell (c, r), and the cell of a point, in the blocks' parent: cells are
    // 200 wide and 124 high, y up.
    static engine::Vec2 getConvertMaToPoint(engine::Vec2 cell) { return {200 * cell.x - 300, 124 * cell.y - 224}; }
    static engine::Vec2 getConvertPoToMa(engine::Vec2 p);

    static void reflect(engine::Reflect<GS27>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;
    void setDrag(int inItem);
    void setDragUp(int inItem);
    void moveItemDir(int a, int dir);
    engine::Vec2 returnPointToNextMove(int a, int dir) const;
    void checkWin();

private:
    engine::Vec3 mPosTouch;
    float timeUpdateWin = 1;

    GS27Obj* item(int i) const;
    engine::Vec2 cellOf(const GS27Obj& o) const { return getConvertPoToMa(o.restingPoint()); }
    bool onGrid(engine::Vec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < inW && c.y < inH; }
    bool playable() const;
};

}  // namespace game
