// Colour lines: strokes from endpoints on a small board (started, committed, finished,
// undone, restarted), the win, presses that are not the board's, and level 33 checked and
// won on its real template.

#include "game/puzzles/draw/lines.h"

#include <string>
#include <vector>

#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Ints = std::vector<int>;

namespace {

// Cell (column, row) of a board whose puzzle sits at the canvas centre, as a script point:
// the grid's corner is at (-360, -360), cells 120 wide, row 0 at the bottom.
std::string cell(int c, int r) {
    return std::to_string(240 + 120 * c) + " " + std::to_string(1260 - 120 * r);
}

// A stroke: down on the first cell, one move a frame over the others, up on the last.
std::string stroke(const std::vector<std::pair<int, int>>& cells, bool lift = true) {
    std::string s = "down " + cell(cells[0].first, cells[0].second) + "\n";
    for (size_t i = 1; i < cells.size(); ++i) s += "move " + cell(cells[i].first, cells[i].second) + "\n";
    if (lift) s += "up " + cell(cells.back().first, cells.back().second) + "\n";
    return s;
}

// The board of the cases, 3 x 3, row 0 at the bottom:
//   .  .  B
//   B  .  .
//   A  .  A
// A (colour 0) joins straight along row 0; B (colour 1) fills the rest by a snake.
const Ints BOARD = {10, 4, 10, 11, 4, 4, 4, 4, 11};

class LinesTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
        // The board lies where level 1's bar is; put the level away so that presses land on
        // nothing but the board.
        game::GameGeneral::mGames->puzzleObject()->setActive(false);
    }
    game::ColourLines* board(const Ints& codes = BOARD) {
        nlohmann::json component = {{"type", "GS33"},
                                    {"inW", 3},
                                    {"inH", 3},
                                    {"mS_Big", "i/gs33_big"},
                                    {"mS_small", "i/gs33_small"},
                                    {"arrImg", {{"each", "Cell{i}"}, {"count", 9}}},
                                    {"arrColor", {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#808080"}},
                                    {"arrMa", codes},
                                    {"arrLine", {"Line0", "Line1", "Line2", "Line3"}},
                                    {"arrVicinity", {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}};
        nlohmann::json children = nlohmann::json::array();
        // Each line drawn in its colour, each endpoint with its colour's symbol.
        for (size_t c = 0; c < 4; ++c)
            children.push_back({{"name", "Line" + std::to_string(c)},
                                {"components", {{{"type", "Line"}, {"color", component["arrColor"][c]}}}}});
        for (size_t i = 0; i < 9; ++i) {
            nlohmann::json cell = {
                {"name", "Cell" + std::to_string(i)},
                {"pos", {-300 + 120 * static_cast<int>(i % 3), -300 + 120 * static_cast<int>(i / 3)}},
                {"size", {120, 120}},
                {"components", {{{"type", "Image"}, {"picture", "i/gs33_small"}}}}};
            if (i < codes.size() && codes[i] >= 10)
                cell["children"] = {
                    {{"name", "Symbol"},
                     {"size", {60, 60}},
                     {"components", {{{"type", "Image"}, {"picture", "i/gs33_sym" + std::to_string(codes[i] - 10)}}}}}};
            children.push_back(cell);
        }
        engine::Object* root = addFixture(component, children);
        gs33 = root ? root->getComponent<game::ColourLines>() : nullptr;
        return gs33;
    }
    size_t points(int colour) { return gs33->lines[static_cast<size_t>(colour)]->points.size(); }
    game::ColourLines* gs33 = nullptr;
};

TEST_F(LinesTest, StrokesCommitNeighboursAndEndOnEndpoints) {
    struct Case {
        const char* name;
        std::string lines;
        Ints codes;            // the board afterwards
        bool stroking;         // a stroke still in progress
        size_t line0;          // points of colour 0's line (the live end included)
        size_t clicks;         // cells committed
        bool setback = false;  // the stroke's cells were taken back
    };
    const Ints A1 = {10, 0, 10, 11, 4, 4, 4, 4, 11};
    const Case cases[] = {
        {"a press on an empty cell starts nothing", stroke({{1, 0}, {2, 0}, {2, 1}}), BOARD, false, 0, 0},
        {"a press 1 unit left of the corner is off the board",
         "down 179 1260\nmove " + cell(1, 0) + "\nup " + cell(1, 0), BOARD, false, 0, 0},
        {"a press on the corner is in cell (0, 0)", "down 180 1320\nmove " + cell(1, 0), A1, true, 3, 1},
        {"a two-cell jump commits nothing, and the stroke goes on", stroke({{0, 0}, {2, 0}}, false), BOARD, true, 2, 0},
        {"a diagonal step commits nothing, and the stroke goes on", stroke({{0, 0}, {1, 1}}, false), BOARD, true, 2, 0},
        {"back to a neighbour after the jump commits it and finishes",
         stroke({{0, 0}, {2, 0}, {1, 0}, {2, 0}}),
         {10, 0, 10, 11, 4, 4, 4, 4, 11},
         false,
         4,
         2},
        {"another colour's endpoint undoes the stroke", stroke({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false), BOARD, false,
         0, 2, true},
        {"letting go undoes the stroke", stroke({{0, 0}, {1, 0}, {1, 1}}), BOARD, false, 0, 2, true},
        {"letting go before any cell undoes nothing drawn", stroke({{0, 0}}), BOARD, false, 0, 0},
        {"a cell of its own line commits nothing and the stroke goes on",
         stroke({{0, 0}, {1, 0}, {1, 1}, {1, 0}}, false),
         {10, 0, 10, 11, 0, 4, 4, 4, 11},
         true,
         4,
         2},
        {"back to its own endpoint undoes the stroke: a loop joins nothing", stroke({{0, 0}, {1, 0}, {0, 0}}, false),
         BOARD, false, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        engine::input().reset();  // the case before may have kept the finger down
        open("SceneGames", 1);
        game::GameGeneral::mGames->puzzleObject()->setActive(false);
        ASSERT_NE(board(), nullptr);
        script(c.lines);
        EXPECT_EQ(gs33->board, c.codes);
        EXPECT_EQ(gs33->isStroking(), c.stroking);
        EXPECT_EQ(points(0), c.line0);
        // A click per committed cell, none for the press; the setback when they are undone.
        Sounds heard(c.clicks, "mSoundButton");
        if (c.setback) heard.push_back("mSoundSetback");
        EXPECT_EQ(sounds(), heard);
        EXPECT_FALSE(gs33->isWin);
        // Covered cells wear their line's colour, empty ones the empty colour.
        for (size_t i = 0; i < 9; ++i) {
            const int code = gs33->board[i];
            const engine::Color want = gs33->colours[static_cast<size_t>(code >= 10 ? code - 10 : code)];
            EXPECT_EQ(gs33->cellImages[i]->color, want) << i;
            EXPECT_EQ(gs33->cellImages[i]->picture.name, code >= 10 ? "i/gs33_big" : "i/gs33_small") << i;
        }
    }
}

TEST_F(LinesTest, LiveEndFollowsTheFingerOffTheNeighbours) {
    board();
    script(stroke({{0, 0}}, false) + "move 700 1000\n");
    ASSERT_EQ(points(0), 2u);
    const engine::Vec2 end = gs33->lines[0]->points[1];
    // Canvas point (160, -40) in world units (192 canvas units each).
    EXPECT_NEAR(end.x, 160.0f / 192, 1e-4);
    EXPECT_NEAR(end.y, -40.0f / 192, 1e-4);
}

TEST_F(LinesTest, PressOnAnEndpointRedrawsItsColourAndNoOther) {
    board();
    // A finished line of each colour, with cells left: no win.
    script(stroke({{0, 1}, {1, 1}, {2, 1}, {2, 2}}));
    script(stroke({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(gs33->board, (Ints{10, 0, 10, 11, 1, 1, 4, 4, 11}));
    EXPECT_FALSE(gs33->isWin);
    const size_t line0 = points(0);
    // A press on B's endpoint takes B's old line away at once, cells and all; A stays.
    script("down " + cell(2, 2));
    EXPECT_EQ(gs33->board, (Ints{10, 0, 10, 11, 4, 4, 4, 4, 11}));
    EXPECT_EQ(points(1), 2u);
    EXPECT_EQ(points(0), line0);
    script("up " + cell(2, 2));
    EXPECT_EQ(points(1), 0u);
    // The cells B left are free for its new way round, which fills the board.
    sounds();
    script(stroke({{0, 1}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}}));
    EXPECT_TRUE(gs33->isWin);
    EXPECT_EQ(gs33->board, (Ints{10, 0, 10, 11, 1, 1, 1, 1, 11}));
    Sounds heard(5, "mSoundButton");
    heard.push_back("mSoundPass");
    EXPECT_EQ(sounds(), heard);
    // Every line is hidden; the cells keep their colours; the board takes no more strokes.
    for (const auto& l : gs33->lines) EXPECT_FALSE(l->object().activeSelf());
    script(stroke({{0, 0}, {1, 0}}));
    EXPECT_EQ(gs33->board, (Ints{10, 0, 10, 11, 1, 1, 1, 1, 11}));
    EXPECT_EQ(gs33->cellImages[4]->color, gs33->colours[1]);
    EXPECT_TRUE(sounds().empty());
}

// The board is won only by joining pairs: with every cell filled by one colour's line, the
// colour whose endpoints stand side by side is still to be joined.
TEST_F(LinesTest, WonOnlyWhenEveryColourJoinsItsEndpoints) {
    //   .  .  B
    //   .  .  .
    //   A  A  B
    board({10, 10, 11, 4, 4, 4, 4, 4, 11});
    script(stroke({{2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(gs33->board, (Ints{10, 10, 11, 1, 1, 1, 1, 1, 11}));
    EXPECT_FALSE(gs33->isWin) << "no cell is empty, but A is not joined";
    EXPECT_EQ(sounds(), Sounds(6, "mSoundButton"));
    script(stroke({{0, 0}, {1, 0}}));
    EXPECT_TRUE(gs33->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundPass"}));
}

TEST_F(LinesTest, PressOnAnOpenPanelDrawsNothing) {
    board();
    press("Hud/BtnPause");
    engine::Object* panel = find("Canvas/PanelPause");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    script(stroke({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(gs33->board, BOARD);
    EXPECT_EQ(points(0), 0u);
}

TEST_F(LinesTest, DataCheckNamesBoardsThatCannotBePlayed) {
    struct Case {
        const char* name;
        Ints codes;
        const char* fault;
        void (*spoil)(game::ColourLines&) = nullptr;
    };
    const Case cases[] = {
        {"a colour with one endpoint", {10, 4, 4, 11, 4, 4, 4, 4, 11}, "colour 0 has 1 endpoints"},
        {"a cell covered at the start", {10, 0, 10, 11, 4, 4, 4, 4, 11}, "neither empty"},
        {"no endpoint at all", {4, 4, 4, 4, 4, 4, 4, 4, 4}, "has no endpoints"},
        {"a code beyond the cells", {10, 4, 10, 11, 4, 4, 4, 4, 11, 4}, "'arrMa': has 10 entries, needs 9"},
        {"an image beyond the cells", BOARD, "'arrImg': has 10 entries, needs 9",
         [](game::ColourLines& g) { g.cellImages.push_back(g.cellImages[0]); }},
        {"a fifth step", BOARD, "'arrVicinity[4]': is not one of the four steps",
         [](game::ColourLines& g) {
             g.steps.push_back({1, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        ASSERT_NE(board(c.codes), nullptr);
        if (c.spoil) c.spoil(*gs33);
        EXPECT_TRUE(testsupport::someFault(game::dataFaults(*gs33), c.fault));
    }
}

TEST_F(LinesTest, LevelIsCheckedAndWonByItsSolution) {
    auto* real = startCheckedPuzzle<game::ColourLines>(33);
    ASSERT_NE(real, nullptr);
    const Sounds heard = playSolution(33);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "mSoundPass");
    for (const auto& l : real->lines) EXPECT_FALSE(l->object().activeSelf());
    expectWonThenPanelAfter(4);
}

}  // namespace
