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
    // A board whose data has faults takes no input and stays as authored.
    if (!takesCalls()) return;
    shuffle();
    showTokens();
}

namespace {

// The tokens are a permutation of 0..n-1 that holds `empty`.
bool isPermutationWith(std::vector<int> tokens, size_t n, int empty) {
    if (tokens.size() != n) return false;
    std::sort(tokens.begin(), tokens.end());
    int next = 0;
    for (int token : tokens)
        if (token != next++) return false;
    return empty >= 0 && empty < next;
}

// Whether some node holds its own token (token i on node i), and whether every node does.
bool someHome(const std::vector<int>& tokens) {
    int node = 0;
    for (int token : tokens)
        if (token == node++) return true;
    return false;
}
bool allHome(const std::vector<int>& tokens) {
    int node = 0;
    for (int token : tokens)
        if (token != node++) return false;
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
    const int n = static_cast<int>(nodes.size());
    const int empty = emptyToken();
    if (n <= empty) {
        check.fault("arrImage", "has " + std::to_string(n) + " nodes; the empty token " + std::to_string(empty) +
                                    " needs at least " + std::to_string(empty + 1));
        return;
    }
    check.refs(nodes, "arrImage");
    if (!isPermutationWith(tokens, nodes.size(), empty))
        check.fault("arrValue", "must hold each token 0.." + std::to_string(n - 1) + " once, one per node");
    for (size_t i = 0; i < edges.size(); ++i)
        if (!edgeInside(edges[i], n))
            check.fault("arrEdge[" + std::to_string(i) + "]",
                        "must join two different nodes 0.." + std::to_string(n - 1));
    check.length(tokenPictures, nodes.size(), "arrSpri");
    // Each node's control hands the tap its own node.
    check.handlerArgs("btnGames", 0, n);
    if (check.ok() && !shuffleCanEnd())
        check.fault("arrEdge",
                    "no moves from the authored tokens reach a position with no token home, so the shuffle never ends");
}

int TokenGraph::emptyNode() const {
    int node = 0;
    while (tokens[node] != emptyToken()) ++node;
    return node;
}

bool TokenGraph::joinsEmptyNode(int node) const {
    const int e = emptyNode();
    for (const engine::Vec2& edge : edges) {
        const int a = static_cast<int>(edge.x), b = static_cast<int>(edge.y);
        if ((a == node && b == e) || (a == e && b == node)) return true;
    }
    return false;
}

void TokenGraph::swapTokens(int a, int b) {
    std::swap(tokens[a], tokens[b]);
}

void TokenGraph::showTokens() {
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::Image& img = *nodes[i];
        img.picture = tokenPictures[tokens[i]];
        img.color = engine::Color{1, 1, 1, tokens[i] == emptyToken() ? 0.0f : 1.0f};
    }
}

bool TokenGraph::shuffleCanEnd() const {
    const int empty = emptyToken();
    // Breadth first over the positions legal moves reach, until one has no token home. The
    // shuffle makes at least one move before it looks, so the authored position counts only
    // once it is reached again.
    std::set<std::vector<int>> seen{tokens};
    std::deque<std::vector<int>> open{tokens};
    while (!open.empty()) {
        const std::vector<int> at = std::move(open.front());
        open.pop_front();
        const auto blank = std::find(at.begin(), at.end(), empty) - at.begin();
        for (const engine::Vec2& e : edges) {
            const int a = static_cast<int>(e.x), b = static_cast<int>(e.y);
            if (a != blank && b != blank) continue;
            std::vector<int> next = at;
            std::swap(next[a], next[b]);
            if (!someHome(next)) return true;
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
        if (tokens[b] == emptyToken() || !joinsEmptyNode(b)) continue;
        swapTokens(b, emptyNode());
        if (!someHome(tokens)) return;
    }
}

void TokenGraph::press(int node) {
    if (isWin) return;
    if (joinsEmptyNode(node)) {
        if (moveClicks())
            soundButton();
        else
            soundNumber();
        swapTokens(node, emptyNode());
        showTokens();
    } else if (tokens[node] != emptyToken()) {
        // A token that cannot move says so, where a move sound would promise a move.
        setback(node);
    }
    // The whole board, also after a tap that moved nothing.
    if (allHome(tokens)) reportWin();
}

}  // namespace game
