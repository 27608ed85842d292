#include "game/puzzles/move/swipe.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"
#include "game/puzzles/kit.h"

namespace game {

// ---- GS38Item ---------------------------------------------------------------------------

void GS38Item::reflect(engine::Reflect<GS38Item>& r) {
    r.field("mPos", &GS38Item::mPos).field("mDirExit", &GS38Item::mDirExit);
}
ENGINE_COMPONENT(GS38Item);

void GS38Item::awake() {
    mSpeed = SPEED;
    isUpdateMove = false;
    mRT = &object();
    mPosTarget = mRT->anchoredPosition;
}

void GS38Item::setMove(engine::Vec2 p) {
    if (isUpdateMove) return;
    isUpdateMove = true;
    mPos = p;
    mPosTarget = cellCentre(p);
}

void GS38Item::update(float dt) {
    if (isUpdateMove && glide(mRT->anchoredPosition, mPosTarget, mSpeed, dt, SNAP)) isUpdateMove = false;
}

// ---- GS38 -------------------------------------------------------------------------------

void GS38::reflect(engine::Reflect<GS38>& r) {
    r.field("inW", &GS38::inW).field("inH", &GS38::inH).field("arrItem", &GS38::arrItem);
}
ENGINE_COMPONENT(GS38);

void GS38::awake() {
    Puzzle::awake();
    timeUpdateWin = 1;
    mTimeUpdateTouch = 0;
    mPosBegin = {};
}

GS38Item* GS38::item(int i) const {
    return ref(arrItem, i, "arrItem");
}

bool GS38::allGathered() const {
    for (int i = 0; i < 3; ++i) {
        const GS38Item* a = item(i);
        const GS38Item* b = item(i + 1);
        if (!a || !b || !(a->mPos == b->mPos)) return false;
    }
    return true;
}

void GS38::update(float dt) {
    mTimeUpdateTouch += dt;
    timeUpdateWin -= dt;
    if (timeUpdateWin < 0) {
        if (isWin) return;
        timeUpdateWin = 1;
        if (allGathered()) reportWin();
    }
    // Nothing moves from the win report on: the door opens on the gathered board.
    if (isWin) return;

    engine::Input& in = engine::input();
    // A press or release on a panel or a display button is theirs, not a swipe: checked at
    // both ends, or a tap on the pause button just after a swipe would read as a second one.
    if (in.pointerDown() && pressIsMine()) {
        soundButton();
        mTimeUpdateTouch = 0;
        const engine::Vec2 w = engine::screenToWorld(in.pointerPosition());
        mPosBegin = {w.x, w.y, 0};
        return;
    }
    if (in.pointerUp() && pressIsMine() && mTimeUpdateTouch <= SWIPE_TIME) {
        const engine::Vec2 w = engine::screenToWorld(in.pointerPosition());
        const float dx = w.x - mPosBegin.x, dy = w.y - mPosBegin.y;
        if (std::fabs(dx) > std::fabs(dy)) {
            if (dx > SWIPE_DISTANCE)
                moveTo({1, 0});
            else if (dx < -SWIPE_DISTANCE)
                moveTo({-1, 0});
        } else if (dy > SWIPE_DISTANCE) {
            moveTo({0, 1});
        } else if (dy < -SWIPE_DISTANCE) {
            moveTo({0, -1});
        }
    }
}

void GS38::moveTo(engine::Vec2 dir) {
    soundNumber();
    GS38Item* p0 = item(0);
    GS38Item* p1 = item(1);
    GS38Item* p2 = item(2);
    GS38Item* p3 = item(3);
    if (!p0 || !p1 || !p2 || !p3) return;
    // A swipe while the ball still glides moves nothing: the ball could not take the new
    // cell, and cups sent without it would leave it behind for good.
    if (p0->gliding()) return;
    const engine::Vec2 n = p0->mPos + dir;
    if (n.x < 0 || n.y < 0 || n.x >= inW || n.y >= inH) return;
    // The ball enters a cell through the open side of the largest cup there, or not at all.
    for (GS38Item* host : {p3, p2, p1})
        if (host->mPos == n) {
            if (!(host->mDirExit == dir * -1.0f)) return;
            break;
        }
    const engine::Vec2 here = p0->mPos;
    const bool with3 = p3->mPos == here, with2 = p2->mPos == here, with1 = p1->mPos == here;
    // A cup holding the ball goes along, unless the ball leaves through its open side. Of two
    // nested cups only the outer one can let the ball out: the inner one goes along anyway.
    auto unlessOpen = [&](GS38Item* p) {
        if (!(p->mDirExit == dir)) p->setMove(n);
    };
    if (with3 && with2) {
        unlessOpen(p3);
        p2->setMove(n);
    } else if (with3 && with1) {
        unlessOpen(p3);
        unlessOpen(p1);
    } else if (with3) {
        unlessOpen(p3);
    } else if (with2 && with1) {
        unlessOpen(p2);
        p1->setMove(n);
    } else if (with2) {
        unlessOpen(p2);
    } else if (with1) {
        unlessOpen(p1);
    }
    p0->setMove(n);
}

void GS38::checkData(DataCheck& check) const {
    if (inW <= 0 || inH <= 0) check.fault("inW", "the grid is " + std::to_string(inW) + " x " + std::to_string(inH));
    if (arrItem.size() != 4) check.fault("arrItem", "has " + std::to_string(arrItem.size()) + " pieces, needs 4");
    if (!check.refs(arrItem, "arrItem")) return;
    const engine::Vec2 sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (size_t i = 0; i < arrItem.size(); ++i) {
        const GS38Item* it = arrItem[i].get();
        const std::string name = "arrItem[" + std::to_string(i) + "]";
        const engine::Vec2 p = it->mPos;
        if (!isInMatrix(p, inW, inH) || p.x != std::floor(p.x) || p.y != std::floor(p.y))
            check.fault(name, "its cell " + engine::describeNumber(p.x).dump().insert(0, "(") + ", " +
                                  engine::describeNumber(p.y).dump() + ") is not on the grid");
        // The rules start from mPos, the player from what is drawn.
        else if (!(it->object().anchoredPosition == GS38Item::cellCentre(p)))
            check.fault(name, "is not drawn on the centre of its cell");
        if (i == 0) continue;
        bool side = false;
        for (const engine::Vec2& s : sides) side = side || it->mDirExit == s;
        if (!side) {
            check.fault(name, "mDirExit is not one of the four sides");
            continue;
        }
        // Our cup pictures open to the right; the piece's rotation turns the gap to its side.
        const float want = std::atan2(it->mDirExit.y, it->mDirExit.x) * 180.0f / 3.14159265f;
        const float diff = std::fmod(std::fabs(it->object().rotation - want), 360.0f);
        if (diff > 0.5f && diff < 359.5f) check.fault(name, "is drawn open to another side than mDirExit");
    }
}

}  // namespace game
