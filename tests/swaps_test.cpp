// The swap grids: selecting, the second press, the swap and the sounds of each of the four on
// small boards, their rules on the arrangements that must and must not solve, their data
// checks, and every swap level won on its real template by its solution.

#include "game/puzzles/tap/swaps.h"

#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine_support.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;

namespace {

// The solved arrangements the rules are built around, tiles 0 to 8 row by row.
const std::vector<int> SOLVED_23 = {1, 7, 2, 8, 4, 5, 6, 3, 0};
const std::vector<int> SOLVED_25 = {2, 7, 6, 9, 5, 1, 4, 3, 8};
const std::vector<int> SOLVED_40 = {1, 2, 5, 6, 4, 8, 7, 9, 3};
const std::vector<int> SOLVED_17 = {0, 1, 2, 3, 4, 5, 6, 7, 8};

std::vector<int> swapped(std::vector<int> v, int a, int b) {
    std::swap(v[static_cast<size_t>(a)], v[static_cast<size_t>(b)]);
    return v;
}

nlohmann::json numberPictures() {
    nlohmann::json out = nlohmann::json::array();
    for (int v = 1; v <= 9; ++v) out.push_back("i/gs40_" + std::to_string(v));
    return out;
}

// Inks of the fixture's tiles: dark numbers, tinted pictures, as the levels author them.
const char* const kNumberInk = "#2a1838";
const char* const kTileInk = "#d8e4ff";

struct Member {
    const char* name;
    std::vector<int> solved;
    bool texts;           // the tile shows its number as a text (else a picture)
    float mark;           // the alpha of the selection mark
    bool keepsSelection;  // a second press on the selected tile keeps it (else a self-swap)
    bool silentSelect;    // no click on selecting; the solving swap plays the pass alone
};

const Member MEMBERS[] = {
    {"GS17", SOLVED_17, false, 0.4f, false, false},
    {"GS23", SOLVED_23, true, 0.5f, true, true},
    {"GS25", SOLVED_25, true, 0.5f, true, false},
    {"GS40", SOLVED_40, false, 0.4f, false, false},
};

class SwapsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }

    // Nine tiles T0..T8 in a 3 x 3 block over the level, carrying `m`'s puzzle with `start`;
    // tile i passes args[i] where given.
    game::Puzzle* board(const Member& m, const std::vector<int>& start, std::vector<int> args = {}) {
        const std::string type = m.name;
        const std::string call = type + (type == "GS17" ? ".btnGame" : type == "GS40" ? ".btnGames" : ".buttonGames");
        nlohmann::json component = {{"type", type}, {"arrValue", start}};
        nlohmann::json tiles = nlohmann::json::array();
        for (int i = 0; i < 9; ++i) {
            const int arg = i < static_cast<int>(args.size()) ? args[static_cast<size_t>(i)] : i;
            nlohmann::json tile = {
                {"name", "T" + std::to_string(i)},
                {"pos", {-200 + 200 * (i % 3), 200 - 200 * (i / 3)}},
                {"size", {180, 180}},
                {"components",
                 {{{"type", "Image"}, {"picture", "i/gs23_tile"}, {"color", kTileInk}},
                  {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", call}, {"arg", arg}}}}}}};
            if (m.texts) {
                tile["children"] = {{{"name", "N"},
                                     {"size", {150, 150}},
                                     {"components", {{{"type", "Text"}, {"text", "?"}, {"color", kNumberInk}}}}}};
                component["arrText"].push_back("T" + std::to_string(i) + "/N");
            } else {
                component["arrImg"].push_back("T" + std::to_string(i));
            }
            tiles.push_back(tile);
        }
        if (type == "GS17") component["arrSpri"] = numberPictures();
        if (type == "GS40") component["arrS"] = numberPictures();
        engine::Object* root = addFixture(component, tiles);
        return root ? root->getComponent<game::Puzzle>() : nullptr;
    }
    void tap(int tile) { press("Fixture/T" + std::to_string(tile)); }
    // What tile i shows: its text, or the number its picture draws.
    std::string shown(const Member& m, int tile) {
        const std::string path = "Fixture/T" + std::to_string(tile);
        if (m.texts) return text(path + "/N");
        const std::string pic = picture(path);
        const int v = std::stoi(pic.substr(pic.rfind('_') + 1));
        // GS17 shows picture v for value v - 1.
        return std::to_string(m.name == std::string("GS17") ? v - 1 : v);
    }
    std::vector<std::string> shownAll(const Member& m) {
        std::vector<std::string> out;
        for (int i = 0; i < 9; ++i) out.push_back(shown(m, i));
        return out;
    }
    // The alpha of tile i's mark; a mark that changed the tile's ink as well fails.
    float markOf(const Member& m, int tile) {
        engine::Object* o = find("Fixture/T" + std::to_string(tile) + (m.texts ? "/N" : ""));
        engine::Graphic* g = nullptr;
        if (o && m.texts) g = o->getComponent<engine::Text>();
        if (o && !m.texts) g = o->getComponent<engine::Image>();
        if (!g) return -1.0f;
        engine::Color authored;
        engine::readColor(m.texts ? kNumberInk : kTileInk, authored);
        EXPECT_FLOAT_EQ(g->color.r, authored.r) << "tile " << tile << " keeps its authored ink";
        EXPECT_FLOAT_EQ(g->color.g, authored.g) << "tile " << tile << " keeps its authored ink";
        EXPECT_FLOAT_EQ(g->color.b, authored.b) << "tile " << tile << " keeps its authored ink";
        return g->color.a;
    }
    static std::vector<std::string> strings(const std::vector<int>& v) {
        std::vector<std::string> out;
        for (int x : v) out.push_back(std::to_string(x));
        return out;
    }
};

TEST_F(SwapsTest, SelectMarkSecondPressAndSwapOfEachMember) {
    for (const Member& m : MEMBERS) {
        SCOPED_TRACE(m.name);
        freshLevelScene();
        const std::vector<int> start = swapped(m.solved, 0, 8);
        game::Puzzle* p = board(m, start);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(shownAll(m), strings(start)) << "the start is drawn from arrValue";
        const Sounds select = m.silentSelect ? Sounds{} : Sounds{"mSoundButton"};

        tap(1);
        EXPECT_FLOAT_EQ(markOf(m, 1), m.mark);
        EXPECT_EQ(sounds(), select);
        tap(1);
        EXPECT_EQ(shownAll(m), strings(start));
        if (m.keepsSelection) {
            EXPECT_FLOAT_EQ(markOf(m, 1), m.mark);
            EXPECT_EQ(sounds(), select);
        } else {
            EXPECT_FLOAT_EQ(markOf(m, 1), 1.0f) << "the self-swap clears the selection";
            EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
            tap(1);
            sounds();
        }
        // The swap that does not solve clicks, whoever clicked before.
        tap(2);
        EXPECT_EQ(shownAll(m), strings(swapped(start, 1, 2)));
        EXPECT_FLOAT_EQ(markOf(m, 1), 1.0f);
        EXPECT_FLOAT_EQ(markOf(m, 2), 1.0f);
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
        EXPECT_FALSE(p->isWin);

        // Back, then the solving swap.
        tap(2);
        tap(1);
        tap(8);
        tap(0);
        EXPECT_TRUE(p->isWin);
        EXPECT_EQ(shownAll(m), strings(m.solved));
        for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(markOf(m, i), 1.0f) << "tile " << i;
    }
}

TEST_F(SwapsTest, SolvingSwapSoundsAndThenNothingMoves) {
    for (const Member& m : MEMBERS) {
        SCOPED_TRACE(m.name);
        freshLevelScene();
        game::Puzzle* p = board(m, swapped(m.solved, 3, 5));
        ASSERT_NE(p, nullptr);
        tap(5);
        sounds();
        tap(3);
        EXPECT_TRUE(p->isWin);
        EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
        EXPECT_EQ(sounds(), m.silentSelect ? Sounds{"mSoundPass"} : (Sounds{"mSoundButton", "mSoundPass"}));
        // Behind the opening door the tiles are dead and silent.
        tap(0);
        tap(1);
        EXPECT_EQ(shownAll(m), strings(m.solved));
        EXPECT_FLOAT_EQ(markOf(m, 0), 1.0f);
        EXPECT_TRUE(sounds().empty());
    }
}

// A tile that passes 9, past every list, is a fault of the template: the grid takes no input,
// from its good tiles either.
TEST_F(SwapsTest, IndexBeyondTheListsDoesNothing) {
    for (const Member& m : MEMBERS) {
        SCOPED_TRACE(m.name);
        freshLevelScene();
        const std::vector<int> start = swapped(m.solved, 0, 8);
        enginetest::LogCapture log;
        // Tile 4 passes 9.
        game::Puzzle* p = board(m, start, {0, 1, 2, 3, 9, 5, 6, 7, 8});
        ASSERT_NE(p, nullptr);
        // What each tile shows, as authored: a grid that takes no input is not drawn either.
        auto faces = [&] {
            std::vector<std::string> out;
            for (int i = 0; i < 9; ++i) {
                const std::string tile = "Fixture/T" + std::to_string(i);
                out.push_back(m.texts ? text(tile + "/N") : picture(tile));
            }
            return out;
        };
        const std::vector<std::string> shown = faces();
        tap(4);
        tap(0);
        tap(4);
        tap(8);
        EXPECT_EQ(faces(), shown);
        for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(markOf(m, i), 1.0f) << "tile " << i;
        expectTakesNoInput(log.lines(), *p, "with 9, outside 0..8");
    }
}

TEST_F(SwapsTest, RulesOnTheArrangementsThatMatter) {
    struct Case {
        const char* name;
        bool (*rule)(const std::vector<int>&);
        std::vector<int> tiles;
        bool solves;
    };
    const Case cases[] = {
        {"1x7-2=5, 8/4+5=7, 6+3-0=9", game::EquationSwap::rule, SOLVED_23, true},
        {"row 2 read as a product: 4 x (7 - 5) = 8", game::EquationSwap::rule, {1, 7, 2, 8, 4, 5, 6, 3, 0}, true},
        {"row 2 divides unevenly: 9 / 4 + 5 is not 7", game::EquationSwap::rule, {1, 7, 2, 9, 4, 5, 6, 3, 0}, false},
        {"the start of level 23", game::EquationSwap::rule, {5, 2, 8, 0, 7, 3, 4, 1, 6}, false},
        {"magic square", game::MagicSquareSwap::rule, SOLVED_25, true},
        {"its mirror", game::MagicSquareSwap::rule, {6, 7, 2, 1, 5, 9, 8, 3, 4}, true},
        {"rows and columns of 15 but not the diagonals",
         game::MagicSquareSwap::rule,
         {1, 5, 9, 6, 7, 2, 8, 3, 4},
         false},
        {"all but the diagonal from the top right: 9 + 8 + 7",
         game::MagicSquareSwap::rule,
         {2, 4, 9, 6, 8, 1, 7, 3, 5},
         false},
        {"row and column targets", game::TargetSumSwap::rule, SOLVED_40, true},
        {"rows right, columns 15, 10, 20", game::TargetSumSwap::rule, {1, 3, 4, 6, 5, 7, 8, 2, 9}, false},
        {"eight tiles", game::MagicSquareSwap::rule, {2, 7, 6, 9, 5, 1, 4, 3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rule(c.tiles), c.solves) << c.name;
}

TEST_F(SwapsTest, DataChecksNameWhatCanNeverBeSolved) {
    struct Case {
        const char* name;
        const Member& member;
        std::vector<int> start;
        const char* fault;  // a piece of the fault's text, "" for none
    };
    const Case cases[] = {
        {"a start one swap away", MEMBERS[2], swapped(SOLVED_25, 1, 2), ""},
        {"pictures already home", MEMBERS[0], SOLVED_17, "starts solved"},
        {"a picture twice", MEMBERS[0], {1, 1, 2, 3, 4, 5, 6, 7, 8}, "repeats 1"},
        {"a picture past the list", MEMBERS[0], {9, 1, 2, 3, 4, 5, 6, 7, 8}, "outside 0..8"},
        {"numbers no square can take", MEMBERS[2], {1, 2, 3, 4, 5, 6, 7, 8, 8}, "no arrangement"},
        {"a square already made", MEMBERS[2], SOLVED_25, "starts solved"},
        {"numbers that miss level 23's sums", MEMBERS[1], {0, 0, 0, 0, 0, 0, 0, 0, 0}, "no arrangement"},
        {"a number without a picture", MEMBERS[3], {1, 2, 5, 6, 4, 8, 7, 9, 10}, "outside 1..9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        game::Puzzle* p = board(c.member, c.start);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*p), c.fault));
    }
}

// Level 40 ticks a target while its row or column adds up to it, and only then: none at the
// start, the first row and the last column after two swaps, the three rows a swap later, all
// six once solved.
TEST_F(SwapsTest, Level40TicksTheLinesThatAddUp) {
    ASSERT_NE(startCheckedPuzzle<game::TargetSumSwap>(40), nullptr);
    const char* boxes[] = {"Row0", "Row1", "Row2", "Column0", "Column1", "Column2"};
    auto ticked = [&] {
        std::vector<std::string> out;
        for (const char* b : boxes)
            if (find(std::string("GS40/Board/") + b + "/Tick")->activeInHierarchy()) out.push_back(b);
        return out;
    };
    EXPECT_TRUE(ticked().empty());
    script("press Board/Tile0\npress Board/Tile5\npress Board/Tile2\npress Board/Tile7");
    EXPECT_EQ(ticked(), (std::vector<std::string>{"Row0", "Column2"}));
    script("press Board/Tile4\npress Board/Tile6");
    EXPECT_EQ(ticked(), (std::vector<std::string>{"Row0", "Row1", "Row2", "Column2"}));
    script("press Board/Tile6\npress Board/Tile7");
    EXPECT_EQ(ticked(), std::vector<std::string>(std::begin(boxes), std::end(boxes)));
}

// Each swap level's solution wins it from its start; every press on the way clicks but level
// 23's, which is silent until a swap that does not solve.
TEST_F(SwapsTest, EveryLevelIsWonByItsSolution) {
    for (int number : {17, 23, 25, 40}) {
        SCOPED_TRACE("level " + std::to_string(number));
        ASSERT_NE(startCheckedPuzzle<game::Puzzle>(number), nullptr);
        EXPECT_EQ(playSolution(number), number == 23 ? Sounds{"mSoundPass"} : (Sounds{"mSoundButton", "mSoundPass"}));
        expectWonThenPanelAfter(3.9);
    }
}

}  // namespace
