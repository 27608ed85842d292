#pragma once
// Pieces dragged over a board with the pointer. They share one way of dragging and differ in
// what wins (each registered under the name its template uses):
//   TurningPieces / TurningPiece   ("GS24" / "GS24Obj") level 24: pieces of up to four cells,
//                                  turned by a tap, lay values on a grid; the grid must equal
//                                  the answer grid.
//   PackingBoard / PackingPiece    ("GS34" / "GS34Item") level 34: the pieces cover every free
//                                  cell of the grid exactly once.
//   PiecesToPlaces / PieceToPlace  ("GS21" / "GS21Move") level 21: every piece lies less than
//                                  20 units from its own place.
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
    engine::Object* rect = nullptr;
    bool dragStarts = true;         // the next movement is the first one of a drag
    engine::Vec2 grabOffset{0, 0};  // press point minus position, taken at a drag's first movement

    void awake() override { rect = &object(); }
    void update(float dt) override;
    // A movement of the drag to local point p; `pressed` is where the drag's press went down.
    void moveTo(engine::Vec2 p, engine::Vec2 pressed);
    void letGo(engine::Vec2 p);
    // Glides from where it was dropped onto `target`, where it is judged from now on.
    void landOn(engine::Vec2 target);
    // Where the piece is drawn now.
    engine::Vec2 position() const { return rect ? rect->anchoredPosition : engine::Vec2{0, 0}; }
    // Where it is judged: where it lands when it glides, else where it is.
    engine::Vec2 restingPosition() const { return gliding ? landingAt : position(); }
    bool landing() const { return gliding; }

private:
    bool gliding = false;
    engine::Vec2 landingAt{0, 0};
};

// What the piece puzzles share: a drag moves the piece under the finger, and a release lets
// it go where the finger lifts, with the drop's sound; each then judges where it lands. Once
// the puzzle is won the pieces stay where they are.
class PiecePuzzle : public Puzzle {
protected:
    // A movement of the drag of piece `index`; the piece, or nullptr once the puzzle is won.
    template <class Piece>
    Piece* dragPiece(const std::vector<engine::Ref<Piece>>& pieces, int index) {
        if (isWin) return nullptr;
        Piece* piece = pieces[index].get();
        piece->moveTo(pointerHere(), pressHere());
        return piece;
    }
    // The release of piece `index`; the piece, or nullptr once the puzzle is won.
    template <class Piece>
    Piece* dropPiece(const std::vector<engine::Ref<Piece>>& pieces, int index) {
        if (isWin) return nullptr;
        Piece* piece = pieces[index].get();
        soundNumber();
        piece->letGo(pointerHere());
        return piece;
    }

private:
    // The pointer, and where the press went down, in the puzzle's own frame.
    engine::Vec2 pointerHere() const;
    engine::Vec2 pressHere() const;
};

class TurningPiece : public DragPiece, public DataChecked {
public:
    std::vector<engine::Vec2> arrPos;  // the four candidate cells, from the piece's grid point
    // For rotations 0..3, the value the piece lays on each candidate cell (0: not covered).
    std::vector<int> arrDir0, arrDir1, arrDir2, arrDir3;

    static void reflect(engine::Reflect<TurningPiece>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void turnQuarter();
    int rotationIndex() const { return quarterTurns; }
    const std::vector<int>& values() const { return valuesByTurn[quarterTurns]; }

private:
    std::array<std::vector<int>, 4> valuesByTurn;
    int quarterTurns = 0;
};

class TurningPieces : public PiecePuzzle {
public:
    static constexpr float CORNER = -320, CELL = 160;

    int columns = 0, rows = 0;
    std::vector<engine::Ref<TurningPiece>> pieces;
    std::vector<int> board;   // rewritten by every win check
    std::vector<int> answer;  // the grid that wins

    static void reflect(engine::Reflect<TurningPieces>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void drag(int inT);
    void drop(int inT);
    void turn(int inT);

    // The centre of a cell, and the cell of a local point (a negative coordinate outside).
    static engine::Vec2 cellCentre(int col, int row) { return {CELL * col - 240, CELL * row - 240}; }
    static engine::Vec2 cellAt(engine::Vec2 local);
    // The cell a piece belongs to: on each axis, the one whose centre is at the piece's
    // position or less than 160 units before it (a box pivoted at its centre: its lower left).
    static engine::Vec2 gridPointOf(engine::Vec2 anchored) { return cellAt(anchored - engine::Vec2{80, 80}); }
    // The position at which a piece of grid point g sits exactly on its cells.
    static engine::Vec2 positionOf(engine::Vec2 g) {
        return cellCentre(static_cast<int>(g.x), static_cast<int>(g.y)) + engine::Vec2{80, 80};
    }
    void checkWin();

private:
    int dragged = -1;
};

class PackingPiece : public DragPiece, public DataChecked {
public:
    engine::Vec2 pOffset{0, 0};        // from the anchored position to the reference point
    std::vector<engine::Vec2> arrPos;  // the piece's cells, from the reference point's cell

    static void reflect(engine::Reflect<PackingPiece>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    engine::Vec2 getPoint() const { return restingPosition() + pOffset; }
};

class PackingBoard : public PiecePuzzle {
public:
    static constexpr float CORNER = -350, CELL = 100;

    int columns = 0, rows = 0;
    std::vector<engine::Ref<PackingPiece>> pieces;
    std::vector<int> board;  // -1: blocked; free cells are rewritten to 0 or 1 by every win check

    static void reflect(engine::Reflect<PackingBoard>& r);
    void checkData(DataCheck& check) const override;
    void drag(int inI);
    void drop(int inI);

    static engine::Vec2 cellCentre(int col, int row) { return {CELL * col - 300, CELL * row - 300}; }
    static engine::Vec2 cellAt(engine::Vec2 local);
    void checkWin();
    // How often each cell of the grid is covered, by cell index: a blocked cell once, then
    // once for each piece on it where the piece rests or lands (a piece in the middle of a
    // drag is not counted).
    std::vector<int> coverCounts() const;
};

// Look only: shows a mark, arrMark's entry of the cell, over every cell of the packing grid
// covered twice or more (two pieces, or a piece on the blocked cell; such a board does not
// win, and without it the piece on top hides the cell below with no sign). It reads the
// puzzle and changes nothing of it.
class DoubleCoverMarks : public engine::Component, public DataChecked {
public:
    engine::Ref<PackingBoard> mGames;
    std::vector<engine::Ref<engine::Object>> arrMark;  // by cell index of the grid

    static void reflect(engine::Reflect<DoubleCoverMarks>& r);
    void awake() override;
    void update(float) override { show(); }
    void checkData(DataCheck& check) const override;

private:
    void show();
};

class PieceToPlace : public DragPiece, public DataChecked {
public:
    static constexpr float NEAR = 20;  // strictly closer than this to its place is placed
    static constexpr float LAND = 60;  // dropped strictly closer than this, it glides onto its place

    engine::Vec2 startsAt{0, 0};  // where the piece starts; its authored position is its place

    static void reflect(engine::Reflect<PieceToPlace>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    bool isWin() const { return engine::distance(restingPosition(), home) < NEAR; }
    engine::Vec2 place() const { return home; }

private:
    engine::Vec2 home{0, 0};
};

class PiecesToPlaces : public PiecePuzzle {
public:
    std::vector<engine::Ref<PieceToPlace>> pieces;

    static void reflect(engine::Reflect<PiecesToPlaces>& r);
    void checkData(DataCheck& check) const override;
    void drag(int inT);
    void drop(int inT);
    void checkWin();
};

}  // namespace game
