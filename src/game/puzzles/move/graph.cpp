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
    r.field("arrImage", &TokenGraph::nodes)
        .field("arrValue", &TokenGraph::tokens)
        .field("arrEdge", &TokenGraph::edges)
        .field("arrSpri", &TokenGraph::tokenPictures)
        .handler("btnGames", &TokenGraph::press);
}
ENGINE_COMPONENT_AS(TokenWheel, "GS20");
ENGINE_COMPONENT_AS(TokenRing, "GS37");

void TokenGraph::awake() {
    Puzzle::awake();
    nodeCount = static_cast<int>(nodes.size());
    edgeCount = static_cast<int>(edges.size());
    // Data the check rejects could keep the shuffle going for ever: such a board stays as
    // authored (its faults are in the log).
    if (shuffleCanEnd()) shuffle();
    showTokens();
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
    const size_t n = nodes.size();
    const int empty = emptyToken();
    if (n <= static_cast<size_t>(empty)) {
        check.fault("arrImage", "has " + std::to_string(n) + " nodes; the empty token " + std::to_string(empty) +
                                    " needs at least " + std::to_string(empty + 1));
        return;
    }
    check.refs(nodes, "arrImage");
    if (!isPermutationWith(tokens, n, empty))
        check.fault("arrValue", "must hold each token 0.." + std::to_string(n - 1) + " once, one per node");
    for (size_t i = 0; i < edges.size(); ++i)
        if (!edgeInside(edges[i], static_cast<int>(n)))
            check.fault("arrEdge[" + std::to_string(i) + "]",
                        "must join two different nodes 0.." + std::to_string(n - 1));
    check.length(tokenPictures, n, "arrSpri");
    if (check.ok() && !shuffleCanEnd())
        check.fault("arrEdge",
                    "no moves from the authored tokens reach a position with no token home, so the shuffle never ends");
}

int TokenGraph::emptyNode() const {
    for (int i = 0; i < nodeCount && i < static_cast<int>(tokens.size()); ++i)
        if (tokens[static_cast<size_t>(i)] == emptyToken()) return i;
    return -1;
}

bool TokenGraph::joinsEmptyNode(int node, engine::Vec2 edge) const {
    const int e = emptyNode();
    const int a0 = static_cast<int>(edge.x), a1 = static_cast<int>(edge.y);
    return (a0 == node && a1 == e) || (a0 == e && a1 == node);
}

int TokenGraph::edgeToEmpty(int node) const {
    if (emptyNode() < 0) return -1;
    for (int k = 0; k < edgeCount; ++k)
        if (joinsEmptyNode(node, edges[static_cast<size_t>(k)])) return k;
    return -1;
}

void TokenGraph::swapTokens(int a, int b) {
    std::swap(tokens[static_cast<size_t>(a)], tokens[static_cast<size_t>(b)]);
}

bool TokenGraph::noneHome() const {
    for (int i = 0; i < nodeCount; ++i)
        if (tokens[static_cast<size_t>(i)] == i) return false;
    return true;
}

void TokenGraph::showTokens() {
    for (int i = 0; i < nodeCount; ++i) {
        engine::Image* img = ref(nodes, i, "arrImage");
        const int* token = at(tokens, i, "arrValue");
        if (!img || !token) continue;
        if (const engine::Picture* pic = at(tokenPictures, *token, "arrSpri")) img->picture = *pic;
        img->color = engine::Color{1, 1, 1, *token == emptyToken() ? 0.0f : 1.0f};
    }
}

bool TokenGraph::shuffleCanEnd() const {
    const size_t n = nodes.size();
    const int empty = emptyToken();
    if (!isPermutationWith(tokens, n, empty)) return false;
    for (const engine::Vec2& e : edges)
        if (!edgeInside(e, static_cast<int>(n))) return false;
    // Breadth first over the positions legal moves reach, until one has no token home. The
    // shuffle makes at least one move before it looks, so the authored position counts only
    // once it is reached again.
    std::set<std::vector<int>> seen{tokens};
    std::deque<std::vector<int>> open{tokens};
    while (!open.empty()) {
        const std::vector<int> at = std::move(open.front());
        open.pop_front();
        const int blank = static_cast<int>(std::find(at.begin(), at.end(), empty) - at.begin());
        for (const engine::Vec2& e : edges) {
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
        const int b = engine::world().randomRange(0, nodeCount);
        if (tokens[static_cast<size_t>(b)] == emptyToken()) continue;
        const int k = edgeToEmpty(b);
        if (k < 0) continue;
        swapTokens(b, emptyNode());
        if (noneHome()) return;
    }
}

void TokenGraph::press(int node) {
    if (isWin) return;
    // A board shorter than its node list is a fault of the template: nothing is played on it.
    if (node < 0 || node >= nodeCount || !has(tokens, nodeCount - 1, "arrValue")) {
        has(nodes, node, "arrImage");
        return;
    }
    if (edgeToEmpty(node) >= 0) {
        if (moveClicks())
            soundButton();
        else
            soundNumber();
        swapTokens(node, emptyNode());
        showTokens();
    } else if (tokens[static_cast<size_t>(node)] != emptyToken()) {
        // A token that cannot move says so, where a move sound would promise a move.
        setback(node);
    }
    // The whole board, also after a tap that moved nothing.
    bool solved = true;
    for (int i = 0; i < nodeCount; ++i)
        if (tokens[static_cast<size_t>(i)] != i) solved = false;
    if (solved) reportWin();
}

}  // namespace game
