// The puzzle kit: grids, the glide step, "every value equals its answer", and the data
// checks a puzzle runs on its template when it wakes.

#include "game/puzzles/kit.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "game/puzzles/tap/wheels.h"
#include "support.h"

namespace {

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

}  // namespace
