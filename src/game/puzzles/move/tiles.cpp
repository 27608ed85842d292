#include "game/puzzles/move/tiles.h"

#include <cstdlib>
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
    // Always 4 x 4, whatever a template might say: the walk and the pictures are made for it.
    columns = rows = SIDE;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) tiles[static_cast<size_t>(c)][static_cast<size_t>(r)] = c + columns * r;
    neighbours = {engine::Vec2{-1, 0}, engine::Vec2{1, 0}, engine::Vec2{0, -1}, engine::Vec2{0, 1}};
    shuffle();
    showTiles();
}

void SlidingTiles::checkData(DataCheck& check) const {
    if (check.length(images, CELLS, "arrObj")) check.refs(images, "arrObj");
    // The walk starts from the gap at (3, 3), whose home value is 15: any other value would
    // leave a tile that can never come home, or two gaps.
    if (gapValue != CELLS - 1) check.fault("mItemNull", std::to_string(gapValue) + " must be 15");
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
    // The bound only stops a walk whose slides move nothing (a template with a wrong gap
    // value, named by its data check); a sound board gets there in a few hundred steps.
    for (int steps = 0; steps < 100000 && (!(e.x == 3 && e.y == 0) || tilesFromHome() < MIN_MOVES); ++steps) {
        const int s = engine::world().randomRange(0, 4);
        for (int k = s; k < s + 4; ++k) {
            const engine::Vec2 c = e + neighbours[static_cast<size_t>(k % 4)];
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
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const int v = tiles[static_cast<size_t>(c)][static_cast<size_t>(r)];
            if (v != gapValue) d += std::abs(v % columns - c) + std::abs(v / columns - r);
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
    for (int k = 0; k < CELLS; ++k)
        if (engine::Image* img = ref(images, k, "arrObj"))
            img->setPicture(pictureOf(tiles[static_cast<size_t>(k % columns)][static_cast<size_t>(k / columns)]));
}

void SlidingTiles::press(int cell) {
    if (isWin) return;
    if (cell < 0 || cell >= CELLS) {
        has(images, cell, "arrObj");  // names the fault of the template once
        return;
    }
    slideIntoGap(gridPoint(cell, columns));
    showTiles();
    bool solved = true;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (tiles[static_cast<size_t>(c)][static_cast<size_t>(r)] != c + columns * r) solved = false;
    // The pass sound of the win stands in for the click of the last tap.
    if (solved)
        reportWin();
    else
        soundButton();
}

}  // namespace game
