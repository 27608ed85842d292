// Rolling balls, level 39: where a release sends a ball, how far it rolls, a ball rolled again
// while it glides, the data checks, and the level won by its solution through the pointer.

#include "game/puzzles/move/balls.h"

#include <string>
#include <vector>

#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Cells = std::vector<engine::Vec2>;

namespace {

class BallsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }
    // A board of w x h cells with the walls given (cell indexes) and a ball B0, B1 ... on each
    // of `cells`, straight under the fixture's root (which is the canvas, unscaled), so one
    // cell is 100 canvas units.
    game::RollingBalls* board(int w, int h, const std::vector<int>& walls, const Cells& cells, const Cells& answers,
                              nlohmann::json extra = nlohmann::json::object()) {
        std::vector<int> codes(static_cast<size_t>(w * h), 0);
        for (int c : walls) codes[static_cast<size_t>(c)] = 3;
        nlohmann::json balls = nlohmann::json::array(), refs = nlohmann::json::array();
        nlohmann::json value = nlohmann::json::array(), answer = nlohmann::json::array();
        for (size_t i = 0; i < cells.size(); ++i) {
            const engine::Vec2 p = game::RollingBalls::cellPosition(cells[i]);
            balls.push_back({{"name", "B" + std::to_string(i)},
                             {"pos", {p.x, p.y}},
                             {"size", {90, 90}},
                             {"components",
                              {{{"type", "Image"}, {"picture", "i/gs39_ball0"}},
                               {{"type", "GS39Move"}},
                               {{"type", "EventTrigger"},
                                {"onPointerUp", {{"target", ""}, {"call", "GS39.processTouchUp"}, {"arg", i}}}}}}});
            refs.push_back("B" + std::to_string(i));
            value.push_back({cells[i].x, cells[i].y});
        }
        for (const engine::Vec2& a : answers) answer.push_back({a.x, a.y});
        nlohmann::json gs = {{"type", "GS39"},
                             {"mW", w},
                             {"mH", h},
                             {"arrMa", codes},
                             {"arrImg", refs},
                             {"arrValue", value},
                             {"arrAnswer", answer},
                             {"arrDir", {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}};
        gs.update(extra);
        engine::Object* root = addFixture(gs, balls);
        return root ? root->getComponent<game::RollingBalls>() : nullptr;
    }
    // Script coordinates (top-left, y down) of the centre of cell p on the fixture.
    static std::string at(engine::Vec2 p, float dx = 0, float dy = 0) {
        const engine::Vec2 c = game::RollingBalls::cellPosition(p);
        return std::to_string(540 + c.x + dx) + " " + std::to_string(960 - c.y - dy);
    }
    // Presses ball i where it is drawn and lets go (dx, dy) canvas units from its centre, y up.
    void release(engine::Vec2 cell, float dx, float dy) {
        script("down " + at(cell) + "\nmove " + at(cell, dx / 2, dy / 2) + "\nup " + at(cell, dx, dy));
    }
    static engine::Vec2 drawnCell(game::RollingBalls* gs, int i) {
        const engine::Vec2 p = gs->balls[static_cast<size_t>(i)]->object().anchoredPosition;
        return {(p.x + 400) / 100, (p.y + 300) / 100};
    }
};

