#pragma once
// Pieces dragged over a board with the pointer. They share one way of dragging and differ in
// what wins:
//   GS24 / GS24Obj    level 24: pieces of up to four cells, turned by a tap, lay values on a
//                     grid; the grid must equal the answer grid.
//   GS34 / GS34Item   level 34: the pieces cover every free cell of the grid exactly once.
//   GS21 / GS21Move   level 21: every piece lies less than 20 units from its own place.
// A piece is a child of the puzzle's object, so its anchored position and the pointer's
// local point share one frame (origin at the puzzle's pivot, y up, row 0 at the bottom).
// Every drag holds a piece at the point the finger took it. A piece lands where it counts:
// on its release it glides onto the cell the grid judges it in (24, 34; a piece wholly off
// the grid stays where it is dropped), or onto its place when dropped within LAND of it (21).
// The template binds a piece's drag movement and its release (and, on level 24, its tap) to
// the puzzle's handlers with the piece's index; a drop must not also arrive as a tap.

#include <array>
#include <vector>

#include "engine/ui.h"
#include "game/puzzles/kit.h"
#include "game/puzzles/puzzle.h"

namespace game {

// What every piece shares: its rectangle, the grab offset of the drag in progress, and the
// glide onto the place it lands on.
class DragPiece : public engine::Component {
public:
    static constexpr float SPEED = 800;  // of the landing glide, units of the board a second
    static constexpr float SNAP = 1;

    // The piece's own rectangle; its anchored position is the piece's position on the board.
    engine::Object* mRT = nullptr;
    bool isTouchBegin = true;       // the next movement is the first one of a drag
    engine::Vec2 mPosOffer{0, 0};   // press point minus position, taken at a drag's first movement

    void awake() override { mRT = &object(); }
    void update(float dt) override;
    // A movement of the drag to local point p; `pressed` is where the drag's press went down.
    void setTouchMove(engine::Vec2 p, engine::Vec2 pressed);
    void setTouchUp(engine::Vec2 p);
    // Glides from where it was dropped onto `target`, where it is judged from now on.
    void landOn(engine::Vec2 target);
    // Where the piece is drawn now.
    engine::Vec2 position() const { return mRT ? mRT->anchoredPosition : engine::Vec2{0, 0}; }
    // Where it is judged: where it lands when it glides, else where it is.
    engine::Vec2 restingPosition() const { return isLanding ? mPosLand : position(); }
    bool landing() const { return isLanding; }

private:
    bool isLanding = false;
    engine::Vec2 mPosLand{0, 0};
};

// What the piece puzzles share: a drag moves the piece under the finger, and a release lets
// it go where the finger lifts, with the drop's sound; each then judges where it lands. Once
// the puzzle is won the pieces stay where they are.
class PiecePuzzle : public Puzzle {
protected:
    // A movement of the drag of piece `index`; the piece, or nullptr when there is none to move.
    template <class Piece>
    Piece* dragPiece(const std::vector<engine::Ref<Piece>>& pieces, int index, const char* field) {
        if (isWin) return nullptr;
        Piece* piece = ref(pieces, index, field);
        if (piece) piece->setTouchMove(pointerHere(), pressHere());
        return piece;
    }
    // The release of piece `index`; the piece, or nullptr when there is none to let go.
    template <class Piece>
    Piece* dropPiece(const std::vector<engine::Ref<Piece>>& pieces, int index, const char* field) {
        if (isWin) return nullptr;
        Piece* piece = ref(pieces, index, field);
        if (!piece) return nullptr;
        soundNumber();
        piece->setTouchUp(pointerHere());
        return piece;
    }

private:
    // The pointer, and where the press went down, in the puzzle's own frame.
    engine::Vec2 pointerHere() const;
    engine::Vec2 pressHere() const;
};

class GS24Obj : public DragPiece, public DataChecked {
public:
    std::vector<engine::Vec2> arrPos;  // the four candidate cells, from the piece's grid point
    // For rotations 0..3, the value the piece lays on each candidate cell (0: not covered).
    std::vector<int> arrDir0, arrDir1, arrDir2, arrDir3;

