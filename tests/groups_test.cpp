// Group moves, level 52: one press moves both pieces, each by its own table; pieces held at
// the edge and the closed centre; cancelled moves; presses while a piece glides; the win at
// the half-second tick; the data checks; and the level won by its solution.

#include "game/puzzles/move/groups.h"

#include <string>
#include <vector>

#include "engine_support.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Cell = engine::Vec2;

namespace {

const nlohmann::json SAME = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};    // up, right, down, left
const nlohmann::json MIRROR = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};  // each the other way

class GroupsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }
    // Two pieces P0, P1 on their cells with their tables, and the controls D0, D1 ... (four
    // unless told) in a row across the top.
    game::GroupBoard* board(Cell a, Cell b, const nlohmann::json& dirA, const nlohmann::json& dirB, Cell winA = {0, 4},
                            Cell winB = {4, 4}, float speed = 800, int controls = 4) {
        nlohmann::json kids = nlohmann::json::array();
        const Cell cells[] = {a, b}, wins[] = {winA, winB};
        const nlohmann::json* dirs[] = {&dirA, &dirB};
        for (int i = 0; i < 2; ++i) {
            const engine::Vec2 p = game::GroupPiece::cellPosition(cells[i]);
            kids.push_back({{"name", "P" + std::to_string(i)},
                            {"pos", {p.x, p.y}},
                            {"size", {150, 150}},
                            {"components",
                             {{{"type", "Image"}, {"picture", "i/gs52_piece0"}},
                              {{"type", "GS52Move"},
                               {"mSpeed", speed},
                               {"mMaPos", {cells[i].x, cells[i].y}},
                               {"mMaPosWin", {wins[i].x, wins[i].y}},
                               {"arrDir", *dirs[i]}}}}});
        }
        for (int d = 0; d < controls; ++d)
            kids.push_back(
                testsupport::rowControl("D" + std::to_string(d), d, 140, "i/gs52_arrow_up", "GS52.setDir", d));
        engine::Object* root = addFixture({{"type", "GS52"}, {"arrItem", {"P0", "P1"}}}, kids);
        return root ? root->getComponent<game::GroupBoard>() : nullptr;
    }
    void dir(int d) { press("Fixture/D" + std::to_string(d)); }
    static Cell cell(game::GroupBoard* gs, int i) { return gs->pieces[static_cast<size_t>(i)]->cell; }
    void drop(game::GroupBoard* gs) {
        engine::world().destroy(&gs->object());
        frames(1);
    }
};

