#include "game/puzzles/tap/swaps.h"

#include <algorithm>
#include <functional>
#include <string>

#include "game/puzzles/kit.h"

namespace game {

namespace {

constexpr float MARK_PICTURE = 0.4f;
constexpr float MARK_TEXT = 0.5f;
// The number grids are three by three.
constexpr int TILES = 9;

// A grid whose numbers no swap order can bring to its rule can never be won: try every
// arrangement of the authored numbers (9! of them, a few milliseconds, once per check).
void checkSomeArrangementSolves(DataCheck& check, std::vector<int> values,
                                const std::function<bool(const std::vector<int>&)>& rule) {
    // The authored order is tested before the sort, because afterwards it is lost and a solved
    // start could not be told from a solvable one.
    if (rule(values)) {
        check.fault("arrValue", "starts solved");
        return;
    }
    // next_permutation moves forward and stops after the last ordering, so the search has to begin
    // at the ascending one: from 2 1 3 it would miss 1 2 3 and 1 3 2. The list is a copy, so the
    // puzzle keeps its authored order.
    std::sort(values.begin(), values.end());
    do {
        if (rule(values)) return;
    } while (std::next_permutation(values.begin(), values.end()));
    check.fault("arrValue", "no arrangement of these numbers meets the rule");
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
    // A grid with faults in its data takes no input and is left as authored.
    if (!takesCalls()) return;
    for (int i = 0; i < tileCount; ++i) show(i);
}

void PictureSwap::checkData(DataCheck& check) const {
    const int tiles = static_cast<int>(arrImg.size());
    check.refs(arrImg, "arrImg");
    check.length(pictures, arrImg.size(), "arrSpri");
    check.handlerArgs("btnGame", 0, tiles);
    if (!check.length(arrValue, arrImg.size(), "arrValue")) return;
    // The home order is tile i showing picture i, so the tiles must hold each of 0..n-1 once.
    std::vector<int> seen(arrImg.size(), 0);
    bool home = true;
    for (int i = 0; i < tiles; ++i) {
        home = home && arrValue[i] == i;
        if (!check.range(arrValue[i], 0, tiles, "arrValue", i)) continue;
        if (seen[arrValue[i]]++)
            check.fault("arrValue[" + std::to_string(i) + "]", "repeats " + std::to_string(arrValue[i]));
    }
    if (home && tiles > 0) check.fault("arrValue", "starts solved");
}

void PictureSwap::press(int tile) {
    if (!canPlay()) return;
    soundButton();
    if (selected < 0) {
        selected = tile;
        mark(arrImg[tile].get(), MARK_PICTURE);
        return;
    }
    // A second press on the selected tile swaps it with itself: the mark goes, nothing moves.
    const int s = selected;
    unmark(arrImg[s].get());
    std::swap(arrValue[s], arrValue[tile]);
    selected = -1;
    show(s);
    show(tile);
    if (solved()) reportWin();
}

void PictureSwap::show(int tile) {
    arrImg[tile]->picture = pictures[arrValue[tile]];
}

bool PictureSwap::solved() const {
    for (int i = 0; i < tileCount; ++i)
        if (arrValue[i] != i) return false;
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
    selected = -1;
    // A grid with faults in its data takes no input and is left as authored.
    if (takesCalls()) showAll();
}

void NumberSwap::checkData(DataCheck& check) const {
    check.refs(arrText, "arrText");
    check.length(arrText, arrValue.size(), "arrText");
    check.handlerArgs("buttonGames", 0, TILES);
    if (!check.length(arrValue, TILES, "arrValue")) return;
    checkSomeArrangementSolves(check, arrValue, [this](const std::vector<int>& v) { return solves(v); });
}

void NumberSwap::press(int tile) {
    if (!canPlay()) return;
    if (clicksEveryPress()) soundButton();
    if (selected < 0) {
        selected = tile;
        mark(arrText[tile].get(), MARK_TEXT);
        return;
    }
    if (tile == selected) return;  // the selection stays, still marked
    unmark(arrText[selected].get());
    std::swap(arrValue[selected], arrValue[tile]);
    selected = -1;
    showAll();
    if (solves(arrValue))
        reportWin();
    else if (!clicksEveryPress())
        soundButton();
}

void NumberSwap::showAll() {
    for (size_t i = 0; i < arrValue.size(); ++i) arrText[i]->setText(std::to_string(arrValue[i]));
}

bool EquationSwap::rule(const std::vector<int>& v) {
    if (v.size() < TILES) return false;
    return v[0] * v[1] - v[2] == 5 && v[4] * (7 - v[5]) == v[3] && v[6] + v[7] - v[8] == 9;
}

bool MagicSquareSwap::rule(const std::vector<int>& v) {
    if (v.size() < TILES) return false;
    static constexpr size_t LINES[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                           {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto& l : LINES)
        if (v[l[0]] + v[l[1]] + v[l[2]] != 15) return false;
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
    // A grid with faults in its data takes no input and is left as authored.
    if (takesCalls()) showAll();
}

void TargetSumSwap::checkData(DataCheck& check) const {
    check.refs(arrImg, "arrImg");
    check.refs(ticks, "arrTick");
    if (!ticks.empty()) check.length(ticks, 6, "arrTick");
    check.handlerArgs("btnGames", 0, TILES);
    if (!check.length(arrImg, TILES, "arrImg") || !check.length(arrValue, arrImg.size(), "arrValue")) return;
    bool inRange = true;
    for (size_t i = 0; i < arrValue.size(); ++i)
        inRange = check.range(arrValue[i], 1, static_cast<int>(pictures.size()) + 1, "arrValue", i) && inRange;
    if (inRange) checkSomeArrangementSolves(check, arrValue, rule);
}

void TargetSumSwap::press(int tile) {
    if (!canPlay()) return;
    soundButton();
    if (selected < 0) {
        selected = tile;
        mark(arrImg[tile].get(), MARK_PICTURE);
        return;
    }
    unmark(arrImg[selected].get());
    std::swap(arrValue[selected], arrValue[tile]);
    selected = -1;
    showAll();
    if (rule(arrValue)) reportWin();
}

void TargetSumSwap::showAll() {
    for (size_t i = 0; i < arrImg.size(); ++i) arrImg[i]->picture = pictures[arrValue[i] - 1];
    if (ticks.empty()) return;
    for (size_t k = 0; k < 3; ++k) {
        ticks[k]->setActive(rowSum(arrValue, k) == ROW_SUMS[k]);
        ticks[3 + k]->setActive(columnSum(arrValue, k) == COLUMN_SUMS[k]);
    }
}

bool TargetSumSwap::rule(const std::vector<int>& v) {
    if (v.size() < TILES) return false;
    for (size_t k = 0; k < 3; ++k)
        if (rowSum(v, k) != ROW_SUMS[k] || columnSum(v, k) != COLUMN_SUMS[k]) return false;
    return true;
}

}  // namespace game