// Where a release lands, from the ball drawn at rest: strictly beyond half a world unit (96
// canvas units) along the longer axis, a tie read as vertical; a release too near moves
// nothing and is silent.
TEST_F(BallsTest, AReleaseRollsTowardWhereItLandsBeyondHalfAWorldUnit) {
    struct Case {
        float dx, dy;
        engine::Vec2 to;  // from (2, 2) on an empty 5 x 5 board
    };
    const Case cases[] = {
        {90, 0, {2, 2}},     {-90, 40, {2, 2}},  {0, 95, {2, 2}},  // half a unit or less
        {100, 0, {4, 2}},    {-100, 60, {0, 2}}, {30, 100, {2, 4}},
        {-20, -100, {2, 0}}, {150, 150, {2, 4}}, {-150, -150, {2, 0}},  // a tie is vertical
        {150, -149, {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        game::RollingBalls* gs = board(5, 5, {}, {{2, 2}}, {{0, 4}});
        ASSERT_NE(gs, nullptr);
        release({2, 2}, c.dx, c.dy);
        EXPECT_EQ(gs->ballCells[0], c.to);
        EXPECT_EQ(sounds(), c.to == engine::Vec2(2, 2) ? Sounds{} : Sounds{"mSoundNumber"});
        frames(40);
        EXPECT_EQ(drawnCell(gs, 0), c.to);
        engine::world().destroy(&gs->object());
        frames(1);
    }
}

// How far a roll goes: to the edge, to a wall, to another ball, never over one; a ball that
// cannot move still sounds and stays; on a board taller than wide a vertical roll stops
// after columns - 1 cells.
TEST_F(BallsTest, ARollStopsAtTheEdgeAWallOrABall) {
    // 5 x 5, walls at (3, 2) and (0, 4); balls at (1, 2), (1, 4) and (4, 0).
    struct Case {
        int ball, dir;
        engine::Vec2 to;
    };
    const Case cases[] = {
        {0, 0, {2, 2}},  // right, stopped by the wall at (3, 2)
        {0, 1, {0, 2}},  // left, to the edge
        {0, 2, {1, 3}},  // up, stopped by ball 1
        {0, 3, {1, 0}},  // down, to the edge
        {1, 1, {1, 4}},  // left into the wall beside it: stays
        {1, 2, {1, 4}},  // up against the edge: stays
        {1, 3, {1, 3}},  // down onto ball 0: stays beside it
        {2, 1, {0, 0}},  // left along the bottom row
        {2, 2, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ball " + std::to_string(c.ball) + " direction " + std::to_string(c.dir));
        game::RollingBalls* gs = board(5, 5, {13, 20}, {{1, 2}, {1, 4}, {4, 0}}, {{4, 4}, {4, 3}, {4, 2}});
        ASSERT_NE(gs, nullptr);
        const Cells before = gs->ballCells;
        gs->roll(c.ball, c.dir);
        Cells after = before;
        after[static_cast<size_t>(c.ball)] = c.to;
        EXPECT_EQ(gs->ballCells, after);
        EXPECT_EQ(sounds(), Sounds{"mSoundNumber"});
        engine::world().destroy(&gs->object());
        frames(1);
    }
    // 2 wide, 6 tall: up from (0, 0) stops at (0, 1), one cell, though the column is free.
    game::RollingBalls* tall = board(2, 6, {}, {{0, 0}}, {{1, 5}});
    ASSERT_NE(tall, nullptr);
    tall->roll(0, 2);
    EXPECT_EQ(tall->ballCells[0], engine::Vec2(0, 1));
}

// A roll of a ball still gliding plays its sound and moves nothing: the ball keeps the cell
// it is gliding to, and ends there, drawn where it is held. Another ball is free to roll.
TEST_F(BallsTest, ABallRolledWhileItGlidesKeepsItsCell) {
    game::RollingBalls* gs = board(5, 5, {}, {{0, 0}, {4, 4}}, {{4, 1}, {0, 4}});
    ASSERT_NE(gs, nullptr);
    release({0, 0}, 150, 0);  // right, to (4, 0): a glide of 0.5 s
    EXPECT_EQ(gs->ballCells[0], engine::Vec2(4, 0));
    frames(3);
    gs->roll(0, 2);  // up while still gliding
    EXPECT_EQ(gs->ballCells[0], engine::Vec2(4, 0));
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber"}));
    gs->roll(1, 1);  // the other ball, at rest, rolls left to (0, 4)
    EXPECT_EQ(gs->ballCells[1], engine::Vec2(0, 4));
    frames(40);
    EXPECT_EQ(drawnCell(gs, 0), engine::Vec2(4, 0));
    EXPECT_EQ(drawnCell(gs, 1), engine::Vec2(0, 4));
    // At rest now, it rolls: up the right column, which ball 1 has left free.
    gs->roll(0, 2);
    EXPECT_EQ(gs->ballCells[0], engine::Vec2(4, 4));
    EXPECT_FALSE(gs->isWin);
}

// The win comes at the roll that puts the last ball home, even one that does not move it;
// then releases do nothing and are silent.
TEST_F(BallsTest, TheWinIsTestedAtEveryRollAndEndsTheBoard) {
    game::RollingBalls* gs = board(3, 3, {}, {{0, 0}, {2, 2}}, {{0, 0}, {2, 2}});
    ASSERT_NE(gs, nullptr);
    EXPECT_FALSE(gs->isWin);  // at home from the start, but no roll yet
    gs->roll(0, 1);           // left against the edge: nothing moves, the test runs
    EXPECT_TRUE(gs->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundPass"}));
    release({0, 0}, 0, 150);
    EXPECT_EQ(gs->ballCells[0], engine::Vec2(0, 0));
    EXPECT_TRUE(sounds().empty());
}

// Level 39's kept solution, drags from its start: won at the last roll, which sounds and
// then the pass; a release after it changes nothing; the panel follows.
TEST_F(BallsTest, SolutionWinsThroughThePointer) {
    auto* gs = startPuzzle<game::RollingBalls>(39);
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(playSolution(39), (Sounds{"mSoundNumber", "mSoundPass"}));
    const Cells solved = gs->ballCells;
    EXPECT_EQ(solved, gs->targets);
    // Ball 0 home at (0, 1) could roll up to (0, 2): drawn at canvas (220, 1230).
    script("drag 220 1230 220 1030 0.2");
    EXPECT_EQ(gs->ballCells, solved);
    EXPECT_TRUE(sounds().empty());
    expectWonThenPanelAfter(4);
}

TEST_F(BallsTest, DataCheckNamesWallsBallsAndDirectionsThatCannotPlay) {
    struct Case {
        const char* what;
        std::vector<int> walls;
        Cells cells, answers;
        nlohmann::json extra;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"sound", {4}, {{0, 0}, {2, 2}}, {{1, 0}, {2, 1}}, nlohmann::json::object(), {}},
        {"a wall coded as a ball", {}, {{0, 0}}, {{1, 0}}, {{"arrMa", {2, 0, 0, 0, 0, 0, 0, 0, 0}}}, {"arrMa[0]"}},
        {"a ball and a target on walls",
         {0, 4},
         {{0, 0}},
         {{1, 1}},
         nlohmann::json::object(),
         {"arrValue[0]", "arrAnswer[0]"}},
        {"two balls on one cell, one target",
         {},
         {{1, 1}, {1, 1}},
         {{0, 0}},
         nlohmann::json::object(),
         {"arrAnswer", "arrValue[1]"}},
        {"directions out of order",
         {},
         {{0, 0}},
         {{2, 2}},
         {{"arrDir", {{-1, 0}, {1, 0}, {0, 1}, {0, -1}}}},
         {"arrDir"}},
        {"a ball off its cell", {}, {{0, 0}}, {{2, 2}}, {{"arrValue", {{1, 0}}}}, {"arrImg[0]"}},
        {"a target off the board", {}, {{0, 0}}, {{3, 1}}, nlohmann::json::object(), {"arrAnswer[0]"}},
        {"a let-go naming a ball the board does not have",
         {},
         {{0, 0}, {2, 2}},
         {{1, 0}, {2, 1}},
         {{"arrImg", {"B0"}}, {"arrValue", {{0, 0}}}, {"arrAnswer", {{1, 0}}}},
         {"onPointerUp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::RollingBalls* gs = board(3, 3, c.walls, c.cells, c.answers, c.extra);
        ASSERT_NE(gs, nullptr);
        EXPECT_TRUE(testsupport::faultsName(game::dataFaults(*gs), c.faults));
        engine::world().destroy(&gs->object());
        frames(1);
    }
    EXPECT_NE(startCheckedPuzzle<game::RollingBalls>(39), nullptr);
}

}  // namespace
