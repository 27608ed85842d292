// Swipe sliding: how a swipe is read from the pointer, where the ball may go and which cups
// it takes along, the glide, the win at the tick, and level 38 won by its kept solution.

#include "game/puzzles/move/swipe.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using engine::Vec2;

namespace {

struct Piece {
    Vec2 pos, exit;
};

// Where swipes start: the middle of the canvas (top-left origin, y down).
constexpr int X0 = 540, Y0 = 960;

class SwipeTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }
    // A 3 x 3 board with the ball and three cups, over a pad that takes the presses so they
    // land inside the fixture (none of the pieces takes touches).
    game::BallAndCups* board(const std::vector<Piece>& pieces, int w = 3, int h = 3) {
        nlohmann::json children = nlohmann::json::array(), refs = nlohmann::json::array();
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Vec2 at = game::GlidingPiece::cellCentre(pieces[i].pos);
            const float turn = std::atan2(pieces[i].exit.y, pieces[i].exit.x) * 180.0f / 3.14159265f;
            children.push_back({{"name", "P" + std::to_string(i)},
                                {"pos", {at.x, at.y}},
                                {"rotation", i == 0 ? 0.0f : turn},
                                {"size", {100, 100}},
                                {"components",
                                 {{{"type", "Image"}, {"picture", "i/gs38_ball"}},
                                  {{"type", "GS38Item"},
                                   {"mPos", {pieces[i].pos.x, pieces[i].pos.y}},
                                   {"mDirExit", {pieces[i].exit.x, pieces[i].exit.y}}}}}});
            refs.push_back("Board/P" + std::to_string(i));
        }
        const nlohmann::json kids = {
            {{"name", "Pad"},
             {"size", {1080, 1920}},
             {"components",
              {{{"type", "Image"}, {"picture", "ui/white"}, {"color", "#00000000"}, {"raycastTarget", true}}}}},
            {{"name", "Board"}, {"size", {600, 600}}, {"children", children}}};
        engine::Object* root = addFixture({{"type", "GS38"}, {"inW", w}, {"inH", h}, {"arrItem", refs}}, kids);
        gs38_ = root ? root->getComponent<game::BallAndCups>() : nullptr;
        return gs38_;
    }
    game::GlidingPiece* piece(int i) { return gs38_ ? gs38_->pieces[static_cast<size_t>(i)].get() : nullptr; }
    std::vector<Vec2> cells() {
        std::vector<Vec2> out;
        for (int i = 0; i < 4; ++i) out.push_back(piece(i)->cell);
        return out;
    }
    // A swipe by (dx, dy) canvas units, y down, held for `seconds`; then the glides end.
    void swipe(float dx, float dy, float seconds = 0.25f) {
        script("drag " + std::to_string(X0) + " " + std::to_string(Y0) + " " + std::to_string(X0 + dx) + " " +
               std::to_string(Y0 + dy) + " " + std::to_string(seconds) + "\nwait 0.4");
    }
    game::BallAndCups* gs38_ = nullptr;
};

const Vec2 RIGHT{1, 0}, LEFT{-1, 0}, UP{0, 1}, DOWN{0, -1}, NONE{0, 0};

// The ball alone in the middle, the cups stacked out of the way in a corner.
std::vector<Piece> lone() {
    return {{{1, 1}, NONE}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}};
}