// One press, both pieces: each by its own step, or held where its step leaves the board or
// enters the centre; steps that end on one cell cancel it all, while an exchange of cells or
// a step into the cell the other leaves goes through. Every press clicks.
TEST_F(GroupsTest, APressMovesBothPiecesEachItsOwnWay) {
    struct Case {
        const char* what;
        Cell a, b;
        const nlohmann::json& dirB;
        int d;
        Cell toA, toB;
    };
    const Case cases[] = {
        {"opposite ways", {1, 1}, {3, 3}, MIRROR, 0, {1, 2}, {3, 2}},
        {"piece 0 held at the edge", {4, 1}, {3, 3}, MIRROR, 1, {4, 1}, {2, 3}},
        {"piece 1 held by the centre", {0, 0}, {3, 2}, MIRROR, 1, {1, 0}, {3, 2}},
        {"piece 0 held by the centre", {2, 1}, {4, 4}, SAME, 0, {2, 1}, {4, 4}},
        {"both to one cell: cancelled", {1, 0}, {3, 0}, MIRROR, 1, {1, 0}, {3, 0}},
        {"onto a piece that stays: cancelled", {3, 0}, {4, 0}, SAME, 1, {3, 0}, {4, 0}},
        {"an exchange", {1, 0}, {2, 0}, MIRROR, 1, {2, 0}, {1, 0}},
        {"into the cell the other leaves", {0, 4}, {1, 4}, SAME, 1, {1, 4}, {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::GroupBoard* gs = board(c.a, c.b, SAME, c.dirB);
        ASSERT_NE(gs, nullptr);
        dir(c.d);
        EXPECT_EQ(cell(gs, 0), c.toA);
        EXPECT_EQ(cell(gs, 1), c.toB);
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
        frames(20);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(gs->pieces[static_cast<size_t>(i)]->object().anchoredPosition,
                      game::GroupPiece::cellPosition(cell(gs, i)));
        drop(gs);
    }
}

// A piece standing on its win cell shows its home picture, and its own one everywhere else,
// the other piece's win cell too, and while it glides.
TEST_F(GroupsTest, APieceAtHomeLooksApart) {
    game::GroupBoard* gs = board({1, 0}, {3, 0}, SAME, MIRROR, {1, 1}, {1, 2});
    ASSERT_NE(gs, nullptr);
    for (auto& piece : gs->pieces) piece->homePicture.name = "i/gs52_piece0_home";
    // Each piece as drawn: 'h' its home picture, 'a' its own.
    auto looks = [&] {
        std::string out;
        for (int i = 0; i < 2; ++i) out += picture("Fixture/P" + std::to_string(i)) == "i/gs52_piece0_home" ? 'h' : 'a';
        return out;
    };
    struct Step {
        int d;  // -1: the start
        const char* gliding;
        const char* settled;
        const char* why;
    };
    const Step steps[] = {
        {-1, "aa", "aa", "both away"},
        {0, "aa", "ha", "piece 0 glides home, piece 1 held at the edge"},
        {3, "aa", "aa", "piece 0 leaves; piece 1 goes right"},
        {1, "aa", "ha", "back: piece 0 home again"},
        {0, "aa", "aa", "piece 0 up onto piece 1's win cell: not its own"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.why);
        if (st.d >= 0) dir(st.d);
        frames(1);
        EXPECT_EQ(looks(), st.gliding);
        frames(30);
        EXPECT_EQ(looks(), st.settled);
    }
    EXPECT_EQ(cell(gs, 0), (Cell{1, 2}));
}

// A press while either piece glides clicks and moves nothing, also the piece at rest.
TEST_F(GroupsTest, APressWhileAPieceGlidesMovesNothing) {
    game::GroupBoard* gs = board({0, 0}, {0, 4}, SAME, MIRROR);
    ASSERT_NE(gs, nullptr);
    dir(1);  // piece 0 right to (1, 0); piece 1, leftward, held at the edge
    EXPECT_EQ(cell(gs, 0), Cell(1, 0));
    EXPECT_EQ(cell(gs, 1), Cell(0, 4));
    ASSERT_TRUE(gs->pieces[0]->gliding());
    dir(0);  // piece 1 could step down, but piece 0 is still on its way
    EXPECT_EQ(cell(gs, 0), Cell(1, 0));
    EXPECT_EQ(cell(gs, 1), Cell(0, 4));
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundButton"}));
    frames(15);
    dir(0);  // at rest now: both go
    EXPECT_EQ(cell(gs, 0), Cell(1, 1));
    EXPECT_EQ(cell(gs, 1), Cell(0, 3));
}

// Both on their win cells: the win comes at the next half-second look, not at the press, and
// once; then presses do nothing and are silent.
TEST_F(GroupsTest, TheWinComesAtTheNextHalfSecond) {
    game::GroupBoard* gs = board({0, 3}, {4, 3}, SAME, SAME, {0, 4}, {4, 4});
    ASSERT_NE(gs, nullptr);
    frames(10);
    dir(0);  // both up, onto their win cells, with 20 frames left to the look at 0.5 s
    EXPECT_FALSE(gs->isWin);
    frames(16);
    EXPECT_FALSE(gs->isWin);
    frames(4);
    EXPECT_TRUE(gs->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundPass"}));
    dir(2);
    EXPECT_EQ(cell(gs, 0), Cell(0, 4));
    EXPECT_TRUE(sounds().empty());
}

// After the first look, every half second: onto the win cells just after the look at 0.5 s,
// the win waits for the one at 1 s.
TEST_F(GroupsTest, AfterTheFirstLookTheWinIsLookedForEveryHalfSecond) {
    game::GroupBoard* gs = board({0, 3}, {4, 3}, SAME, SAME, {0, 4}, {4, 4});
    ASSERT_NE(gs, nullptr);
    frames(34);
    dir(0);  // at 0.6 s
    frames(20);
    EXPECT_FALSE(gs->isWin) << "0.93 s";
    frames(6);
    EXPECT_TRUE(gs->isWin);
}

// A piece glides at its speed and is snapped onto its cell once strictly within 2 units of it:
// at 951 units a second a step is 15.85, and the tenth leaves 1.5 of the 160 to go.
TEST_F(GroupsTest, APieceGlidesAtItsSpeedAndSnapsOntoItsCell) {
    game::GroupBoard* gs = board({0, 0}, {4, 4}, SAME, SAME, {0, 4}, {4, 0}, 951);
    ASSERT_NE(gs, nullptr);
    const engine::Vec2 from = gs->pieces[0]->object().anchoredPosition;
    dir(0);     // piece 0 up a cell; piece 1 held at the edge
    frames(8);  // nine steps: the press's release frame took the first
    EXPECT_TRUE(gs->pieces[0]->gliding());
    EXPECT_NEAR(gs->pieces[0]->object().anchoredPosition.y - from.y, 9 * 951.0f / 60, 0.01f);
    frames(1);
    EXPECT_FALSE(gs->pieces[0]->gliding());
    EXPECT_EQ(gs->pieces[0]->object().anchoredPosition, game::GroupPiece::cellPosition({0, 1}));
}

// A piece whose data has a fault (a table of three steps) keeps the whole board from play:
// the fault named once, and that the board takes no input; presses move neither piece and
// are silent, and the board is never won.
TEST_F(GroupsTest, ABoardWithAFaultyPieceTakesNoInput) {
    enginetest::LogCapture log;
    game::GroupBoard* gs = board({0, 3}, {4, 3}, SAME, {{0, 1}, {1, 0}, {0, -1}}, {0, 4}, {4, 4});
    ASSERT_NE(gs, nullptr);
    for (int d = 0; d < 4; ++d) dir(d);
    frames(40);
    EXPECT_EQ(cell(gs, 0), Cell(0, 3));
    EXPECT_EQ(cell(gs, 1), Cell(4, 3));
    expectTakesNoInput(log.lines(), *gs, "field 'arrDir': has 3 entries, needs 4");
}

// Level 52's kept solution, through its arrows: won at the tick after the last press, which
// clicks; a press after the win changes nothing and is silent; the panel follows.
TEST_F(GroupsTest, SolutionWinsThroughTheArrows) {
    auto* gs = startPuzzle<game::GroupBoard>(52);
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(playSolution(52), (Sounds{"mSoundButton", "mSoundPass"}));
    EXPECT_EQ(cell(gs, 0), gs->pieces[0]->winCell);
    EXPECT_EQ(cell(gs, 1), gs->pieces[1]->winCell);
    press("Pad/Up");
    EXPECT_EQ(cell(gs, 0), gs->pieces[0]->winCell);
    EXPECT_TRUE(sounds().empty());
    expectWonThenPanelAfter(4);
}

// A speed of 0 or less would leave a piece gliding for ever (and the board dead): a fault of
// the template, like a piece off its cell, on the closed centre, or two sharing a cell.
TEST_F(GroupsTest, DataCheckNamesSpeedsCellsAndSharedCells) {
    // The board's faults (a piece with faults among them) and its pieces'.
    auto faults = [](game::GroupBoard* gs) { return game::dataFaultsOfTree(gs->object()); };
    struct Case {
        const char* what;
        Cell a, b, winA, winB;
        float speed;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"sound", {0, 0}, {4, 0}, {1, 1}, {3, 3}, 800, {}},
        {"no speed", {0, 0}, {4, 0}, {1, 1}, {3, 3}, 0, {"arrItem[0]", "arrItem[1]", "mSpeed", "mSpeed"}},
        {"one start, one win cell", {1, 0}, {1, 0}, {3, 3}, {3, 3}, 800, {"start on one cell", "share their win"}},
        {"on the centre and off the board",
         {2, 2},
         {4, 0},
         {1, 1},
         {5, 3},
         800,
         {"arrItem[0]", "arrItem[1]", "mMaPos", "mMaPosWin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::GroupBoard* gs = board(c.a, c.b, SAME, MIRROR, c.winA, c.winB, c.speed);
        ASSERT_NE(gs, nullptr);
        EXPECT_TRUE(testsupport::faultsHold(faults(gs), c.faults));
        drop(gs);
    }
    // A piece drawn away from its cell.
    game::GroupBoard* gs = board({0, 0}, {4, 0}, SAME, MIRROR);
    ASSERT_NE(gs, nullptr);
    gs->pieces[1]->object().anchoredPosition = {0, -300};
    EXPECT_TRUE(
        testsupport::faultsHold(faults(gs), {"arrItem[1]': has faults of its own", "does not stand on its cell"}));
    drop(gs);
    // A fifth control hands the board a direction it does not have.
    gs = board({0, 0}, {4, 0}, SAME, MIRROR, {1, 1}, {3, 3}, 800, 5);
    ASSERT_NE(gs, nullptr);
    EXPECT_TRUE(testsupport::oneFault(
        faults(gs), "object 'Fixture/D4', Button: field 'onClick': calls GS52.setDir with 4, outside 0..3"));
    drop(gs);

    EXPECT_NE(startCheckedPuzzle<game::GroupBoard>(52), nullptr);
}

}  // namespace
