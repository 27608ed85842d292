/*
 * Runs three grids of cells in which a press flips on/off values until the wanted pattern appears.
 * In each, awake() draws the grid only if takesCalls() agrees, because the drawing and press code
 * index the cell lists without bounds tests and rely on the lengths checkData() asks for. A press
 * that canPlay() lets through changes the value list first, redraws from it, then tests that list
 * and calls reportWin(). The pictures are thus output only, and the value lists are the state.
 * PatternSwitches also solves its own grid as a set of equations, so that checkData() can fault a
 * start that cannot be won.
 */
#include "game/puzzles/tap/toggles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/puzzles/kit.h"

namespace game {

// ---- PatternSwitches: presses switch a pattern of cells ------------------------------------

void PatternSwitches::reflect(engine::Reflect<PatternSwitches>& r) {
    // The strings are the names used in authored data, some unlike the members (inW is side,
    // arrDir is offsets). checkData() reports its faults under these names too.
    r.field("inW", &PatternSwitches::side)
        .field("arrValue", &PatternSwitches::arrValue)
        .field("arrImage", &PatternSwitches::arrImage)
        .field("mS_On", &PatternSwitches::imgOn)
        .field("mS_Off", &PatternSwitches::imgOff)
        .field("arrDir", &PatternSwitches::offsets)
        .handler("btnWin", &PatternSwitches::press);
}
ENGINE_COMPONENT_AS(PatternSwitches, "GS35");

void PatternSwitches::awake() {
    Puzzle::awake();
    if (takesCalls()) showCells();
}

void PatternSwitches::checkData(DataCheck& check) const {
    // Returning here matters for a negative side, whose square is positive: -2 would pass below as
    // a grid of 4 cells.
    if (side <= 0) {
        check.fault("inW", "must be above 0");
        return;
    }
    const size_t cells = static_cast<size_t>(side * side);
    check.refs(arrImage, "arrImage");
    check.length(arrImage, cells, "arrImage");
    if (offsets.empty()) check.fault("arrDir", "is empty: no press switches anything");
    if (!check.length(arrValue, cells, "arrValue")) return;
    // Most patterns reach all on from only some starts (the plus on four by four from one in
    // sixteen), so a start must be checked, not assumed.
    bool allOn = true;
    for (size_t i = 0; i < cells; ++i) allOn = allOn && arrValue[i];
    // All on is tested first because the solver would accept such a start, answering with an empty
    // list of presses.
    if (allOn)
        check.fault("arrValue", "starts solved");
    else if (!pressesToLightAll(arrValue))
        check.fault("arrValue", "no presses switch this start to all on");
    check.handlerArgs("btnWin", cells);
}

void PatternSwitches::press(int cell) {
    if (!canPlay()) return;
    soundButton();
    const engine::Vec2 p = gridPoint(cell, side);
    for (const engine::Vec2& d : offsets) {
        const engine::Vec2 q{p.x + d.x, p.y + d.y};
        // The test is made on coordinates, before an index is taken, so a pattern is cut off at
        // the edges: a plus pressed in a corner switches three cells. The pressed cell itself
        // switches only if (0, 0) is among the offsets.
        if (!isInMatrix(q)) continue;
        const int switched = cellIndex(q, side);
        arrValue[switched] = !arrValue[switched];
    }
    showCells();
    for (bool on : arrValue)
        if (!on) return;
    reportWin();
}

void PatternSwitches::showCells() {
    for (int i = 0; i < side * side; ++i) arrImage[i]->picture = arrValue[i] ? imgOn : imgOff;
}

// For example, take two by two cells, a plus pattern and only cell 3 on. Cells 0, 1 and 2 must
// change, which is just what pressing cell 0 does, so the result is {0}.
std::optional<std::vector<int>> PatternSwitches::pressesToLightAll(const std::vector<bool>& start) const {
    // Switching is addition mod 2 and presses commute, so this is a linear system over GF(2):
    // one column per press (the cells it switches), one row per cell (whether it must change),
    // the last column the change wanted.
    if (side <= 0 || start.size() < static_cast<size_t>(side * side)) return std::nullopt;
    const size_t n = static_cast<size_t>(side * side);
    std::vector<std::vector<char>> rows(n, std::vector<char>(n + 1, 0));
    for (size_t press = 0; press < n; ++press) {
        const engine::Vec2 p = gridPoint(static_cast<int>(press), side);
        for (const engine::Vec2& d : offsets) {
            const engine::Vec2 q{p.x + d.x, p.y + d.y};
            // XOR rather than assignment, so an offset listed twice cancels out here just as it
            // does in press().
            if (isInMatrix(q)) rows[static_cast<size_t>(cellIndex(q, side))][press] ^= 1;
        }
    }
    for (size_t cell = 0; cell < n; ++cell) rows[cell][n] = start[cell] ? 0 : 1;
    std::vector<size_t> pivots;  // pivots[k]: the press column of row k
    // Gauss-Jordan elimination: each pivot column is cleared from every other row, above as well
    // as below, so no back substitution is needed afterwards.
    for (size_t col = 0; col < n && pivots.size() < n; ++col) {
        const size_t top = pivots.size();
        size_t pick = top;
        while (pick < n && !rows[pick][col]) ++pick;
        // No remaining row has this column, so the press is free; it gets no pivot and counts as
        // not pressed in the result.
        if (pick == n) continue;
        std::swap(rows[pick], rows[top]);
        // Starting at col is enough, since the pivot row already holds 0 in every column to its
        // left.
        for (size_t r = 0; r < n; ++r)
            if (r != top && rows[r][col])
                for (size_t k = col; k <= n; ++k) rows[r][k] ^= rows[top][k];
        pivots.push_back(col);
    }
    for (size_t r = pivots.size(); r < n; ++r)
        if (rows[r][n]) return std::nullopt;  // 0 = 1: no presses make this change
    std::vector<int> presses;
    // With the free presses left at 0, row k reads directly as "press pivots[k] equals the last
    // column".
    for (size_t k = 0; k < pivots.size(); ++k)
        if (rows[k][n]) presses.push_back(static_cast<int>(pivots[k]));
    std::sort(presses.begin(), presses.end());
    return presses;
}

// ---- DotPath: a path of switches -----------------------------------------------------------

void DotPath::reflect(engine::Reflect<DotPath>& r) {
    r.field("numW", &DotPath::columns)
        .field("arrValue", &DotPath::arrValue)
        .field("arrImg", &DotPath::arrImg)
        .field("mS_On", &DotPath::imgOn)
        .field("mS_Off", &DotPath::imgOff)
        .field("mS_Given", &DotPath::imgGiven)
        .field("mLast", &DotPath::lastMark)
        .handler("btnGames", &DotPath::press);
}
ENGINE_COMPONENT_AS(DotPath, "GS51");

void DotPath::awake() {
    Puzzle::awake();
    switchedLast = -1;
    if (!takesCalls()) return;
    // Must be filled before showCells(), which reads isGiven for every cell.
    isGiven.assign(arrValue.size(), false);
    for (size_t i = 0; i < arrValue.size(); ++i) isGiven[i] = arrValue[i] != 0;
    showCells();
    showLast();
}

void DotPath::checkData(DataCheck& check) const {
    if (columns <= 0) check.fault("numW", "must be above 0");
    check.refs(arrImg, "arrImg");
    if (!check.length(arrValue, arrImg.size(), "arrValue")) return;
    // An empty grid does not count as solved, though the loop below would find no cell off.
    bool allOn = !arrImg.empty();
    for (size_t i = 0; i < arrImg.size(); ++i) allOn = allOn && arrValue[i] != 0;
    if (allOn) check.fault("arrValue", "starts solved");
    // The mark takes a cell's anchored position, so it must share the cells' parent.
    const engine::Image* first = arrImg.empty() ? nullptr : arrImg[0].get();
    if (const engine::Object* mark = lastMark.get(); mark && first && mark->parent() != first->object().parent())
        check.fault("mLast", "is not beside the cells");
    check.handlerArgs("btnGames", arrImg.size());
}

void DotPath::press(int cell) {
    if (!canPlay()) return;
    // -1 means nothing has been switched yet, so the first press may land on any cell.
    if (switchedLast == -1 || isNextTo(cell, switchedLast))
        switchCell(cell);
    else
        refuse(cell, switchedLast);
    for (size_t i = 0; i < arrImg.size(); ++i)
        if (arrValue[i] == 0) {
            // A press that switched nothing clicks all the same.
            soundButton();
            return;
        }
    reportWin();
}

// With 4 columns, cell 5 is next to 1, 4, 6 and 9. A cell is not next to itself (d is 0), so the
// cell just switched cannot be switched straight back.
bool DotPath::isNextTo(int mB1, int mB0) const {
    const int d = std::abs(mB1 - mB0);
    return d == 1 || d == columns;
}

void DotPath::switchCell(int cell) {
    switchedLast = cell;
    int& v = arrValue[cell];
    v = v == 1 ? 0 : 1;
    // Cleared before the redraw, and never set again by a press: a starting dot switched off and
    // later on again draws with imgOn.
    isGiven[cell] = false;
    showCells();
    showLast();
}

void DotPath::showCells() {
    for (size_t i = 0; i < arrImg.size(); ++i) {
        const bool given = isGiven[i] && !imgGiven.name.empty();
        arrImg[i]->picture = arrValue[i] == 0 ? imgOff : given ? imgGiven : imgOn;
    }
}

void DotPath::showLast() {
    engine::Object* mark = lastMark.get();
    // The mark is optional; without one the puzzle plays the same.
    if (!mark) return;
    mark->setActive(switchedLast >= 0);
    if (switchedLast >= 0) mark->anchoredPosition = arrImg[switchedLast]->object().anchoredPosition;
}

// ---- Nonogram, NonogramOfLevel42: the nonogram ---------------------------------------------

template <class Kind>
void Nonogram::reflect(engine::Reflect<Kind>& r) {
    // Kind is only the type being registered; the members are Nonogram's own, so both
    // registrations share one set of names and one handler.
    r.field("arrValue", &Nonogram::arrValue)
        .field("arrAnswer", &Nonogram::arrAnswer)
        .field("arrImg", &Nonogram::arrImg)
        .handler("btnGames", &Nonogram::press);
}
ENGINE_COMPONENT_AS(Nonogram, "GS36");
ENGINE_COMPONENT_AS(NonogramOfLevel42, "GS42");

void Nonogram::awake() {
    Puzzle::awake();
    if (takesCalls()) showCells();
}

void Nonogram::checkData(DataCheck& check) const {
    check.refs(arrImg, "arrImg");
    const bool values = check.length(arrValue, arrImg.size(), "arrValue");
    const bool answers = check.length(arrAnswer, arrImg.size(), "arrAnswer");
    // solved() indexes both lists by cell, so it may run only once both lengths match. The empty
    // test is needed because solved() is true for a grid without cells.
    if (values && answers && !arrImg.empty() && solved()) check.fault("arrValue", "starts solved");
    check.handlerArgs("btnGames", arrImg.size());
}

void Nonogram::press(int cell) {
    if (!canPlay()) return;
    arrValue[cell] = !arrValue[cell];
    showCells();
    if (solved()) reportWin();
}

void Nonogram::showCells() {
    // An empty cell stays in place, fully transparent, so that it still takes its press.
    for (size_t i = 0; i < arrImg.size(); ++i) arrImg[i]->color = engine::Color{1, 1, 1, arrValue[i] ? 1.0f : 0.0f};
}

// Both lists hold every cell (the check asks it before it asks this).
bool Nonogram::solved() const {
    // The match must be exact both ways: a filled cell that the answer leaves empty blocks the win
    // as much as a missing one.
    for (size_t i = 0; i < arrImg.size(); ++i)
        if (arrValue[i] != arrAnswer[i]) return false;
    return true;
}

}  // namespace game
