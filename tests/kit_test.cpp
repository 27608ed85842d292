// The puzzle kit: grids, the glide step, "every value equals its answer", the data checks a
// puzzle runs on its template when it wakes (the arguments its controls hand it among them),
// and a puzzle whose data has faults taking no input.

#include "game/puzzles/kit.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine_support.h"
#include "game/puzzles/puzzle.h"
#include "game/puzzles/tap/wheels.h"
#include "support.h"

namespace {

// The smallest puzzle with a data check and handlers: a count for each of its buttons, each
// starting at 0 to 9; a press adds one to its count, and the puzzle is won once every count
// is 1 or more after a press; reset sets them all to 0 (with no guard of its own). Its rule
// indexes plainly: the check vouches for the buttons.
class TestCounters : public game::Puzzle {
public:
    std::vector<int> counts;

    static void reflect(engine::Reflect<TestCounters>& r) {
        r.field("counts", &TestCounters::counts)
            .handler("press", &TestCounters::press)
            .handler("reset", &TestCounters::reset);
    }
    void reset() { counts.assign(counts.size(), 0); }
    void press(int i) {
        if (!canPlay()) return;
        ++counts[static_cast<size_t>(i)];
        soundButton();
        if (std::all_of(counts.begin(), counts.end(), [](int c) { return c >= 1; })) reportWin();
    }
    void checkData(game::DataCheck& check) const override {
        check.length(counts, 1, "counts");
        for (size_t i = 0; i < counts.size(); ++i) check.range(counts[i], 0, 10, "counts", i);
        check.handlerArgs("press", counts.size());
    }
};
ENGINE_COMPONENT(TestCounters);

using game::Grid;
using Ints = std::vector<int>;

TEST(Grid, IndexAndPointAreInversesInBothOrders) {
    struct Case {
        Grid grid;
        int col, row, index;
    };
    const Case cases[] = {
        {{4, 3, Grid::Order::ByRows}, 0, 0, 0},     {{4, 3, Grid::Order::ByRows}, 3, 0, 3},
        {{4, 3, Grid::Order::ByRows}, 1, 2, 9},     {{4, 3, Grid::Order::ByRows}, 3, 2, 11},
        {{4, 3, Grid::Order::ByColumns}, 0, 2, 2},  {{4, 3, Grid::Order::ByColumns}, 1, 0, 3},
        {{4, 3, Grid::Order::ByColumns}, 3, 1, 10}, {{4, 3, Grid::Order::ByColumns}, 3, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        EXPECT_EQ(c.grid.index(c.col, c.row), c.index);
        EXPECT_EQ(c.grid.point(c.index), (engine::Vec2{static_cast<float>(c.col), static_cast<float>(c.row)}));
        EXPECT_EQ(c.grid.index(c.grid.point(c.index)), c.index);
        EXPECT_TRUE(c.grid.isInMatrix(c.col, c.row));
    }
    const Grid g{4, 3};
    for (auto [c, r] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) EXPECT_FALSE(g.isInMatrix(c, r)) << c << "," << r;
    EXPECT_TRUE(g.isInMatrix(engine::Vec2{3.5f, 0}));
    EXPECT_FALSE(g.isInMatrix(engine::Vec2{4, 0}));
    EXPECT_FALSE(g.isInMatrix(12));
    EXPECT_FALSE(g.isInMatrix(-1));
}

TEST(Grid, NeighboursStayOnTheBoardAndByIndexWrapRows) {
    struct Case {
        Grid grid;
        int cell;
        Ints four, eight, byIndex;
    };
    const Grid rows{3, 3}, columns{3, 2, Grid::Order::ByColumns};
    const Case cases[] = {
        // The middle of 3 x 3: everything.
        {rows, 4, {5, 3, 7, 1}, {5, 3, 7, 1, 8, 6, 2, 0}, {5, 3, 7, 1}},
        // The bottom-left corner.
        {rows, 0, {1, 3}, {1, 3, 4}, {1, 3}},
        // The end of the first row: by index, its right neighbour is the next row's first cell.
        {rows, 2, {1, 5}, {1, 5, 4}, {3, 1, 5}},
        {rows, 6, {7, 3}, {7, 3, 4}, {7, 5, 3}},
        // Numbered by columns: (1, 0) is cell 2; its right is (2, 0) = 4, its up (1, 1) = 3.
        {columns, 2, {4, 0, 3}, {4, 0, 3, 5, 1}, {3, 1, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        EXPECT_EQ(c.grid.neighbours4(c.cell), c.four);
        EXPECT_EQ(c.grid.neighbours8(c.cell), c.eight);
        EXPECT_EQ(c.grid.neighboursByIndex(c.cell), c.byIndex);
    }
}

TEST(Glide, NeverPassesItsTargetAndSnapsOnlyWhenStrictlyCloser) {
    struct Case {
        const char* what;
        float from, speed, snap;
        float to;
        bool arrived;
    };
    // Toward x = 10 for one second.
    const Case cases[] = {
        {"a step shorter than the way", 0, 4, 2, 4, false},
        {"a step far past the target stops on it", 0, 100, 0, 10, true},
        {"landing exactly at the snap distance is not snapped", 0, 8, 2, 8, false},
        {"landing inside the snap distance is snapped", 0, 9, 2, 10, true},
        {"already inside the snap distance", 9, 0, 2, 10, true},
        {"exactly at the snap distance, standing still", 8, 0, 2, 8, false},
        {"at the target with no speed", 10, 0, 0, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Vec2 pos{c.from, 5};
        EXPECT_EQ(game::glide(pos, {10, 5}, c.speed, 1, c.snap), c.arrived);
        EXPECT_EQ(pos, (engine::Vec2{c.to, 5}));
    }
    // Frame by frame along a diagonal: never beyond the target, and it arrives.
    engine::Vec2 pos{0, 0};
    const engine::Vec2 target{300, 400};
    int frames = 0;
    while (!game::glide(pos, target, 1234, 1.0f / 60, 5) && frames < 1000) {
        ++frames;
        EXPECT_LT(pos.x, target.x);
        EXPECT_LT(pos.y, target.y);
    }
    EXPECT_EQ(pos, target);
    EXPECT_EQ(frames, 24);  // 500 units at 20.6 a frame: 24 frames on the way, the 25th reaches it
}

TEST(AllEqual, EveryAnswerMustBeMatchedAndValuesBeyondThemDoNotCount) {
    struct Case {
        Ints values, answers;
        bool equal;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},    {{1, 2, 4}, {1, 2, 3}, false}, {{0, 2, 3}, {1, 2, 3}, false},
        {{1, 2, 3, 9}, {1, 2, 3}, true}, {{1, 2}, {1, 2, 3}, false},    {{}, {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::allEqual(c.values, c.answers), c.equal) << ::testing::PrintToString(c.values);
}

class KitTest : public testsupport::GameTest {};

TEST_F(KitTest, CellUnderThePointerWithRowZeroAtTheBottomOrTop) {
    // A 3 x 2 board of 100-unit cells centred on the canvas: cell (0, 0) in the lower left.
    engine::Object board("Board");
    board.size = {300, 200};
    auto screen = [](float x, float y) { return engine::viewport().canvasToScreen({x, y}); };
    struct Case {
        engine::Vec2 canvas;
        float rotation;
        int bottomUp, topDown;
    };
    const Case cases[] = {
        {{-100, -50}, 0, 0, 3},
        {{100, -50}, 0, 2, 5},
        {{-100, 50}, 0, 3, 0},
        {{0, 99}, 0, 4, 1},
        {{149, -99}, 0, 2, 5},
        // Outside, and on the far edges (which belong to no cell).
        {{-151, 0}, 0, -1, -1},
        {{0, 100}, 0, -1, -1},
        {{150, 0}, 0, -1, -1},
        // Turned half round: the lower-left of the screen is the board's upper right.
        {{-100, -50}, 180, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.canvas.x) + "," + ::testing::PrintToString(c.canvas.y));
        board.rotation = c.rotation;
        EXPECT_EQ((Grid{3, 2}.cellUnder(board, screen(c.canvas.x, c.canvas.y))), c.bottomUp);
        Grid topDown{3, 2};
        topDown.rowZeroAtTop = true;
        EXPECT_EQ(topDown.cellUnder(board, screen(c.canvas.x, c.canvas.y)), c.topDown);
    }
}

// Data that got past --check-assets still shows when the level is played: each fault once
// in the debug log, however often the puzzle wakes.
TEST_F(KitTest, APuzzleLogsEachFaultOfItsDataOnceWhenItWakes) {
    static std::vector<std::string> logged;
    logged.clear();
    SDL_LogOutputFunction previous;
    void* previousData;
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char* m) { logged.push_back(m); }, nullptr);
    const nlohmann::json lock = {{"type", "GS3"}, {"arrValue", {4, 1}}, {"arrAnswer", {7}}, {"arrText", {"T0", "T1"}}};
    const nlohmann::json texts = {{{"name", "T0"}, {"components", {{{"type", "Text"}, {"text", "4"}}}}},
                                  {{"name", "T1"}, {"components", {{{"type", "Text"}, {"text", "9"}}}}}};
    for (int i = 0; i < 2; ++i) {
        freshLevelScene();
        ASSERT_NE(addFixture(lock, texts), nullptr);
    }
    SDL_LogSetOutputFunction(previous, previousData);
    std::vector<std::string> faults;
    for (const std::string& l : logged)
        if (l.find("a fault of the template") != std::string::npos) faults.push_back(l);
    EXPECT_EQ(faults,
              (std::vector<std::string>{
                  "Fixture: object 'Fixture', GS3: field 'arrAnswer': has 1 entry, needs 2 (a fault of the template)",
                  "Fixture: object 'Fixture', GS3: field 'arrText[1]': shows '9' but starts as '1' (a fault of the "
                  "template)"}));
}

// A puzzle whose data has faults names them once and takes no input: a press through its
// button and a call of its handler alike change nothing, sound nothing and never win. A
// control that hands a handler an argument outside the range the puzzle declares is one of
// those faults, named by the object that holds it, the same on the live level and on the
// template as --check-assets builds it.
TEST_F(KitTest, APuzzleWithFaultsInItsDataTakesNoInput) {
    const std::string pressCall = "TestCounters.press";
    struct Case {
        const char* name;
        Ints counts;
        Ints args;                        // button Bi hands press args[i]
        std::vector<std::string> faults;  // each after "Fixture: object '"
    };
    const Case cases[] = {
        {"whole data takes every press", {9, 9}, {0, 1}, {}},
        {"a count outside its range",
         {9, 12},
         {0, 1},
         {"Fixture', TestCounters: field 'counts[1]': 12 is outside 0..9"}},
        {"a button beyond the counts",
         {9, 9},
         {0, 1, 2},
         {"Fixture/B2', Button: field 'onClick': calls TestCounters.press with 2, outside 0..1"}},
        {"a negative button and one beyond, each named",
         {9, 9},
         {-1, 0, 1, 7},
         {"Fixture/B0', Button: field 'onClick': calls TestCounters.press with -1, outside 0..1",
          "Fixture/B3', Button: field 'onClick': calls TestCounters.press with 7, outside 0..1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::forgetLoggedOnce();
        enginetest::LogCapture log;
        freshLevelScene();
        nlohmann::json buttons = nlohmann::json::array();
        for (size_t i = 0; i < c.args.size(); ++i)
            buttons.push_back(testsupport::rowControl("B" + std::to_string(i), static_cast<int>(i), 140, "i/wh_red",
                                                      pressCall, c.args[i]));
        // A binding of another handler, or of the press of another puzzle, is not this
        // puzzle's press: its argument is no fault of this puzzle's.
        buttons.push_back(testsupport::rowControl("Reset", static_cast<int>(c.args.size()), 140, "i/wh_red",
                                                  "TestCounters.reset", 99));
        buttons.push_back({{"name", "Spare"}, {"components", {{{"type", "TestCounters"}, {"counts", Ints(5, 0)}}}}});
        buttons.push_back({{"name", "Other"},
                           {"components",
                            {{{"type", "EventTrigger"},
                              {"onClick",
                               {{{"target", "Spare"}, {"call", "TestCounters.reset"}, {"arg", 99}},
                                {{"target", "Spare"}, {"call", pressCall}, {"arg", 4}}}}}}}});
        const nlohmann::json component = {{"type", "TestCounters"}, {"counts", c.counts}};
        engine::Object* root = addFixture(component, buttons);
        ASSERT_NE(root, nullptr);
        auto* counters = root->getComponent<TestCounters>();
        std::vector<std::string> want;
        for (const std::string& f : c.faults) want.push_back("Fixture: object '" + f);
        EXPECT_EQ(game::dataFaults(*counters), want);
        // --check-assets builds the template on its own, outside the world.
        const nlohmann::json doc = {
            {"name", "Fixture"}, {"components", nlohmann::json::array({component})}, {"children", buttons}};
        std::vector<std::string> errors;
        const std::unique_ptr<engine::Object> built = engine::Loader::build(doc, "fixture", errors);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(game::dataFaultsOfTree(*built), want);

        // Reset through its button, then a press through the button of count 1 and a call of
        // the handler for count 0.
        const Ints before = counters->counts;
        press("Fixture/Reset");
        press("Fixture/B" + std::to_string(std::find(c.args.begin(), c.args.end(), 1) - c.args.begin()));
        counters->press(0);
        if (want.empty()) {
            EXPECT_EQ(counters->counts, (Ints{1, 1}));
            EXPECT_EQ(sounds(), (std::vector<std::string>{"mSoundButton", "mSoundButton", "mSoundPass"}));
            EXPECT_TRUE(counters->isWin);
            continue;
        }
        EXPECT_EQ(counters->counts, before);
        for (const std::string& f : want) {
            SCOPED_TRACE(f);
            expectTakesNoInput(log.lines(), *counters, f);
        }
    }
}

}  // namespace
