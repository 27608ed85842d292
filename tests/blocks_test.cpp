// Block sliding, level 27: how a drag is read, how far a block slides, a gliding block
// counted where it is going (by the other blocks and by the win), the data checks, and the
// level won by its solution through the pointer.

#include "game/puzzles/move/blocks.h"

#include <string>
#include <vector>

#include "engine_support.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Cell = engine::Vec2;

namespace {

struct Block {
    Cell cell;                // its reference cell
    std::vector<Cell> shape;  // its cells round the reference cell
};

class BlocksTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }
    // A w x h grid with blocks K0, K1 ... straight under the fixture's root (the canvas,
    // unscaled); each block stands on its reference cell's centre (no offset). `more` are
    // further children of the root.
    game::SlidingBlocks* board(int w, int h, const std::vector<Block>& blocks,
                               nlohmann::json extra = nlohmann::json::object(),
                               const nlohmann::json& more = nlohmann::json::array()) {
        nlohmann::json kids = nlohmann::json::array(), refs = nlohmann::json::array();
        for (size_t i = 0; i < blocks.size(); ++i) {
            const engine::Vec2 p = game::SlidingBlocks::cellCentre(blocks[i].cell);
            nlohmann::json shape = nlohmann::json::array();
            for (const Cell& c : blocks[i].shape) shape.push_back({c.x, c.y});
            kids.push_back({{"name", "K" + std::to_string(i)},
                            {"pos", {p.x, p.y}},
                            {"size", {190, 114}},
                            {"components",
                             {{{"type", "Image"}, {"picture", "i/gs27_box"}},
                              {{"type", "GS27Obj"}, {"arrOffSet", {0, 0}}, {"arrPos", shape}},
                              {{"type", "EventTrigger"},
                               {"onPointerDown", {{"target", ""}, {"call", "GS27.setDrag"}, {"arg", i}}},
                               {"onPointerUp", {{"target", ""}, {"call", "GS27.setDragUp"}, {"arg", i}}}}}}});
            refs.push_back("K" + std::to_string(i));
        }
        nlohmann::json gs = {{"type", "GS27"},
                             {"inW", w},
                             {"inH", h},
                             {"arrItem", refs},
                             {"arrValue", std::vector<int>(static_cast<size_t>(w * h), 0)},
                             {"arrDir", {{-1, 0}, {1, 0}, {0, 1}, {0, -1}}}};
        gs.update(extra);
        for (const nlohmann::json& k : more) kids.push_back(k);
        engine::Object* root = addFixture(gs, kids);
        return root ? root->getComponent<game::SlidingBlocks>() : nullptr;
    }
    static std::string at(Cell c, float dx = 0, float dy = 0) {
        const engine::Vec2 p = game::SlidingBlocks::cellCentre(c);
        return std::to_string(540 + p.x + dx) + " " + std::to_string(960 - p.y - dy);
    }
    // Presses on cell c and lets go (dx, dy) canvas units away, y up.
    void drag(Cell c, float dx, float dy) {
        script("down " + at(c) + "\nmove " + at(c, dx / 2, dy / 2) + "\nup " + at(c, dx, dy));
    }
    static Cell cellOf(game::SlidingBlocks* gs, int i) {
        return game::SlidingBlocks::cellAt(gs->blocks[static_cast<size_t>(i)]->drawnPoint());
    }
    void drop(game::SlidingBlocks* gs) {
        engine::world().destroy(&gs->object());
        frames(1);
    }
};

const std::vector<Cell> ONE = {{0, 0}};

