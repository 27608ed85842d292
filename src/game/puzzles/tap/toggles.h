#pragma once
// The toggling grids: every press switches cells between two states until the grid shows the
// wanted pattern.
//   GS35  a press switches the cells at authored offsets around it; all on wins (level 35).
//   GS51  a press switches its own cell, but only next to the cell switched last (by index, so
//         a row's last cell touches the next row's first); all on wins (level 51). The dots
//         it starts with draw apart, and a mark stands over the dot switched last.
//   GS36  the nonogram: a press fills or empties its cell; the authored picture wins
//         (levels 36 and 42; GS42 is the same puzzle under its own name).

#include <optional>
#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GS35 : public Puzzle {
public:
    int inW = 0;
    std::vector<bool> arrValue;  // true = on
    std::vector<engine::Ref<engine::Image>> arrImage;
    engine::Picture mS_On, mS_Off;
    std::vector<engine::Vec2> arrDir;  // (column, row) offsets a press switches, each once, in order

    static void reflect(engine::Reflect<GS35>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void btnWin(int inB);
    void mLoadImg();
    bool isInMatrix(engine::Vec2 p) const { return Puzzle::isInMatrix(p, inW, inW); }

    // Cells to press once each (in any order) that switch the grid from `start` to all on;
    // nothing when no presses can.
    std::optional<std::vector<int>> pressesToLightAll(const std::vector<bool>& start) const;
};

class GS51 : public Puzzle {
public:
    int numW = 0;
    std::vector<int> arrValue;  // 0 off, anything else on
    std::vector<engine::Ref<engine::Image>> arrImg;
    engine::Picture mS_On, mS_Off;
    // Look only: a cell on from the start shows mS_Given until it is switched (mS_On when it
    // names no picture); mLast, a sibling of the cells, stands over the cell switched last and
    // is hidden before the first switch.
    engine::Picture mS_Given;
    engine::Ref<engine::Object> mLast;

    static void reflect(engine::Reflect<GS51>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void btnGames(int inB);
    bool isNeighbor(int mB1, int mB0) const;
    void changeValue(int inB);
    void mLoadImg();

private:
    void showLast();
    int inB_Save = -1;
    std::vector<bool> isGiven;  // on from the start and not switched since
};

class GS36 : public Puzzle {
public:
    std::vector<bool> arrValue;   // true = filled
    std::vector<bool> arrAnswer;  // the picture to reach
    std::vector<engine::Ref<engine::Image>> arrImg;

    template <class Nonogram>
    static void reflect(engine::Reflect<Nonogram>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void btnGames(int inB);
    void mLoadImg();

private:
    bool solved() const;
};

class GS42 : public GS36 {};

}  // namespace game
