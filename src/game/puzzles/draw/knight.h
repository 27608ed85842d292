#pragma once
// The knight's tour of level 49: the knight starts on the lower-left square and jumps by its
// moves to highlighted squares, never onto one it has visited. Every square visited wins;
// a knight with no move left before that shows the dead end for a second and starts again.
//   KnightsTour ("GS49")  the board: squares are buttons passing their cell index (row 0 at
//                        the bottom).

#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class KnightsTour : public Puzzle {
public:
    // Square codes.
    static constexpr int FREE = 0, REACH = 1, KNIGHT = 2, VISITED = 3;

    int columns = 0, rows = 0;
    std::vector<engine::Ref<engine::Image>> arrImg;  // the squares, by cell index
    // 0 free (column + row even), 1 free (odd), 2 reachable now, 3 the knight, 4 visited.
    std::vector<engine::Picture> pictures;
    std::vector<engine::Vec2> moves;  // the knight's moves as (column, row) offsets

    static void reflect(engine::Reflect<KnightsTour>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;
    void press(int inB);
    void showBoard();

    bool isInMatrix(engine::Vec2 point) const;
    // The code of a square.
    int code(int inB) const { return squares[inB]; }
    bool resetPending() const { return resetIn > 0; }

private:
    std::vector<int> squares;  // the squares' codes, by cell index
    float resetIn = 0;

    void resetData();
    void checkNewPoint(engine::Vec2 point);
};

}  // namespace game
