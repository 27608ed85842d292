#include "game/puzzles/move/tiles.h"

#include <cstdlib>
#include <utility>

#include "engine/resources.h"
#include "engine/world.h"
#include "game/puzzles/kit.h"

namespace game {

void GS8::reflect(engine::Reflect<GS8>& r) {
    r.field("arrObj", &GS8::arrObj).field("mItemNull", &GS8::mItemNull).handler("btnID", &GS8::btnID);
}
ENGINE_COMPONENT(GS8);

void GS8::awake() {
    Puzzle::awake();
    // Always 4 x 4, whatever a template might say: the walk and the pictures are made for it.
    numX = numH = SIDE;
    for (int c = 0; c < numX; ++c)
        for (int r = 0; r < numH; ++r) arrValue[static_cast<size_t>(c)][static_cast<size_t>(r)] = c + numX * r;
    arrNeightbor = {engine::Vec2{-1, 0}, engine::Vec2{1, 0}, engine::Vec2{0, -1}, engine::Vec2{0, 1}};
    shuffle();
    mLoadImg();
}

void GS8::checkData(DataCheck& check) const {
    if (check.length(arrObj, CELLS, "arrObj")) check.refs(arrObj, "arrObj");
    // The walk starts from the gap at (3, 3), whose home value is 15: any other value would
    // leave a tile that can never come home, or two gaps.
    if (mItemNull != CELLS - 1) check.fault("mItemNull", std::to_string(mItemNull) + " must be 15");
    for (int v = 0; v < CELLS; ++v)
        if (!engine::resources().pictureExists(pictureOf(v)))
            check.fault("arrObj", "the picture " + pictureOf(v) + " is missing");
}

// A random walk of the gap by legal slides, never straight back, until the gap reaches the
// top right (3, 0) with the board at least MIN_MOVES from solved. It ends there and never at
// home, so a start is never solved, and it only ever slides tiles, so every start can be
// solved. Stopping the first time the gap got there left one start in eight three taps from
// solved (the gap walked straight up).
void GS8::shuffle() {
    engine::Vec2 e{3, 3}, prev{-1, -1};
    // The bound only stops a walk whose slides move nothing (a template with a wrong gap
    // value, named by its data check); a sound board gets there in a few hundred steps.
    for (int steps = 0; steps < 100000 && (!(e.x == 3 && e.y == 0) || tilesFromHome() < MIN_MOVES); ++steps) {
        const int s = engine::world().randomRange(0, 4);
        for (int k = s; k < s + 4; ++k) {
            const engine::Vec2 c = e + arrNeightbor[static_cast<size_t>(k % 4)];
            if (c == prev || !onBoard(c)) continue;
            mLoadConvert(c);
            prev = e;
            e = c;
            break;
        }
    }
}

// Each tile's distance from its home cell, summed: a slide moves one tile one cell, so the
// board is at least this many slides from solved.
int GS8::tilesFromHome() const {
    int d = 0;
    for (int c = 0; c < numX; ++c)
        for (int r = 0; r < numH; ++r) {
            const int v = arrValue[static_cast<size_t>(c)][static_cast<size_t>(r)];
            if (v != mItemNull) d += std::abs(v % numX - c) + std::abs(v / numX - r);
        }
    return d;
}

// Slides the tile at p into the first neighbouring gap; nothing moves when p has none.
void GS8::mLoadConvert(engine::Vec2 p) {
    for (const engine::Vec2& d : arrNeightbor) {
        const engine::Vec2 q = p + d;
        if (onBoard(q) && cell(q) == mItemNull) {
            swapTwoPos(p, q);
            return;
        }
    }
}

void GS8::swapTwoPos(engine::Vec2 p1, engine::Vec2 p2) {
    std::swap(cell(p1), cell(p2));
}

void GS8::mLoadImg() {
    for (int k = 0; k < CELLS; ++k)
        if (engine::Image* img = ref(arrObj, k, "arrObj"))
            img->setPicture(pictureOf(arrValue[static_cast<size_t>(k % numX)][static_cast<size_t>(k / numX)]));
}

void GS8::btnID(int id) {
    if (isWin) return;
    if (id < 0 || id >= CELLS) {
        has(arrObj, id, "arrObj");  // names the fault of the template once
        return;
    }
    mLoadConvert(gridPoint(id, numX));
    mLoadImg();
    bool solved = true;
    for (int c = 0; c < numX; ++c)
        for (int r = 0; r < numH; ++r)
            if (arrValue[static_cast<size_t>(c)][static_cast<size_t>(r)] != c + numX * r) solved = false;
    // The pass sound of the win stands in for the click of the last tap.
    if (solved)
        reportWin();
    else
        soundButton();
}

}  // namespace game
