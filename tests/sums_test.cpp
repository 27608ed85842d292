// The sum grids: the random numbers and the targets made from them, presses on numbers,
// labels and corners, the labels' ticks, and both levels won on their real templates.

#include "game/puzzles/tap/sums.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;

namespace {

// The first two names are the faces of a number cell, switched on and off; the last two are the
// faces of a label, its target still open or met. The tests read the puzzle's visible state by
// comparing these names with what shown() returns.
const char* const SUM_ON = "i/gs32_on";
const char* const SUM_OFF = "i/gs32_off";
const char* const GOAL = "i/gs32_goal";
const char* const MET = "i/gs32_met";

// Every helper below reads grid_, so level() has to run first, or a test has to set grid_ itself
// as the draw-order test does. Cells are numbered row by row, index = column + width * row, with
// the labels in the outer ring and the numbers inside it.
class SumsTest : public testsupport::GameTest {
protected:
    // Level `number` from its own template, its numbers drawn from `seed`.
    game::SumGrid* level(int number, unsigned seed) {
        grid_ = startPuzzle<game::SumGrid>(number, seed);
        // Reading the sounds also clears them, so whatever starting the level played is dropped
        // here and a later sounds() holds only what the test's own presses caused.
        sounds();
        return grid_;
    }
    // The width counts the ring of labels: 6 means a 4 x 4 block of numbers, in columns and rows 1
    // to 4. That is why loops over lines run from 1 to w() - 2.
    int w() const { return grid_->columns; }
    void pressCell(int i) { press("Grid/Cell" + std::to_string(i)); }
    std::string shown(int i) { return pictureOf(grid_->cells.at(static_cast<size_t>(i)).get()); }
    std::string number(int i) { return textOf(grid_->cells.at(static_cast<size_t>(i))->find("Num")); }
    // The pictures of the two labels of every line: columns 1.. first, then rows 1...
    std::vector<std::string> labelPictures() {
        // Each entry joins a line's two opposite labels, so a pair that disagrees shows up as a
        // mismatch. At width 6 there are eight entries: 0 to 3 for columns 1 to 4, then 4 to 7 for
        // rows 1 to 4. Column 1 pairs cells 1 and 31, row 1 pairs cells 6 and 11.
        std::vector<std::string> out;
        for (int k = 1; k <= w() - 2; ++k) out.push_back(shown(k) + "|" + shown(k + w() * (w() - 1)));
        for (int k = 1; k <= w() - 2; ++k) out.push_back(shown(w() * k) + "|" + shown(w() * k + w() - 1));
        return out;
    }
    // The outer loop runs over columns, so width 6 gives 7, 13, 19, 25, 8, 14 and so on. The
    // draw-order test compares this sequence with the raw draws, so swapping the loops would break
    // it.
    std::vector<int> inner() const {
        std::vector<int> out;
        for (int c = 1; c <= grid_->columns - 2; ++c)
            for (int r = 1; r <= grid_->columns - 2; ++r) out.push_back(c + grid_->columns * r);
        return out;
    }
    // Every pattern of numbers switched off that meets all targets (a small solver, for the
    // 4 x 4 block only), as sets of cells off; with `columns` false, the rows' targets alone.
    std::vector<std::set<int>> solutions(bool columns = true) const {
        const std::vector<int> cells = inner();
        const int W = grid_->columns;
        std::vector<std::set<int>> out;
        // Bit b of the mask switches off cells[b]. At width 6 the 16 numbers give 65536 masks; the
        // pattern 7, 15, 20, 28 sits at bits 0, 9, 6 and 15, which is mask 33345. Width 8 has 36
        // numbers, too many for a shift of a 32-bit unsigned.
        for (unsigned mask = 0; mask < (1u << cells.size()); ++mask) {
            std::vector<int> rowSum(static_cast<size_t>(W)), colSum(static_cast<size_t>(W));
            std::set<int> off;
            for (size_t b = 0; b < cells.size(); ++b) {
                const int i = cells[b];
                if (mask & (1u << b)) {
                    off.insert(i);
                    continue;
                }
                rowSum[static_cast<size_t>(i / W)] += grid_->arrValue[static_cast<size_t>(i)];
                colSum[static_cast<size_t>(i % W)] += grid_->arrValue[static_cast<size_t>(i)];
            }
            bool ok = true;
            // Only the top label (index k) and the left label (index W * k) are compared. That is
            // enough because the start test checks that the opposite labels carry the same values.
            for (int k = 1; k <= W - 2; ++k)
                ok = ok && (!columns || colSum[static_cast<size_t>(k)] == grid_->arrValue[static_cast<size_t>(k)]) &&
                     rowSum[static_cast<size_t>(k)] == grid_->arrValue[static_cast<size_t>(W * k)];
            if (ok) out.push_back(off);
        }
        return out;
    }

