#pragma once
// Token swapping on a graph: every node holds a token, one of them the empty token (drawn
// invisible); a tap on a node joined by an edge to the empty node moves its token along the
// edge. The tokens are shuffled by legal moves at the start, until no token is home; the door
// opens when node i holds token i for every node. A token with no edge to the empty node
// cannot move: a tap on it is a setback (its sound, and the token shakes); a tap on the
// empty node does nothing.
//   TokenGraph  the rules, told once.
//   TokenWheel  level 20: a wheel of eight numbered tokens round a hub; the empty token is 8.
//               A move clicks.
//   TokenRing   level 37: a ring of six with one chord, five tokens told apart by colour and
//               symbol; the empty token is 5. A move ticks.

#include <vector>

#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class TokenGraph : public Puzzle {
public:
    std::vector<engine::Ref<engine::Image>> nodes;  // the node count is its length
    std::vector<int> tokens;                        // the token on each node: a permutation
    std::vector<engine::Vec2> edges;                // (a, b) joins nodes a and b, either way
    std::vector<engine::Picture> tokenPictures;     // the picture of each token, by token number

    template <class Graph>
    static void reflect(engine::Reflect<Graph>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int node);

    // The empty token of the level.
    virtual int emptyToken() const = 0;
    // The sound of a move: the click (level 20) or the tick of a number (level 37).
    virtual bool moveClicks() const = 0;

private:
    int nodeCount = 0;

    int emptyNode() const;
    // An edge joins the node and the empty node.
    bool joinsEmptyNode(int node) const;
    void swapTokens(int a, int b);
    void showTokens();
    // True when legal moves from the authored tokens can reach a position with no token
    // home; the shuffle never ends otherwise.
    bool shuffleCanEnd() const;
    void shuffle();
};

class TokenWheel : public TokenGraph {
public:
    int emptyToken() const override { return 8; }
    bool moveClicks() const override { return true; }
};

class TokenRing : public TokenGraph {
public:
    int emptyToken() const override { return 5; }
    bool moveClicks() const override { return false; }
};

}  // namespace game