// A drag is read from press to release: strictly beyond 0.2 world units (38.4 canvas units)
// along its longer axis, a tie read as vertical; a shorter one is silent and moves nothing.
TEST_F(BlocksTest, ADragSlidesTheBlockBeyondAFifthOfAWorldUnit) {
    struct Case {
        float dx, dy;
        Cell to;  // from (1, 1) on an empty 4 x 4 grid
    };
    const Case cases[] = {
        {36, 0, {1, 1}},  {-30, 20, {1, 1}}, {0, -37, {1, 1}}, {41, 10, {3, 1}},   {-41, 30, {0, 1}},
        {20, 41, {1, 3}}, {-5, -41, {1, 0}}, {60, 60, {1, 3}}, {-60, -60, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        game::SlidingBlocks* gs = board(4, 4, {{{1, 1}, ONE}});
        ASSERT_NE(gs, nullptr);
        drag({1, 1}, c.dx, c.dy);
        EXPECT_EQ(sounds(), c.to == Cell(1, 1) ? Sounds{} : Sounds{"mSoundButton"});
        frames(80);
        EXPECT_EQ(cellOf(gs, 0), c.to);
        drop(gs);
    }
}

// A slide goes the whole way, to the edge or the next block; a block that cannot step stays
// and still clicks; a block's cells must all find room. A board with a block standing partly
// off the grid takes no slide at all.
TEST_F(BlocksTest, ABlockSlidesAsFarAsItsCellsFindRoom) {
    // 4 x 4: a 2 x 2 crate at (0, 0); a bar of two at (3, 2)-(3, 3); a box at (2, 0); and a
    // box at (0, 3).
    const std::vector<Block> blocks = {
        {{0, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {{3, 2}, {{0, 0}, {0, 1}}},
        {{2, 0}, ONE},
        {{0, 3}, ONE},
    };
    struct Case {
        int block, dir;
        Cell to;
    };
    const Case cases[] = {
        {0, 1, {0, 0}},  // right: the box at (2, 0) is in the way at once
        {0, 2, {0, 1}},  // up: one row, then the block at (0, 3)
        {2, 1, {3, 0}},  // the box right, to the edge
        {2, 2, {2, 3}},  // the box up the free column, three cells
        {1, 3, {3, 0}},  // the bar down: both its cells must be free
        {3, 1, {2, 3}},  // the top box right: the bar stops it
        {3, 0, {0, 3}},  // the top box left: at the edge already
        {2, 0, {2, 0}},  // the box left into the crate: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.block) + " direction " + std::to_string(c.dir));
        game::SlidingBlocks* gs = board(4, 4, blocks);
        ASSERT_NE(gs, nullptr);
        gs->slide(c.block, c.dir);
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
        frames(120);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cellOf(gs, i), i == c.block ? c.to : blocks[static_cast<size_t>(i)].cell) << "block " << i;
        drop(gs);
    }

    // The top box with a second cell off the grid at (-1, 3): the board takes no drag.
    enginetest::LogCapture log;
    std::vector<Block> offGrid = blocks;
    offGrid[3].shape = {{0, 0}, {-1, 0}};
    game::SlidingBlocks* gs = board(4, 4, offGrid);
    ASSERT_NE(gs, nullptr);
    drag({0, 3}, 100, 0);
    drag({2, 0}, 0, 100);
    frames(120);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cellOf(gs, i), offGrid[static_cast<size_t>(i)].cell) << "block " << i;
    expectTakesNoInput(log.lines(), *gs, "field 'arrItem[3]': starts with a cell off the grid");
}

// While a block glides, the other blocks and the win count it on the cell it is going to. A
// quick drag cannot land a block on a gliding block's landing cell, the crate passing over
// the exit is no win, and a drag of the gliding block itself clicks and changes nothing.
TEST_F(BlocksTest, AGlidingBlockCountsWhereItIsGoing) {
    // 4 x 2: the crate (block 0, one cell) at (0, 0), a box at (3, 1).
    game::SlidingBlocks* gs = board(4, 2, {{{0, 0}, ONE}, {{3, 1}, ONE}});
    ASSERT_NE(gs, nullptr);
    gs->slide(0, 1);  // right, to (3, 0): 600 units, a second of gliding
    frames(18);       // drawn inside (1, 0) now, the exit
    EXPECT_EQ(game::SlidingBlocks::cellAt(gs->blocks[0]->drawnPoint()), Cell(1, 0));
    gs->checkWin();
    EXPECT_FALSE(gs->isWin);
    gs->slide(1, 3);  // the box down onto (3, 0), where the crate is going: blocked
    gs->slide(0, 0);  // the crate itself, still gliding: nothing
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundButton", "mSoundButton"}));
    frames(60);
    EXPECT_EQ(cellOf(gs, 0), Cell(3, 0));
    EXPECT_EQ(cellOf(gs, 1), Cell(3, 1));
    // Back left to the edge, through the exit again: still no win, ever, on the way.
    gs->slide(0, 0);
    for (int f = 0; f < 70; ++f) {
        frames(1);
        gs->checkWin();
        ASSERT_FALSE(gs->isWin) << "frame " << f;
    }
    EXPECT_EQ(cellOf(gs, 0), Cell(0, 0));
}

// A block glides at 600 units a second, and lands exactly on its cells.
TEST_F(BlocksTest, ABlockGlidesAtItsSpeedAndLandsOnItsCells) {
    game::SlidingBlocks* gs = board(4, 2, {{{0, 0}, ONE}});
    ASSERT_NE(gs, nullptr);
    const engine::Vec2 from = gs->blocks[0]->drawnPoint();
    gs->slide(0, 1);  // right, to (3, 0): 600 units
    frames(6);
    EXPECT_NEAR(gs->blocks[0]->drawnPoint().x - from.x, 60.0f, 0.01f);
    EXPECT_EQ(gs->blocks[0]->drawnPoint().y, from.y);
    frames(54);
    EXPECT_FALSE(gs->blocks[0]->gliding());
    EXPECT_EQ(gs->blocks[0]->drawnPoint(), (engine::Vec2{from.x + 600, from.y}));
}

// The crate arrived at the exit wins at the next once-a-second look, not at the slide; then
// the board takes no drag and is silent.
TEST_F(BlocksTest, TheWinComesAtTheNextTick) {
    game::SlidingBlocks* gs = board(4, 1, {{{3, 0}, ONE}, {{0, 0}, ONE}});
    ASSERT_NE(gs, nullptr);
    frames(30);       // half a second into the first second
    gs->slide(0, 0);  // left to (1, 0), stopped by the box at (0, 0)
    frames(20);
    EXPECT_FALSE(gs->isWin);
    frames(12);  // the tick at one second
    EXPECT_TRUE(gs->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundPass"}));
    drag({1, 0}, 100, 0);
    EXPECT_TRUE(sounds().empty());
    frames(60);
    EXPECT_EQ(cellOf(gs, 0), Cell(1, 0));
}

// Level 27's kept solution, drags from its start: not won before the last slide, won at the
// tick after it; a drag after the win changes nothing; the panel follows.
TEST_F(BlocksTest, SolutionWinsThroughThePointer) {
    auto* gs = startPuzzle<game::SlidingBlocks>(27);
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(playSolution(27), (Sounds{"mSoundButton", "mSoundPass"}));
    EXPECT_EQ(cellOf(gs, 0), Cell(1, 0));
    // The crate, left: the two cells beside it are free, so a live board would slide it.
    const engine::Vec2 before = gs->blocks[0]->object().anchoredPosition;
    script("drag 540 1238 440 1238 0.2");
    EXPECT_TRUE(sounds().empty());
    script("wait 1");
    EXPECT_EQ(gs->blocks[0]->object().anchoredPosition, before);
    expectWonThenPanelAfter(3);
}

TEST_F(BlocksTest, DataCheckNamesBlocksOffTheirCellsOrOnEachOther) {
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        nlohmann::json extra;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"sound", {{{0, 0}, {{0, 0}, {1, 0}}}, {{2, 2}, ONE}}, nlohmann::json::object(), {}},
        {"two blocks on one cell",
         {{{0, 0}, {{0, 0}, {1, 0}}}, {{1, 0}, ONE}},
         nlohmann::json::object(),
         {"arrItem[1]"}},
        {"a cell off the grid", {{{3, 3}, {{0, 0}, {0, 1}}}}, nlohmann::json::object(), {"arrItem[0]"}},
        {"directions out of order", {{{0, 0}, ONE}}, {{"arrDir", {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}}, {"arrDir"}},
        {"a short occupancy grid", {{{0, 0}, ONE}}, {{"arrValue", {0, 0, 0}}}, {"arrValue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::SlidingBlocks* gs = board(4, 4, c.blocks, c.extra);
        ASSERT_NE(gs, nullptr);
        EXPECT_TRUE(testsupport::faultsName(game::dataFaults(*gs), c.faults));
        drop(gs);
    }
    // An offset that does not reach a cell's centre.
    game::SlidingBlocks* gs = board(4, 4, {{{1, 1}, ONE}});
    ASSERT_NE(gs, nullptr);
    gs->blocks[0]->offset = {40, 0};
    EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*gs), "no cell's centre"));
    drop(gs);

    // A control that hands the board a block it does not have, on a press or on a let-go.
    for (const char* handler : {"setDrag", "setDragUp"})
        for (int arg : {-1, 2}) {
            const std::string call = std::string("GS27.") + handler;
            SCOPED_TRACE(call + " " + std::to_string(arg));
            const nlohmann::json stray = {
                {"name", "Stray"},
                {"size", {100, 100}},
                {"components", {{{"type", "Button"}, {"onClick", {{"target", ""}, {"call", call}, {"arg", arg}}}}}}};
            gs = board(4, 4, {{{0, 0}, ONE}, {{2, 2}, ONE}}, nlohmann::json::object(), nlohmann::json::array({stray}));
            ASSERT_NE(gs, nullptr);
            const std::string fault = "object 'Fixture/Stray', Button: field 'onClick': calls " + call + " with " +
                                      std::to_string(arg) + ", outside 0..1";
            EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*gs), fault.c_str()));
            drop(gs);
        }

    EXPECT_NE(startCheckedPuzzle<game::SlidingBlocks>(27), nullptr);
}

}  // namespace
