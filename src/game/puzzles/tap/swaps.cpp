#include "game/puzzles/tap/swaps.h"

#include <algorithm>
#include <functional>
#include <string>

#include "game/puzzles/kit.h"

namespace game {

namespace {

constexpr float MARK_PICTURE = 0.4f;
constexpr float MARK_TEXT = 0.5f;

// A grid whose numbers no swap order can bring to its rule can never be won: try every
// arrangement of the authored numbers (9! of them, a few milliseconds, once per check).
void checkSomeArrangementSolves(DataCheck& check, std::vector<int> values,
                                const std::function<bool(const std::vector<int>&)>& rule) {
    if (rule(values)) {
        check.fault("arrValue", "starts solved");
        return;
    }
    std::sort(values.begin(), values.end());
    do {
        if (rule(values)) return;
    } while (std::next_permutation(values.begin(), values.end()));
    check.fault("arrValue", "no arrangement of these numbers meets the rule");
}

int at9(const std::vector<int>& v, int i) {
    return v[static_cast<size_t>(i)];
}

}  // namespace

// ---- GS17: pictures into their home order ----------------------------------------------

void GS17::reflect(engine::Reflect<GS17>& r) {
    r.field("arrImg", &GS17::arrImg)
        .field("arrSpri", &GS17::arrSpri)
        .field("arrValue", &GS17::arrValue)
        .handler("btnGame", &GS17::btnGame);
}
ENGINE_COMPONENT(GS17);

void GS17::awake() {
    Puzzle::awake();
    inL = static_cast<int>(arrImg.size());
    inI_Sel = -1;
    for (int i = 0; i < inL; ++i) show(i);
}

void GS17::checkData(DataCheck& check) const {
    check.refs(arrImg, "arrImg");
    if (!check.length(arrValue, arrImg.size(), "arrValue")) return;
    // The home order is tile i showing picture i, so the tiles must hold each of 0..inL-1 once.
    std::vector<int> seen(arrImg.size(), 0);
    for (size_t i = 0; i < arrImg.size(); ++i) {
        if (!check.range(arrValue[i], 0, static_cast<int>(std::min(arrSpri.size(), arrImg.size())), "arrValue", i))
            continue;
        if (seen[static_cast<size_t>(arrValue[i])]++)
            check.fault("arrValue[" + std::to_string(i) + "]", "repeats " + std::to_string(arrValue[i]));
    }
    bool home = true;
    for (size_t i = 0; i < arrImg.size(); ++i) home = home && arrValue[i] == static_cast<int>(i);
    if (home && !arrImg.empty()) check.fault("arrValue", "starts solved");
}

void GS17::btnGame(int inB) {
    if (!canPlay() || inB >= inL || !has(arrImg, inB, "arrImg") || !has(arrValue, inB, "arrValue")) return;
    soundButton();
    if (inI_Sel < 0) {
        inI_Sel = inB;
        mark(ref(arrImg, inB, "arrImg"), MARK_PICTURE);
        return;
    }
    // A second press on the selected tile swaps it with itself: the mark goes, nothing moves.
    const int s = inI_Sel;
    unmark(ref(arrImg, s, "arrImg"));
    std::swap(arrValue[static_cast<size_t>(s)], arrValue[static_cast<size_t>(inB)]);
    inI_Sel = -1;
    show(s);
    show(inB);
    if (solved()) reportWin();
}

void GS17::show(int tile) {
    engine::Image* img = ref(arrImg, tile, "arrImg");
    const int* v = at(arrValue, tile, "arrValue");
    if (!img || !v) return;
    if (const engine::Picture* p = at(arrSpri, *v, "arrSpri")) img->picture = *p;
}

bool GS17::solved() const {
    for (int i = 0; i < inL; ++i) {
        const int* v = at(arrValue, i, "arrValue");
        if (!v || *v != i) return false;
    }
    return true;
}

// ---- GS23, GS25: numbers as texts --------------------------------------------------------

template <class Grid>
void NumberSwap::reflect(engine::Reflect<Grid>& r) {
    r.field("arrValue", &NumberSwap::arrValue)
        .field("arrText", &NumberSwap::arrText)
        .handler("buttonGames", &NumberSwap::buttonGames);
}
ENGINE_COMPONENT(GS23);
ENGINE_COMPONENT(GS25);

void NumberSwap::awake() {
    Puzzle::awake();
    inL = static_cast<int>(arrValue.size());
    inB_S = -1;
    showAll();
}

void NumberSwap::checkData(DataCheck& check) const {
    check.refs(arrText, "arrText");
    check.length(arrText, arrValue.size(), "arrText");
    if (!check.length(arrValue, 9, "arrValue")) return;
    checkSomeArrangementSolves(check, arrValue, [this](const std::vector<int>& v) { return solves(v); });
}

void NumberSwap::buttonGames(int mTag) {
    if (!canPlay() || !has(arrValue, mTag, "arrValue") || !has(arrText, mTag, "arrText")) return;
    if (clicksEveryPress()) soundButton();
    if (inB_S < 0) {
        inB_S = mTag;
        mark(ref(arrText, mTag, "arrText"), MARK_TEXT);
        return;
    }
    if (mTag == inB_S) return;  // the selection stays, still marked
    unmark(ref(arrText, inB_S, "arrText"));
    std::swap(arrValue[static_cast<size_t>(inB_S)], arrValue[static_cast<size_t>(mTag)]);
    inB_S = -1;
    showAll();
    if (solves(arrValue))
        reportWin();
    else if (!clicksEveryPress())
        soundButton();
}

void NumberSwap::showAll() {
    for (int i = 0; i < inL; ++i)
        if (engine::Text* t = ref(arrText, i, "arrText")) t->setText(std::to_string(arrValue[static_cast<size_t>(i)]));
}

bool GS23::rule(const std::vector<int>& v) {
    if (v.size() < 9) return false;
    return at9(v, 0) * at9(v, 1) - at9(v, 2) == 5 && at9(v, 4) * (7 - at9(v, 5)) == at9(v, 3) &&
           at9(v, 6) + at9(v, 7) - at9(v, 8) == 9;
}

bool GS25::rule(const std::vector<int>& v) {
    if (v.size() < 9) return false;
    static constexpr int LINES[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                        {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto& l : LINES)
        if (at9(v, l[0]) + at9(v, l[1]) + at9(v, l[2]) != 15) return false;
    return true;
}

// ---- GS40: number pictures and their targets --------------------------------------------

void GS40::reflect(engine::Reflect<GS40>& r) {
    r.field("arrS", &GS40::arrS)
        .field("arrImg", &GS40::arrImg)
        .field("arrValue", &GS40::arrValue)
        .field("arrTick", &GS40::arrTick)
        .handler("btnGames", &GS40::btnGames);
}
ENGINE_COMPONENT(GS40);

void GS40::awake() {
    Puzzle::awake();
    inID = -1;
    showAll();
}

void GS40::checkData(DataCheck& check) const {
    check.refs(arrImg, "arrImg");
    check.refs(arrTick, "arrTick");
    if (!arrTick.empty()) check.length(arrTick, 6, "arrTick");
    if (!check.length(arrImg, 9, "arrImg") || !check.length(arrValue, arrImg.size(), "arrValue")) return;
    bool inRange = true;
    for (size_t i = 0; i < arrValue.size(); ++i)
        inRange = check.range(arrValue[i], 1, static_cast<int>(arrS.size()) + 1, "arrValue", i) && inRange;
    if (inRange) checkSomeArrangementSolves(check, arrValue, rule);
}

void GS40::btnGames(int inB) {
    if (!canPlay() || !has(arrImg, inB, "arrImg") || !has(arrValue, inB, "arrValue")) return;
    soundButton();
    if (inID < 0) {
        inID = inB;
        mark(ref(arrImg, inB, "arrImg"), MARK_PICTURE);
        return;
    }
    unmark(ref(arrImg, inID, "arrImg"));
    std::swap(arrValue[static_cast<size_t>(inID)], arrValue[static_cast<size_t>(inB)]);
    inID = -1;
    showAll();
    if (rule(arrValue)) reportWin();
}

void GS40::showAll() {
    for (size_t i = 0; i < arrImg.size(); ++i) {
        engine::Image* img = arrImg[i].get();
        const int* v = at(arrValue, static_cast<int>(i), "arrValue");
        if (!img || !v) continue;
        if (const engine::Picture* p = at(arrS, *v - 1, "arrS")) img->picture = *p;
    }
    if (arrTick.empty() || arrValue.size() < 9) return;
    for (int k = 0; k < 3; ++k) {
        const bool row = at9(arrValue, 3 * k) + at9(arrValue, 3 * k + 1) + at9(arrValue, 3 * k + 2) == ROW_SUMS[k];
        const bool column = at9(arrValue, k) + at9(arrValue, k + 3) + at9(arrValue, k + 6) == COLUMN_SUMS[k];
        if (engine::Object* t = ref(arrTick, k, "arrTick")) t->setActive(row);
        if (engine::Object* t = ref(arrTick, 3 + k, "arrTick")) t->setActive(column);
    }
}

bool GS40::rule(const std::vector<int>& v) {
    if (v.size() < 9) return false;
    for (int k = 0; k < 3; ++k) {
        if (at9(v, 3 * k) + at9(v, 3 * k + 1) + at9(v, 3 * k + 2) != ROW_SUMS[k]) return false;
        if (at9(v, k) + at9(v, k + 3) + at9(v, k + 6) != COLUMN_SUMS[k]) return false;
    }
    return true;
}

}  // namespace game