    static void reflect(engine::Reflect<GS24Obj>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void changeDir();
    int rotationIndex() const { return inD; }
    const std::vector<int>& values() const { return arrDir[static_cast<size_t>(inD)]; }

private:
    std::array<std::vector<int>, 4> arrDir;
    int inD = 0;
};

class GS24 : public PiecePuzzle {
public:
    static constexpr float CORNER = -320, CELL = 160;

    int inW = 0, inH = 0;
    std::vector<engine::Ref<GS24Obj>> arrObj;
    std::vector<int> arrMa;        // rewritten by every win check
    std::vector<int> arrMaAnswer;  // the grid that wins

    static void reflect(engine::Reflect<GS24>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void processTouchEnter(int inT);
    void processTouchUp(int inT);
    void processSel(int inT);

    // The centre of a cell, and the cell of a local point (a negative coordinate outside).
    static engine::Vec2 getPosGames(int col, int row) { return {CELL * col - 240, CELL * row - 240}; }
    static engine::Vec2 getConvertToMa(engine::Vec2 local);
    // The cell a piece belongs to: on each axis, the one whose centre is at the piece's
    // position or less than 160 units before it (a box pivoted at its centre: its lower left).
    static engine::Vec2 gridPointOf(engine::Vec2 anchored) { return getConvertToMa(anchored - engine::Vec2{80, 80}); }
    // The position at which a piece of grid point g sits exactly on its cells.
    static engine::Vec2 positionOf(engine::Vec2 g) {
        return getPosGames(static_cast<int>(g.x), static_cast<int>(g.y)) + engine::Vec2{80, 80};
    }
    void checkWin();

private:
    int inT_Drag = -1;
};

class GS34Item : public DragPiece, public DataChecked {
public:
    engine::Vec2 pOffset{0, 0};        // from the anchored position to the reference point
    std::vector<engine::Vec2> arrPos;  // the piece's cells, from the reference point's cell

    static void reflect(engine::Reflect<GS34Item>& r);
    void checkData(DataCheck& check) const override;
    engine::Vec2 getPoint() const { return restingPosition() + pOffset; }
};

class GS34 : public PiecePuzzle {
public:
    static constexpr float CORNER = -350, CELL = 100;

    int inW = 0, inH = 0;
    std::vector<engine::Ref<GS34Item>> arrItem;
    std::vector<int> arrMa;  // -1: blocked; free cells are rewritten to 0 or 1 by every win check

    static void reflect(engine::Reflect<GS34>& r);
    void checkData(DataCheck& check) const override;
    void setDrag(int inI);
    void setDragUp(int inI);

    static engine::Vec2 getPosGames(int col, int row) { return {CELL * col - 300, CELL * row - 300}; }
    static engine::Vec2 getConvertToMa(engine::Vec2 local);
    void checkWin();
};

class GS21Move : public DragPiece, public DataChecked {
public:
    static constexpr float NEAR = 20;  // strictly closer than this to its place is placed
    static constexpr float LAND = 60;  // dropped strictly closer than this, it glides onto its place

    engine::Vec2 mPosBegin{0, 0};  // where the piece starts; its authored position is its place

    static void reflect(engine::Reflect<GS21Move>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    bool isWin() const { return engine::distance(restingPosition(), mPosTrue) < NEAR; }
    engine::Vec2 place() const { return mPosTrue; }

private:
    engine::Vec2 mPosTrue{0, 0};
};

class GS21 : public PiecePuzzle {
public:
    std::vector<engine::Ref<GS21Move>> arrMove;

    static void reflect(engine::Reflect<GS21>& r);
    void checkData(DataCheck& check) const override;
    void processTouchEnter(int inT);
    void processTouchUp(int inT);
    void checkWin();
};

}  // namespace game
