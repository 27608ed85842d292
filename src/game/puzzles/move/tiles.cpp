#include "game/puzzles/move/tiles.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "engine/resources.h"
#include "engine/world.h"
#include "game/puzzles/kit.h"

namespace game {

void SlidingTiles::reflect(engine::Reflect<SlidingTiles>& r) {
    r.field("arrObj", &SlidingTiles::images)
        .field("mItemNull", &SlidingTiles::gapValue)
        .handler("btnID", &SlidingTiles::press);
}
ENGINE_COMPONENT_AS(SlidingTiles, "GS8");

void SlidingTiles::awake() {
    Puzzle::awake();
    // Always 4 x 4: the walk and the pictures are made for it. Solved: tile k in cell k.
    std::iota(tiles.begin(), tiles.end(), 0);
    neighbours = {engine::Vec2{-1, 0}, engine::Vec2{1, 0}, engine::Vec2{0, -1}, engine::Vec2{0, 1}};
    // A board whose data has faults is left as its template shows it.
    if (!takesCalls()) return;
    shuffle();
    showTiles();
}

void SlidingTiles::checkData(DataCheck& check) const {
    if (check.length(images, CELLS, "arrObj")) check.refs(images, "arrObj");
    // The walk starts from the gap at (3, 3), whose home value is 15: any other value would
    // leave a tile that can never come home, or two gaps.
    if (gapValue != CELLS - 1) check.fault("mItemNull", std::to_string(gapValue) + " must be 15");
    check.handlerArgs("btnID", 0, CELLS);
    for (int v = 0; v < CELLS; ++v)
        if (!engine::resources().pictureExists(pictureOf(v)))
            check.fault("arrObj", "the picture " + pictureOf(v) + " is missing");
}

// A random walk of the gap by legal slides, never straight back, until the gap reaches the
// top right (3, 0) with the board at least MIN_MOVES from solved. It ends there and never at
// home, so a start is never solved, and it only ever slides tiles, so every start can be
// solved. Stopping the first time the gap got there left one start in eight three taps from
// solved (the gap walked straight up).
void SlidingTiles::shuffle() {
    engine::Vec2 e{3, 3}, prev{-1, -1};
    // A sound board gets there in a few hundred steps.
    while (!(e.x == 3 && e.y == 0) || tilesFromHome() < MIN_MOVES) {
        const int s = engine::world().randomRange(0, 4);
        for (int k = s; k < s + 4; ++k) {
            const engine::Vec2 c = e + neighbours[k % 4];
            if (c == prev || !onBoard(c)) continue;
            slideIntoGap(c);
            prev = e;
            e = c;
            break;
        }
    }
}

// Each tile's distance from its home cell, summed: a slide moves one tile one cell, so the
// board is at least this many slides from solved.
int SlidingTiles::tilesFromHome() const {
    int d = 0;
    for (int k = 0; k < CELLS; ++k) {
        const int v = tiles[k];
        if (v != gapValue) d += std::abs(v % SIDE - k % SIDE) + std::abs(v / SIDE - k / SIDE);
    }
    return d;
}

// Slides the tile at p into the first neighbouring gap; nothing moves when p has none.
void SlidingTiles::slideIntoGap(engine::Vec2 p) {
    for (const engine::Vec2& d : neighbours) {
        const engine::Vec2 q = p + d;
        if (onBoard(q) && tile(q) == gapValue) {
            swapTiles(p, q);
            return;
        }
    }
}

void SlidingTiles::swapTiles(engine::Vec2 p1, engine::Vec2 p2) {
    std::swap(tile(p1), tile(p2));
}

void SlidingTiles::showTiles() {
    for (size_t k = 0; k < tiles.size(); ++k) images[k]->setPicture(pictureOf(tiles[k]));
}

void SlidingTiles::press(int cell) {
    if (isWin) return;
    slideIntoGap(gridPoint(cell, SIDE));
    showTiles();
    // The tiles only ever change places, so in order is every tile at home. The pass sound of
    // the win stands in for the click of the last tap.
    if (std::is_sorted(tiles.begin(), tiles.end()))
        reportWin();
    else
        soundButton();
}

}  // namespace game
