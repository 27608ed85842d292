// The sliding tiles of level 8: shuffled starts over many seeds, slides and their sounds, and
// seeded starts won through the cells by a small solver, on the real template.

#include "game/puzzles/move/tiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/automation.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Board = std::array<int, 16>;  // values by cell index; 15 is the gap

namespace {

std::string cellName(int i) {
    return "Board/Cell" + std::to_string(i);
}

Board boardOf(const game::SlidingTiles& gs8) {
    Board b{};
    for (int i = 0; i < 16; ++i) b[static_cast<size_t>(i)] = gs8.valueAt(i % 4, i / 4);
    return b;
}

int gapOf(const Board& b) {
    for (int i = 0; i < 16; ++i)
        if (b[static_cast<size_t>(i)] == 15) return i;
    return -1;
}

// The cells to tap, in order, that solve the board: best-first search on the tiles' distances
// from home, weighted so that it stays quick on the walk's longest starts.
std::vector<int> solveTiles(const Board& start) {
    auto pack = [](const Board& b) {
        uint64_t k = 0;
        for (int v : b) k = (k << 4) | static_cast<uint64_t>(v);
        return k;
    };
    auto unpack = [](uint64_t k) {
        Board b{};
        for (int i = 15; i >= 0; --i, k >>= 4) b[static_cast<size_t>(i)] = static_cast<int>(k & 15);
        return b;
    };
    auto h = [](const Board& b) {
        int d = 0;
        for (int i = 0; i < 16; ++i) {
            const int v = b[static_cast<size_t>(i)];
            if (v != 15) d += std::abs(v % 4 - i % 4) + std::abs(v / 4 - i / 4);
        }
        return d;
    };
    Board goal{};
    for (int i = 0; i < 16; ++i) goal[static_cast<size_t>(i)] = i;
    struct Step {
        uint64_t from;
        int tap, g;
    };
    std::unordered_map<uint64_t, Step> seen;
    using Entry = std::pair<int, uint64_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    seen[pack(start)] = {0, -1, 0};
    open.push({2 * h(start), pack(start)});
    while (!open.empty() && seen.size() < 3'000'000) {
        const uint64_t k = open.top().second;
        open.pop();
        if (k == pack(goal)) {
            std::vector<int> taps;
            for (uint64_t at = k; seen[at].tap >= 0; at = seen[at].from) taps.insert(taps.begin(), seen[at].tap);
            return taps;
        }
        const Board b = unpack(k);
        const int e = gapOf(b), g = seen[k].g;
        for (int d : {-1, 1, -4, 4}) {
            const int t = e + d;
            if (t < 0 || t > 15 || ((d == 1 || d == -1) && t / 4 != e / 4)) continue;
            Board nb = b;
            std::swap(nb[static_cast<size_t>(e)], nb[static_cast<size_t>(t)]);
            const uint64_t nk = pack(nb);
            auto it = seen.find(nk);
            if (it != seen.end() && it->second.g <= g + 1) continue;
            seen[nk] = {k, t, g + 1};
            open.push({g + 1 + 2 * h(nb), nk});
        }
    }
    return {};
}

uint64_t packBoard(const Board& b) {
    uint64_t k = 0;
    for (int v : b) k = (k << 4) | static_cast<uint64_t>(v);
    return k;
}

// Every board that `moves` slides or fewer reach from solved, packed and sorted: grown a
// ring at a time. The board's graph has no odd cycles (a slide flips the parity of the
// gap's cell), so a board next to ring d lies in ring d - 1 or ring d + 1.
std::vector<uint64_t> withinSlidesOfSolved(int moves) {
    Board goal{};
    for (int i = 0; i < 16; ++i) goal[static_cast<size_t>(i)] = i;
    std::vector<uint64_t> before, ring{packBoard(goal)}, all = ring;
    for (int d = 1; d <= moves; ++d) {
        std::vector<uint64_t> next;
        for (uint64_t k : ring) {
            Board b{};
            for (int i = 15; i >= 0; --i, k >>= 4) b[static_cast<size_t>(i)] = static_cast<int>(k & 15);
            const int e = gapOf(b);
            for (int step : {-1, 1, -4, 4}) {
                const int t = e + step;
                if (t < 0 || t > 15 || ((step == 1 || step == -1) && t / 4 != e / 4)) continue;
                std::swap(b[static_cast<size_t>(e)], b[static_cast<size_t>(t)]);
                const uint64_t nk = packBoard(b);
                if (!std::binary_search(before.begin(), before.end(), nk)) next.push_back(nk);
                std::swap(b[static_cast<size_t>(e)], b[static_cast<size_t>(t)]);
            }
        }
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        all.insert(all.end(), next.begin(), next.end());
        before = std::move(ring);
        ring = std::move(next);
    }
    std::sort(all.begin(), all.end());
    return all;
}

class TilesTest : public testsupport::GameTest {
protected:
    // Level 8 opened afresh with the random generator seeded as `--seed` seeds it.
    game::SlidingTiles* startSeeded(unsigned seed) {
        game::SlidingTiles* gs8 = startPuzzle<game::SlidingTiles>(8, seed);
        sounds();
        return gs8;
    }
    Board shown() {
        Board b{};
        for (int i = 0; i < 16; ++i) {
            const std::string p = picture(cellName(i));
            b[static_cast<size_t>(i)] = p.rfind("i/8_", 0) == 0 ? std::stoi(p.substr(4)) : -1;
        }
        return b;
    }
};

// Every start over many seeds: the gap at the top right (never home, so never solved), each
// value once, the cells showing it, the permutation's parity that of a board reached by
// slides (odd: the gap is three cells from home), so every start can be solved, and no
// start within 19 slides of solved.
TEST_F(TilesTest, ShuffledStartsAreUnsolvedSolvableAndFarFromSolved) {
    const std::vector<uint64_t> near = withinSlidesOfSolved(game::SlidingTiles::MIN_MOVES - 1);
    ASSERT_GT(near.size(), 1'000'000u);
    open("SceneGames", 1);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::world().seed(seed);
        engine::Object* o = engine::world().instantiate("p/GS8", nullptr);
        ASSERT_NE(o, nullptr);
        const Board b = boardOf(*o->getComponent<game::SlidingTiles>());
        EXPECT_EQ(gapOf(b), 3);
        std::array<int, 16> count{};
        int inversions = 0;
        for (int i = 0; i < 16; ++i) {
            const int v = b[static_cast<size_t>(i)];
            ASSERT_TRUE(v >= 0 && v < 16);
            ++count[static_cast<size_t>(v)];
            for (int j = i + 1; j < 16; ++j) inversions += v > b[static_cast<size_t>(j)];
        }
        EXPECT_EQ(count, (std::array<int, 16>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(inversions % 2, 1);
        EXPECT_FALSE(std::binary_search(near.begin(), near.end(), packBoard(b)))
            << "a start within 19 slides of solved";
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(pictureOf(o->find("Board/Cell" + std::to_string(i))),
                      game::SlidingTiles::pictureOf(b[static_cast<size_t>(i)]));
        engine::world().destroy(o);
        frames(1);
    }
}

// Taps from a start with the gap in cell 3, one after another: only a tile beside the gap
// moves, each tap clicks, and the board is redrawn as it stands.
TEST_F(TilesTest, OnlyATileBesideTheGapSlidesAndEveryTapClicks) {
    game::SlidingTiles* gs8 = startSeeded(4);
    ASSERT_NE(gs8, nullptr);
    struct Case {
        int tap;
        int gapAfter;  // the gap's cell after the tap
    };
    const Case cases[] = {
        {0, 3},  // far from the gap
        {3, 3},  // the gap itself
        {6, 3},  // diagonal to it
        {2, 2},  // beside it: the tile of cell 2 moves right
        {7, 2},  // now diagonal
        {6, 6},  // below the gap: moves up
        {10, 10}, {11, 11}, {7, 7},
    };
    Board b = shown();
    for (const Case& c : cases) {
        SCOPED_TRACE("tap " + std::to_string(c.tap));
        const int gap = gapOf(b);
        press(cellName(c.tap));
        if (c.gapAfter != gap) std::swap(b[static_cast<size_t>(gap)], b[static_cast<size_t>(c.tap)]);
        EXPECT_EQ(gapOf(b), c.gapAfter);
        EXPECT_EQ(shown(), b);
        EXPECT_EQ(boardOf(*gs8), b);
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
    }
    // A tap whose finger drifts 20 units before it lifts still slides the tile (gap in 7 now).
    const nlohmann::json r = engine::Automation::inspect(cellName(3))["rect"];
    const float x = r["x"].get<float>() + r["w"].get<float>() / 2, y = r["y"].get<float>() + r["h"].get<float>() / 2;
    script("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 12) + " " +
           std::to_string(y + 16) + " 0.1");
    std::swap(b[3], b[7]);
    EXPECT_EQ(boardOf(*gs8), b);
    EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
}

// Seeded starts, short and long, solved through the cells: every tap clicks but the last,
// which plays only the pass; then the board is dead and silent, and the panel follows.
TEST_F(TilesTest, SeededStartsAreWonThroughTheCells) {
    for (unsigned seed : {4u, 11u, 77u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        game::SlidingTiles* gs8 = startSeeded(seed);
        ASSERT_NE(gs8, nullptr);
        const std::vector<int> taps = solveTiles(shown());
        ASSERT_FALSE(taps.empty());
        for (size_t i = 0; i + 1 < taps.size(); ++i) press(cellName(taps[i]));
        EXPECT_EQ(sounds(), Sounds(taps.size() - 1, "mSoundButton"));
        EXPECT_FALSE(gs8->isWin);
        press(cellName(taps.back()));
        EXPECT_TRUE(gs8->isWin);
        EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
        const Board solved = shown();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(solved[static_cast<size_t>(i)], i);
        // The tile beside the gap would slide if the board were still live.
        press(cellName(14));
        EXPECT_EQ(shown(), solved);
        EXPECT_TRUE(sounds().empty());
        expectWonThenPanelAfter(4);
    }
}

// The kept solution replays on the seed it names, through the level's own cells.
TEST_F(TilesTest, SolutionFileWinsItsSeed) {
    ASSERT_EQ(testsupport::solution(8).rfind("# seed ", 0), 0u) << "the solution must name its seed first";
    startLevel(8);
    EXPECT_EQ(playSolution(8), Sounds{"mSoundPass"});
    expectWonThenPanelAfter(4);
}

TEST_F(TilesTest, DataCheckNamesAShortBoardAndAWrongGap) {
    open("SceneGames", 1);
    nlohmann::json cells = nlohmann::json::array();
    nlohmann::json refs = nlohmann::json::array();
    for (int i = 0; i < 15; ++i) {
        cells.push_back(testsupport::rowControl("C" + std::to_string(i), i % 5, 140, "i/8_15", "GS8.btnID", i));
        refs.push_back("C" + std::to_string(i));
    }
    engine::Object* root = addFixture({{"type", "GS8"}, {"mItemNull", 14}, {"arrObj", refs}}, cells);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(
        testsupport::faultsHold(game::dataFaults(*root->getComponent<game::SlidingTiles>()), {"arrObj", "mItemNull"}));

    // Sixteen cells, but the control of the first or the last hands it a cell it does not have.
    for (const int stray : {-1, 16}) {
        SCOPED_TRACE(stray);
        engine::world().destroy(root);
        frames(1);
        const int holder = stray < 0 ? 0 : 15;
        cells = nlohmann::json::array();
        refs = nlohmann::json::array();
        for (int i = 0; i < 16; ++i) {
            cells.push_back(testsupport::rowControl("C" + std::to_string(i), i % 5, 140, "i/8_15", "GS8.btnID",
                                                    i == holder ? stray : i));
            refs.push_back("C" + std::to_string(i));
        }
        root = addFixture({{"type", "GS8"}, {"arrObj", refs}}, cells);
        ASSERT_NE(root, nullptr);
        const std::string fault = "object 'Fixture/C" + std::to_string(holder) +
                                  "', Button: field 'onClick': calls GS8.btnID with " + std::to_string(stray) +
                                  ", outside 0..15";
        EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*root->getComponent<game::SlidingTiles>()), fault.c_str()));
    }

    EXPECT_NE(startCheckedPuzzle<game::SlidingTiles>(8), nullptr);
}

}  // namespace
