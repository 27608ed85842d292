#include "game/puzzles/move/blocks.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"
#include "game/puzzles/kit.h"

namespace game {

// ---- GS27Obj ----------------------------------------------------------------------------

void GS27Obj::reflect(engine::Reflect<GS27Obj>& r) {
    r.field("arrOffSet", &GS27Obj::arrOffSet).field("arrPos", &GS27Obj::arrPos);
}
ENGINE_COMPONENT(GS27Obj);

void GS27Obj::awake() {
    mRT = &object();
    isMove = false;
    mSpeed = SPEED;
    mPosTarget = mRT->anchoredPosition;
}

engine::Vec2 GS27Obj::getPoint() const {
    return (mRT ? mRT->anchoredPosition : object().anchoredPosition) + arrOffSet;
}

engine::Vec2 GS27Obj::restingPoint() const {
    return isMove ? mPosTarget + arrOffSet : getPoint();
}

void GS27Obj::moveToPoint(engine::Vec2 p) {
    if (isMove) return;
    isMove = true;
    mPosTarget = p - arrOffSet;
}

void GS27Obj::update(float dt) {
    if (isMove && glide(mRT->anchoredPosition, mPosTarget, mSpeed, dt, SNAP)) isMove = false;
}

// ---- GS27 -------------------------------------------------------------------------------

void GS27::reflect(engine::Reflect<GS27>& r) {
    r.field("inW", &GS27::inW)
        .field("inH", &GS27::inH)
        .field("arrItem", &GS27::arrItem)
        .field("arrValue", &GS27::arrValue)
        .field("arrDir", &GS27::arrDir)
        .handler("setDrag", &GS27::setDrag)
        .handler("setDragUp", &GS27::setDragUp);
}
ENGINE_COMPONENT(GS27);

void GS27::awake() {
    Puzzle::awake();
    timeUpdateWin = 1;
    mPosTouch = {};
}

engine::Vec2 GS27::getConvertPoToMa(engine::Vec2 p) {
    // Truncated toward zero, as the cells are counted from the grid's lower-left corner.
    return {static_cast<float>(static_cast<int>((p.x + 400) / 200)),
            static_cast<float>(static_cast<int>((p.y + 286) / 124))};
}

GS27Obj* GS27::item(int i) const {
    return ref(arrItem, i, "arrItem");
}

void GS27::checkData(DataCheck& check) const {
    if (inW <= 0 || inH <= 0) {
        check.fault("inW", "the grid is " + std::to_string(inW) + " x " + std::to_string(inH));
        return;
    }
    check.length(arrValue, static_cast<size_t>(inW * inH), "arrValue");
    if (arrItem.empty()) check.fault("arrItem", "holds no block; block 0 is the one to bring to the exit");
    check.refs(arrItem, "arrItem");
    const std::vector<engine::Vec2> four = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    if (arrDir != four)
        check.fault("arrDir", "must be left (-1, 0), right (1, 0), up (0, 1), down (0, -1), in that order");
    std::vector<int> owner(static_cast<size_t>(inW * inH), -1);
    for (size_t i = 0; i < arrItem.size(); ++i) {
        const GS27Obj* o = arrItem[i].get();
        if (!o) continue;
        const std::string name = "arrItem[" + std::to_string(i) + "]";
        // The reference point must stand on a cell's centre, or the cell read from it would
        // shift with every slide.
        const engine::Vec2 p = o->getPoint(), cell = getConvertPoToMa(p), centre = getConvertMaToPoint(cell);
        if (engine::distance(p, centre) > 0.5f) {
            check.fault(name, "its position + arrOffSet (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                  ") is no cell's centre");
            continue;
        }
        if (o->arrPos.empty()) check.fault(name, "has no cells (arrPos)");
        for (const engine::Vec2& d : o->arrPos) {
            const engine::Vec2 c = cell + d;
            if (!onGrid(c)) {
                check.fault(name, "starts with a cell off the grid");
                continue;
            }
            int& at = owner[static_cast<size_t>(cellIndex(c, inW))];
            if (at >= 0) check.fault(name, "starts on a cell of block " + std::to_string(at));
            at = static_cast<int>(i);
        }
    }
}

bool GS27::playable() const {
    return inW > 0 && inH > 0 && arrValue.size() >= static_cast<size_t>(inW * inH) && arrDir.size() >= 4;
}

void GS27::setDrag(int inItem) {
    (void)inItem;
    if (isWin) return;
    const engine::Vec2 w = engine::screenToWorld(engine::input().pointerPosition());
    mPosTouch = {w.x, w.y, 0};
}

void GS27::setDragUp(int inItem) {
    if (isWin) return;
    const engine::Vec2 d = engine::screenToWorld(engine::input().pointerPosition()) - mPosTouch.xy();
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
    if (dir >= 0) moveItemDir(inItem, dir);
}

void GS27::moveItemDir(int a, int dir) {
    if (!playable() || !has(arrDir, dir, "arrDir")) return;
    GS27Obj* block = item(a);
    if (!block) return;
    soundButton();
    std::fill(arrValue.begin(), arrValue.end(), 0);
    // A gliding block counts where it is going: counted where it is drawn, its landing cells
    // would look free to a quick drag of another block.
    for (int i = 0; i < static_cast<int>(arrItem.size()); ++i) {
        const GS27Obj* o = i == a ? nullptr : arrItem[static_cast<size_t>(i)].get();
        if (!o) continue;
        const engine::Vec2 m = cellOf(*o);
        for (const engine::Vec2& d : o->arrPos)
            if (onGrid(m + d)) arrValue[static_cast<size_t>(cellIndex(m + d, inW))] = 1;
    }
    const engine::Vec2 m0 = cellOf(*block);
    const engine::Vec2 t = returnPointToNextMove(a, dir);
    if (!(t == m0)) block->moveToPoint(getConvertMaToPoint(t));
}

// The last cell the reference cell reaches stepping in the direction before a step puts the
// block off the grid or onto an occupied cell. Its own cells are never marked.
engine::Vec2 GS27::returnPointToNextMove(int a, int dir) const {
    const GS27Obj* block = item(a);
    if (!block || !playable() || dir < 0 || dir >= static_cast<int>(arrDir.size())) return {};
    const engine::Vec2 m0 = cellOf(*block), d = arrDir[static_cast<size_t>(dir)];
    for (int i = 1;; ++i) {
        const engine::Vec2 c = m0 + d * static_cast<float>(i);
        bool blocked = !onGrid(c) || (d.x == 0 && d.y == 0 && i > 1);
        for (const engine::Vec2& o : block->arrPos) {
            const engine::Vec2 q = c + o;
            if (!onGrid(q) || arrValue[static_cast<size_t>(cellIndex(q, inW))] == 1) blocked = true;
        }
        if (blocked) return m0 + d * static_cast<float>(i - 1);
    }
}

void GS27::update(float dt) {
    timeUpdateWin -= dt;
    if (timeUpdateWin <= 0) {
        timeUpdateWin = 1;
        checkWin();
    }
}

void GS27::checkWin() {
    if (isWin) return;
    const GS27Obj* crate = item(0);
    // The crate counts where it is going, as the slides count it: gliding through the exit
    // toward the bottom is no arrival.
    if (crate && cellOf(*crate) == engine::Vec2(EXIT_COL, EXIT_ROW)) reportWin();
}

}  // namespace game
