#pragma once
// Rolling balls, level 39: up to three balls on a board with walls. Press a ball and let go
// to one side of it: it rolls that way until a wall, another ball or the board's edge stops
// it. The door opens at the roll that leaves every ball on its own target cell. The rules
// work on cells at once; the balls glide after them.
//   RollingBalls  the board: its cell codes, the balls' cells and targets, the rolls.
//   BallGlide     one ball's glide to the cell it was sent to.

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class BallGlide : public engine::Component {
public:
    static constexpr float SPEED = 800;  // units of the balls' parent a second
    static constexpr float SNAP = 20;

    static void reflect(engine::Reflect<BallGlide>& r);
    void awake() override;
    void update(float dt) override;
    // Starts a glide to an anchored position, unless one is running.
    void glideTo(engine::Vec2 position);
    bool gliding() const { return isGliding; }

private:
    engine::Object* rect = nullptr;
    bool isGliding = false;
    engine::Vec2 target;
    float speed = SPEED;
};

class RollingBalls : public Puzzle {
public:
    // Cell codes: authored 0 (free) or above 2 (a wall). Free cells read -1 from the start;
    // 0 to 2 are the balls, written before each roll.
    static constexpr int FREE = -1, MAX_BALLS = 3;
    static constexpr float RELEASE_DISTANCE = 0.5f;  // world units, strictly beyond

    int columns = 0, rows = 0;
    std::vector<int> board;                         // columns x rows cell codes, by cell index
    std::vector<engine::Ref<engine::Image>> balls;  // the balls, each carrying a BallGlide
    std::vector<engine::Vec2> ballCells;            // each ball's cell: the start, then the state
    std::vector<engine::Vec2> targets;              // each ball's target cell
    std::vector<engine::Vec2> directions;           // right, left, up, down

    // The anchored position of cell (x, y) in the balls' parent.
    static engine::Vec2 cellPosition(engine::Vec2 p) { return {100 * p.x - 400, 100 * p.y - 300}; }

    static void reflect(engine::Reflect<RollingBalls>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void release(int ball);
    void roll(int ball, int direction);
    engine::Vec2 rollEnd(int ball, int direction) const;

private:
    BallGlide& glideOf(int ball) const;
    bool onBoard(engine::Vec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows; }
    int code(engine::Vec2 c) const { return board[cellIndex(c, columns)]; }
    void judgeBoard();
};

}  // namespace game
