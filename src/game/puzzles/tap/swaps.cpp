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

// ---- PictureSwap: pictures into their home order --------------------------------------

void PictureSwap::reflect(engine::Reflect<PictureSwap>& r) {
    r.field("arrImg", &PictureSwap::arrImg)
        .field("arrSpri", &PictureSwap::pictures)
        .field("arrValue", &PictureSwap::arrValue)
        .handler("btnGame", &PictureSwap::press);
}
ENGINE_COMPONENT_AS(PictureSwap, "GS17");

void PictureSwap::awake() {
    Puzzle::awake();
    tileCount = static_cast<int>(arrImg.size());
    selected = -1;
    for (int i = 0; i < tileCount; ++i) show(i);
}

void PictureSwap::checkData(DataCheck& check) const {
    check.refs(arrImg, "arrImg");
    if (!check.length(arrValue, arrImg.size(), "arrValue")) return;
    // The home order is tile i showing picture i, so the tiles must hold each of 0..n-1 once.
    std::vector<int> seen(arrImg.size(), 0);
    for (size_t i = 0; i < arrImg.size(); ++i) {
        if (!check.range(arrValue[i], 0, static_cast<int>(std::min(pictures.size(), arrImg.size())), "arrValue", i))
            continue;
        if (seen[static_cast<size_t>(arrValue[i])]++)
            check.fault("arrValue[" + std::to_string(i) + "]", "repeats " + std::to_string(arrValue[i]));
    }
    bool home = true;
    for (size_t i = 0; i < arrImg.size(); ++i) home = home && arrValue[i] == static_cast<int>(i);
    if (home && !arrImg.empty()) check.fault("arrValue", "starts solved");
}

void PictureSwap::press(int tile) {
    if (!canPlay() || tile >= tileCount || !has(arrImg, tile, "arrImg") || !has(arrValue, tile, "arrValue")) return;
    soundButton();
    if (selected < 0) {
        selected = tile;
        mark(ref(arrImg, tile, "arrImg"), MARK_PICTURE);
        return;
    }
    // A second press on the selected tile swaps it with itself: the mark goes, nothing moves.
    const int s = selected;
    unmark(ref(arrImg, s, "arrImg"));
    std::swap(arrValue[static_cast<size_t>(s)], arrValue[static_cast<size_t>(tile)]);
    selected = -1;
    show(s);
    show(tile);
    if (solved()) reportWin();
}

void PictureSwap::show(int tile) {
    engine::Image* img = ref(arrImg, tile, "arrImg");
    const int* v = at(arrValue, tile, "arrValue");
    if (!img || !v) return;
    if (const engine::Picture* p = at(pictures, *v, "arrSpri")) img->picture = *p;
}

bool PictureSwap::solved() const {
    for (int i = 0; i < tileCount; ++i) {
        const int* v = at(arrValue, i, "arrValue");
        if (!v || *v != i) return false;
    }
    return true;
}

// ---- EquationSwap, MagicSquareSwap: numbers as texts ----------------------------------

template <class Kind>
void NumberSwap::reflect(engine::Reflect<Kind>& r) {
    r.field("arrValue", &NumberSwap::arrValue)
        .field("arrText", &NumberSwap::arrText)
        .handler("buttonGames", &NumberSwap::press);
}
ENGINE_COMPONENT_AS(EquationSwap, "GS23");
ENGINE_COMPONENT_AS(MagicSquareSwap, "GS25");

void NumberSwap::awake() {
    Puzzle::awake();
    tileCount = static_cast<int>(arrValue.size());
    selected = -1;
    showAll();
}

void NumberSwap::checkData(DataCheck& check) const {
    check.refs(arrText, "arrText");
    check.length(arrText, arrValue.size(), "arrText");
    if (!check.length(arrValue, 9, "arrValue")) return;
    checkSomeArrangementSolves(check, arrValue, [this](const std::vector<int>& v) { return solves(v); });
}

void NumberSwap::press(int tile) {
    if (!canPlay() || !has(arrValue, tile, "arrValue") || !has(arrText, tile, "arrText")) return;
    if (clicksEveryPress()) soundButton();
    if (selected < 0) {
        selected = tile;
        mark(ref(arrText, tile, "arrText"), MARK_TEXT);
        return;
    }
    if (tile == selected) return;  // the selection stays, still marked
    unmark(ref(arrText, selected, "arrText"));
    std::swap(arrValue[static_cast<size_t>(selected)], arrValue[static_cast<size_t>(tile)]);
    selected = -1;
    showAll();
    if (solves(arrValue))
        reportWin();
    else if (!clicksEveryPress())
        soundButton();
}

