#pragma once
// The toggling grids: every press switches cells between two states until the grid shows the
// wanted pattern. Each is registered under the name its templates use:
//   PatternSwitches ("GS35")  a press switches the cells at authored offsets around it; all
//                             on wins (level 35).
//   DotPath ("GS51")          a press switches its own cell, but only next to the cell
//                             switched last (by index, so a row's last cell touches the next
//                             row's first; a press elsewhere is refused); all on wins
//                             (level 51). The dots it starts with draw apart, and a mark
//                             stands over the dot switched last.
//   Nonogram ("GS36")         a press fills or empties its cell; the authored picture wins
//                             (levels 36 and 42; NonogramOfLevel42, "GS42", is the same
//                             puzzle under its own name).

#include <optional>
#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class PatternSwitches : public Puzzle {
public:
    int side = 0;                // the grid is side x side cells
    std::vector<bool> arrValue;  // true = on
    std::vector<engine::Ref<engine::Image>> arrImage;
    engine::Picture imgOn, imgOff;
    std::vector<engine::Vec2> offsets;  // (column, row) offsets a press switches, each once, in order

    static void reflect(engine::Reflect<PatternSwitches>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int cell);
    void showCells();
    bool isInMatrix(engine::Vec2 p) const { return Puzzle::isInMatrix(p, side, side); }

    // Cells to press once each (in any order) that switch the grid from `start` to all on;
    // nothing when no presses can.
    std::optional<std::vector<int>> pressesToLightAll(const std::vector<bool>& start) const;
};

class DotPath : public Puzzle {
public:
    int columns = 0;
    std::vector<int> arrValue;  // 0 off, anything else on
    std::vector<engine::Ref<engine::Image>> arrImg;
    engine::Picture imgOn, imgOff;
    // Look only: a cell on from the start shows imgGiven until it is switched (imgOn when it
    // names no picture); lastMark, a sibling of the cells, stands over the cell switched last and
    // is hidden before the first switch.
    engine::Picture imgGiven;
    engine::Ref<engine::Object> lastMark;

    static void reflect(engine::Reflect<DotPath>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int cell);
    bool isNextTo(int mB1, int mB0) const;
    void switchCell(int cell);
    void showCells();

private:
    void showLast();
    int switchedLast = -1;
    std::vector<bool> isGiven;  // on from the start and not switched since
};

class Nonogram : public Puzzle {
public:
    std::vector<bool> arrValue;   // true = filled
    std::vector<bool> arrAnswer;  // the picture to reach
    std::vector<engine::Ref<engine::Image>> arrImg;

    // One reflection for the puzzle and its namesake.
    template <class Kind>
    static void reflect(engine::Reflect<Kind>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int cell);
    void showCells();

private:
    bool solved() const;
};

class NonogramOfLevel42 : public Nonogram {};

}  // namespace game
