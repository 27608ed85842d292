#pragma once
// Group moves, level 52: two pieces on a 5 x 5 board whose centre cell is closed. One press
// of a direction control moves both at once, each one cell its own way for that control
// (every piece has its own table of four steps). A piece whose step would leave the board or
// enter the centre stays; two steps that end on one cell cancel the move. The door opens
// once both pieces stand on their win cells, looked for twice a second.
//   GroupBoard  the board: the four direction controls and the win.
//   GroupPiece  one piece: its cell, its win cell, its steps, its glide, and its look at home.

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "game/puzzles/kit.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GroupPiece : public engine::Component, public DataChecked {
public:
    float speed = 0;                  // glide speed, units of the pieces' parent a second
    engine::Vec2 cell;                // the starting cell; from then on the piece's cell
    engine::Vec2 winCell;             // the win cell
    std::vector<engine::Vec2> steps;  // the step for each control: 0 up, 1 right, 2 down, 3 left
    // Look only: the picture the piece shows while it stands on its win cell; elsewhere, and
    // while it glides, it shows the one its Image was authored with. None: it never changes.
    engine::Picture homePicture;

    static constexpr float SNAP = 2;
    static constexpr int SIDE = 5;
    static constexpr int CONTROLS = 4;  // the direction controls, 0 to 3
    // The anchored position of cell (x, y): the closed centre (2, 2) at the origin.
    static engine::Vec2 cellPosition(engine::Vec2 p) { return {160 * p.x - 320, 160 * p.y - 320}; }
    static bool open(engine::Vec2 c) {
        return c.x >= 0 && c.y >= 0 && c.x < SIDE && c.y < SIDE && !(c.x == 2 && c.y == 2);
    }

    static void reflect(engine::Reflect<GroupPiece>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;
    // The cell a step with control d leads to: the piece's own when it would leave the board
    // or enter the centre; (-1, -1) while it glides.
    engine::Vec2 nextCell(int control) const;
    void glideTo(engine::Vec2 p);
    bool gliding() const { return isGliding; }

private:
    void showHome();
    engine::Object* rect = nullptr;
    engine::Picture awayPicture;
    engine::Vec2 target;
    bool isGliding = false;
};

class GroupBoard : public Puzzle {
public:
    std::vector<engine::Ref<GroupPiece>> pieces;  // pieces 0 and 1 move; the win covers them all

    static void reflect(engine::Reflect<GroupBoard>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;
    void press(int control);

private:
    float lookIn = 0.5f;
};

}  // namespace game
