#include "game/puzzles/move/balls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"
#include "game/puzzles/kit.h"

namespace game {

// ---- GS39Move ---------------------------------------------------------------------------

void GS39Move::reflect(engine::Reflect<GS39Move>& r) {
    (void)r;
}
ENGINE_COMPONENT(GS39Move);

void GS39Move::awake() {
    mRT = &object();
    isUpdateMove = false;
    mPosTarget = mRT->anchoredPosition;
    mSpeed = SPEED;
}

void GS39Move::setMove(engine::Vec2 position) {
    if (isUpdateMove) return;
    isUpdateMove = true;
    mPosTarget = position;
}

void GS39Move::update(float dt) {
    if (isUpdateMove && glide(mRT->anchoredPosition, mPosTarget, mSpeed, dt, SNAP)) isUpdateMove = false;
}

// ---- GS39 -------------------------------------------------------------------------------

void GS39::reflect(engine::Reflect<GS39>& r) {
    r.field("mW", &GS39::mW)
        .field("mH", &GS39::mH)
        .field("arrMa", &GS39::arrMa)
        .field("arrImg", &GS39::arrImg)
        .field("arrValue", &GS39::arrValue)
        .field("arrAnswer", &GS39::arrAnswer)
        .field("arrDir", &GS39::arrDir)
        .handler("processTouchUp", &GS39::processTouchUp);
}
ENGINE_COMPONENT(GS39);

void GS39::awake() {
    Puzzle::awake();
    for (int& c : arrMa)
        if (c == 0) c = FREE;
}

namespace {
bool whole(engine::Vec2 p) {
    return p.x == std::floor(p.x) && p.y == std::floor(p.y);
}
std::string cellText(engine::Vec2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}
}  // namespace

void GS39::checkData(DataCheck& check) const {
    if (mW <= 0 || mH <= 0) {
        check.fault("mW", "the board is " + std::to_string(mW) + " x " + std::to_string(mH));
        return;
    }
    const size_t cells = static_cast<size_t>(mW * mH);
    const bool codes = check.length(arrMa, cells, "arrMa");
    if (codes)
        for (size_t i = 0; i < cells; ++i)
            // Codes 1 and 2 name balls: a wall written so would vanish at the first roll. (Free
            // cells read -1 once the board is awake.)
            if (arrMa[i] == 1 || arrMa[i] == 2 || arrMa[i] < -1)
                check.fault("arrMa[" + std::to_string(i) + "]",
                            std::to_string(arrMa[i]) + " is neither a free cell (0) nor a wall (above 2)");
    if (arrImg.empty() || arrImg.size() > MAX_BALLS)
        check.fault("arrImg", "holds " + std::to_string(arrImg.size()) + " balls; a board holds 1 to 3");
    if (check.refs(arrImg, "arrImg"))
        for (size_t i = 0; i < arrImg.size(); ++i)
            if (!arrImg[i]->object().getComponent<GS39Move>())
                check.fault("arrImg[" + std::to_string(i) + "]", "carries no GS39Move");
    if (arrValue.size() != arrImg.size())
        check.fault("arrValue", "has " + std::to_string(arrValue.size()) + " cells for " +
                                    std::to_string(arrImg.size()) + " balls");
    if (arrAnswer.size() != arrImg.size())
        check.fault("arrAnswer", "has " + std::to_string(arrAnswer.size()) + " targets for " +
                                     std::to_string(arrImg.size()) + " balls");
    auto cellOk = [&](const std::vector<engine::Vec2>& list, const char* field, size_t i) {
        const engine::Vec2 p = list[i];
        const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
        if (!whole(p) || !onBoard(p)) {
            check.fault(name, cellText(p) + " is no cell of the board");
            return false;
        }
        if (codes && code(p) > 2) {
            check.fault(name, cellText(p) + " is a wall");
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < arrValue.size(); ++i) {
        if (!cellOk(arrValue, "arrValue", i)) continue;
        for (size_t j = 0; j < i; ++j)
            if (arrValue[j] == arrValue[i])
                check.fault("arrValue[" + std::to_string(i) + "]", "shares its cell with ball " + std::to_string(j));
        // The start shown: each ball stands on its cell.
        if (i < arrImg.size() && arrImg[i].get() &&
            !(arrImg[i]->object().anchoredPosition == cellPosition(arrValue[i])))
            check.fault("arrImg[" + std::to_string(i) + "]", "does not stand on its cell " + cellText(arrValue[i]));
    }
    for (size_t i = 0; i < arrAnswer.size(); ++i) cellOk(arrAnswer, "arrAnswer", i);
    // By direction index: a release is read as one of these four.
    const std::vector<engine::Vec2> four = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    if (arrDir != four)
        check.fault("arrDir", "must be right (1, 0), left (-1, 0), up (0, 1), down (0, -1), in that order");
}

GS39Move* GS39::ball(int t) const {
    engine::Image* img = ref(arrImg, t, "arrImg");
    return img ? img->object().getComponent<GS39Move>() : nullptr;
}

// Enough of the data to roll on without reading outside a list.
bool GS39::playable() const {
    if (mW <= 0 || mH <= 0 || arrMa.size() < static_cast<size_t>(mW * mH) || arrDir.size() < 4) return false;
    if (arrImg.size() > MAX_BALLS || arrValue.size() < arrImg.size()) return false;
    return std::all_of(arrValue.begin(), arrValue.begin() + static_cast<long>(arrImg.size()),
                       [&](engine::Vec2 p) { return whole(p) && onBoard(p); });
}

void GS39::processTouchUp(int inTouch) {
    if (isWin) return;
    engine::Image* img = ref(arrImg, inTouch, "arrImg");
    if (!img) return;
    // Where the pointer is let go, measured from where the ball is drawn now, not from where
    // it was pressed.
    const engine::Vec2 d = engine::screenToWorld(engine::input().pointerPosition()) - img->object().worldPosition();
    int dir = -1;
    if (std::fabs(d.x) > std::fabs(d.y)) {
        if (d.x < -RELEASE_DISTANCE)
            dir = 1;
        else if (d.x > RELEASE_DISTANCE)
            dir = 0;
    } else {
        if (d.y < -RELEASE_DISTANCE)
            dir = 3;
        else if (d.y > RELEASE_DISTANCE)
            dir = 2;
    }
    if (dir >= 0) setMove(inTouch, dir);
}

void GS39::setMove(int inTouch, int inDir) {
    if (isWin || !playable() || !has(arrImg, inTouch, "arrImg") || !has(arrDir, inDir, "arrDir")) return;
    soundNumber();
    GS39Move* mover = ball(inTouch);
    // A ball still gliding keeps its cell: taking a new one now would leave it drawn on one
    // cell and held on another.
    if (mover && mover->gliding()) return;
    for (int& c : arrMa)
        if (c <= 2) c = FREE;
    const int n = static_cast<int>(arrImg.size());
    for (int j = 0; j < n; ++j)
        if (j != inTouch) arrMa[static_cast<size_t>(cellIndex(arrValue[static_cast<size_t>(j)], mW))] = j;
    const engine::Vec2 next = returnNextPoss(inTouch, inDir);
    arrValue[static_cast<size_t>(inTouch)] = next;
    if (mover) mover->setMove(cellPosition(next));
    isWinLoad();
}

// As far as the ball rolls: up to mW - 1 cells, stopped by a ball, a wall or the edge. The
// rolling ball's own cell is never marked.
engine::Vec2 GS39::returnNextPoss(int inTouch, int inDir) const {
    const engine::Vec2 s = arrValue[static_cast<size_t>(inTouch)];
    const engine::Vec2 d = arrDir[static_cast<size_t>(inDir)];
    engine::Vec2 r = s;
    for (int i = 1; i <= mW - 1; ++i) {
        const engine::Vec2 c = s + d * static_cast<float>(i);
        if (!onBoard(c)) continue;
        if (code(c) != FREE) break;
        r = c;
    }
    return r;
}

bool GS39::isWinLoad() {
    bool solved = arrValue.size() >= arrAnswer.size();
    for (size_t i = 0; solved && i < arrAnswer.size(); ++i)
        if (!(arrAnswer[i] == arrValue[i])) solved = false;
    if (solved) reportWin();
    return solved;
}

}  // namespace game
