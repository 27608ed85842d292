// The knight's tour: where the knight may go on a small board, the dead end and its restart,
// the win, the board's data checks, and level 49 won by its solution.

#include "game/puzzles/draw/knight.h"

#include <functional>
#include <string>
#include <vector>

#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;

namespace {

const char* const SPRI[] = {"i/gs49_free_a", "i/gs49_free_b", "i/gs49_reach", "i/gs49_knight", "i/gs49_visited"};
// One letter per picture: free even, free odd, reachable, knight, visited.
const char LETTER[] = {'a', 'b', 'r', 'K', 'v'};

const nlohmann::json KNIGHT_MOVES = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

class KnightTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }

    // A w x h board of squares Sq<i> over the level, row 0 at the bottom.
    game::KnightsTour* board(int w, int h, nlohmann::json moves = KNIGHT_MOVES) {
        w_ = w;
        h_ = h;
        nlohmann::json component = {{"type", "GS49"},  {"numW", w},
                                    {"numH", h},       {"arrImg", nlohmann::json::array()},
                                    {"arrSpri", SPRI}, {"arrNeibor", moves}};
        nlohmann::json squares = nlohmann::json::array();
        for (int i = 0; i < w * h; ++i) {
            const std::string name = "Sq" + std::to_string(i);
            squares.push_back(
                {{"name", name},
                 {"pos", {-150 + 150 * (i % w), -150 + 150 * (i / w)}},
                 {"size", {140, 140}},
                 {"components",
                  {{{"type", "Image"}, {"picture", SPRI[0]}},
                   {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", "GS49.btnGames"}, {"arg", i}}}}}}});
            component["arrImg"].push_back(name);
        }
        engine::Object* root = addFixture(component, squares);
        return root ? root->getComponent<game::KnightsTour>() : nullptr;
    }
    void tap(int square) { press("Fixture/Sq" + std::to_string(square)); }
    // The board as the player sees it, one letter a square by cell index.
    std::string shown() {
        std::string out;
        for (int i = 0; i < w_ * h_; ++i) {
            const std::string p = picture("Fixture/Sq" + std::to_string(i));
            char c = '?';
            for (int k = 0; k < 5; ++k)
                if (p == SPRI[k]) c = LETTER[k];
            out += c;
        }
        return out;
    }

    int w_ = 0, h_ = 0;
};

// Cells of the 3 x 3 board: 0 1 2 along the bottom row, 6 7 8 along the top.
TEST_F(KnightTest, OnlyHighlightedSquaresAreEnteredAndEveryTapClicks) {
    struct Case {
        const char* name;
        std::vector<int> taps;
        const char* board;  // by cell index
    };
    const Case cases[] = {
        {"the start: only the lower-left square",
         {},
         "rbababab"
         "a"},
        {"a first tap anywhere else",
         {4, 8},
         "rbababab"
         "a"},
        {"the knight placed: its two moves light",
         {0},
         "Kbabar"
         "ara"},
        {"its own square, a free square not lit",
         {0, 0, 8, 4},
         "Kbabar"
         "ara"},
        {"a jump: the old square visited, the other light put out",
         {0, 5},
         "vbabaK"
         "rba"},
        {"a visited square cannot be entered again",
         {0, 5, 0, 7},
         "vbabaK"
         "rba"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        game::KnightsTour* gs49 = board(3, 3);
        ASSERT_NE(gs49, nullptr);
        for (int t : c.taps) tap(t);
        EXPECT_EQ(shown(), c.board);
        EXPECT_EQ(sounds(), Sounds(c.taps.size(), "mSoundNumber"));
        EXPECT_FALSE(gs49->resetPending());
        EXPECT_FALSE(gs49->isWin);
    }
}

TEST_F(KnightTest, DeadEndStaysASecondThenTheBoardStartsAgain) {
    game::KnightsTour* gs49 = board(3, 3);
    // Round the rim: the centre square can never be reached, so the eighth jump is stuck.
    for (int t : {0, 5, 6, 1, 8, 3, 2, 7}) tap(t);
    const std::string stuck = "vvvvavvKv";
    EXPECT_EQ(shown(), stuck);
    EXPECT_TRUE(gs49->resetPending());
    // The last jump's click, then the setback as the knight is seen stuck.
    const Sounds heard = sounds();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ((Sounds{heard.end() - 2, heard.end()}), (Sounds{"mSoundNumber", "mSoundSetback"}));
    script("wait 0.5");
    tap(4);  // taps through the dead end only click
    tap(0);
    EXPECT_EQ(shown(), stuck);
    EXPECT_EQ(sounds(), Sounds(2, "mSoundNumber"));
    script("wait 0.35");
    EXPECT_EQ(shown(), stuck);
    script("wait 0.15");
    EXPECT_EQ(shown(),
              "rbababab"
              "a");
    EXPECT_FALSE(gs49->resetPending());
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    // A fresh tour from the start.
    tap(0);
    EXPECT_EQ(shown(),
              "Kbabar"
              "ara");
}

TEST_F(KnightTest, LastFreeSquareWinsAtOnceAndLaterTapsAreSilent) {
    // A row of three with a step right and a jump that always leaves the board.
    game::KnightsTour* gs49 = board(3, 1, {{1, 0}, {5, 0}});
    tap(0);
    tap(1);
    EXPECT_EQ(shown(), "vKr");
    sounds();
    tap(2);
    EXPECT_TRUE(gs49->isWin);
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundPass"}));
    EXPECT_EQ(shown(), "vvK");
    EXPECT_FALSE(gs49->resetPending());
    tap(1);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(KnightTest, DataCheckNamesABoardThatDoesNotPlayAsDrawn) {
    using Square = std::function<engine::Object*(int)>;
    struct Case {
        const char* name;
        void (*spoil)(game::KnightsTour&, const Square&);
        const char* fault;  // part of a fault expected
    };
    const Case cases[] = {
        {"two squares swapped",
         [](game::KnightsTour&, const Square& sq) { std::swap(sq(1)->anchoredPosition, sq(2)->anchoredPosition); },
         "arrImg[2]': stands left of the column before it"},
        {"rows drawn from the top",
         [](game::KnightsTour&, const Square& sq) {
             for (int i = 0; i < 9; ++i) sq(i)->anchoredPosition.y *= -1;
         },
         "arrImg[3]': stands below the row before it"},
        {"a square out of its row", [](game::KnightsTour&, const Square& sq) { sq(4)->anchoredPosition.y += 20; },
         "arrImg[4]': does not stand at column 1, row 1"},
        {"a picture missing", [](game::KnightsTour& g, const Square&) { g.pictures.pop_back(); },
         "arrSpri': has 4 entries, needs 5"},
        {"a square missing", [](game::KnightsTour& g, const Square&) { g.arrImg.pop_back(); },
         "arrImg': has 8 entries, needs 9"},
        {"a square that calls beyond the board",
         [](game::KnightsTour&, const Square& sq) {
             sq(4)->getComponent<engine::Button>()->onClick.bindings[0].intArg = 9;
         },
         "Sq4', Button: field 'onClick': calls GS49.btnGames with 9, outside 0..8"},
        {"a move that goes nowhere",
         [](game::KnightsTour& g, const Square&) {
             g.moves.push_back({0, 0});
         },
         "arrNeibor[8]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        game::KnightsTour* gs49 = board(3, 3);
        ASSERT_NE(gs49, nullptr);
        EXPECT_TRUE(testsupport::noFault(game::dataFaults(*gs49)));
        c.spoil(*gs49, [this](int i) { return find("Fixture/Sq" + std::to_string(i)); });
        EXPECT_TRUE(testsupport::someFault(game::dataFaults(*gs49), c.fault));
    }
}

TEST_F(KnightTest, LevelIsCheckedAndWonByItsSolution) {
    auto* gs49 = startCheckedPuzzle<game::KnightsTour>(49);
    ASSERT_NE(gs49, nullptr);
    EXPECT_EQ(gs49->code(0), game::KnightsTour::REACH);
    EXPECT_EQ(playSolution(49), (Sounds{"mSoundNumber", "mSoundPass"}));
    expectWonThenPanelAfter(3.9);
}

}  // namespace