TEST_F(SwipeTest, SwipesAreReadFromTheLongerAxisBeyondAFifthOfAUnit) {
    struct Case {
        const char* what;
        float dx, dy, seconds;
        Vec2 ball;  // where the ball ends, from (1, 1)
    };
    // 0.2 world units are 38.4 canvas units; the screen's y runs down, the board's up.
    const Case cases[] = {
        {"right", 120, 10, 0.25f, {2, 1}},
        {"left", -120, -10, 0.25f, {0, 1}},
        {"up", 10, -120, 0.25f, {1, 2}},
        {"down", -10, 120, 0.25f, {1, 0}},
        {"just beyond 0.2", 39, 0, 0.25f, {2, 1}},
        {"just short of 0.2", 38, 0, 0.25f, {1, 1}},
        {"a tie reads as vertical", 80, 80, 0.25f, {1, 0}},
        {"a tie too short upward", 30, -30, 0.25f, {1, 1}},
        {"held too long", 120, 0, 0.6f, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshLevelScene();
        ASSERT_NE(board(lone()), nullptr);
        swipe(c.dx, c.dy, c.seconds);
        EXPECT_EQ(piece(0)->cell, c.ball);
        // Every press clicks; only a swipe that is read sounds the move.
        const bool read = c.seconds <= 0.5f && (std::fabs(c.dx) > 38.4f || std::fabs(c.dy) > 38.4f);
        EXPECT_EQ(sounds(), read ? (Sounds{"mSoundButton", "mSoundNumber"}) : Sounds{"mSoundButton"});
    }
}

// Where the ball may go and what goes with it: each case from its own board, one swipe.
TEST_F(SwipeTest, TheBallEntersThroughOpenSidesAndCarriesTheCupsAroundIt) {
    struct Case {
        const char* what;
        std::vector<Piece> start;
        Vec2 dir;
        std::vector<Vec2> after;
    };
    const Case cases[] = {
        {"off the grid: nothing moves",
         {{{2, 1}, NONE}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}},
         RIGHT,
         {{2, 1}, {0, 0}, {0, 0}, {0, 0}}},
        {"into a cup open toward the ball",
         {{{0, 1}, NONE}, {{1, 1}, LEFT}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}},
         RIGHT,
         {{1, 1}, {1, 1}, {0, 0}, {0, 0}}},
        {"a closed side stops it",
         {{{0, 1}, NONE}, {{1, 1}, UP}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}},
         RIGHT,
         {{0, 1}, {1, 1}, {0, 0}, {0, 0}}},
        {"only the outer of two cups is asked",
         {{{0, 1}, NONE}, {{1, 1}, UP}, {{2, 2}, RIGHT}, {{1, 1}, LEFT}},
         RIGHT,
         {{1, 1}, {1, 1}, {2, 2}, {1, 1}}},
        {"out through a cup's open side: it stays",
         {{{1, 1}, NONE}, {{1, 1}, RIGHT}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}},
         RIGHT,
         {{2, 1}, {1, 1}, {0, 0}, {0, 0}}},
        {"a closed cup goes along",
         {{{1, 1}, NONE}, {{1, 1}, UP}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}},
         RIGHT,
         {{2, 1}, {2, 1}, {0, 0}, {0, 0}}},
        {"3 and 2: out through 3, 2 goes along open or not",
         {{{1, 1}, NONE}, {{0, 0}, RIGHT}, {{1, 1}, RIGHT}, {{1, 1}, RIGHT}},
         RIGHT,
         {{2, 1}, {0, 0}, {2, 1}, {1, 1}}},
        {"3 and 2 and 1: 1 is not looked at",
         {{{1, 1}, NONE}, {{1, 1}, UP}, {{1, 1}, UP}, {{1, 1}, UP}},
         RIGHT,
         {{2, 1}, {1, 1}, {2, 1}, {2, 1}}},
        {"3 and 1: each by its own side",
         {{{1, 1}, NONE}, {{1, 1}, RIGHT}, {{0, 0}, RIGHT}, {{1, 1}, UP}},
         RIGHT,
         {{2, 1}, {1, 1}, {0, 0}, {2, 1}}},
        {"2 and 1: out through 2, 1 goes along",
         {{{1, 1}, NONE}, {{1, 1}, RIGHT}, {{1, 1}, RIGHT}, {{0, 0}, RIGHT}},
         RIGHT,
         {{2, 1}, {2, 1}, {1, 1}, {0, 0}}},
        {"2 and 1: both go",
         {{{1, 1}, NONE}, {{1, 1}, DOWN}, {{1, 1}, LEFT}, {{0, 0}, RIGHT}},
         UP,
         {{1, 2}, {1, 2}, {1, 2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshLevelScene();
        ASSERT_NE(board(c.start), nullptr);
        swipe(c.dir.x * 120, -c.dir.y * 120);
        EXPECT_EQ(cells(), c.after);
        // The move sounds whether or not anything moved; every piece rests on its cell.
        EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundNumber"}));
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(piece(i)->gliding());
            EXPECT_EQ(piece(i)->object().anchoredPosition,
                      game::GlidingPiece::cellCentre(c.after[static_cast<size_t>(i)]));
        }
    }
}

// The glide: at most 800 units a second, snapped within 20 of the target.
TEST_F(SwipeTest, PiecesGlideAtTheirSpeedAndSnapHome) {
    ASSERT_NE(board(lone()), nullptr);
    script("down 540 960\nup 700 960");
    EXPECT_EQ(piece(0)->cell, (Vec2{2, 1}));  // the cell changes at once
    EXPECT_TRUE(piece(0)->gliding());
    const float x0 = piece(0)->object().anchoredPosition.x;
    frames(6);
    EXPECT_NEAR(piece(0)->object().anchoredPosition.x - x0, 800.0f * 6 / 60, 0.01f);
    frames(8);  // 180 units in 13.5 frames, then the snap
    EXPECT_FALSE(piece(0)->gliding());
    EXPECT_EQ(piece(0)->object().anchoredPosition, (Vec2{200, 0}));
}

