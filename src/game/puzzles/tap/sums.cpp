#include "game/puzzles/tap/sums.h"

#include <string>

#include "engine/world.h"
#include "game/puzzles/kit.h"

namespace game {

template <class Sums>
void GS32::reflect(engine::Reflect<Sums>& r) {
    r.field("numW", &GS32::numW)
        .field("numH", &GS32::numH)
        .field("arrI", &GS32::arrI)
        .field("arrS", &GS32::arrS)
        .field("arrValue", &GS32::arrValue)
        .field("arrS_Value", &GS32::arrS_Value)
        .field("arrS_Answer", &GS32::arrS_Answer)
        .handler("btnGames", &GS32::btnGames);
}
ENGINE_COMPONENT(GS32);
ENGINE_COMPONENT(GS43);

const GS32::Made& GS32::made() const {
    static const Made m{6, {7, 15, 20, 28}};
    return m;
}

const GS32::Made& GS43::made() const {
    static const Made m{8, {10, 17, 30, 36, 45, 51}};
    return m;
}

engine::Image* GS32::image(int i) const {
    engine::Object* o = ref(arrI, i, "arrI");
    return o ? o->getComponent<engine::Image>() : nullptr;
}

// The number sits on the cell as a child, so it is found there and not by a search.
engine::Text* GS32::text(int i) const {
    engine::Object* o = ref(arrI, i, "arrI");
    return o ? o->getComponentInChildren<engine::Text>() : nullptr;
}

bool GS32::isInMatrix(int inB) const {
    if (inW < 3 || inB < 0) return false;
    const int col = inB % inW, row = inB / inW;
    return col >= 1 && col <= inW - 2 && row >= 1 && row <= inW - 2;
}

void GS32::labels(bool column, int k, int& first, int& second) const {
    first = column ? cell(k, 0) : cell(0, k);
    second = column ? cell(k, inW - 1) : cell(inW - 1, k);
}

int GS32::lineSum(bool column, int k, const std::vector<bool>& on) const {
    int sum = 0;
    for (int j = 1; j <= inW - 2; ++j) {
        const size_t i = static_cast<size_t>(column ? cell(k, j) : cell(j, k));
        if (on[i]) sum += arrValue[i];
    }
    return sum;
}

void GS32::awake() {
    Puzzle::awake();
    inW = numW;
    const int count = inW * inW;
    // Every index below is inside these lists once they hold the whole grid; a shorter list
    // is a fault of the template, named here once, and leaves the grid dead rather than half
    // drawn.
    isReady = inW >= 3 && has(arrI, count - 1, "arrI") && has(arrValue, count - 1, "arrValue") &&
              has(arrS_Value, count - 1, "arrS_Value") && has(arrS_Answer, count - 1, "arrS_Answer") &&
              has(arrS, PICTURES - 1, "arrS");
    if (!isReady) return;

    for (int corner : {cell(0, 0), cell(inW - 1, 0), cell(0, inW - 1), cell(inW - 1, inW - 1)})
        if (engine::Object* o = arrI[static_cast<size_t>(corner)].get()) o->setActive(false);

    // Column by column, so that one seed always makes the same grid.
    for (int c = 1; c <= inW - 2; ++c)
        for (int r = 1; r <= inW - 2; ++r) {
            const int i = cell(c, r);
            const int v = engine::world().randomRange(2, 5);
            arrValue[static_cast<size_t>(i)] = v;
            if (engine::Text* t = text(i)) t->setText(std::to_string(v));
            arrS_Value[static_cast<size_t>(i)] = true;
            arrS_Answer[static_cast<size_t>(i)] = true;
            if (engine::Image* img = image(i)) img->picture = arrS[0];
        }
    for (int off : made().off)
        if (isInMatrix(off)) arrS_Answer[static_cast<size_t>(off)] = false;

    // Columns first, then rows: both labels of a line carry its target.
    for (bool column : {true, false})
        for (int k = 1; k <= inW - 2; ++k) {
            const int target = lineSum(column, k, arrS_Answer);
            int a = 0, b = 0;
            labels(column, k, a, b);
            for (int label : {a, b}) {
                arrValue[static_cast<size_t>(label)] = target;
                if (engine::Text* t = text(label)) t->setText(std::to_string(target));
                if (engine::Image* img = image(label)) img->picture = arrS[2];
            }
        }
}

void GS32::btnGames(int inB) {
    if (isWin || !isReady) return;
    // Labels and corners take presses too, and ignore them.
    if (!isInMatrix(inB)) return;
    soundButton();
    arrS_Value[static_cast<size_t>(inB)] = !arrS_Value[static_cast<size_t>(inB)];

    for (int c = 1; c <= inW - 2; ++c)
        for (int r = 1; r <= inW - 2; ++r)
            if (engine::Image* img = image(cell(c, r)))
                img->picture = arrS[arrS_Value[static_cast<size_t>(cell(c, r))] ? 0 : 1];

    // The whole grid every time: each label shows whether its own line is met.
    bool all = true;
    for (bool column : {true, false})
        for (int k = 1; k <= inW - 2; ++k) {
            int a = 0, b = 0;
            labels(column, k, a, b);
            const bool met = lineSum(column, k, arrS_Value) == arrValue[static_cast<size_t>(a)];
            all = all && met;
            for (int label : {a, b})
                if (engine::Image* img = image(label)) img->picture = arrS[met ? 3 : 2];
        }
    if (all) reportWin();
}

void GS32::checkData(DataCheck& check) const {
    const Made& m = made();
    if (numW != m.w) check.fault("numW", std::to_string(numW) + " but this grid is " + std::to_string(m.w) + " wide");
    if (numH != numW)
        check.fault("numH", std::to_string(numH) + " but the grid is square (numW " + std::to_string(numW) + ")");
    const size_t count = static_cast<size_t>(m.w * m.w);
    check.length(arrS, PICTURES, "arrS");
    check.length(arrValue, count, "arrValue");
    check.length(arrS_Value, count, "arrS_Value");
    check.length(arrS_Answer, count, "arrS_Answer");
    if (!check.length(arrI, count, "arrI") || !check.refs(arrI, "arrI")) return;
    const int w = m.w;
    for (size_t i = 0; i < count; ++i) {
        const int col = static_cast<int>(i) % w, row = static_cast<int>(i) / w;
        const bool corner = (col == 0 || col == w - 1) && (row == 0 || row == w - 1);
        const engine::Object* o = arrI[i].get();
        if (!o->getComponent<engine::Image>()) check.fault("arrI[" + std::to_string(i) + "]", "has no image");
        if (!corner && !o->getComponentInChildren<engine::Text>())
            check.fault("arrI[" + std::to_string(i) + "]", "has no text for its number");
    }
}

}  // namespace game
