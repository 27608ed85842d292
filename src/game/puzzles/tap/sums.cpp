#include "game/puzzles/tap/sums.h"

#include <string>

#include "engine/world.h"
#include "game/puzzles/kit.h"

namespace game {

template <class Kind>
void SumGrid::reflect(engine::Reflect<Kind>& r) {
    r.field("numW", &SumGrid::columns)
        .field("numH", &SumGrid::rows)
        .field("arrI", &SumGrid::cells)
        .field("arrS", &SumGrid::pictures)
        .field("arrValue", &SumGrid::arrValue)
        .field("arrS_Value", &SumGrid::switchedOn)
        .field("arrS_Answer", &SumGrid::onInSolution)
        .handler("btnGames", &SumGrid::press);
}
ENGINE_COMPONENT_AS(SumGrid, "GS32");
ENGINE_COMPONENT_AS(SumGridOfLevel43, "GS43");

const SumGrid::Made& SumGrid::made() const {
    static const Made m{6, {7, 15, 20, 28}};
    return m;
}

const SumGrid::Made& SumGridOfLevel43::made() const {
    static const Made m{8, {10, 17, 30, 36, 45, 51}};
    return m;
}

engine::Image& SumGrid::image(int i) const {
    return *cells[i]->getComponent<engine::Image>();
}

// The number sits on the cell as a child, so it is found there and not by a search.
engine::Text& SumGrid::text(int i) const {
    return *cells[i]->getComponentInChildren<engine::Text>();
}

bool SumGrid::holdsNumber(int i) const {
    // A negative index has a column of 0 or less.
    const int col = i % columns, row = i / columns;
    return col >= 1 && col <= columns - 2 && row >= 1 && row <= columns - 2;
}

void SumGrid::labels(bool column, int k, int& first, int& second) const {
    first = column ? cell(k, 0) : cell(0, k);
    second = column ? cell(k, columns - 1) : cell(columns - 1, k);
}

int SumGrid::lineSum(bool column, int k, const std::vector<bool>& on) const {
    int sum = 0;
    for (int j = 1; j <= columns - 2; ++j) {
        const int i = column ? cell(k, j) : cell(j, k);
        if (on[i]) sum += arrValue[i];
    }
    return sum;
}

void SumGrid::awake() {
    Puzzle::awake();
    // A grid with faults in its data takes no input and is not drawn: its lists may not hold
    // the whole grid.
    if (!takesCalls()) return;

    for (int corner : {cell(0, 0), cell(columns - 1, 0), cell(0, columns - 1), cell(columns - 1, columns - 1)})
        cells[corner]->setActive(false);

    // Column by column, so that one seed always makes the same grid.
    for (int c = 1; c <= columns - 2; ++c)
        for (int r = 1; r <= columns - 2; ++r) {
            const int i = cell(c, r);
            const int v = engine::world().randomRange(2, 5);
            arrValue[i] = v;
            text(i).setText(std::to_string(v));
            switchedOn[i] = true;
            onInSolution[i] = true;
            image(i).picture = pictures[0];
        }
    for (int off : made().off) onInSolution[off] = false;

    // Columns first, then rows: both labels of a line carry its target.
    for (bool column : {true, false})
        for (int k = 1; k <= columns - 2; ++k) {
            const int target = lineSum(column, k, onInSolution);
            int a = 0, b = 0;
            labels(column, k, a, b);
            for (int label : {a, b}) {
                arrValue[label] = target;
                text(label).setText(std::to_string(target));
                image(label).picture = pictures[2];
            }
        }
}

void SumGrid::press(int i) {
    // Labels and corners take presses too, and ignore them.
    if (isWin || !holdsNumber(i)) return;
    soundButton();
    switchedOn[i] = !switchedOn[i];

    for (int c = 1; c <= columns - 2; ++c)
        for (int r = 1; r <= columns - 2; ++r) image(cell(c, r)).picture = pictures[switchedOn[cell(c, r)] ? 0 : 1];

    // The whole grid every time: each label shows whether its own line is met.
    bool all = true;
    for (bool column : {true, false})
        for (int k = 1; k <= columns - 2; ++k) {
            int a = 0, b = 0;
            labels(column, k, a, b);
            const bool met = lineSum(column, k, switchedOn) == arrValue[a];
            all = all && met;
            for (int label : {a, b}) image(label).picture = pictures[met ? 3 : 2];
        }
    if (all) reportWin();
}

void SumGrid::checkData(DataCheck& check) const {
    const Made& m = made();
    if (columns != m.w)
        check.fault("numW", std::to_string(columns) + " but this grid is " + std::to_string(m.w) + " wide");
    if (rows != columns)
        check.fault("numH", std::to_string(rows) + " but the grid is square (numW " + std::to_string(columns) + ")");
    const int w = m.w, count = w * w;
    check.length(pictures, PICTURES, "arrS");
    check.length(arrValue, count, "arrValue");
    check.length(switchedOn, count, "arrS_Value");
    check.length(onInSolution, count, "arrS_Answer");
    // Every cell's button names a cell of the grid (labels and corners ignore their presses).
    check.handlerArgs("btnGames", 0, count);
    if (!check.length(cells, count, "arrI") || !check.refs(cells, "arrI")) return;
    for (int i = 0; i < count; ++i) {
        const int col = i % w, row = i / w;
        const bool corner = (col == 0 || col == w - 1) && (row == 0 || row == w - 1);
        const engine::Object* o = cells[i].get();
        if (!o->getComponent<engine::Image>()) check.fault("arrI[" + std::to_string(i) + "]", "has no image");
        if (!corner && !o->getComponentInChildren<engine::Text>())
            check.fault("arrI[" + std::to_string(i) + "]", "has no text for its number");
    }
}

}  // namespace game
