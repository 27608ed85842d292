/*
 * Moves two pieces together, one cell a press, and reports the win once both stand on their win
 * cells. A press asks both pieces for their next cell before either moves, then hands both cells
 * on or drops the whole move. A piece takes its new cell at once and its drawn position glides
 * after, so moves and the win go by cells, not by where the pieces are drawn.
 */
#include "game/puzzles/move/groups.h"

#include <string>

#include "engine/log.h"

namespace game {

namespace {
// Marks "no move now". No open cell has a negative coordinate, so it cannot be mistaken for a
// destination.
const engine::Vec2 NOWHERE{-1, -1};

// Cuts each number at its decimal point, as to_string writes 3 as 3.000000.
std::string groupCellText(engine::Vec2 p) {
    return "(" + std::to_string(p.x).substr(0, std::to_string(p.x).find('.')) + ", " +
           std::to_string(p.y).substr(0, std::to_string(p.y).find('.')) + ")";
}
bool isWholeCell(engine::Vec2 p) {
    return p.x == static_cast<float>(static_cast<int>(p.x)) && p.y == static_cast<float>(static_cast<int>(p.y));
}
}  // namespace

// ---- GroupPiece -------------------------------------------------------------------------

void GroupPiece::reflect(engine::Reflect<GroupPiece>& r) {
    r.field("mSpeed", &GroupPiece::speed)
        .field("mMaPos", &GroupPiece::cell)
        .field("mMaPosWin", &GroupPiece::winCell)
        .field("arrDir", &GroupPiece::steps)
        .field("mSpriteHome", &GroupPiece::homePicture);
}
ENGINE_COMPONENT_AS(GroupPiece, "GS52Move");

void GroupPiece::awake() {
    rect = &object();
    isGliding = false;
    target = rect->anchoredPosition;
    // Must come before showHome(), which may replace the Image's picture with the home one.
    if (const engine::Image* img = object().getComponent<engine::Image>()) awayPicture = img->picture;
    logDataFaults(*this);
    showHome();
}

void GroupPiece::showHome() {
    if (homePicture.empty()) return;
    // The cell already names the destination during a glide, so without the glide test the home
    // picture would appear at departure.
    if (engine::Image* img = object().getComponent<engine::Image>())
        img->picture = !isGliding && cell == winCell ? homePicture : awayPicture;
}

void GroupPiece::checkData(DataCheck& check) const {
    // A piece that cannot glide never arrives, and the board takes no move after its first.
    if (!(speed > 0)) check.fault("mSpeed", std::to_string(speed) + " units a second: a piece must glide");
    if (!isWholeCell(cell) || !open(cell))
        check.fault("mMaPos", groupCellText(cell) + " is no open cell of the board");
    else if (!(object().anchoredPosition == cellPosition(cell)))
        check.fault("mMaPos", "the piece does not stand on its cell " + groupCellText(cell));
    // The comparison is exact: a piece on cell (1, 3) must stand at (-160, 160).
    if (!isWholeCell(winCell) || !open(winCell))
        check.fault("mMaPosWin", groupCellText(winCell) + " is no open cell of the board");
    check.length(steps, CONTROLS, "arrDir");
}

engine::Vec2 GroupPiece::nextCell(int control) const {
    if (isGliding) return NOWHERE;
    const engine::Vec2 c = cell + steps[control];
    return open(c) ? c : cell;
}

void GroupPiece::glideTo(engine::Vec2 p) {
    // A blocked piece is handed its own cell; it must not start a glide, which would hold back the
    // next press.
    if (p == cell) return;
    isGliding = true;
    target = cellPosition(p);
    cell = p;
    showHome();
}

void GroupPiece::update(float dt) {
    if (isGliding && glide(rect->anchoredPosition, target, speed, dt, SNAP)) isGliding = false;
    showHome();
}

// ---- GroupBoard -------------------------------------------------------------------------

void GroupBoard::reflect(engine::Reflect<GroupBoard>& r) {
    r.field("arrItem", &GroupBoard::pieces).handler("setDir", &GroupBoard::press);
}
ENGINE_COMPONENT_AS(GroupBoard, "GS52");

void GroupBoard::awake() {
    Puzzle::awake();
    lookIn = 0.5f;
}

void GroupBoard::checkData(DataCheck& check) const {
    check.handlerArgs("setDir", 0, GroupPiece::CONTROLS);
    // The moves read the pieces' steps.
    check.companionsWhole(pieces, "arrItem");
    if (check.length(pieces, 2, "arrItem") && check.refs(pieces, "arrItem")) {
        if (pieces[0]->cell == pieces[1]->cell) check.fault("arrItem", "pieces 0 and 1 start on one cell");
        // Two pieces never end a move on one cell, so a shared win cell could not be won.
        if (pieces[0]->winCell == pieces[1]->winCell) check.fault("arrItem", "pieces 0 and 1 share their win cell");
    }
}

void GroupBoard::press(int control) {
    if (isWin) return;
    soundButton();
    GroupPiece& a = *pieces[0];
    GroupPiece& b = *pieces[1];
    // A blocked piece answers with its own cell, so stepping into it cancels the move for both.
    // Trading places passes: from (0, 0) and (1, 0) the answers are (1, 0) and (0, 0), which
    // differ.
    const engine::Vec2 n0 = a.nextCell(control), n1 = b.nextCell(control);
    // A piece still gliding holds the move back, and two pieces never share a cell.
    if (n0 == NOWHERE || n1 == NOWHERE || n0 == n1) return;
    a.glideTo(n0);
    b.glideTo(n1);
}

// The pointer is not read: the four controls drive the board.
void GroupBoard::update(float dt) {
    if (isWin || !takesCalls()) return;
    lookIn -= dt;
    if (lookIn > 0) return;
    lookIn = 0.5f;
    // Cells change when a glide starts, so the win can be reported while the pieces are still
    // gliding.
    for (const engine::Ref<GroupPiece>& piece : pieces)
        if (!(piece->cell == piece->winCell)) return;
    reportWin();
}

}  // namespace game
