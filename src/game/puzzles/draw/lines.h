#pragma once
// Colour lines, level 33: a board of dots, some of them endpoints of four colours. The player
// presses an endpoint and draws its colour from cell to neighbouring cell through empty
// cells; a line is finished on its colour's other endpoint. A stroke let go, run into another
// colour's endpoint or brought back to its own start is erased, a setback. The board is won
// when no cell is empty and every colour's two endpoints are joined by its line.
//   ColourLines ("GS33")          the board; it polls the pointer every frame and has no buttons.
//   ColourLinesMark ("GS33Item")  a mark the template may carry on its objects; it does nothing.
// Row 0 is the bottom row; the grid's lower-left corner is at (-360, -360) of the puzzle's
// own rectangle, cells 120 wide. Each line is a world polyline on an object of its own, so
// that the lines can be hidden at the win.

#include <array>
#include <vector>

#include "engine/effects.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class ColourLinesMark : public engine::Component {
public:
    static void reflect(engine::Reflect<ColourLinesMark>&) {}
};

class ColourLines : public Puzzle {
public:
    static constexpr float CORNER = -360, CELL = 120;
    static constexpr int EMPTY = 4;        // the code of an empty cell, and the last index of colours
    static constexpr int ENDPOINT = 10;    // endpoints of colour c are 10 + c
    static constexpr float WIDTH = 0.12f;  // the lines' width, world units

    int columns = 0, rows = 0;
    engine::Picture endpointPicture, cellPicture;        // an endpoint cell, every other cell
    std::vector<engine::Ref<engine::Image>> cellImages;  // the cells, by cell index
    std::vector<engine::Color> colours;                  // the four lines' colours, then the empty cell's
    std::vector<int> board;                              // cell codes: 0-3 covered, 4 empty, 10-13 endpoints
    std::vector<engine::Ref<engine::Line>> lines;        // one line per colour
    std::vector<engine::Vec2> steps;                     // the four neighbour offsets

    static void reflect(engine::Reflect<ColourLines>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;

    // The grid point of a local point; a coordinate before the corner is negative (outside).
    static engine::Vec2 cellAt(engine::Vec2 local);
    bool isStroking() const { return stroking; }
    int strokeColour() const { return colour; }

private:
    bool stroking = false;
    engine::Vec2 lastCell{0, 0};     // the last cell the stroke committed
    int colour = 0;                  // the colour of the current (or last) stroke
    size_t liveEnd = 0;              // the index of the stroke line's live end
    engine::Vec2 strokeStart{0, 0};  // the endpoint the stroke started from
    std::array<bool, 4> joined{};    // each colour's line joins its two endpoints

    void press(engine::Vec2 screen);
    void drag(engine::Vec2 screen);
    bool isNextTo(engine::Vec2 p, engine::Vec2 q) const;
    void commitCell(int t, engine::Vec2 p);
    void clearLine(int c);
    void undoStroke();
    void judgeBoard();
    void showCell(size_t cell);
    engine::Line& line(int c) const;
    engine::Vec2 cellWorld(int t) const;
};

}  // namespace game
