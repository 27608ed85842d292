#pragma once
// Colour lines, level 33: a board of dots, some of them endpoints of four colours. The player
// presses an endpoint and draws its colour from cell to neighbouring cell through empty
// cells; a line is finished on its colour's other endpoint. A stroke let go, run into another
// colour's endpoint or brought back to its own start is erased, a setback. The board is won
// when no cell is empty and every colour's two endpoints are joined by its line.
//   GS33      the board; it polls the pointer every frame and has no buttons.
//   GS33Item  a mark the template may carry on its objects; it does nothing.
// Row 0 is the bottom row; the grid's lower-left corner is at (-360, -360) of the puzzle's
// own rectangle, cells 120 wide. Each line is a world polyline on an object of its own, so
// that the lines can be hidden at the win.

#include <array>
#include <vector>

#include "engine/effects.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GS33Item : public engine::Component {
public:
    static void reflect(engine::Reflect<GS33Item>&) {}
};

class GS33 : public Puzzle {
public:
    static constexpr float CORNER = -360, CELL = 120;
    static constexpr int EMPTY = 4;        // the code of an empty cell, and arrColor's last index
    static constexpr int ENDPOINT = 10;    // endpoints of colour c are 10 + c
    static constexpr float WIDTH = 0.12f;  // the lines' width, world units

    int inW = 0, inH = 0;
    engine::Picture mS_Big, mS_small;                // an endpoint cell, every other cell
    std::vector<engine::Ref<engine::Image>> arrImg;  // the cells, by cell index
    std::vector<engine::Color> arrColor;             // the four lines' colours, then the empty cell's
    std::vector<int> arrMa;                          // cell codes: 0-3 covered, 4 empty, 10-13 endpoints
    std::vector<engine::Ref<engine::Line>> arrLine;  // one line per colour
    std::vector<engine::Vec2> arrVicinity;           // the four neighbour offsets

    static void reflect(engine::Reflect<GS33>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;

    // The grid point of a local point; a coordinate before the corner is negative (outside).
    static engine::Vec2 getPosToMa(engine::Vec2 local);
    bool isStroking() const { return isTouchUpdate; }
    int strokeColour() const { return inC_Sel; }

private:
    bool isTouchUpdate = false;
    engine::Vec2 mMaTouch{0, 0};  // the last cell the stroke committed
    int inC_Sel = 0;              // the colour of the current (or last) stroke
    int inP_Sel = 0;              // the index of the stroke line's live end
    engine::Object* mRT_Parent = nullptr;
    engine::Vec2 mStart{0, 0};       // the endpoint the stroke started from
    std::array<bool, 4> isJoined{};  // each colour's line joins its two endpoints

    void pressed(engine::Vec2 screen);
    void held(engine::Vec2 screen);
    bool isVicinity(engine::Vec2 p, engine::Vec2 q) const;
    void mDrawLineNew(int t, engine::Vec2 p);
    void clearLine(int c);
    void undoStroke();
    void mCheckWin();
    void show(int cell);
    engine::Line* line(int c) const;
    engine::Vec2 cellWorld(int t) const;
};

}  // namespace game
