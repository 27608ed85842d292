#pragma once
// Swipe sliding, level 38: a swipe anywhere moves the ball (piece 0) one cell. The cups
// (pieces 1 to 3) each have one open side: the ball enters a cup only through it, and cups
// that hold the ball go along with it, but for a cup the ball leaves through its open side.
// The door opens when all four share one cell. Rules work on cells at once; the pieces
// glide after them, and the win is looked for once a second.
//   BallAndCups ("GS38")       the board: reads the pointer every frame, moves piece 0, tests
//                              the win.
//   GlidingPiece ("GS38Item")  one piece, the ball or a cup: its cell, its open side, its glide.

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GlidingPiece : public engine::Component {
public:
    engine::Vec2 cell;      // the piece's cell; the template places the piece on its centre
    engine::Vec2 openSide;  // the open side: (1, 0), (-1, 0), (0, 1) or (0, -1)

    static constexpr float SPEED = 800;  // parent units a second
    static constexpr float SNAP = 20;
    // The centre of cell p in the pieces' parent: cell (1, 1) at the origin, y up.
    static engine::Vec2 cellCentre(engine::Vec2 p) { return {200 * p.x - 200, 200 * p.y - 200}; }

    static void reflect(engine::Reflect<GlidingPiece>& r);
    void awake() override;
    void update(float dt) override;
    // Sends the piece to cell p; dropped while it is still gliding.
    void sendTo(engine::Vec2 p);
    bool gliding() const { return moving; }

private:
    float speed = SPEED;
    bool moving = false;
    engine::Vec2 target;
    engine::Object* rect = nullptr;
};

class BallAndCups : public Puzzle {
public:
    int columns = 0, rows = 0;
    std::vector<engine::Ref<GlidingPiece>> pieces;  // exactly four; piece 0 is the one swipes move

    static constexpr float SWIPE_TIME = 0.5f;      // seconds from press to release, at most
    static constexpr float SWIPE_DISTANCE = 0.2f;  // world units, strictly beyond

    static void reflect(engine::Reflect<BallAndCups>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;
    // A swipe read in direction dir: the ball's move, and the cups that go with it.
    void swipe(engine::Vec2 dir);

private:
    engine::Vec3 pressedAt;
    float winLookIn = 1;
    float sincePress = 0;

    bool allGathered() const;
};

}  // namespace game
