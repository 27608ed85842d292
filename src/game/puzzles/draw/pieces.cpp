#include "game/puzzles/draw/pieces.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"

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
    const int a = static_cast<int>(coordinate - corner);
    if (a >= 0) return static_cast<float>(a / static_cast<int>(cell));
    return static_cast<float>(-1 - (-a - 1) / static_cast<int>(cell));
}

std::string pieceField(const char* field, size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// A piece lies in its puzzle's own frame: a direct child, anchored at the centre, not
// scaled or turned, or its position and the pointer's local point would disagree.
void checkPieceFrame(DataCheck& check, const engine::Object& puzzle, const engine::Object* piece, const char* field,
                     size_t i) {
    if (!piece) return;
    if (piece->parent() != &puzzle)
        check.fault(pieceField(field, i), "is not a child of the puzzle's object");
    else if (piece->anchor.x != 0.5f || piece->anchor.y != 0.5f || piece->pivot.x != 0.5f || piece->pivot.y != 0.5f ||
             piece->scale.x != 1 || piece->scale.y != 1)
        check.fault(pieceField(field, i), "is not anchored and pivoted at the centre at scale 1");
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
            check.fault("arrPos[" + std::to_string(k) + "]",
                        "a covered cell with no tile at (" + std::to_string(static_cast<int>(centres[k].x)) + ", " +
                            std::to_string(static_cast<int>(centres[k].y)) + ")");
}

}  // namespace

// ---- the drag ---------------------------------------------------------------------------

engine::Vec2 PiecePuzzle::pointerHere() const { return localOf(&object(), engine::input().pointerPosition()); }
// Where the press went down: a drag is told only once the finger has moved past the touch
// slop, and the piece is held at the point the finger took it.
engine::Vec2 PiecePuzzle::pressHere() const { return localOf(&object(), engine::input().pressPosition()); }

void DragPiece::setTouchMove(engine::Vec2 p, engine::Vec2 pressed) {
    if (!mRT) return;
    if (isTouchBegin) {
        isTouchBegin = false;
        isLanding = false;  // taken again while it glides: the finger has it
        mPosOffer = pressed - mRT->anchoredPosition;
    }
    mRT->anchoredPosition = p - mPosOffer;
}

void DragPiece::setTouchUp(engine::Vec2 p) {
    if (!mRT) return;
    isTouchBegin = true;
    mRT->anchoredPosition = p - mPosOffer;
}

void DragPiece::landOn(engine::Vec2 target) {
    mPosLand = target;
    isLanding = true;
}

void DragPiece::update(float dt) {
    if (isLanding && mRT && glide(mRT->anchoredPosition, mPosLand, SPEED, dt, SNAP)) isLanding = false;
}

// ---- GS24: pieces that lay values -------------------------------------------------------

void GS24Obj::reflect(engine::Reflect<GS24Obj>& r) {
    r.field("arrPos", &GS24Obj::arrPos)
        .field("arrDir0", &GS24Obj::arrDir0)
        .field("arrDir1", &GS24Obj::arrDir1)
        .field("arrDir2", &GS24Obj::arrDir2)
        .field("arrDir3", &GS24Obj::arrDir3);
}
ENGINE_COMPONENT(GS24Obj);

void GS24Obj::awake() {
    logDataFaults(*this);
    DragPiece::awake();
    arrDir = {arrDir0, arrDir1, arrDir2, arrDir3};
    inD = 0;
    mRT->rotation = 0;
}

void GS24Obj::changeDir() {
    inD = (inD + 1) % 4;
    if (mRT) mRT->rotation = static_cast<float>(inD * 90);
}

void GS24Obj::checkData(DataCheck& check) const {
    const std::vector<int>* lists[4] = {&arrDir0, &arrDir1, &arrDir2, &arrDir3};
    const char* names[4] = {"arrDir0", "arrDir1", "arrDir2", "arrDir3"};
    bool sized = check.length(arrPos, 4, "arrPos");
    for (int r = 0; r < 4; ++r) sized = check.length(*lists[r], 4, names[r]) && sized;
    if (!sized) return;
    // The lists must turn with the picture: a quarter turn anticlockwise about the box's
    // centre carries candidate k onto candidate j, and the next rotation lays on j what
    // this one laid on k.
    engine::Vec2 centre{0, 0};
    for (int k = 0; k < 4; ++k) centre = centre + arrPos[static_cast<size_t>(k)] * 0.25f;
    for (int k = 0; k < 4; ++k) {
        const engine::Vec2 d = arrPos[static_cast<size_t>(k)] - centre;
        const engine::Vec2 turned = centre + engine::Vec2{-d.y, d.x};
        int j = -1;
        for (int m = 0; m < 4; ++m)
            if (engine::distance(arrPos[static_cast<size_t>(m)], turned) < 0.01f) j = m;
        if (j < 0) {
            check.fault("arrPos", "a quarter turn carries candidate " + std::to_string(k) + " off the piece's cells");
            return;
        }
        for (int r = 0; r < 4; ++r)
            if ((*lists[(r + 1) % 4])[static_cast<size_t>(j)] != (*lists[r])[static_cast<size_t>(k)])
                check.fault(pieceField(names[(r + 1) % 4], static_cast<size_t>(j)),
                            "does not turn with the picture: " + std::string(names[r]) + "[" + std::to_string(k) +
                                "] is " + std::to_string((*lists[r])[static_cast<size_t>(k)]));
    }
    // The picture as authored is rotation 0: its tiles sit on the cells arrDir0 covers.
    std::vector<engine::Vec2> centres;
    for (int k = 0; k < 4; ++k)
        if (arrDir0[static_cast<size_t>(k)] != 0)
            centres.push_back(arrPos[static_cast<size_t>(k)] * GS24::CELL - engine::Vec2{80, 80});
    checkTiles(check, object(), centres);
}

