#include "game/puzzles/move/blocks.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"
#include "game/puzzles/kit.h"

namespace game {

// ---- SlidingBlock ----------------------------------------------------------------------------

void SlidingBlock::reflect(engine::Reflect<SlidingBlock>& r) {
    r.field("arrOffSet", &SlidingBlock::offset).field("arrPos", &SlidingBlock::cells);
}
ENGINE_COMPONENT_AS(SlidingBlock, "GS27Obj");

void SlidingBlock::awake() {
    rect = &object();
    moving = false;
    speed = SPEED;
    target = rect->anchoredPosition;
}

engine::Vec2 SlidingBlock::drawnPoint() const {
    return (rect ? rect->anchoredPosition : object().anchoredPosition) + offset;
}

engine::Vec2 SlidingBlock::restingPoint() const {
    return moving ? target + offset : drawnPoint();
}

void SlidingBlock::glideTo(engine::Vec2 p) {
    if (moving) return;
    moving = true;
    target = p - offset;
}

void SlidingBlock::update(float dt) {
    if (moving && glide(rect->anchoredPosition, target, speed, dt, SNAP)) moving = false;
}

// ---- SlidingBlocks -------------------------------------------------------------------------------

void SlidingBlocks::reflect(engine::Reflect<SlidingBlocks>& r) {
    r.field("inW", &SlidingBlocks::columns)
        .field("inH", &SlidingBlocks::rows)
        .field("arrItem", &SlidingBlocks::blocks)
        .field("arrValue", &SlidingBlocks::occupied)
        .field("arrDir", &SlidingBlocks::directions)
        .handler("setDrag", &SlidingBlocks::drag)
        .handler("setDragUp", &SlidingBlocks::drop);
}
ENGINE_COMPONENT_AS(SlidingBlocks, "GS27");

void SlidingBlocks::awake() {
    Puzzle::awake();
    winLookIn = 1;
    pressedAt = {};
}

engine::Vec2 SlidingBlocks::cellAt(engine::Vec2 p) {
    // Truncated toward zero, as the cells are counted from the grid's lower-left corner.
    return {std::trunc((p.x + 400) / 200), std::trunc((p.y + 286) / 124)};
}

void SlidingBlocks::checkData(DataCheck& check) const {
    if (columns <= 0 || rows <= 0) {
        check.fault("inW", "the grid is " + std::to_string(columns) + " x " + std::to_string(rows));
        return;
    }
    const size_t gridCells = static_cast<size_t>(columns * rows);
    check.length(occupied, gridCells, "arrValue");
    if (blocks.empty()) check.fault("arrItem", "holds no block; block 0 is the one to bring to the exit");
    check.refs(blocks, "arrItem");
    // A control names its block: a press and a let-go of block i pass i.
    check.handlerArgs("setDrag", blocks.size());
    check.handlerArgs("setDragUp", blocks.size());
    const std::vector<engine::Vec2> four = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    if (directions != four)
        check.fault("arrDir", "must be left (-1, 0), right (1, 0), up (0, 1), down (0, -1), in that order");
    std::vector<int> owner(gridCells, -1);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const SlidingBlock* o = blocks[i].get();
        if (!o) continue;
        const std::string name = "arrItem[" + std::to_string(i) + "]";
        // The reference point must stand on a cell's centre, or the cell read from it would
        // shift with every slide.
        const engine::Vec2 p = o->drawnPoint(), cell = cellAt(p), centre = cellCentre(cell);
        if (engine::distance(p, centre) > 0.5f) {
            check.fault(name, "its position + arrOffSet (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                  ") is no cell's centre");
            continue;
        }
        if (o->cells.empty()) check.fault(name, "has no cells (arrPos)");
        for (const engine::Vec2& d : o->cells) {
            const engine::Vec2 c = cell + d;
            if (!onGrid(c)) {
                check.fault(name, "starts with a cell off the grid");
                continue;
            }
            int& at = owner[cellIndex(c, columns)];
            if (at >= 0) check.fault(name, "starts on a cell of block " + std::to_string(at));
            at = static_cast<int>(i);
        }
    }
}

void SlidingBlocks::drag(int block) {
    (void)block;
    if (isWin) return;
    const engine::Vec2 w = engine::screenToWorld(engine::input().pointerPosition());
    pressedAt = {w.x, w.y, 0};
}

void SlidingBlocks::drop(int block) {
    if (isWin) return;
    const engine::Vec2 d = engine::screenToWorld(engine::input().pointerPosition()) - pressedAt.xy();
    int dir = -1;
    if (std::fabs(d.x) > std::fabs(d.y)) {
        if (d.x > DRAG_DISTANCE)
            dir = 1;
        else if (d.x < -DRAG_DISTANCE)
            dir = 0;
    } else {
        if (d.y > DRAG_DISTANCE)
            dir = 2;
        else if (d.y < -DRAG_DISTANCE)
            dir = 3;
    }
    if (dir >= 0) slide(block, dir);
}

void SlidingBlocks::slide(int a, int dir) {
    SlidingBlock* block = blocks[a].get();
    soundButton();
    std::fill(occupied.begin(), occupied.end(), 0);
    // A gliding block counts where it is going: counted where it is drawn, its landing cells
    // would look free to a quick drag of another block.
    for (const engine::Ref<SlidingBlock>& other : blocks) {
        if (other.get() == block) continue;
        const engine::Vec2 m = cellOf(*other);
        for (const engine::Vec2& d : other->cells) occupied[cellIndex(m + d, columns)] = 1;
    }
    const engine::Vec2 m0 = cellOf(*block);
    const engine::Vec2 t = slideEnd(a, dir);
    if (!(t == m0)) block->glideTo(cellCentre(t));
}

// The last cell the reference cell reaches stepping in the direction before a step puts the
// block off the grid or onto an occupied cell. Its own cells are never marked.
engine::Vec2 SlidingBlocks::slideEnd(int a, int dir) const {
    const SlidingBlock& block = *blocks[a];
    const engine::Vec2 m0 = cellOf(block), d = directions[dir];
    for (float i = 1;; ++i) {
        const engine::Vec2 c = m0 + d * i;
        bool blocked = !onGrid(c);
        for (const engine::Vec2& o : block.cells) {
            const engine::Vec2 q = c + o;
            if (!onGrid(q) || occupied[cellIndex(q, columns)] == 1) blocked = true;
        }
        if (blocked) return m0 + d * (i - 1);
    }
}

void SlidingBlocks::update(float dt) {
    // A board whose data has faults is never won, and never looked at.
    if (!takesCalls()) return;
    winLookIn -= dt;
    if (winLookIn <= 0) {
        winLookIn = 1;
        checkWin();
    }
}

void SlidingBlocks::checkWin() {
    if (isWin) return;
    // The crate counts where it is going, as the slides count it: gliding through the exit
    // toward the bottom is no arrival.
    if (cellOf(*blocks[0]) == engine::Vec2(EXIT_COL, EXIT_ROW)) reportWin();
}

}  // namespace game