// A swipe while the ball glides moves nothing, and still sounds: the cup the ball is gliding
// into would otherwise leave without it.
TEST_F(SwipeTest, ASwipeWhileTheBallGlidesMovesNothing) {
    ASSERT_NE(board({{{0, 1}, NONE}, {{1, 1}, LEFT}, {{0, 0}, RIGHT}, {{0, 0}, RIGHT}}), nullptr);
    script("down 540 960\nup 700 960\ndown 540 960\nup 700 960\nwait 0.5");
    EXPECT_EQ(cells(), (std::vector<Vec2>{{1, 1}, {1, 1}, {0, 0}, {0, 0}}));
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundNumber", "mSoundButton", "mSoundNumber"}));
}

// The win is looked for once a second, and from its report on the board takes no input.
TEST_F(SwipeTest, TheWinComesAtTheTickAndThenTheBoardIsStill) {
    ASSERT_NE(board({{{1, 1}, NONE}, {{1, 1}, UP}, {{1, 1}, UP}, {{1, 1}, UP}}), nullptr);
    frames(59);
    EXPECT_FALSE(gs38_->isWin);
    frames(2);
    EXPECT_TRUE(gs38_->isWin);
    EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
    swipe(120, 0);
    EXPECT_EQ(cells(), (std::vector<Vec2>(4, Vec2{1, 1})));
    EXPECT_TRUE(sounds().empty());
}

// After the first look the win is looked for every second: gathered just after one look, it
// waits for the next.
TEST_F(SwipeTest, AfterTheFirstLookTheWinIsLookedForEverySecond) {
    ASSERT_NE(board({{{1, 1}, NONE}, {{1, 1}, UP}, {{1, 1}, UP}, {{0, 0}, UP}}), nullptr);
    frames(70);  // the look at 1 s found a cup apart
    EXPECT_FALSE(gs38_->isWin);
    piece(3)->cell = {1, 1};
    frames(49);  // 1.98 s
    EXPECT_FALSE(gs38_->isWin);
    frames(3);
    EXPECT_TRUE(gs38_->isWin);
}

TEST_F(SwipeTest, DataCheckNamesPiecesOffTheirCellsAndWrongSides) {
    ASSERT_NE(board({{{1, 1}, NONE}, {{1, 1}, {1, 1}}, {{3, 0}, RIGHT}, {{0, 0}, RIGHT}}), nullptr);
    piece(3)->object().anchoredPosition = {0, 0};
    EXPECT_TRUE(testsupport::faultsHold(
        game::dataFaults(*gs38_),
        {"arrItem[1]': mDirExit", "arrItem[2]': its cell (3, 0)", "arrItem[3]': is not drawn on the centre"}));
}

// Level 38 through the pointer: its solution gathers the pieces, the win waits for the tick,
// and a tap on the pause button just after a swipe is no second swipe.
TEST_F(SwipeTest, LevelIsWonByItsSolutionAtTheTick) {
    const std::string solution = testsupport::solution(38);
    ASSERT_FALSE(solution.empty());
    gs38_ = startPuzzle<game::BallAndCups>(38);
    ASSERT_NE(gs38_, nullptr);

    // A quick swipe puts the ball into cup 1; once they rest, and within half a second of the
    // swipe's press, a tap on pause far up and left of it: the pause button's own click, and
    // no press of the board's.
    sounds();
    script("down 540 1050\nup 860 1050\nwait 0.3\npress BtnPause\nwait 0.5");
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundNumber", "mSoundButton"}));
    EXPECT_EQ(piece(0)->cell, (Vec2{1, 0}));
    EXPECT_EQ(piece(1)->cell, (Vec2{1, 0}));
    EXPECT_TRUE(find("PanelPause")->activeInHierarchy());

    gs38_ = startPuzzle<game::BallAndCups>(38);
    ASSERT_NE(gs38_, nullptr);
    script(solution.substr(0, solution.rfind("wait")));
    EXPECT_EQ(cells(), (std::vector<Vec2>(4, Vec2{2, 1})));
    EXPECT_FALSE(gs38_->isWin);
    script("wait 1.1");
    expectWonThenPanelAfter(4);
}

}  // namespace