void GS24::reflect(engine::Reflect<GS24>& r) {
    r.field("inW", &GS24::inW)
        .field("inH", &GS24::inH)
        .field("arrObj", &GS24::arrObj)
        .field("arrMa", &GS24::arrMa)
        .field("arrMaAnswer", &GS24::arrMaAnswer)
        .handler("processTouchEnter", &GS24::processTouchEnter)
        .handler("processTouchUp", &GS24::processTouchUp)
        .handler("processSel", &GS24::processSel);
}
ENGINE_COMPONENT(GS24);

void GS24::awake() {
    Puzzle::awake();
    inT_Drag = -1;
}

engine::Vec2 GS24::getConvertToMa(engine::Vec2 local) {
    return {cellOf(local.x, CORNER, CELL), cellOf(local.y, CORNER, CELL)};
}

void GS24::processTouchEnter(int inT) {
    if (dragPiece(arrObj, inT, "arrObj")) inT_Drag = inT;
}

void GS24::processTouchUp(int inT) {
    GS24Obj* piece = dropPiece(arrObj, inT, "arrObj");
    if (!piece) return;
    inT_Drag = -1;
    // Onto the cells it is judged in, when it lays any on the grid.
    const Grid grid{inW, inH};
    const engine::Vec2 g = gridPointOf(piece->position());
    const std::vector<int>& values = piece->values();
    for (size_t k = 0; k < values.size() && k < piece->arrPos.size(); ++k)
        if (values[k] != 0 && grid.isInMatrix(g + piece->arrPos[k])) {
            piece->landOn(positionOf(g));
            break;
        }
    checkWin();
}

void GS24::processSel(int inT) {
    if (isWin || inT == inT_Drag) return;
    GS24Obj* piece = ref(arrObj, inT, "arrObj");
    if (!piece) return;
    piece->changeDir();
    checkWin();
}

void GS24::checkWin() {
    const Grid grid{inW, inH};
    if (!has(arrMa, grid.count() - 1, "arrMa")) return;
    for (int& v : arrMa) v = 0;
    for (size_t i = 0; i < arrObj.size(); ++i) {
        const GS24Obj* piece = arrObj[i].get();
        if (!piece) continue;
        const engine::Vec2 g = gridPointOf(piece->restingPosition());
        const std::vector<int>& values = piece->values();
        for (size_t k = 0; k < 4 && k < values.size() && k < piece->arrPos.size(); ++k) {
            if (values[k] == 0) continue;
            const engine::Vec2 c = g + piece->arrPos[k];
            if (grid.isInMatrix(c)) arrMa[static_cast<size_t>(grid.index(c))] = values[k];
        }
    }
    if (static_cast<int>(arrMaAnswer.size()) >= grid.count() && allEqual(arrMa, arrMaAnswer)) reportWin();
}

void GS24::checkData(DataCheck& check) const {
    const size_t cells = static_cast<size_t>(std::max(0, inW * inH));
    if (cells == 0) check.fault("inW", "the grid has no cells");
    check.length(arrMa, cells, "arrMa");
    check.length(arrMaAnswer, cells, "arrMaAnswer");
    check.refs(arrObj, "arrObj");
    for (size_t i = 0; i < arrObj.size(); ++i)
        if (const GS24Obj* p = arrObj[i].get()) checkPieceFrame(check, object(), &p->object(), "arrObj", i);
}

// ---- GS34: packing ----------------------------------------------------------------------

void GS34Item::reflect(engine::Reflect<GS34Item>& r) {
    r.field("pOffset", &GS34Item::pOffset).field("arrPos", &GS34Item::arrPos);
}
ENGINE_COMPONENT(GS34Item);

void GS34Item::checkData(DataCheck& check) const {
    if (arrPos.empty()) check.fault("arrPos", "the piece has no cells");
    std::vector<engine::Vec2> centres;
    for (const engine::Vec2& off : arrPos) centres.push_back(off * GS34::CELL - pOffset);
    checkTiles(check, object(), centres);
}

void GS34::reflect(engine::Reflect<GS34>& r) {
    r.field("inW", &GS34::inW)
        .field("inH", &GS34::inH)
        .field("arrItem", &GS34::arrItem)
        .field("arrMa", &GS34::arrMa)
        .handler("setDrag", &GS34::setDrag)
        .handler("setDragUp", &GS34::setDragUp);
}
ENGINE_COMPONENT(GS34);

