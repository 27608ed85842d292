#include "game/puzzles/move/balls.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"
#include "game/puzzles/kit.h"

namespace game {

// ---- BallGlide --------------------------------------------------------------------------

void BallGlide::reflect(engine::Reflect<BallGlide>& r) {
    (void)r;
}
ENGINE_COMPONENT_AS(BallGlide, "GS39Move");

void BallGlide::awake() {
    rect = &object();
    isGliding = false;
    target = rect->anchoredPosition;
    speed = SPEED;
}

void BallGlide::glideTo(engine::Vec2 position) {
    if (isGliding) return;
    isGliding = true;
    target = position;
}

void BallGlide::update(float dt) {
    if (isGliding && glide(rect->anchoredPosition, target, speed, dt, SNAP)) isGliding = false;
}

// ---- RollingBalls -----------------------------------------------------------------------

void RollingBalls::reflect(engine::Reflect<RollingBalls>& r) {
    r.field("mW", &RollingBalls::columns)
        .field("mH", &RollingBalls::rows)
        .field("arrMa", &RollingBalls::board)
        .field("arrImg", &RollingBalls::balls)
        .field("arrValue", &RollingBalls::ballCells)
        .field("arrAnswer", &RollingBalls::targets)
        .field("arrDir", &RollingBalls::directions)
        .handler("processTouchUp", &RollingBalls::release);
}
ENGINE_COMPONENT_AS(RollingBalls, "GS39");

void RollingBalls::awake() {
    Puzzle::awake();
    for (int& c : board)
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

void RollingBalls::checkData(DataCheck& check) const {
    if (columns <= 0 || rows <= 0) {
        check.fault("mW", "the board is " + std::to_string(columns) + " x " + std::to_string(rows));
        return;
    }
    const size_t cells = static_cast<size_t>(columns * rows);
    const bool codes = check.length(board, cells, "arrMa");
    if (codes)
        for (size_t i = 0; i < cells; ++i)
            // Codes 1 and 2 name balls: a wall written so would vanish at the first roll. (Free
            // cells read -1 once the board is awake.)
            if (board[i] == 1 || board[i] == 2 || board[i] < -1)
                check.fault("arrMa[" + std::to_string(i) + "]",
                            std::to_string(board[i]) + " is neither a free cell (0) nor a wall (above 2)");
    if (balls.empty() || balls.size() > MAX_BALLS)
        check.fault("arrImg", "holds " + std::to_string(balls.size()) + " balls; a board holds 1 to 3");
    if (check.refs(balls, "arrImg"))
        for (size_t i = 0; i < balls.size(); ++i)
            if (!balls[i]->object().getComponent<BallGlide>())
                check.fault("arrImg[" + std::to_string(i) + "]", "carries no GS39Move");
    if (ballCells.size() != balls.size())
        check.fault("arrValue", "has " + std::to_string(ballCells.size()) + " cells for " +
                                    std::to_string(balls.size()) + " balls");
    if (targets.size() != balls.size())
        check.fault("arrAnswer", "has " + std::to_string(targets.size()) + " targets for " +
                                     std::to_string(balls.size()) + " balls");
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
    for (size_t i = 0; i < ballCells.size(); ++i) {
        if (!cellOk(ballCells, "arrValue", i)) continue;
        for (size_t j = 0; j < i; ++j)
            if (ballCells[j] == ballCells[i])
                check.fault("arrValue[" + std::to_string(i) + "]", "shares its cell with ball " + std::to_string(j));
        // The start shown: each ball stands on its cell.
        if (i < balls.size() && balls[i].get() && !(balls[i]->object().anchoredPosition == cellPosition(ballCells[i])))
            check.fault("arrImg[" + std::to_string(i) + "]", "does not stand on its cell " + cellText(ballCells[i]));
    }
    for (size_t i = 0; i < targets.size(); ++i) cellOk(targets, "arrAnswer", i);
    // By direction index: a release is read as one of these four.
    const std::vector<engine::Vec2> four = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    if (directions != four)
        check.fault("arrDir", "must be right (1, 0), left (-1, 0), up (0, 1), down (0, -1), in that order");
    // Each ball's let-go names that ball.
    check.handlerArgs("processTouchUp", 0, static_cast<int>(balls.size()));
}

BallGlide& RollingBalls::glideOf(int ball) const {
    return *balls[ball]->object().getComponent<BallGlide>();
}

void RollingBalls::release(int ball) {
    if (isWin) return;
    // Where the pointer is let go, measured from where the ball is drawn now, not from where
    // it was pressed.
    const engine::Vec2 d =
        engine::screenToWorld(engine::input().pointerPosition()) - balls[ball]->object().worldPosition();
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
    if (dir >= 0) roll(ball, dir);
}

void RollingBalls::roll(int ball, int direction) {
    if (isWin) return;
    soundNumber();
    BallGlide& mover = glideOf(ball);
    // A ball still gliding keeps its cell: taking a new one now would leave it drawn on one
    // cell and held on another.
    if (mover.gliding()) return;
    for (int& c : board)
        if (c <= 2) c = FREE;
    // The other balls, each by its number.
    int other = 0;
    for (const engine::Vec2& cell : ballCells) {
        if (other != ball) board[cellIndex(cell, columns)] = other;
        ++other;
    }
    const engine::Vec2 next = rollEnd(ball, direction);
    ballCells[ball] = next;
    mover.glideTo(cellPosition(next));
    judgeBoard();
}

// As far as the ball rolls: up to columns - 1 cells, stopped by a ball, a wall or the edge. The
// rolling ball's own cell is never marked.
engine::Vec2 RollingBalls::rollEnd(int ball, int direction) const {
    const engine::Vec2 s = ballCells[ball];
    const engine::Vec2 d = directions[direction];
    engine::Vec2 r = s;
    for (int i = 1; i <= columns - 1; ++i) {
        const engine::Vec2 c = s + d * static_cast<float>(i);
        if (!onBoard(c)) continue;
        if (code(c) != FREE) break;
        r = c;
    }
    return r;
}

void RollingBalls::judgeBoard() {
    if (ballCells == targets) reportWin();
}

}  // namespace game