    game::SumGrid* grid_ = nullptr;
};

struct SumsLevel {
    int number;
    int w;
    std::set<int> made;  // the cells the targets were made without
};
// Each row and each column of the block holds exactly one made cell. At width 6, 7 is column 1 row
// 1, 15 is column 3 row 2, 20 is column 2 row 3 and 28 is column 4 row 4. The tests on ticks and
// on starting labels rely on this.
const SumsLevel SUMS_LEVELS[] = {{32, 6, {7, 15, 20, 28}}, {43, 8, {10, 17, 30, 36, 45, 51}}};

// ---- the start --------------------------------------------------------------------------

TEST_F(SumsTest, StartDrawsNumbersAndTargetsFromTheMadeSolution) {
    for (const SumsLevel& l : SUMS_LEVELS)
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("level " + std::to_string(l.number) + " seed " + std::to_string(seed));
            auto* g = level(l.number, seed);
            ASSERT_NE(g, nullptr);
            ASSERT_EQ(w(), l.w);
            const int W = l.w;
            for (int corner : {0, W - 1, W * (W - 1), W * W - 1})
                EXPECT_FALSE(g->cells[static_cast<size_t>(corner)]->activeSelf()) << corner;
            for (int i : inner()) {
                const int v = g->arrValue[static_cast<size_t>(i)];
                EXPECT_TRUE(v >= 2 && v <= 4) << "cell " << i << " is " << v;
                EXPECT_EQ(number(i), std::to_string(v));
                EXPECT_EQ(shown(i), SUM_ON);
                EXPECT_TRUE(g->switchedOn[static_cast<size_t>(i)]);
                EXPECT_EQ(g->onInSolution[static_cast<size_t>(i)], l.made.count(i) == 0) << "cell " << i;
            }
            // Each line's two labels show the sum of its numbers outside the made cells.
            for (int k = 1; k <= W - 2; ++k) {
                int col = 0, row = 0;
                for (int j = 1; j <= W - 2; ++j) {
                    // For column 1 of level 32 the cells are 7, 13, 19 and 25; 7 is made, so the
                    // target is the sum of the other three, somewhere from 6 to 12.
                    if (!l.made.count(k + W * j)) col += g->arrValue[static_cast<size_t>(k + W * j)];
                    if (!l.made.count(j + W * k)) row += g->arrValue[static_cast<size_t>(j + W * k)];
                }
                for (int label : {k, k + W * (W - 1)}) {
                    EXPECT_EQ(g->arrValue[static_cast<size_t>(label)], col) << "column " << k;
                    EXPECT_EQ(number(label), std::to_string(col));
                }
                for (int label : {W * k, W * k + W - 1}) {
                    EXPECT_EQ(g->arrValue[static_cast<size_t>(label)], row) << "row " << k;
                    EXPECT_EQ(number(label), std::to_string(row));
                }
            }
            // No line can start out met: everything is switched on, and each line's one made cell
            // adds at least 2 to its target. All entries are therefore open, eight at width 6 and
            // twelve at width 8.
            EXPECT_EQ(labelPictures(),
                      std::vector<std::string>(static_cast<size_t>(2 * (W - 2)), std::string(GOAL) + "|" + GOAL));
            EXPECT_FALSE(g->isWin);
        }
}

