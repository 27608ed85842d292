#include "game/puzzles/move/swipe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"
#include "game/puzzles/kit.h"

namespace game {

// ---- GlidingPiece ----------------------------------------------------------------------

void GlidingPiece::reflect(engine::Reflect<GlidingPiece>& r) {
    r.field("mPos", &GlidingPiece::cell).field("mDirExit", &GlidingPiece::openSide);
}
ENGINE_COMPONENT_AS(GlidingPiece, "GS38Item");

void GlidingPiece::awake() {
    speed = SPEED;
    moving = false;
    rect = &object();
    target = rect->anchoredPosition;
}

void GlidingPiece::sendTo(engine::Vec2 p) {
    if (moving) return;
    moving = true;
    cell = p;
    target = cellCentre(p);
}

void GlidingPiece::update(float dt) {
    if (moving && glide(rect->anchoredPosition, target, speed, dt, SNAP)) moving = false;
}

// ---- BallAndCups -----------------------------------------------------------------------

void BallAndCups::reflect(engine::Reflect<BallAndCups>& r) {
    r.field("inW", &BallAndCups::columns).field("inH", &BallAndCups::rows).field("arrItem", &BallAndCups::pieces);
}
ENGINE_COMPONENT_AS(BallAndCups, "GS38");

void BallAndCups::awake() {
    Puzzle::awake();
    winLookIn = 1;
    sincePress = 0;
    pressedAt = {};
}

bool BallAndCups::allGathered() const {
    return std::all_of(pieces.begin(), pieces.end(),
                       [&](const engine::Ref<GlidingPiece>& p) { return p->cell == pieces[0]->cell; });
}

void BallAndCups::update(float dt) {
    // A board whose data has faults takes no swipe and is never looked at.
    if (!takesCalls()) return;
    sincePress += dt;
    winLookIn -= dt;
    if (winLookIn < 0) {
        if (isWin) return;
        winLookIn = 1;
        if (allGathered()) reportWin();
    }
    // Nothing moves from the win report on: the door opens on the gathered board.
    if (isWin) return;

    engine::Input& in = engine::input();
    // A press or release on a panel or a display button is theirs, not a swipe: checked at
    // both ends, or a tap on the pause button just after a swipe would read as a second one.
    if (in.pointerDown() && pressIsMine()) {
        soundButton();
        sincePress = 0;
        const engine::Vec2 w = engine::screenToWorld(in.pointerPosition());
        pressedAt = {w.x, w.y, 0};
        return;
    }
    if (in.pointerUp() && pressIsMine() && sincePress <= SWIPE_TIME) {
        const engine::Vec2 w = engine::screenToWorld(in.pointerPosition());
        const float dx = w.x - pressedAt.x, dy = w.y - pressedAt.y;
        if (std::fabs(dx) > std::fabs(dy)) {
            if (dx > SWIPE_DISTANCE)
                swipe({1, 0});
            else if (dx < -SWIPE_DISTANCE)
                swipe({-1, 0});
        } else if (dy > SWIPE_DISTANCE) {
            swipe({0, 1});
        } else if (dy < -SWIPE_DISTANCE) {
            swipe({0, -1});
        }
    }
}

void BallAndCups::swipe(engine::Vec2 dir) {
    soundNumber();
    GlidingPiece* p0 = pieces[0].get();
    GlidingPiece* p1 = pieces[1].get();
    GlidingPiece* p2 = pieces[2].get();
    GlidingPiece* p3 = pieces[3].get();
    // A swipe while the ball still glides moves nothing: the ball could not take the new
    // cell, and cups sent without it would leave it behind for good.
    if (p0->gliding()) return;
    const engine::Vec2 n = p0->cell + dir;
    if (n.x < 0 || n.y < 0 || n.x >= columns || n.y >= rows) return;
    // The ball enters a cell through the open side of the largest cup there, or not at all.
    for (GlidingPiece* host : {p3, p2, p1})
        if (host->cell == n) {
            if (!(host->openSide == dir * -1.0f)) return;
            break;
        }
    const engine::Vec2 here = p0->cell;
    const bool with3 = p3->cell == here, with2 = p2->cell == here, with1 = p1->cell == here;
    // A cup holding the ball goes along, unless the ball leaves through its open side. Of two
    // nested cups only the outer one can let the ball out: the inner one goes along anyway.
    auto unlessOpen = [&](GlidingPiece* p) {
        if (!(p->openSide == dir)) p->sendTo(n);
    };
    if (with3 && with2) {
        unlessOpen(p3);
        p2->sendTo(n);
    } else if (with3 && with1) {
        unlessOpen(p3);
        unlessOpen(p1);
    } else if (with3) {
        unlessOpen(p3);
    } else if (with2 && with1) {
        unlessOpen(p2);
        p1->sendTo(n);
    } else if (with2) {
        unlessOpen(p2);
    } else if (with1) {
        unlessOpen(p1);
    }
    p0->sendTo(n);
}

void BallAndCups::checkData(DataCheck& check) const {
    if (columns <= 0 || rows <= 0)
        check.fault("inW", "the grid is " + std::to_string(columns) + " x " + std::to_string(rows));
    if (pieces.size() != 4) check.fault("arrItem", "has " + std::to_string(pieces.size()) + " pieces, needs 4");
    if (!check.refs(pieces, "arrItem")) return;
    const engine::Vec2 sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        const GlidingPiece* it = pieces[i].get();
        const std::string name = "arrItem[" + std::to_string(i) + "]";
        const engine::Vec2 p = it->cell;
        if (!isInMatrix(p, columns, rows) || p.x != std::floor(p.x) || p.y != std::floor(p.y))
            check.fault(name, "its cell " + engine::describeNumber(p.x).dump().insert(0, "(") + ", " +
                                  engine::describeNumber(p.y).dump() + ") is not on the grid");
        // The rules start from cell, the player from what is drawn.
        else if (!(it->object().anchoredPosition == GlidingPiece::cellCentre(p)))
            check.fault(name, "is not drawn on the centre of its cell");
        if (i == 0) continue;
        bool side = false;
        for (const engine::Vec2& s : sides) side = side || it->openSide == s;
        if (!side) {
            check.fault(name, "mDirExit is not one of the four sides");
            continue;
        }
        // Our cup pictures open to the right; the piece's rotation turns the gap to its side.
        const float want = std::atan2(it->openSide.y, it->openSide.x) * 180.0f / 3.14159265f;
        const float diff = std::fmod(std::fabs(it->object().rotation - want), 360.0f);
        if (diff > 0.5f && diff < 359.5f) check.fault(name, "is drawn open to another side than mDirExit");
    }
}

}  // namespace game
