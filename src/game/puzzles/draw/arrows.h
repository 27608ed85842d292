#pragma once
// Arrow clearing: every square of the board carries an arrow, and the player clears squares
// one after another, each next square lying along the arrow of the one cleared last (cleared
// squares on the way are jumped). Every square cleared wins, and the board stays cleared; an
// arrow that leads to no square left is a dead end: the stuck board stays in sight for a
// second, then starts again. A square the last arrow does not reach is refused (refuse(): it
// changes nothing). There is no input guard: presses after the win still click.
//   ShortArrows ("GS44")  level 44, 4 x 4: an arrow reaches 1 to 3 squares; 16 cleared win.
//   LongArrows ("GS50")   level 50, 6 x 6: an arrow reaches across the board (1 to columns
//                         squares); 36 win.
// Squares are buttons passing their cell index (row 0 at the bottom); each arrow is a
// picture pointing right, turned to its direction, on its square and taking no touches.

#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class ArrowClearing : public Puzzle {
public:
    // Square codes.
    static constexpr int OPEN = 0, CLEARED = 1, CLOSED = 3;
    // Arrow alphas: a square not cleared, the square cleared last, the others cleared.
    static constexpr float ALPHA_WAITING = 0.3f, ALPHA_LAST = 1.0f, ALPHA_GONE = 0.0f;

    int columns = 0, rows = 0;
    engine::Picture mImgOn, mImgOff;                    // a cleared square, a square not cleared
    std::vector<engine::Ref<engine::Image>> arrImg;     // the squares, by cell index
    std::vector<engine::Ref<engine::Image>> arrImgTop;  // the arrow over each square
    std::vector<int> arrDirItem;                        // each square's direction in arrDir
    std::vector<engine::Vec2> arrDir;                   // directions as one grid step (column, row)

    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int inB);
    void openNextFrom(int from);
    void reload();
    bool isInMatrix(engine::Vec2 point) const;

    // The code of a square, and the squares cleared so far.
    int code(int inB) const { return squares[inB]; }
    int cleared() const { return clearedCount; }

protected:
    explicit ArrowClearing(int winCount) : winCount_(winCount) {}
    // How many squares along its arrow a cleared square opens.
    virtual int reach() const = 0;

    template <class T>
    static void reflectBoard(engine::Reflect<T>& r) {
        r.field("numW", &ArrowClearing::columns)
            .field("numH", &ArrowClearing::rows)
            .field("mImgOn", &ArrowClearing::mImgOn)
            .field("mImgOff", &ArrowClearing::mImgOff)
            .field("arrImg", &ArrowClearing::arrImg)
            .field("arrImgTop", &ArrowClearing::arrImgTop)
            .field("arrDirItem", &ArrowClearing::arrDirItem)
            .field("arrDir", &ArrowClearing::arrDir)
            .handler("buttonWin", &ArrowClearing::press)
            .handler("reload", &ArrowClearing::reload);
    }

private:
    std::vector<int> squares;  // the squares' codes, by cell index
    int lastCleared = 0;
    int clearedCount = 0;
    int winCount_;

    void showSquare(int inB, const engine::Picture& picture);
    void tintArrow(int inB, float alpha);
    void dimArrows();
};

class ShortArrows : public ArrowClearing {
public:
    static constexpr int WIN_COUNT = 16;
    static constexpr int REACH = 3;
    ShortArrows() : ArrowClearing(WIN_COUNT) {}
    static void reflect(engine::Reflect<ShortArrows>& r) { reflectBoard(r); }

protected:
    int reach() const override { return REACH; }
};

class LongArrows : public ArrowClearing {
public:
    static constexpr int WIN_COUNT = 36;
    LongArrows() : ArrowClearing(WIN_COUNT) {}
    static void reflect(engine::Reflect<LongArrows>& r) { reflectBoard(r); }

protected:
    int reach() const override { return columns; }
};

}  // namespace game
