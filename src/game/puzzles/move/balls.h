#pragma once
// Rolling balls, level 39: up to three balls on a board with walls. Press a ball and let go
// to one side of it: it rolls that way until a wall, another ball or the board's edge stops
// it. The door opens at the roll that leaves every ball on its own target cell. The rules
// work on cells at once; the balls glide after them.
//   GS39      the board: its cell codes, the balls' cells and targets, the rolls.
//   GS39Move  one ball's glide to the cell it was sent to.

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GS39Move : public engine::Component {
public:
    static constexpr float SPEED = 800;  // units of the balls' parent a second
    static constexpr float SNAP = 20;

    static void reflect(engine::Reflect<GS39Move>& r);
    void awake() override;
    void update(float dt) override;
    // Starts a glide to an anchored position, unless one is running.
    void setMove(engine::Vec2 position);
    bool gliding() const { return isUpdateMove; }

private:
    engine::Object* mRT = nullptr;
    bool isUpdateMove = false;
    engine::Vec2 mPosTarget;
    float mSpeed = SPEED;
};

class GS39 : public Puzzle {
public:
    // Cell codes: authored 0 (free) or above 2 (a wall). Free cells read -1 from the start;
    // 0 to 2 are the balls, written before each roll.
    static constexpr int FREE = -1, MAX_BALLS = 3;
    static constexpr float RELEASE_DISTANCE = 0.5f;  // world units, strictly beyond

    int mW = 0, mH = 0;
    std::vector<int> arrMa;                          // mW x mH cell codes, by cell index
    std::vector<engine::Ref<engine::Image>> arrImg;  // the balls, each carrying a GS39Move
    std::vector<engine::Vec2> arrValue;              // each ball's cell: the start, then the state
    std::vector<engine::Vec2> arrAnswer;             // each ball's target cell
    std::vector<engine::Vec2> arrDir;                // right, left, up, down

    // The anchored position of cell (x, y) in the balls' parent.
    static engine::Vec2 cellPosition(engine::Vec2 p) { return {100 * p.x - 400, 100 * p.y - 300}; }

    static void reflect(engine::Reflect<GS39>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void processTouchUp(int inTouch);
    void setMove(int inTouch, int inDir);
    engine::Vec2 returnNextPoss(int inTouch, int inDir) const;

private:
    GS39Move* ball(int t) const;
    bool playable() const;
    bool onBoard(engine::Vec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < mW && c.y < mH; }
    int code(engine::Vec2 c) const { return arrMa[static_cast<size_t>(cellIndex(c, mW))]; }
    bool isWinLoad();
};

}  // namespace game
