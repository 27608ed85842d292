// Token swapping on levels 20 and 37: shuffled starts over many seeds (no token home, every
// one solvable), taps and their sounds, the drawing of the empty node, the data checks, and
// both levels won by their solutions on their real templates.

#include "game/puzzles/move/graph.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Tokens = std::vector<int>;

namespace {

struct Level {
    int number;
    int empty;          // the empty token
    const char* moved;  // the sound of a tap that moves a token
};
const Level LEVELS[] = {{20, 8, "mSoundButton"}, {37, 5, "mSoundNumber"}};

uint64_t pack(const Tokens& t) {
    uint64_t k = 0;
    for (int v : t) k = (k << 4) | static_cast<uint64_t>(v);
    return k;
}

bool joined(const game::TokenGraph& g, int a, int b) {
    for (const engine::Vec2& e : g.edges)
        if ((e.x == a && e.y == b) || (e.x == b && e.y == a)) return true;
    return false;
}

// Every position that moves along the graph's edges reach from the solved one: the positions
// from which the level can be won (each move undoes itself).
std::unordered_set<uint64_t> solvable(const game::TokenGraph& g, int empty) {
    Tokens solved;
    for (size_t i = 0; i < g.nodes.size(); ++i) solved.push_back(static_cast<int>(i));
    std::unordered_set<uint64_t> seen{pack(solved)};
    std::deque<Tokens> open{solved};
    while (!open.empty()) {
        const Tokens t = open.front();
        open.pop_front();
        int blank = 0;
        while (t[static_cast<size_t>(blank)] != empty) ++blank;
        for (const engine::Vec2& e : g.edges) {
            const int a = static_cast<int>(e.x), b = static_cast<int>(e.y);
            if (a != blank && b != blank) continue;
            Tokens n = t;
            std::swap(n[static_cast<size_t>(a)], n[static_cast<size_t>(b)]);
            if (seen.insert(pack(n)).second) open.push_back(n);
        }
    }
    return seen;
}

constexpr int NO_STRAY = -100;  // no control beside the nodes' own

class GraphTest : public testsupport::GameTest {
protected:
    game::TokenGraph* startSeeded(int level, unsigned seed) {
        game::TokenGraph* g = startPuzzle<game::TokenGraph>(level, seed);
        sounds();
        return g;
    }
    static std::string node(int i) { return "Board/Node" + std::to_string(i); }
    // The token each node shows, read from its picture ("i/20_3" is token 3), and whether it
    // is drawn as it should be: the empty token invisible, every other opaque.
    Tokens shown(const Level& lv, size_t nodes) {
        Tokens out;
        const std::string prefix = "i/" + std::to_string(lv.number) + "_";
        for (size_t i = 0; i < nodes; ++i) {
            engine::Object* o = find(node(static_cast<int>(i)));
            const std::string p = pictureOf(o);
            const int token = p.rfind(prefix, 0) == 0 ? std::stoi(p.substr(prefix.size())) : -1;
            const auto* img = o ? o->getComponent<engine::Image>() : nullptr;
            const float alpha = img ? img->color.a : -1;
            EXPECT_EQ(alpha, token == lv.empty ? 0.0f : 1.0f) << "node " << i << " shows token " << token;
            out.push_back(token);
        }
        return out;
    }
};

// Over many seeds: each token once, none on its own node (the empty one included), the nodes
// drawing it, and a position the graph's moves reach from the solved one.
TEST_F(GraphTest, ShuffledStartsHaveNoTokenHomeAndCanBeSolved) {
    for (const Level& lv : LEVELS) {
        game::TokenGraph* g = startSeeded(lv.number, 1);
        ASSERT_NE(g, nullptr);
        const std::unordered_set<uint64_t> reach = solvable(*g, lv.empty);
        for (unsigned seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE("level " + std::to_string(lv.number) + ", seed " + std::to_string(seed));
            g = startSeeded(lv.number, seed);
            ASSERT_NE(g, nullptr);
            const Tokens start = g->tokens;
            EXPECT_EQ(shown(lv, start.size()), start);
            for (size_t i = 0; i < start.size(); ++i) EXPECT_NE(start[i], static_cast<int>(i));
            EXPECT_TRUE(reach.count(pack(start))) << "a start no moves can solve";
        }
    }
}

// A tap on the empty node does nothing; a tap on a token with no edge to it moves nothing
// and is a setback: its sound, and the token shakes and stands where it stood. A tap across
// an edge moves the token into the empty node, with the level's move sound.
TEST_F(GraphTest, OnlyATokenAcrossAnEdgeMovesAndEachLevelSoundsItsOwnWay) {
    for (const Level& lv : LEVELS) {
        SCOPED_TRACE("level " + std::to_string(lv.number));
        game::TokenGraph* g = startSeeded(lv.number, 3);
        ASSERT_NE(g, nullptr);
        const int n = static_cast<int>(g->tokens.size());
        for (int round = 0; round < 6; ++round) {
            Tokens before = g->tokens;
            int blank = 0;
            while (before[static_cast<size_t>(blank)] != lv.empty) ++blank;
            press(node(blank));
            EXPECT_EQ(g->tokens, before);
            EXPECT_TRUE(sounds().empty());
            for (int i = 0; i < n; ++i)
                if (i != blank && !joined(*g, i, blank)) {
                    engine::Object* token = find(node(i));
                    ASSERT_NE(token, nullptr);
                    const engine::Vec2 at = token->anchoredPosition;
                    press(node(i));
                    EXPECT_EQ(g->tokens, before) << "node " << i << " is not joined to the empty node " << blank;
                    EXPECT_EQ(sounds(), Sounds{"mSoundSetback"});
                    frames(1);
                    EXPECT_GT(std::abs(token->anchoredPosition.x - at.x), 8.0f) << "the token shakes";
                    EXPECT_EQ(token->anchoredPosition.y, at.y);
                    frames(20);
                    EXPECT_EQ(token->anchoredPosition, at) << "and stands where it stood";
                    break;
                }
            // A move along an edge: round by round to another neighbour, so the empty node
            // walks the graph.
            int across = -1;
            for (int k = 0; k < n && across < 0; ++k) {
                const int i = (blank + 1 + round + k) % n;
                if (i != blank && joined(*g, i, blank)) across = i;
            }
            ASSERT_GE(across, 0);
            press(node(across));
            std::swap(before[static_cast<size_t>(blank)], before[static_cast<size_t>(across)]);
            EXPECT_EQ(g->tokens, before);
            EXPECT_EQ(shown(lv, before.size()), before);
            EXPECT_EQ(sounds(), Sounds{lv.moved});
        }
    }
}

// Each level's kept solution, from its seed's start through the nodes: won at the last tap
// and not before, which sounds as the level's taps do and then the pass; a tap after the win
// changes nothing and is silent; the panel follows.
TEST_F(GraphTest, SolutionsWinFromTheSeededStart) {
    for (const Level& lv : LEVELS) {
        SCOPED_TRACE("level " + std::to_string(lv.number));
        game::TokenGraph* g = startPuzzle<game::TokenGraph>(lv.number);
        ASSERT_NE(g, nullptr);
        sounds();
        EXPECT_EQ(playSolution(lv.number), (Sounds{lv.moved, "mSoundPass"}));
        const Tokens solved = g->tokens;
        for (size_t i = 0; i < solved.size(); ++i) EXPECT_EQ(solved[i], static_cast<int>(i));
        EXPECT_EQ(shown(lv, solved.size()), solved);
        for (size_t i = 0; i < solved.size(); ++i)
            if (joined(*g, static_cast<int>(i), lv.empty)) {
                press(node(static_cast<int>(i)));
                break;
            }
        EXPECT_EQ(g->tokens, solved);
        EXPECT_TRUE(sounds().empty());
        expectWonThenPanelAfter(4);
    }
}

// Faults of the authored data are named; a graph on which no position leaves every token
// away from home is one of them, and such a board wakes without shuffling for ever. So is a
// control that taps a node the board does not have.
TEST_F(GraphTest, DataCheckNamesBadTokensEdgesAndAShuffleThatCannotEnd) {
    open("SceneGames", 1);
    auto fixture = [&](const nlohmann::json& values, const nlohmann::json& edges, int pictures, int strayTap) {
        nlohmann::json nodes = nlohmann::json::array(), refs = nlohmann::json::array(), spri = nlohmann::json::array();
        for (int i = 0; i < 6; ++i) {
            nodes.push_back(testsupport::rowControl("N" + std::to_string(i), i, 140, "i/37_5", "GS37.btnGames", i));
            refs.push_back("N" + std::to_string(i));
        }
        if (strayTap != NO_STRAY)
            nodes.push_back(testsupport::rowControl("Stray", 6, 140, "i/37_5", "GS37.btnGames", strayTap));
        for (int i = 0; i < pictures; ++i) spri.push_back("i/37_" + std::to_string(i));
        engine::Object* root = addFixture(
            {{"type", "GS37"}, {"arrImage", refs}, {"arrValue", values}, {"arrEdge", edges}, {"arrSpri", spri}}, nodes);
        EXPECT_NE(root, nullptr);
        if (!root) return std::vector<std::string>{"no board"};
        const std::vector<std::string> faults = game::dataFaults(*root->getComponent<game::TokenRing>());
        engine::world().destroy(root);
        frames(1);
        return faults;
    };
    const nlohmann::json ring = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 3}};
    struct Case {
        nlohmann::json values, edges;
        int pictures;
        std::vector<std::string> faults;  // a piece of each fault, in order
        int strayTap = NO_STRAY;          // the node a seventh control taps
    };
    const Case cases[] = {
        {{3, 2, 1, 0, 5, 4}, ring, 6, {}},
        {{3, 2, 1, 0, 4, 4}, ring, 6, {"arrValue"}},
        {{3, 2, 1, 0, 5}, ring, 6, {"arrValue"}},
        {{3, 2, 1, 0, 5, 4}, {{0, 1}, {1, 6}, {2, 2}}, 5, {"arrEdge[1]", "arrEdge[2]", "arrSpri"}},
        // One edge: its two nodes can only trade back and forth, the other four stay home.
        {{0, 1, 2, 3, 4, 5}, {{4, 5}}, 6, {"shuffle never ends"}},
        {{3, 2, 1, 0, 5, 4},
         ring,
         6,
         {"object 'Fixture/Stray', Button: field 'onClick': calls GS37.btnGames with 6"},
         6},
        {{3, 2, 1, 0, 5, 4}, ring, 6, {"calls GS37.btnGames with -1, outside 0..5"}, -1},
        {{3, 2, 1, 0, 5, 4}, ring, 6, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.dump() + " " + c.edges.dump());
        EXPECT_TRUE(testsupport::faultsHold(fixture(c.values, c.edges, c.pictures, c.strayTap), c.faults));
    }
    for (const Level& lv : LEVELS) EXPECT_NE(startCheckedPuzzle<game::TokenGraph>(lv.number), nullptr);
}

}  // namespace