engine::Vec2 GS34::getConvertToMa(engine::Vec2 local) {
    return {cellOf(local.x, CORNER, CELL), cellOf(local.y, CORNER, CELL)};
}

void GS34::setDrag(int inI) { dragPiece(arrItem, inI, "arrItem"); }

void GS34::setDragUp(int inI) {
    GS34Item* piece = dropPiece(arrItem, inI, "arrItem");
    if (!piece) return;
    // Onto the cells it is judged in, when any of them is on the grid.
    const Grid grid{inW, inH};
    const engine::Vec2 g = getConvertToMa(piece->getPoint());
    for (const engine::Vec2& off : piece->arrPos)
        if (grid.isInMatrix(g + off)) {
            piece->landOn(getPosGames(static_cast<int>(g.x), static_cast<int>(g.y)) - piece->pOffset);
            break;
        }
    checkWin();
}

void GS34::checkWin() {
    if (isWin) return;
    const Grid grid{inW, inH};
    if (!has(arrMa, grid.count() - 1, "arrMa")) return;
    for (int& v : arrMa)
        if (v != -1) v = 0;
    for (const auto& item : arrItem) {
        const GS34Item* piece = item.get();
        if (!piece) return;
        const engine::Vec2 g = getConvertToMa(piece->getPoint());
        for (const engine::Vec2& off : piece->arrPos) {
            const engine::Vec2 c = g + off;
            // Off the grid, on a blocked cell, or on a cell already covered: no win.
            if (!grid.isInMatrix(c)) return;
            int& cell = arrMa[static_cast<size_t>(grid.index(c))];
            if (cell != 0) return;
            cell = 1;
        }
    }
    for (int i = 0; i < grid.count(); ++i)
        if (arrMa[static_cast<size_t>(i)] == 0) return;
    reportWin();
}

void GS34::checkData(DataCheck& check) const {
    const int cells = std::max(0, inW * inH);
    if (cells == 0) check.fault("inW", "the grid has no cells");
    check.length(arrMa, static_cast<size_t>(cells), "arrMa");
    check.refs(arrItem, "arrItem");
    int free = 0;
    for (int i = 0; i < cells && i < static_cast<int>(arrMa.size()); ++i) free += arrMa[static_cast<size_t>(i)] != -1;
    size_t covered = 0;
    for (size_t i = 0; i < arrItem.size(); ++i)
        if (const GS34Item* p = arrItem[i].get()) {
            covered += p->arrPos.size();
            checkPieceFrame(check, object(), &p->object(), "arrItem", i);
        }
    // Every free cell once: the pieces must bring exactly as many cells as are free.
    if (static_cast<int>(covered) != free)
        check.fault("arrItem", "the pieces have " + std::to_string(covered) + " cells for " + std::to_string(free) +
                                   " free cells");
}

// ---- GS21: pieces to their places -------------------------------------------------------

void GS21Move::reflect(engine::Reflect<GS21Move>& r) { r.field("mPosBegin", &GS21Move::mPosBegin); }
ENGINE_COMPONENT(GS21Move);

void GS21Move::awake() {
    logDataFaults(*this);
    DragPiece::awake();
    mPosTrue = mRT->anchoredPosition;
    mRT->anchoredPosition = mPosBegin;
}

void GS21Move::checkData(DataCheck& check) const {
    // Before the piece wakes its authored position is its place; after, mPosTrue holds it.
    const engine::Vec2 target = mRT ? mPosTrue : object().anchoredPosition;
    if (engine::distance(mPosBegin, target) < LAND) check.fault("mPosBegin", "the piece starts where a drop lands it on its place");
}

void GS21::reflect(engine::Reflect<GS21>& r) {
    r.field("arrMove", &GS21::arrMove)
        .handler("processTouchEnter", &GS21::processTouchEnter)
        .handler("processTouchUp", &GS21::processTouchUp);
}
ENGINE_COMPONENT(GS21);

void GS21::processTouchEnter(int inT) { dragPiece(arrMove, inT, "arrMove"); }

void GS21::processTouchUp(int inT) {
    GS21Move* piece = dropPiece(arrMove, inT, "arrMove");
    if (!piece) return;
    if (engine::distance(piece->position(), piece->place()) < GS21Move::LAND) piece->landOn(piece->place());
    checkWin();
}

void GS21::checkWin() {
    if (arrMove.empty()) return;
    for (const auto& m : arrMove)
        if (!m || !m->isWin()) return;
    reportWin();
}

void GS21::checkData(DataCheck& check) const {
    if (arrMove.empty()) check.fault("arrMove", "has no pieces");
    check.refs(arrMove, "arrMove");
    for (size_t i = 0; i < arrMove.size(); ++i)
        if (const GS21Move* m = arrMove[i].get()) checkPieceFrame(check, object(), &m->object(), "arrMove", i);
}

}  // namespace game
