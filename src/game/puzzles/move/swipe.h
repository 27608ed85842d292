#pragma once
// Swipe sliding, level 38: a swipe anywhere moves the ball (piece 0) one cell. The cups
// (pieces 1 to 3) each have one open side: the ball enters a cup only through it, and cups
// that hold the ball go along with it, but for a cup the ball leaves through its open side.
// The door opens when all four share one cell. Rules work on cells at once; the pieces
// glide after them, and the win is looked for once a second.
//   GS38      the board: reads the pointer every frame, moves piece 0, tests the win.
//   GS38Item  one piece: its cell, its open side, its glide.

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GS38Item : public engine::Component {
public:
    engine::Vec2 mPos;      // the piece's cell; the template places the piece on its centre
    engine::Vec2 mDirExit;  // the open side: (1, 0), (-1, 0), (0, 1) or (0, -1)

    static constexpr float SPEED = 800;  // parent units a second
    static constexpr float SNAP = 20;
    // The centre of cell p in the pieces' parent: cell (1, 1) at the origin, y up.
    static engine::Vec2 cellCentre(engine::Vec2 p) { return {200 * p.x - 200, 200 * p.y - 200}; }

    static void reflect(engine::Reflect<GS38Item>& r);
    void awake() override;
    void update(float dt) override;
    // Sends the piece to cell p; dropped while it is still gliding.
    void setMove(engine::Vec2 p);
    bool gliding() const { return isUpdateMove; }

private:
    float mSpeed = SPEED;
    bool isUpdateMove = false;
    engine::Vec2 mPosTarget;
    engine::Object* mRT = nullptr;
};

class GS38 : public Puzzle {
public:
    int inW = 0, inH = 0;
    std::vector<engine::Ref<GS38Item>> arrItem;  // exactly four; piece 0 is the one swipes move

    static constexpr float SWIPE_TIME = 0.5f;      // seconds from press to release, at most
    static constexpr float SWIPE_DISTANCE = 0.2f;  // world units, strictly beyond

    static void reflect(engine::Reflect<GS38>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;
    void moveTo(engine::Vec2 dir);

private:
    engine::Vec3 mPosBegin;
    float timeUpdateWin = 1;
    float mTimeUpdateTouch = 0;

    GS38Item* item(int i) const;
    bool allGathered() const;
};

}  // namespace game
