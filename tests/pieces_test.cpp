// Pieces dragged over a board: the drag and its grab offset, the cell a piece belongs to,
// the three win rules on small boards, and levels 21, 24 and 34 checked and won on their
// real templates.

#include "game/puzzles/draw/pieces.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine_support.h"
#include "game/effects/look_cues.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using engine::Vec2;

namespace {

// A fixture's frame is the canvas: local (x, y) is script point (540 + x, 960 - y).
std::string at(Vec2 local) {
    return std::to_string(static_cast<int>(540 + local.x)) + " " + std::to_string(static_cast<int>(960 - local.y));
}

// Down at `from`, one move a frame through `via`, up at the last of them.
std::string dragLines(Vec2 from, const std::vector<Vec2>& via) {
    std::string s = "down " + at(from) + "\n";
    for (Vec2 p : via) s += "move " + at(p) + "\n";
    return s + "up " + at(via.back()) + "\n";
}

// A piece of `type` at `pos` with one 100 x 100 tile per cell centre in `tiles`, its drag
// and release (and tap) bound to `puzzle`'s handlers with `index`.
nlohmann::json piece(const std::string& name, nlohmann::json component, Vec2 pos, const std::vector<Vec2>& tiles,
                     const std::string& puzzle, const char* move, const char* up, int index,
                     const char* tap = nullptr) {
    nlohmann::json trigger = {{"type", "EventTrigger"},
                              {"onDrag", {{"target", ""}, {"call", puzzle + "." + move}, {"arg", index}}},
                              {"onEndDrag", {{"target", ""}, {"call", puzzle + "." + up}, {"arg", index}}}};
    if (tap) {
        trigger["onClick"] = {{"target", ""}, {"call", puzzle + "." + tap}, {"arg", index}};
        trigger["clickAfterDrag"] = false;  // as level 24's pieces: a drop is no tap
    }
    nlohmann::json children = nlohmann::json::array();
    for (size_t k = 0; k < tiles.size(); ++k)
        children.push_back(
            {{"name", "Tile" + std::to_string(k)},
             {"pos", {tiles[k].x, tiles[k].y}},
             {"size", {100, 100}},
             {"components", {{{"type", "Image"}, {"picture", "i/gs34_tile_a"}, {"raycastTarget", true}}}}});
    return {{"name", name},
            {"pos", {pos.x, pos.y}},
            {"size", {300, 300}},
            {"components", {component, trigger}},
            {"children", children}};
}

// A one-cell piece of level 24's kind: it lays `value` on the candidate that each rotation
// turns its tile onto (its tile is 80 units left of and below its centre).
nlohmann::json valuePiece(const std::string& name, Vec2 pos, int value, int index) {
    return piece(name,
                 {{"type", "GS24Obj"},
                  {"arrPos", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                  {"arrDir0", {value, 0, 0, 0}},
                  {"arrDir1", {0, value, 0, 0}},
                  {"arrDir2", {0, 0, 0, value}},
                  {"arrDir3", {0, 0, value, 0}}},
                 pos, {{-80, -80}}, "GS24", "processTouchEnter", "processTouchUp", index, "processSel");
}

class PiecesTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }
    template <class T>
    T* fixture(const nlohmann::json& component, const nlohmann::json& pieces) {
        engine::Object* root = addFixture(component, pieces);
        return root ? root->getComponent<T>() : nullptr;
    }
    Vec2 pos(const std::string& name) { return find("Fixture/" + name)->anchoredPosition; }
    void drag(Vec2 from, const std::vector<Vec2>& via) { script(dragLines(from, via)); }
};

// ---- the drag, the same for every piece ------------------------------------------------------

