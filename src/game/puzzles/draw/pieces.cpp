#include "game/puzzles/draw/pieces.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"
#include "game/puzzles/draw/board_layout.h"

namespace game {

namespace {

// The pointer in the local frame of the puzzle's rectangle, through the camera (its
// position, rotation and scale honoured).
engine::Vec2 localOf(const engine::Object* rect, engine::Vec2 screen) {
    engine::Vec2 local{0, 0};
    if (rect) engine::screenToLocal(*rect, screen, local);
    return local;
}

// Per axis: the distance from the corner truncated toward zero, then whole cells; any point
// before the corner is outside (negative).
float cellOf(float coordinate, float corner, float cell) {
    // With corner -320 and cell 160, coordinate 100 gives a = 420 and so cell 2.
    const int a = static_cast<int>(coordinate - corner);
    if (a >= 0) return static_cast<float>(a / static_cast<int>(cell));
    // Integer division rounds toward zero, so dividing a = -1 directly would give cell 0, inside
    // the board. Counting from -a - 1 avoids that: with cell 160, -1 to -160 give cell -1 and -161
    // gives -2.
    return static_cast<float>(-1 - (-a - 1) / static_cast<int>(cell));
}

std::string pieceField(const char* field, size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

// The pieces of a puzzle: each one there, lying in the puzzle's own frame (a direct child,
// anchored at the centre, not scaled or turned, or its position and the pointer's local point
// would disagree), with data of its own that has no faults (those are named with the piece:
// the puzzle then takes no input, as for its own). Each piece's controls hand the drag and
// release handlers (and the tap's) its index.
template <class Piece>
void checkPieces(DataCheck& check, const engine::Object& puzzle, const std::vector<engine::Ref<Piece>>& pieces,
                 const char* field, std::initializer_list<const char*> handlers) {
    check.refs(pieces, field);
    for (const char* handler : handlers) check.handlerArgs(handler, 0, static_cast<int>(pieces.size()));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece* p = pieces[i].get();
        if (!p) continue;
        const engine::Object& piece = p->object();
        if (piece.parent() != &puzzle)
            check.fault(pieceField(field, i), "is not a child of the puzzle's object");
        else if (piece.anchor.x != 0.5f || piece.anchor.y != 0.5f || piece.pivot.x != 0.5f || piece.pivot.y != 0.5f ||
                 piece.scale.x != 1 || piece.scale.y != 1)
            check.fault(pieceField(field, i), "is not anchored and pivoted at the centre at scale 1");
    }
    check.companionsWhole(pieces, field);
}

// The cells a piece shows are the cells its lists say it covers: every raycast child (a
// cell's tile, the only part that takes touches) sits on the centre of a covered cell, and
// every covered cell has one. `centres` are the covered cells' centres in the piece's frame.
void checkTiles(DataCheck& check, const engine::Object& piece, const std::vector<engine::Vec2>& centres) {
    std::vector<bool> found(centres.size(), false);
    for (const auto& child : piece.children()) {
        const auto* img = child->getComponent<engine::Image>();
        if (!img || !img->raycastTarget) continue;
        bool onCell = false;
        for (size_t k = 0; k < centres.size(); ++k)
            if (engine::distance(child->anchoredPosition, centres[k]) < 1.0f) {
                onCell = !found[k];
                found[k] = true;
            }
        if (!onCell) check.fault("tile '" + child->name + "'", "is not on a cell of its own that the piece covers");
    }
    for (size_t k = 0; k < centres.size(); ++k)
        if (!found[k])
            check.fault("arrPos[" + std::to_string(k) + "]", "a covered cell with no tile at (" +
                                                                 std::to_string(static_cast<int>(centres[k].x)) + ", " +
                                                                 std::to_string(static_cast<int>(centres[k].y)) + ")");
}

}  // namespace

// ---- the drag ---------------------------------------------------------------------------

engine::Vec2 PiecePuzzle::pointerHere() const {
    return localOf(&object(), engine::input().pointerPosition());
}
// Where the press went down: a drag is told only once the finger has moved past the touch
// slop, and the piece is held at the point the finger took it.
engine::Vec2 PiecePuzzle::pressHere() const {
    return localOf(&object(), engine::input().pressPosition());
}

void DragPiece::moveTo(engine::Vec2 p, engine::Vec2 pressed) {
    if (dragStarts) {
        dragStarts = false;
        gliding = false;  // taken again while it glides: the finger has it
        grabOffset = pressed - rect->anchoredPosition;
    }
    rect->anchoredPosition = p - grabOffset;
}

void DragPiece::letGo(engine::Vec2 p) {
    dragStarts = true;
    rect->anchoredPosition = p - grabOffset;
}

void DragPiece::landOn(engine::Vec2 target) {
    landingAt = target;
    gliding = true;
}

void DragPiece::update(float dt) {
    if (gliding && glide(rect->anchoredPosition, landingAt, SPEED, dt, SNAP)) gliding = false;
}

// ---- TurningPieces: pieces that lay values ----------------------------------------------

void TurningPiece::reflect(engine::Reflect<TurningPiece>& r) {
    r.field("arrPos", &TurningPiece::arrPos)
        .field("arrDir0", &TurningPiece::arrDir0)
        .field("arrDir1", &TurningPiece::arrDir1)
        .field("arrDir2", &TurningPiece::arrDir2)
        .field("arrDir3", &TurningPiece::arrDir3);
}
ENGINE_COMPONENT_AS(TurningPiece, "GS24Obj");

void TurningPiece::awake() {
    logDataFaults(*this);
    DragPiece::awake();
    valuesByTurn = {arrDir0, arrDir1, arrDir2, arrDir3};
    quarterTurns = 0;
    rect->rotation = 0;
}

void TurningPiece::turnQuarter() {
    quarterTurns = (quarterTurns + 1) % 4;
    rect->rotation = static_cast<float>(quarterTurns * 90);
}

void TurningPiece::checkData(DataCheck& check) const {
    const std::vector<int>* lists[4] = {&arrDir0, &arrDir1, &arrDir2, &arrDir3};
    const char* names[4] = {"arrDir0", "arrDir1", "arrDir2", "arrDir3"};
    // Four candidates, the cells of the piece's 2 x 2 box, and a value for each per rotation.
    bool sized = exactLength(check, arrPos, 4, "arrPos");
    for (int r = 0; r < 4; ++r) sized = exactLength(check, *lists[r], 4, names[r]) && sized;
    if (!sized) return;
    // The lists must turn with the picture: a quarter turn anticlockwise about the box's
    // centre carries candidate k onto candidate j, and the next rotation lays on j what
    // this one laid on k.
    engine::Vec2 centre{0, 0};
    for (int k = 0; k < 4; ++k) centre = centre + arrPos[k] * 0.25f;
    for (int k = 0; k < 4; ++k) {
        const engine::Vec2 d = arrPos[k] - centre;
        const engine::Vec2 turned = centre + engine::Vec2{-d.y, d.x};
        int j = -1;
        for (int m = 0; m < 4; ++m)
            if (engine::distance(arrPos[m], turned) < 0.01f) j = m;
        if (j < 0) {
            check.fault("arrPos", "a quarter turn carries candidate " + std::to_string(k) + " off the piece's cells");
            return;
        }
        for (int r = 0; r < 4; ++r)
            if ((*lists[(r + 1) % 4])[j] != (*lists[r])[k])
                check.fault(pieceField(names[(r + 1) % 4], j),
                            "does not turn with the picture: " + std::string(names[r]) + "[" + std::to_string(k) +
                                "] is " + std::to_string((*lists[r])[k]));
    }
    // The picture as authored is rotation 0: its tiles sit on the cells arrDir0 covers.
    std::vector<engine::Vec2> centres;
    for (int k = 0; k < 4; ++k)
        if (arrDir0[k] != 0) centres.push_back(arrPos[k] * TurningPieces::CELL - engine::Vec2{80, 80});
    checkTiles(check, object(), centres);
}

void TurningPieces::reflect(engine::Reflect<TurningPieces>& r) {
    r.field("inW", &TurningPieces::columns)
        .field("inH", &TurningPieces::rows)
        .field("arrObj", &TurningPieces::pieces)
        .field("arrMa", &TurningPieces::board)
        .field("arrMaAnswer", &TurningPieces::answer)
        .handler("processTouchEnter", &TurningPieces::drag)
        .handler("processTouchUp", &TurningPieces::drop)
        .handler("processSel", &TurningPieces::turn);
}
ENGINE_COMPONENT_AS(TurningPieces, "GS24");

void TurningPieces::awake() {
    Puzzle::awake();
    dragged = -1;
}

engine::Vec2 TurningPieces::cellAt(engine::Vec2 local) {
    return {cellOf(local.x, CORNER, CELL), cellOf(local.y, CORNER, CELL)};
}

void TurningPieces::drag(int inT) {
    if (dragPiece(pieces, inT)) dragged = inT;
}

void TurningPieces::drop(int inT) {
    TurningPiece* piece = dropPiece(pieces, inT);
    if (!piece) return;
    dragged = -1;
    // Onto the cells it is judged in, when it lays any on the grid.
    const Grid grid{columns, rows};
    const engine::Vec2 g = gridPointOf(piece->position());
    const std::vector<int>& values = piece->values();
    for (size_t k = 0; k < values.size(); ++k)
        if (values[k] != 0 && grid.isInMatrix(g + piece->arrPos[k])) {
            piece->landOn(positionOf(g));
            break;
        }
    checkWin();
}

void TurningPieces::turn(int inT) {
    if (isWin || inT == dragged) return;
    pieces[inT]->turnQuarter();
    checkWin();
}

void TurningPieces::checkWin() {
    const Grid grid{columns, rows};
    for (int& v : board) v = 0;
    for (const auto& piece : pieces) {
        const engine::Vec2 g = gridPointOf(piece->restingPosition());
        const std::vector<int>& values = piece->values();
        for (size_t k = 0; k < values.size(); ++k) {
            if (values[k] == 0) continue;
            const engine::Vec2 c = g + piece->arrPos[k];
            if (grid.isInMatrix(c)) board[grid.index(c)] = values[k];
        }
    }
    if (allEqual(board, answer)) reportWin();
}

void TurningPieces::checkData(DataCheck& check) const {
    const size_t cells = static_cast<size_t>(std::max(0, columns * rows));
    if (cells == 0) check.fault("inW", "the grid has no cells");
    exactLength(check, board, cells, "arrMa");
    exactLength(check, answer, cells, "arrMaAnswer");
    checkPieces(check, object(), pieces, "arrObj", {"processTouchEnter", "processTouchUp", "processSel"});
}

// ---- PackingBoard: packing --------------------------------------------------------------

void PackingPiece::reflect(engine::Reflect<PackingPiece>& r) {
    r.field("pOffset", &PackingPiece::pOffset).field("arrPos", &PackingPiece::arrPos);
}
ENGINE_COMPONENT_AS(PackingPiece, "GS34Item");

void PackingPiece::awake() {
    logDataFaults(*this);
    DragPiece::awake();
}

void PackingPiece::checkData(DataCheck& check) const {
    if (arrPos.empty()) check.fault("arrPos", "the piece has no cells");
    std::vector<engine::Vec2> centres;
    for (const engine::Vec2& off : arrPos) centres.push_back(off * PackingBoard::CELL - pOffset);
    checkTiles(check, object(), centres);
}

void PackingBoard::reflect(engine::Reflect<PackingBoard>& r) {
    r.field("inW", &PackingBoard::columns)
        .field("inH", &PackingBoard::rows)
        .field("arrItem", &PackingBoard::pieces)
        .field("arrMa", &PackingBoard::board)
        .handler("setDrag", &PackingBoard::drag)
        .handler("setDragUp", &PackingBoard::drop);
}
ENGINE_COMPONENT_AS(PackingBoard, "GS34");

engine::Vec2 PackingBoard::cellAt(engine::Vec2 local) {
    return {cellOf(local.x, CORNER, CELL), cellOf(local.y, CORNER, CELL)};
}

void PackingBoard::drag(int inI) {
    dragPiece(pieces, inI);
}

void PackingBoard::drop(int inI) {
    PackingPiece* piece = dropPiece(pieces, inI);
    if (!piece) return;
    // Onto the cells it is judged in, when any of them is on the grid.
    const Grid grid{columns, rows};
    const engine::Vec2 g = cellAt(piece->getPoint());
    for (const engine::Vec2& off : piece->arrPos)
        if (grid.isInMatrix(g + off)) {
            piece->landOn(cellCentre(static_cast<int>(g.x), static_cast<int>(g.y)) - piece->pOffset);
            break;
        }
    checkWin();
}

void PackingBoard::checkWin() {
    if (isWin) return;
    const Grid grid{columns, rows};
    for (int& v : board)
        if (v != -1) v = 0;
    for (const auto& piece : pieces) {
        const engine::Vec2 g = cellAt(piece->getPoint());
        for (const engine::Vec2& off : piece->arrPos) {
            const engine::Vec2 c = g + off;
            // Off the grid, on a blocked cell, or on a cell already covered: no win.
            if (!grid.isInMatrix(c)) return;
            int& cell = board[grid.index(c)];
            if (cell != 0) return;
            cell = 1;
        }
    }
    for (int v : board)
        if (v == 0) return;
    reportWin();
}

std::vector<int> PackingBoard::coverCounts() const {
    const Grid grid{columns, rows};
    // A blocked cell counts as covered already: a piece on it covers it twice.
    std::vector<int> counts(static_cast<size_t>(std::max(0, columns * rows)), 0);
    for (size_t i = 0; i < counts.size() && i < board.size(); ++i) counts[i] = board[i] == -1 ? 1 : 0;
    for (const auto& ref : pieces) {
        const PackingPiece* piece = ref.get();
        if (!piece || !piece->dragStarts) continue;
        const engine::Vec2 g = cellAt(piece->getPoint());
        for (const engine::Vec2& off : piece->arrPos)
            if (grid.isInMatrix(g + off)) ++counts[static_cast<size_t>(grid.index(g + off))];
    }
    return counts;
}

void DoubleCoverMarks::reflect(engine::Reflect<DoubleCoverMarks>& r) {
    r.field("mGames", &DoubleCoverMarks::mGames).field("arrMark", &DoubleCoverMarks::arrMark);
}
ENGINE_COMPONENT(DoubleCoverMarks);

void DoubleCoverMarks::checkData(DataCheck& check) const {
    const PackingBoard* games = mGames.get();
    if (!games) {
        check.fault("mGames", "names no packing board: no doubly covered cell is ever shown");
        return;
    }
    check.refs(arrMark, "arrMark");
    exactLength(check, arrMark, static_cast<size_t>(std::max(0, games->columns * games->rows)), "arrMark");
}

void DoubleCoverMarks::awake() {
    logDataFaults(*this);
    show();
}

void DoubleCoverMarks::show() {
    const PackingBoard* games = mGames.get();
    const std::vector<int> counts = games ? games->coverCounts() : std::vector<int>{};
    for (size_t i = 0; i < arrMark.size(); ++i)
        if (engine::Object* mark = arrMark[i].get()) {
            const bool twice = i < counts.size() && counts[i] >= 2;
            if (mark->activeSelf() != twice) mark->setActive(twice);
        }
}

void PackingBoard::checkData(DataCheck& check) const {
    const size_t cells = static_cast<size_t>(std::max(0, columns * rows));
    if (cells == 0) check.fault("inW", "the grid has no cells");
    exactLength(check, board, cells, "arrMa");
    checkPieces(check, object(), pieces, "arrItem", {"setDrag", "setDragUp"});
    size_t free = 0;
    for (int v : board) free += v != -1;
    size_t covered = 0;
    for (const auto& p : pieces)
        if (p) covered += p->arrPos.size();
    // Every free cell once: the pieces must bring exactly as many cells as are free.
    if (covered != free)
        check.fault("arrItem", "the pieces have " + std::to_string(covered) + " cells for " + std::to_string(free) +
                                   " free cells");
}

// ---- PiecesToPlaces: pieces to their places ---------------------------------------------

void PieceToPlace::reflect(engine::Reflect<PieceToPlace>& r) {
    r.field("mPosBegin", &PieceToPlace::startsAt);
}
ENGINE_COMPONENT_AS(PieceToPlace, "GS21Move");

void PieceToPlace::awake() {
    logDataFaults(*this);
    DragPiece::awake();
    home = rect->anchoredPosition;
    rect->anchoredPosition = startsAt;
}

void PieceToPlace::checkData(DataCheck& check) const {
    // Before the piece wakes its authored position is its place; after, home holds it.
    const engine::Vec2 target = rect ? home : object().anchoredPosition;
    if (engine::distance(startsAt, target) < LAND)
        check.fault("mPosBegin", "the piece starts where a drop lands it on its place");
}

void PiecesToPlaces::reflect(engine::Reflect<PiecesToPlaces>& r) {
    r.field("arrMove", &PiecesToPlaces::pieces)
        .handler("processTouchEnter", &PiecesToPlaces::drag)
        .handler("processTouchUp", &PiecesToPlaces::drop);
}
ENGINE_COMPONENT_AS(PiecesToPlaces, "GS21");

void PiecesToPlaces::drag(int inT) {
    dragPiece(pieces, inT);
}

void PiecesToPlaces::drop(int inT) {
    PieceToPlace* piece = dropPiece(pieces, inT);
    if (!piece) return;
    if (engine::distance(piece->position(), piece->place()) < PieceToPlace::LAND) piece->landOn(piece->place());
    checkWin();
}

void PiecesToPlaces::checkWin() {
    if (pieces.empty()) return;
    for (const auto& m : pieces)
        if (!m->isWin()) return;
    reportWin();
}

void PiecesToPlaces::checkData(DataCheck& check) const {
    if (pieces.empty()) check.fault("arrMove", "has no pieces");
    checkPieces(check, object(), pieces, "arrMove", {"processTouchEnter", "processTouchUp"});
}

}  // namespace game