void NumberSwap::showAll() {
    for (int i = 0; i < tileCount; ++i)
        if (engine::Text* t = ref(arrText, i, "arrText")) t->setText(std::to_string(arrValue[static_cast<size_t>(i)]));
}

bool EquationSwap::rule(const std::vector<int>& v) {
    if (v.size() < 9) return false;
    return at9(v, 0) * at9(v, 1) - at9(v, 2) == 5 && at9(v, 4) * (7 - at9(v, 5)) == at9(v, 3) &&
           at9(v, 6) + at9(v, 7) - at9(v, 8) == 9;
}

bool MagicSquareSwap::rule(const std::vector<int>& v) {
    if (v.size() < 9) return false;
    static constexpr int LINES[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                        {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto& l : LINES)
        if (at9(v, l[0]) + at9(v, l[1]) + at9(v, l[2]) != 15) return false;
    return true;
}

// ---- TargetSumSwap: number pictures and their targets ---------------------------------

void TargetSumSwap::reflect(engine::Reflect<TargetSumSwap>& r) {
    r.field("arrS", &TargetSumSwap::pictures)
        .field("arrImg", &TargetSumSwap::arrImg)
        .field("arrValue", &TargetSumSwap::arrValue)
        .field("arrTick", &TargetSumSwap::ticks)
        .handler("btnGames", &TargetSumSwap::press);
}
ENGINE_COMPONENT_AS(TargetSumSwap, "GS40");

void TargetSumSwap::awake() {
    Puzzle::awake();
    selected = -1;
    showAll();
}

void TargetSumSwap::checkData(DataCheck& check) const {
    check.refs(arrImg, "arrImg");
    check.refs(ticks, "arrTick");
    if (!ticks.empty()) check.length(ticks, 6, "arrTick");
    if (!check.length(arrImg, 9, "arrImg") || !check.length(arrValue, arrImg.size(), "arrValue")) return;
    bool inRange = true;
    for (size_t i = 0; i < arrValue.size(); ++i)
        inRange = check.range(arrValue[i], 1, static_cast<int>(pictures.size()) + 1, "arrValue", i) && inRange;
    if (inRange) checkSomeArrangementSolves(check, arrValue, rule);
}

void TargetSumSwap::press(int tile) {
    if (!canPlay() || !has(arrImg, tile, "arrImg") || !has(arrValue, tile, "arrValue")) return;
    soundButton();
    if (selected < 0) {
        selected = tile;
        mark(ref(arrImg, tile, "arrImg"), MARK_PICTURE);
        return;
    }
    unmark(ref(arrImg, selected, "arrImg"));
    std::swap(arrValue[static_cast<size_t>(selected)], arrValue[static_cast<size_t>(tile)]);
    selected = -1;
    showAll();
    if (rule(arrValue)) reportWin();
}

void TargetSumSwap::showAll() {
    for (size_t i = 0; i < arrImg.size(); ++i) {
        engine::Image* img = arrImg[i].get();
        const int* v = at(arrValue, static_cast<int>(i), "arrValue");
        if (!img || !v) continue;
        if (const engine::Picture* p = at(pictures, *v - 1, "arrS")) img->picture = *p;
    }
    if (ticks.empty() || arrValue.size() < 9) return;
    for (int k = 0; k < 3; ++k) {
        const bool row = at9(arrValue, 3 * k) + at9(arrValue, 3 * k + 1) + at9(arrValue, 3 * k + 2) == ROW_SUMS[k];
        const bool column = at9(arrValue, k) + at9(arrValue, k + 3) + at9(arrValue, k + 6) == COLUMN_SUMS[k];
        if (engine::Object* t = ref(ticks, k, "arrTick")) t->setActive(row);
        if (engine::Object* t = ref(ticks, 3 + k, "arrTick")) t->setActive(column);
    }
}

bool TargetSumSwap::rule(const std::vector<int>& v) {
    if (v.size() < 9) return false;
    for (int k = 0; k < 3; ++k) {
        if (at9(v, 3 * k) + at9(v, 3 * k + 1) + at9(v, 3 * k + 2) != ROW_SUMS[k]) return false;
        if (at9(v, k) + at9(v, k + 3) + at9(v, k + 6) != COLUMN_SUMS[k]) return false;
    }
    return true;
}

}  // namespace game