TEST_F(PiecesTest, ADraggedPieceIsHeldWhereTheFingerTookIt) {
    struct Case {
        const char* name;
        nlohmann::json puzzle, piece;
        Vec2 start, tile;  // where the piece starts, and its tile's centre from its own
    };
    const char *move = "processTouchEnter", *up = "processTouchUp";
    // Every drop here is off the grids and far from the 21 piece's place, so nothing lands.
    const Case cases[] = {
        {"GS24",
         {{"type", "GS24"}, {"inW", 1}, {"inH", 1}, {"arrMa", {0}}, {"arrMaAnswer", {9}}, {"arrObj", {"P"}}},
         valuePiece("P", {80, 80}, 1, 0),
         {80, 80},
         {-80, -80}},
        {"GS34",
         {{"type", "GS34"}, {"inW", 1}, {"inH", 1}, {"arrMa", {0}}, {"arrItem", {"P"}}},
         piece("P", {{"type", "GS34Item"}, {"arrPos", {{0, 0}}}}, {0, 0}, {{0, 0}}, "GS34", "setDrag", "setDragUp", 0),
         {0, 0},
         {0, 0}},
        // A level-21 piece's authored position is its place; it starts at mPosBegin.
        {"GS21",
         {{"type", "GS21"}, {"arrMove", {"P"}}},
         piece("P", {{"type", "GS21Move"}, {"mPosBegin", {0, 0}}}, {-300, 300}, {{0, 0}}, "GS21", move, up, 0),
         {0, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        auto* puzzle = fixture<game::Puzzle>(c.puzzle, nlohmann::json::array({c.piece}));
        ASSERT_NE(puzzle, nullptr);
        ASSERT_EQ(pos("P"), c.start);
        const Vec2 t = c.start + c.tile;
        // Pressed 20 units right of its tile's centre: a drift within the touch slop moves nothing.
        script("down " + at(t + Vec2{20, 0}) + "\nmove " + at(t + Vec2{30, 10}) + "\n");
        EXPECT_EQ(pos("P"), c.start);
        // Past the slop the piece follows, held at the point the finger took it: its first
        // drag too.
        script("move " + at(t + Vec2{60, 60}) + "\n");
        EXPECT_EQ(pos("P"), (c.start + Vec2{40, 60}));
        script("move " + at(t + Vec2{160, 60}) + "\nup " + at(t + Vec2{160, 60}));
        const Vec2 dropped = c.start + Vec2{140, 60};
        EXPECT_EQ(pos("P"), dropped);
        EXPECT_EQ(sounds(), Sounds{"mSoundNumber"});
        // And so is every later drag.
        const Vec2 t2 = dropped + c.tile;
        drag(t2 + Vec2{30, -10}, {t2 + Vec2{50, 10}, t2 + Vec2{150, 210}});
        EXPECT_EQ(pos("P"), (dropped + Vec2{120, 220}));
        // A tap is no drop: it moves nothing and sounds nothing.
        sounds();
        script("tap " + at(dropped + Vec2{120, 220} + c.tile));
        EXPECT_EQ(pos("P"), (dropped + Vec2{120, 220}));
        EXPECT_TRUE(sounds().empty());
    }
}

// On its release a piece glides onto the cells it is judged in, or onto its place when it is
// dropped near it; it is judged there at once, and a piece that lands nowhere stays put.
TEST_F(PiecesTest, ADroppedPieceLandsWhereItCounts) {
    struct Case {
        const char* name;
        nlohmann::json puzzle, piece;
        Vec2 start, tile;  // where the piece starts, and its tile's centre from its own
        Vec2 drop;         // where the drag leaves it
        Vec2 landed;       // where it comes to rest
        bool wins;
    };
    const char *move = "processTouchEnter", *up = "processTouchUp";
    // Level 24's kind: a 2 x 1 grid that wants the piece on cell (1, 0).
    const nlohmann::json gs24 = {{"type", "GS24"},        {"inW", 2},       {"inH", 1}, {"arrMa", {0, 0}},
                                 {"arrMaAnswer", {0, 1}}, {"arrObj", {"P"}}};
    const Vec2 on24 = game::TurningPieces::positionOf({1, 0});
    const Vec2 start24{0, -400};
    // Level 34's kind: a single cell that the piece fills.
    const nlohmann::json gs34 = {{"type", "GS34"}, {"inW", 1}, {"inH", 1}, {"arrMa", {0}}, {"arrItem", {"P"}}};
    const nlohmann::json piece34 = piece("P", {{"type", "GS34Item"}, {"arrPos", {{0, 0}}}}, {0, -400}, {{0, 0}}, "GS34",
                                         "setDrag", "setDragUp", 0);
    const Vec2 on34 = game::PackingBoard::cellCentre(0, 0);
    // Level 21's kind: a piece whose place is (0, 0).
    const nlohmann::json gs21 = {{"type", "GS21"}, {"arrMove", {"P"}}};
    const nlohmann::json piece21 =
        piece("P", {{"type", "GS21Move"}, {"mPosBegin", {0, -400}}}, {0, 0}, {{0, 0}}, "GS21", move, up, 0);
    const Case cases[] = {
        {"24: past its cell's centre",
         gs24,
         valuePiece("P", start24, 1, 0),
         start24,
         {-80, -80},
         on24 + Vec2{50, 40},
         on24,
         true},
        {"24: short of its cell's centre",
         gs24,
         valuePiece("P", start24, 1, 0),
         start24,
         {-80, -80},
         on24 - Vec2{70, 60},
         on24,
         true},
        {"24: on the wrong cell",
         gs24,
         valuePiece("P", start24, 1, 0),
         start24,
         {-80, -80},
         game::TurningPieces::positionOf({0, 0}) + Vec2{60, -30},
         game::TurningPieces::positionOf({0, 0}),
         false},
        {"24: wholly off the grid",
         gs24,
         valuePiece("P", start24, 1, 0),
         start24,
         {-80, -80},
         {300, 300},
         {300, 300},
         false},
        {"34: off its cell's centre", gs34, piece34, {0, -400}, {0, 0}, on34 + Vec2{40, -45}, on34, true},
        {"34: off the grid", gs34, piece34, {0, -400}, {0, 0}, {200, 100}, {200, 100}, false},
        {"21: 59 units from its place", gs21, piece21, {0, -400}, {0, 0}, {59, 0}, {0, 0}, true},
        {"21: 42 and 42 units from its place", gs21, piece21, {0, -400}, {0, 0}, {42, -42}, {0, 0}, true},
        {"21: 60 units from its place", gs21, piece21, {0, -400}, {0, 0}, {0, 60}, {0, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        auto* puzzle = fixture<game::Puzzle>(c.puzzle, nlohmann::json::array({c.piece}));
        ASSERT_NE(puzzle, nullptr);
        const Vec2 t = c.start + c.tile, by = c.drop - c.start;
        drag(t, {t + by * 0.5f, t + by});
        // Judged where it lands, at the release.
        EXPECT_EQ(puzzle->isWin, c.wins);
        EXPECT_EQ(sounds(), c.wins ? (Sounds{"mSoundNumber", "mSoundPass"}) : Sounds{"mSoundNumber"});
        // A glide, not a jump: a frame after the release it is on its way.
        if (c.landed != c.drop) {
            EXPECT_NE(pos("P"), c.landed);
            EXPECT_LT(engine::distance(pos("P"), c.landed), engine::distance(c.drop, c.landed));
        }
        script("wait 0.25");
        EXPECT_EQ(pos("P"), c.landed);
    }
}

// ---- PackingBoard: packing -------------------------------------------------------------------

TEST_F(PiecesTest, PackingCellsCountFromTheGridCorner) {
    struct Case {
        float local;
        float cell;
    };
    // The grid's corner is at -350, cells 100 wide.
    const Case cases[] = {{-350, 0}, {-351, -1}, {-449, -1}, {-451, -2}, {-251, 0}, {-250, 1}, {149, 4}, {150, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::PackingBoard::cellAt({c.local, c.local}).x, c.cell) << c.local;
        EXPECT_EQ(game::PackingBoard::cellAt({0, c.local}).y, c.cell) << c.local;
    }
    EXPECT_EQ(game::PackingBoard::cellAt(game::PackingBoard::cellCentre(2, 4)), (Vec2{2, 4}));
}

TEST_F(PiecesTest, PackingWinsOnlyWithEveryCellInsideFreeAndOnce) {
    // A 3 x 2 grid: a vertical domino, an L of three and a single cell, placed by their cells.
    // With cell (2, 1) blocked the pieces bring one cell more than are free: that board can
    // never be won, so it takes no input at all, wherever its pieces lie.
    struct Case {
        const char* name;
        bool blocked;  // cell (2, 1) blocked
        Vec2 single;   // the single cell's cell
        Vec2 lCell;    // the L's reference cell
        bool wins;
    };
    const Case cases[] = {
        {"every free cell once", false, {2, 1}, {1, 0}, true},
        {"the single on the blocked cell", true, {2, 1}, {1, 0}, false},
        {"the single off the grid, every free cell covered", true, {3, 1}, {1, 0}, false},
        {"the single on the domino, every free cell covered", true, {0, 0}, {1, 0}, false},
        {"the L over the domino", false, {2, 1}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        engine::forgetLoggedOnce();  // each case's refusal is logged afresh
        enginetest::LogCapture log;
        nlohmann::json board = {0, 0, 0, 0, 0, c.blocked ? -1 : 0};
        auto centre = [](Vec2 cell) {
            return game::PackingBoard::cellCentre(static_cast<int>(cell.x), static_cast<int>(cell.y));
        };
        auto* gs34 = fixture<game::PackingBoard>(
            {{"type", "GS34"}, {"inW", 3}, {"inH", 2}, {"arrMa", board}, {"arrItem", {"Domino", "L", "Single"}}},
            {piece("Domino", {{"type", "GS34Item"}, {"arrPos", {{0, 0}, {0, 1}}}}, centre({0, 0}), {{0, 0}, {0, 100}},
                   "GS34", "setDrag", "setDragUp", 0),
             piece("L", {{"type", "GS34Item"}, {"arrPos", {{0, 0}, {1, 0}, {0, 1}}}}, centre(c.lCell),
                   {{0, 0}, {100, 0}, {0, 100}}, "GS34", "setDrag", "setDragUp", 1),
             piece("Single", {{"type", "GS34Item"}, {"arrPos", {{0, 0}}}}, centre(c.single) + Vec2{40, -40}, {{0, 0}},
                   "GS34", "setDrag", "setDragUp", 2)});
        ASSERT_NE(gs34, nullptr);
        gs34->checkWin();
        EXPECT_EQ(gs34->isWin, c.wins);
        if (!c.blocked) continue;
        // A drag of the single moves nothing, silently.
        sounds();
        const Vec2 single = pos("Single");
        drag(single, {single + Vec2{60, 0}, single + Vec2{120, 0}});
        EXPECT_EQ(pos("Single"), single);
        expectTakesNoInput(log.lines(), *gs34, "field 'arrItem': the pieces have 6 cells for 5 free cells");
    }
}

TEST_F(PiecesTest, PackingDropThatFillsTheGridWinsAndLaterDragsDoNothing) {
    auto* gs34 = fixture<game::PackingBoard>(
        {{"type", "GS34"}, {"inW", 2}, {"inH", 1}, {"arrMa", {0, 0}}, {"arrItem", {"A", "B"}}},
        {piece("A", {{"type", "GS34Item"}, {"arrPos", {{0, 0}}}}, game::PackingBoard::cellCentre(0, 0), {{0, 0}},
               "GS34", "setDrag", "setDragUp", 0),
         piece("B", {{"type", "GS34Item"}, {"arrPos", {{0, 0}}}}, {200, -400}, {{0, 0}}, "GS34", "setDrag", "setDragUp",
               1)});
    const Vec2 target = game::PackingBoard::cellCentre(1, 0);
    drag({200, -400}, {{150, -300}, target});
    EXPECT_TRUE(gs34->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundPass"}));
    drag(target, {target + Vec2{0, 100}, target + Vec2{0, 300}});
    EXPECT_EQ(pos("B"), target);
    EXPECT_TRUE(sounds().empty());
}

// ---- PiecesToPlaces: pieces to their places --------------------------------------------------

TEST_F(PiecesTest, PlacedMeansStrictlyCloserThanTwentyUnits) {
    struct Case {
        Vec2 second;  // where the second piece is dropped; its place is (200, 0)
        bool wins;
    };
    const Case cases[] = {
        {{200, 0}, true}, {{219.9f, 0}, true}, {{220, 0}, false}, {{212, 16}, false}, {{212, 15.9f}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.second.x) + ", " + std::to_string(c.second.y));
        freshLevelScene();
        auto* gs21 =
            fixture<game::PiecesToPlaces>({{"type", "GS21"}, {"arrMove", {"K0", "K1"}}},
                                          {piece("K0", {{"type", "GS21Move"}, {"mPosBegin", {-300, -500}}}, {0, 0},
                                                 {{0, 0}}, "GS21", "processTouchEnter", "processTouchUp", 0),
                                           piece("K1", {{"type", "GS21Move"}, {"mPosBegin", {300, -500}}}, {200, 0},
                                                 {{0, 0}}, "GS21", "processTouchEnter", "processTouchUp", 1)});
        ASSERT_NE(gs21, nullptr);
        EXPECT_EQ(pos("K0"), (Vec2{-300, -500}));
        // The first piece goes home by a drag, taken 10 and 20 units off its middle.
        drag({-290, -480}, {{10, 20}, {10, 20}});
        EXPECT_EQ(pos("K0"), (Vec2{0, 0}));
        EXPECT_FALSE(gs21->isWin);
        find("Fixture/K1")->anchoredPosition = c.second;
        gs21->checkWin();
        EXPECT_EQ(gs21->isWin, c.wins);
    }
}

// ---- the real levels -------------------------------------------------------------------------

// The packings of a grid by its pieces, each piece once, where it may go in one piece
// (every cell inside, free and not yet covered): counted by search.
int packings(const game::PackingBoard& gs34) {
    const game::Grid grid{gs34.columns, gs34.rows};
    std::vector<int> cells = gs34.board;
    std::function<int(size_t)> place = [&](size_t i) -> int {
        if (i == gs34.pieces.size()) {
            for (int v : cells)
                if (v == 0) return 0;
            return 1;
        }
        int found = 0;
        const game::PackingPiece& item = *gs34.pieces[i];
        for (int r = -2; r < grid.h + 2; ++r)
            for (int c = -2; c < grid.w + 2; ++c) {
                bool fits = true;
                for (Vec2 off : item.arrPos) {
                    const Vec2 p = Vec2{static_cast<float>(c), static_cast<float>(r)} + off;
                    fits = fits && grid.isInMatrix(p) && cells[static_cast<size_t>(grid.index(p))] == 0;
                }
                if (!fits) continue;
                for (Vec2 off : item.arrPos) cells[static_cast<size_t>(grid.index(Vec2{float(c), float(r)} + off))] = 1;
                found += place(i + 1);
                for (Vec2 off : item.arrPos) cells[static_cast<size_t>(grid.index(Vec2{float(c), float(r)} + off))] = 0;
            }
        return found;
    };
    return place(0);
}

TEST_F(PiecesTest, PackingLevelHasOnePackingAndIsWonByItsSolution) {
    auto* gs34 = startCheckedPuzzle<game::PackingBoard>(34);
    ASSERT_NE(gs34, nullptr);
    EXPECT_EQ(packings(*gs34), 1);
    // Every piece starts off the grid.
    for (auto& item : gs34->pieces) {
        const Vec2 cell = game::PackingBoard::cellAt(item->getPoint());
        EXPECT_FALSE(game::Grid({gs34->columns, gs34->rows}).isInMatrix(cell)) << item->object().name;
    }
    // The solution lets each piece go a little off its cells: the won board shows them on.
    EXPECT_EQ(playSolution(34), (Sounds{"mSoundNumber", "mSoundPass"}));
    for (auto& item : gs34->pieces) {
        const Vec2 cell = game::PackingBoard::cellAt(item->getPoint());
        EXPECT_EQ(item->position() + item->pOffset, game::PackingBoard::cellCentre(int(cell.x), int(cell.y)))
            << item->object().name;
    }
    expectWonThenPanelAfter(4);
}

// Level 34 marks every cell covered twice, over the pieces: the green piece dropped where
// the orange one lies covers three of its cells and the blocked centre; in the middle of a
// drag nothing is marked, and the won board shows no mark.
TEST_F(PiecesTest, PackingLevelMarksCellsCoveredTwice) {
    auto* gs34 = startCheckedPuzzle<game::PackingBoard>(34);
    ASSERT_NE(gs34, nullptr);
    engine::Object* overlap = find("GS34/Pack/Overlap");
    ASSERT_NE(overlap, nullptr);
    auto* marks = overlap->getComponent<game::DoubleCoverMarks>();
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(testsupport::noFault(game::dataFaults(*marks)));
    ASSERT_EQ(marks->arrMark.size(), 25u);
    // Drawn over every piece: the marks come after them among the pack's children.
    for (auto& item : gs34->pieces)
        EXPECT_LT(item->object().siblingIndex(), overlap->siblingIndex()) << item->object().name;
    auto shown = [&] {
        std::set<int> cells;
        for (size_t i = 0; i < marks->arrMark.size(); ++i)
            if (marks->arrMark[i]->activeSelf()) cells.insert(static_cast<int>(i));
        return cells;
    };
    frames(1);
    EXPECT_TRUE(shown().empty());
    const std::string orange = "down 692 1150\nmove 700 1000\nmove 560 880\nmove 460 750\nup 460 750\nwait 0.3\n";
    script(orange);
    EXPECT_TRUE(shown().empty()) << "a piece alone on free cells";
    // The green piece taken to the orange one's cell and held there: not yet counted.
    script("down 290 1130\nmove 400 900\nmove 450 780\nmove 460 750\nframes 2\n");
    EXPECT_TRUE(shown().empty()) << "a piece in the middle of its drag";
    script("up 460 750\nwait 0.3\n");
    EXPECT_EQ(shown(), (std::set<int>{2, 5, 6, 12}));
    EXPECT_FALSE(gs34->isWin);
    // Taken away again to its own place, the marks go.
    script("down 460 750\nmove 500 700\nmove 605 595\nup 605 595\nwait 0.3\n");
    EXPECT_TRUE(shown().empty());
    startLevel(34);
    playSolution(34);
    marks = find("GS34/Pack/Overlap")->getComponent<game::DoubleCoverMarks>();
    EXPECT_TRUE(shown().empty());
}

TEST_F(PiecesTest, KeyLevelStartsScatteredAndIsWonByItsSolution) {
    auto* gs21 = startCheckedPuzzle<game::PiecesToPlaces>(21);
    ASSERT_NE(gs21, nullptr);
    ASSERT_EQ(gs21->pieces.size(), 4u);
    for (auto& m : gs21->pieces) EXPECT_FALSE(m->isWin()) << m->object().name;
    // The solution lets each piece go 40 to 50 units off its place: each glides onto it.
    EXPECT_EQ(playSolution(21), (Sounds{"mSoundNumber", "mSoundPass"}));
    for (auto& m : gs21->pieces) EXPECT_EQ(m->position(), m->place()) << m->object().name;
    expectWonThenPanelAfter(4);
}

// ---- TurningPieces: pieces that lay values ---------------------------------------------------

TEST_F(PiecesTest, ValuePieceBelongsToTheCellWhoseCentreItIsOnOrJustPast) {
    struct Case {
        Vec2 anchored;
        Vec2 cell;
    };
    // On each axis, the cell whose centre is at the piece's position or less than 160
    // units before it.
    const Vec2 c11 = game::TurningPieces::cellCentre(1, 1);
    const Case cases[] = {
        {c11, {1, 1}},
        {c11 - Vec2{1, 0}, {0, 1}},
        {c11 - Vec2{0, 1}, {1, 0}},
        {c11 + Vec2{159, 159}, {1, 1}},
        {c11 + Vec2{160, 0}, {2, 1}},
        {game::TurningPieces::cellCentre(0, 0) - Vec2{1, 0}, {-1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::TurningPieces::gridPointOf(c.anchored), c.cell) << c.anchored.x << ", " << c.anchored.y;
}

TEST_F(PiecesTest, LaterValuePieceDecidesASharedCellAndCellsOffTheGridDrop) {
    struct Case {
        const char* name;
        Vec2 first, second;  // grid points
        std::vector<int> grid;
    };
    const Case cases[] = {
        {"each on its own cell", {0, 0}, {1, 0}, {1, 2, 0, 0}},
        {"on one cell, the later wins", {1, 0}, {1, 0}, {0, 2, 0, 0}},
        {"off the grid", {-1, 0}, {3, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        auto where = [](Vec2 g) {
            return game::TurningPieces::cellCentre(static_cast<int>(g.x), static_cast<int>(g.y)) + Vec2{80, 80};
        };
        auto* gs24 = fixture<game::TurningPieces>(
            {{"type", "GS24"},
             {"inW", 2},
             {"inH", 2},
             {"arrMa", {0, 0, 0, 0}},
             {"arrMaAnswer", {9, 9, 9, 9}},
             {"arrObj", {"A", "B"}}},
            {valuePiece("A", where(c.first), 1, 0), valuePiece("B", where(c.second), 2, 1)});
        ASSERT_NE(gs24, nullptr);
        gs24->checkWin();
        EXPECT_EQ(gs24->board, c.grid);
    }
}

TEST_F(PiecesTest, TapTurnsAndCanWinButNotThePieceBeingDragged) {
    // The answer wants the piece's value on its second candidate: one quarter turn.
    auto* gs24 = fixture<game::TurningPieces>(
        {{"type", "GS24"}, {"inW", 2}, {"inH", 1}, {"arrMa", {0, 0}}, {"arrMaAnswer", {0, 1}}, {"arrObj", {"A"}}},
        nlohmann::json::array({valuePiece("A", game::TurningPieces::cellCentre(0, 0) + Vec2{80, 80}, 1, 0)}));
    auto* obj = find("Fixture/A")->getComponent<game::TurningPiece>();
    const Vec2 tile = game::TurningPieces::cellCentre(0, 0);
    // Held and dragged, the piece does not turn when tapped meanwhile; the drop is no tap.
    script("down " + at(tile) + "\nmove " + at(tile + Vec2{0, 30}) + "\n");
    gs24->turn(0);
    EXPECT_EQ(obj->rotationIndex(), 0);
    script("move " + at(tile) + "\nup " + at(tile) + "\n");
    EXPECT_EQ(obj->rotationIndex(), 0);
    EXPECT_EQ(sounds(), Sounds{"mSoundNumber"});
    EXPECT_FALSE(gs24->isWin);
    // A tap turns it a quarter turn anticlockwise, silently, and this turn wins.
    const Vec2 at0 = pos("A");
    script("tap " + at(at0 - Vec2{80, 80}));
    EXPECT_EQ(obj->rotationIndex(), 1);
    EXPECT_EQ(find("Fixture/A")->rotation, 90);
    EXPECT_EQ(pos("A"), at0);
    EXPECT_TRUE(gs24->isWin);
    EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
    // After the win nothing turns or moves.
    gs24->turn(0);
    const Vec2 turnedTile = at0 + Vec2{80, -80};
    drag(turnedTile, {turnedTile + Vec2{0, 50}, turnedTile + Vec2{0, 200}});
    EXPECT_EQ(obj->rotationIndex(), 1);
    EXPECT_EQ(pos("A"), at0);
}

// What the boards' rules read plainly: a piece's control hands its own index, the grids hold
// one value a cell, and a piece with faults of its own keeps its board from play.
TEST_F(PiecesTest, DataCheckNamesWhatTheBoardsWouldReadBeyond) {
    const char *move = "processTouchEnter", *up = "processTouchUp";
    nlohmann::json fifth = valuePiece("P", {80, 80}, 1, 0);
    fifth["components"][0]["arrPos"].push_back({2, 2});
    struct Case {
        const char* name;
        nlohmann::json puzzle, piece;
        const char* fault;
    };
    const Case cases[] = {
        {"a value piece that drags another",
         {{"type", "GS24"}, {"inW", 1}, {"inH", 1}, {"arrMa", {0}}, {"arrMaAnswer", {1}}, {"arrObj", {"P"}}},
         valuePiece("P", {80, 80}, 1, 1),
         "object 'Fixture/P', EventTrigger: field 'onDrag': calls GS24.processTouchEnter with 1, outside 0..0"},
        {"a value grid longer than the board",
         {{"type", "GS24"}, {"inW", 1}, {"inH", 1}, {"arrMa", {0, 0}}, {"arrMaAnswer", {1}}, {"arrObj", {"P"}}},
         valuePiece("P", {80, 80}, 1, 0),
         "'arrMa': has 2 entries, needs 1"},
        {"an answer longer than the board",
         {{"type", "GS24"}, {"inW", 1}, {"inH", 1}, {"arrMa", {0}}, {"arrMaAnswer", {1, 0}}, {"arrObj", {"P"}}},
         valuePiece("P", {80, 80}, 1, 0),
         "'arrMaAnswer': has 2 entries, needs 1"},
        {"a value piece with a fifth candidate",
         {{"type", "GS24"}, {"inW", 1}, {"inH", 1}, {"arrMa", {0}}, {"arrMaAnswer", {1}}, {"arrObj", {"P"}}},
         fifth,
         "'arrObj[0]': has faults of its own"},
        {"a packing grid longer than the board",
         {{"type", "GS34"}, {"inW", 1}, {"inH", 1}, {"arrMa", {0, -1}}, {"arrItem", {"P"}}},
         piece("P", {{"type", "GS34Item"}, {"arrPos", {{0, 0}}}}, {0, 0}, {{0, 0}}, "GS34", "setDrag", "setDragUp", 0),
         "'arrMa': has 2 entries, needs 1"},
        {"a piece that lets go of another",
         {{"type", "GS21"}, {"arrMove", {"P"}}},
         piece("P", {{"type", "GS21Move"}, {"mPosBegin", {0, 0}}}, {-300, 300}, {{0, 0}}, "GS21", move, up, 3),
         "field 'onEndDrag': calls GS21.processTouchUp with 3, outside 0..0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        auto* puzzle = fixture<game::Puzzle>(c.puzzle, nlohmann::json::array({c.piece}));
        ASSERT_NE(puzzle, nullptr);
        EXPECT_TRUE(testsupport::someFault(game::dataFaults(*puzzle), c.fault));
    }
}

TEST_F(PiecesTest, RotationListsThatDoNotTurnWithThePictureAreFaults) {
    nlohmann::json p = valuePiece("A", {0, 0}, 1, 0);
    p["components"][0]["arrDir2"] = {0, 0, 1, 0};  // laid where the picture's third turn is not
    fixture<game::TurningPieces>(
        {{"type", "GS24"}, {"inW", 2}, {"inH", 1}, {"arrMa", {0, 0}}, {"arrMaAnswer", {0, 1}}, {"arrObj", {"A"}}},
        nlohmann::json::array({p}));
    const std::vector<std::string> faults = game::dataFaults(*find("Fixture/A")->getComponent<game::TurningPiece>());
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("does not turn with the picture"), std::string::npos) << faults[0];
}

// The placements of a value board that give its answer: (rotation, grid point) for each
// piece, searched from the last piece back, since a later piece decides a shared cell.
// Piece `unturned` (when given) is tried in its starting rotation only.
int valueSolutions(const game::TurningPieces& gs24, int unturned = -1) {
    const game::Grid grid{gs24.columns, gs24.rows};
    std::vector<int> decided(static_cast<size_t>(grid.count()), 0);  // covered by a later piece
    std::function<int(int)> place = [&](int i) -> int {
        if (i < 0) {
            for (int c = 0; c < grid.count(); ++c)
                if (!decided[static_cast<size_t>(c)] && gs24.answer[static_cast<size_t>(c)] != 0) return 0;
            return 1;
        }
        const game::TurningPiece& obj = *gs24.pieces[static_cast<size_t>(i)];
        const std::vector<int>* lists[4] = {&obj.arrDir0, &obj.arrDir1, &obj.arrDir2, &obj.arrDir3};
        int found = 0;
        bool triedNothing = false;  // every placement wholly off the grid is one and the same
        for (int r = 0; r < (i == unturned ? 1 : 4); ++r)
            for (int gy = -2; gy < grid.h + 1; ++gy)
                for (int gx = -2; gx < grid.w + 1; ++gx) {
                    std::vector<int> mine;
                    bool fits = true;
                    for (size_t k = 0; k < 4 && fits; ++k) {
                        const int v = (*lists[r])[k];
                        const Vec2 c = Vec2{float(gx), float(gy)} + obj.arrPos[k];
                        if (v == 0 || !grid.isInMatrix(c)) continue;
                        const int idx = grid.index(c);
                        if (decided[static_cast<size_t>(idx)]) continue;
                        fits = gs24.answer[static_cast<size_t>(idx)] == v;
                        mine.push_back(idx);
                    }
                    if (!fits) continue;
                    bool lays = false;
                    for (size_t k = 0; k < 4; ++k)
                        lays = lays ||
                               ((*lists[r])[k] != 0 && grid.isInMatrix(Vec2{float(gx), float(gy)} + obj.arrPos[k]));
                    if (!lays && std::exchange(triedNothing, true)) continue;
                    for (int idx : mine) decided[static_cast<size_t>(idx)] = 1;
                    found += place(i - 1);
                    for (int idx : mine) decided[static_cast<size_t>(idx)] = 0;
                }
        return found;
    };
    return place(static_cast<int>(gs24.pieces.size()) - 1);
}

TEST_F(PiecesTest, ValueLevelHasOneFitAndIsWonByItsSolution) {
    auto* gs24 = startCheckedPuzzle<game::TurningPieces>(24);
    ASSERT_NE(gs24, nullptr);
    EXPECT_EQ(valueSolutions(*gs24), 1);
    // Every L starts turned away from the way it fits.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(valueSolutions(*gs24, i), 0) << "piece " << i;
    // The solution lets each piece go a little off its cells: the won board shows them on.
    EXPECT_EQ(playSolution(24), (Sounds{"mSoundNumber", "mSoundPass"}));
    for (auto& obj : gs24->pieces)
        EXPECT_EQ(obj->position(), game::TurningPieces::positionOf(game::TurningPieces::gridPointOf(obj->position())))
            << obj->object().name;
    expectWonThenPanelAfter(4);
}

// The board's corners show upright symbols; a symbol on an L stays upright through every
// quarter turn of its piece, so a turned triangle never reads as another symbol.
TEST_F(PiecesTest, ValueLevelSymbolsStayUprightAsTheirPieceTurns) {
    auto* gs24 = startPuzzle<game::TurningPieces>(24);
    ASSERT_NE(gs24, nullptr);
    std::vector<engine::Object*> symbols;
    engine::world().forEach([&](engine::Object& o) {
        if (o.getComponent<game::KeepUpright>()) symbols.push_back(&o);
    });
    ASSERT_EQ(symbols.size(), 4u);
    auto turnedOnScreen = [](const engine::Object* o) {
        float r = 0;
        for (; o; o = o->parent()) r += o->rotation;
        return static_cast<int>(std::lround(r)) % 360;
    };
    for (int turns = 1; turns <= 4; ++turns) {
        for (int i = 0; i < 4; ++i) gs24->turn(i);
        frames(1);
        for (engine::Object* s : symbols) {
            const engine::Object* piece = s->parent()->parent();
            EXPECT_EQ(static_cast<int>(piece->rotation), turns % 4 * 90) << piece->name;
            EXPECT_EQ(turnedOnScreen(s), 0) << piece->name << " after " << turns << " turns";
        }
    }
}

}  // namespace
