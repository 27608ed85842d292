#include "game/puzzles/move/graph.h"

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <utility>

#include "engine/world.h"
#include "game/puzzles/kit.h"

namespace game {

template <class Graph>
void TokenGraph::reflect(engine::Reflect<Graph>& r) {
    r.field("arrImage", &TokenGraph::arrImage)
        .field("arrValue", &TokenGraph::arrValue)
        .field("arrEdge", &TokenGraph::arrEdge)
        .field("arrSpri", &TokenGraph::arrSpri)
        .handler("btnGames", &TokenGraph::btnGames);
}
ENGINE_COMPONENT(GS20);
ENGINE_COMPONENT(GS37);

void TokenGraph::awake() {
    Puzzle::awake();
    numPoint = static_cast<int>(arrImage.size());
    numEdge = static_cast<int>(arrEdge.size());
    inItemNull = itemNull();
    // Data the check rejects could keep the shuffle going for ever: such a board stays as
    // authored (its faults are in the log).
    if (shuffleCanEnd()) shuffle();
    loadAllImg();
}

namespace {

// The tokens are a permutation of 0..n-1 that holds `empty`.
bool isPermutationWith(const std::vector<int>& tokens, size_t n, int empty) {
    if (tokens.size() != n || empty < 0 || static_cast<size_t>(empty) >= n) return false;
    std::vector<int> sorted = tokens;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < n; ++i)
        if (sorted[i] != static_cast<int>(i)) return false;
    return true;
}

bool edgeInside(engine::Vec2 e, int n) {
    auto node = [n](float v) {
        return v >= 0 && v < static_cast<float>(n) && v == static_cast<float>(static_cast<int>(v));
    };
    return node(e.x) && node(e.y) && e.x != e.y;
}

}  // namespace

void TokenGraph::checkData(DataCheck& check) const {
    const size_t n = arrImage.size();
    const int empty = itemNull();
    if (n <= static_cast<size_t>(empty)) {
        check.fault("arrImage", "has " + std::to_string(n) + " nodes; the empty token " + std::to_string(empty) +
                                    " needs at least " + std::to_string(empty + 1));
        return;
    }
    check.refs(arrImage, "arrImage");
    if (!isPermutationWith(arrValue, n, empty))
        check.fault("arrValue", "must hold each token 0.." + std::to_string(n - 1) + " once, one per node");
    for (size_t i = 0; i < arrEdge.size(); ++i)
        if (!edgeInside(arrEdge[i], static_cast<int>(n)))
            check.fault("arrEdge[" + std::to_string(i) + "]",
                        "must join two different nodes 0.." + std::to_string(n - 1));
    check.length(arrSpri, n, "arrSpri");
    if (check.ok() && !shuffleCanEnd())
        check.fault("arrEdge",
                    "no moves from the authored tokens reach a position with no token home, so the shuffle never ends");
}

int TokenGraph::returnPosNull() const {
    for (int i = 0; i < numPoint && i < static_cast<int>(arrValue.size()); ++i)
        if (arrValue[static_cast<size_t>(i)] == inItemNull) return i;
    return -1;
}

bool TokenGraph::returnIsExit(int b, engine::Vec2 edge) const {
    const int e = returnPosNull();
    const int a0 = static_cast<int>(edge.x), a1 = static_cast<int>(edge.y);
    return (a0 == b && a1 == e) || (a0 == e && a1 == b);
}

int TokenGraph::edgeToNull(int b) const {
    if (returnPosNull() < 0) return -1;
    for (int k = 0; k < numEdge; ++k)
        if (returnIsExit(b, arrEdge[static_cast<size_t>(k)])) return k;
    return -1;
}

void TokenGraph::swapToValue(int a, int b) {
    std::swap(arrValue[static_cast<size_t>(a)], arrValue[static_cast<size_t>(b)]);
}

bool TokenGraph::noneHome() const {
    for (int i = 0; i < numPoint; ++i)
        if (arrValue[static_cast<size_t>(i)] == i) return false;
    return true;
}

void TokenGraph::loadAllImg() {
    for (int i = 0; i < numPoint; ++i) {
        engine::Image* img = ref(arrImage, i, "arrImage");
        const int* token = at(arrValue, i, "arrValue");
        if (!img || !token) continue;
        if (const engine::Picture* pic = at(arrSpri, *token, "arrSpri")) img->picture = *pic;
        img->color = engine::Color{1, 1, 1, *token == inItemNull ? 0.0f : 1.0f};
    }
}

bool TokenGraph::shuffleCanEnd() const {
    const size_t n = arrImage.size();
    const int empty = itemNull();
    if (!isPermutationWith(arrValue, n, empty)) return false;
    for (const engine::Vec2& e : arrEdge)
        if (!edgeInside(e, static_cast<int>(n))) return false;
    // Breadth first over the positions legal moves reach, until one has no token home. The
    // shuffle makes at least one move before it looks, so the authored position counts only
    // once it is reached again.
    std::set<std::vector<int>> seen{arrValue};
    std::deque<std::vector<int>> open{arrValue};
    while (!open.empty()) {
        const std::vector<int> at = std::move(open.front());
        open.pop_front();
        const int blank = static_cast<int>(std::find(at.begin(), at.end(), empty) - at.begin());
        for (const engine::Vec2& e : arrEdge) {
            const int a = static_cast<int>(e.x), b = static_cast<int>(e.y);
            if (a != blank && b != blank) continue;
            std::vector<int> next = at;
            std::swap(next[static_cast<size_t>(a)], next[static_cast<size_t>(b)]);
            bool home = false;
            for (size_t i = 0; i < n; ++i) home = home || next[i] == static_cast<int>(i);
            if (!home) return true;
            if (seen.insert(next).second) open.push_back(std::move(next));
        }
    }
    return false;
}

// Random legal moves until, after a move, no token (the empty one included) is home. Only
// legal moves are made, so every start can be solved.
void TokenGraph::shuffle() {
    for (;;) {
        const int b = engine::world().randomRange(0, numPoint);
        if (arrValue[static_cast<size_t>(b)] == inItemNull) continue;
        const int k = edgeToNull(b);
        if (k < 0) continue;
        swapToValue(b, returnPosNull());
        if (noneHome()) return;
    }
}

void TokenGraph::btnGames(int inB) {
    if (isWin) return;
    // A board shorter than its node list is a fault of the template: nothing is played on it.
    if (inB < 0 || inB >= numPoint || !has(arrValue, numPoint - 1, "arrValue")) {
        has(arrImage, inB, "arrImage");
        return;
    }
    if (edgeToNull(inB) >= 0) {
        if (moveClicks())
            soundButton();
        else
            soundNumber();
        swapToValue(inB, returnPosNull());
        loadAllImg();
    } else if (arrValue[static_cast<size_t>(inB)] != inItemNull) {
        // A token that cannot move says so, where a move sound would promise a move.
        setback(inB);
    }
    // The whole board, also after a tap that moved nothing.
    bool solved = true;
    for (int i = 0; i < numPoint; ++i)
        if (arrValue[static_cast<size_t>(i)] != i) solved = false;
    if (solved) reportWin();
}

}  // namespace game