TEST_F(SumsTest, NumbersAreDrawnColumnByColumnAndCoverTwoToFour) {
    // The same seed, drawn by hand: the block takes the draws column by column.
    open("SceneGames", 1);
    const nlohmann::json* doc = engine::resources().templateJson("p/GS32");
    ASSERT_NE(doc, nullptr);
    std::set<int> seen;
    for (unsigned seed : {5u, 6u, 7u, 8u}) {
        engine::world().seed(seed);
        std::vector<int> drawn;
        for (int n = 0; n < 16; ++n) drawn.push_back(engine::world().randomRange(2, 5));
        // Seeding again rewinds the generator, so the grid built next must get the same 16
        // numbers. Any other draw between this line and the grid's own would shift the sequence
        // and fail the comparison.
        engine::world().seed(seed);
        engine::Object* root = addFixture((*doc)["components"][0], (*doc)["children"]);
        ASSERT_NE(root, nullptr);
        grid_ = root->getComponent<game::SumGrid>();
        std::vector<int> got;
        for (int i : inner()) got.push_back(grid_->arrValue[static_cast<size_t>(i)]);
        EXPECT_EQ(got, drawn) << "seed " << seed;
        seen.insert(got.begin(), got.end());
        // The numbers are already copied into got, so the grid can go before the next seed builds
        // its own. After this line grid_ must not be read until it is set again.
        engine::world().destroy(root);
        frames(1);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

// ---- presses ----------------------------------------------------------------------------

TEST_F(SumsTest, LabelsCornersAndIndexesBeyondTheGridAreDeadAndSilent) {
    auto* g = level(32, 1);
    ASSERT_NE(g, nullptr);
    const std::vector<bool> before = g->switchedOn;
    const std::vector<std::string> labels = labelPictures();
    // A label through its control, as a player presses it.
    pressCell(1);
    // Cell 24 is 6 * 4, the left label of row 4; cell 1 is the top label of column 1.
    pressCell(24);
    // Corners are hidden, and indexes past the grid have no control: their handler directly.
    for (int i : {0, 5, 30, 35, 36, 99, -1, -7}) g->press(i);
    EXPECT_EQ(g->switchedOn, before);
    EXPECT_EQ(labelPictures(), labels);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(SumsTest, AMetLineIsTickedAloneAndSwitchingBackRestoresIt) {
    auto* g = level(32, 4);
    ASSERT_NE(g, nullptr);
    pressCell(7);  // column 1 and row 1 leave out their made cell
    EXPECT_EQ(shown(7), SUM_OFF);
    EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
    const std::string met = std::string(MET) + "|" + MET, open = std::string(GOAL) + "|" + GOAL;
    // Entries 0 and 4 are column 1 and row 1, the two lines that cross at cell 7. The other six
    // still have their made cell switched on, so their sums stay too high.
    EXPECT_EQ(labelPictures(), (std::vector<std::string>{met, open, open, open, met, open, open, open}));
    EXPECT_FALSE(g->isWin);
    pressCell(7);
    EXPECT_EQ(shown(7), SUM_ON);
    EXPECT_EQ(labelPictures(), std::vector<std::string>(8, open));
    EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
}

TEST_F(SumsTest, AnotherPatternMeetingEveryTargetWins) {
    const std::set<int> made{7, 15, 20, 28};
    std::set<int> other;
    // The search stops at the first seed with a second solution, which leaves grid_ on the very
    // numbers that solution fits. An empty set can stand for "not found" because switching nothing
    // off meets no target.
    for (unsigned seed = 1; seed < 50 && other.empty(); ++seed) {
        ASSERT_NE(level(32, seed), nullptr);
        const auto all = solutions();
        ASSERT_TRUE(std::count(all.begin(), all.end(), made) == 1) << "the made solution meets its targets";
        for (const auto& s : all)
            if (s != made) other = s;
    }
    ASSERT_FALSE(other.empty()) << "no seed below 50 has a second solution";
    std::vector<int> cells(other.begin(), other.end());
    // All but the last cell are pressed here. A part of a solution cannot win early: each number
    // still on is at least 2, so some line stays above its target.
    for (size_t n = 0; n + 1 < cells.size(); ++n) pressCell(cells[n]);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    sounds();
    pressCell(cells.back());
    EXPECT_TRUE(grid_->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundPass"}));
    EXPECT_EQ(labelPictures(), std::vector<std::string>(8, std::string(MET) + "|" + MET));
    // Won: every press is dead and silent.
    pressCell(cells.back());
    // A live press would have switched this cell back on, so the off picture proves the press was
    // ignored.
    EXPECT_EQ(shown(cells.back()), SUM_OFF);
    EXPECT_TRUE(sounds().empty());
}

// Every line counts: a pattern that meets each row's target and misses a column's is no win.
TEST_F(SumsTest, MeetingTheRowsAloneIsNoWin) {
    ASSERT_NE(level(32, 1), nullptr);
    const auto both = solutions();
    std::set<int> rowsOnly;
    // Patterns that meet the rows include the full solutions, so those are filtered out. What
    // remains misses at least one column; the last such pattern is kept.
    for (const auto& s : solutions(false))
        if (std::count(both.begin(), both.end(), s) == 0) rowsOnly = s;
    ASSERT_FALSE(rowsOnly.empty()) << "seed 1 has no pattern that meets the rows alone";
    for (int i : rowsOnly) pressCell(i);
    EXPECT_FALSE(grid_->isWin);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    const std::vector<std::string> labels = labelPictures();  // the columns', then the rows'
    const std::string met = std::string(MET) + "|" + MET;
    EXPECT_EQ(std::vector<std::string>(labels.begin() + 4, labels.end()), std::vector<std::string>(4, met))
        << "every row is ticked";
    // Some columns may be met by chance, so the check asks only that fewer than four are.
    EXPECT_LT(std::count(labels.begin(), labels.begin() + 4, met), 4) << "and a column is not";
}

// ---- both levels, on their real templates -----------------------------------------------

TEST_F(SumsTest, EveryLevelIsWonByItsSolutionWhateverTheNumbers) {
    // The same presses win under each seed because the targets are summed from that seed's own
    // numbers, leaving out the made cells.
    for (const SumsLevel& l : SUMS_LEVELS)
        for (unsigned seed : {1u, 9u, 77u}) {
            SCOPED_TRACE("level " + std::to_string(l.number) + " seed " + std::to_string(seed));
            ASSERT_NE(level(l.number, seed), nullptr);
            // The made cells, pressed as the solution presses them, win on the last press.
            EXPECT_EQ(playSolution(l.number), (Sounds{"mSoundButton", "mSoundPass"}));
            expectWonThenPanelAfter(3.7);
        }
}

TEST_F(SumsTest, DataChecksNameAFaultyGrid) {
    open("SceneGames", 1);
    // Each case makes its edit on an otherwise authored template and expects one fault. The short
    // lists are one entry under the grid's size, 35 for 36 cells and 63 for 64, and the stray
    // button's 36 is the first index past the last cell.
    struct Case {
        const char* name;
        int level;
        std::function<void(nlohmann::json&)> edit;
        const char* fault;                                            // a part of the one fault expected, "" for none
        std::function<void(nlohmann::json&)> editChildren = nullptr;  // the template's children
    };
    const Case cases[] = {
        {"level 32 as authored", 32, [](nlohmann::json&) {}, ""},
        {"level 43 as authored", 43, [](nlohmann::json&) {}, ""},
        {"a short list of cells", 32, [](nlohmann::json& c) { c["arrI"]["count"] = 35; },
         "field 'arrI': has 35 entries"},
        {"three pictures", 43, [](nlohmann::json& c) { c["arrS"].erase(3); }, "field 'arrS': has 3 entries"},
        {"a short list of flags", 43, [](nlohmann::json& c) { c["arrS_Answer"]["count"] = 63; }, "arrS_Answer"},
        {"the other level's width", 43,
         [](nlohmann::json& c) {
             c["numW"] = 6;
             c["numH"] = 6;
         },
         "field 'numW': 6"},
        {"not square", 32, [](nlohmann::json& c) { c["numH"] = 5; }, "field 'numH': 5"},
        {"a cell that presses past the grid", 32, [](nlohmann::json&) {},
         "object 'GS32/Grid/Stray', Button: field 'onClick': calls GS32.btnGames with 36, outside 0..35",
         [](nlohmann::json& children) {
             children[0]["children"].push_back(
                 {{"name", "Stray"},
                  {"size", {150, 150}},
                  {"components",
                   {{{"type", "Image"}, {"picture", "i/gs32_on"}},
                    {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", "GS32.btnGames"}, {"arg", 36}}}}}}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The template is copied, so a case's edits stay out of the loaded one and cannot reach
        // the next case.
        nlohmann::json doc = *engine::resources().templateJson("p/GS" + std::to_string(c.level));
        c.edit(doc["components"][0]);
        // Most cases leave this function empty, and calling an empty std::function throws.
        if (c.editChildren) c.editChildren(doc["children"]);
        std::vector<std::string> errors;
        auto tree = engine::Loader::build(doc, "test", errors);
        // The edited template must still build without errors, so that the fault is reported by
        // dataFaults and not by the loader.
        ASSERT_TRUE(tree && errors.empty());
        auto* g = tree->getComponent<game::SumGrid>();
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*g), c.fault));
    }
}

}  // namespace
