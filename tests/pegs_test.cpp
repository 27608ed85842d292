// Peg jumping: selections and their marks, jumps, the reset to each board's fixed layout, the
// win, and levels 45 and 47 won by their solutions from the start and after a reset.

#include "game/puzzles/move/pegs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine_support.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Values = std::vector<int>;

namespace {

const char* const PICS[] = {"i/gs45_empty", "i/gs45_mark", "i/gs45_dot"};

class PegsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }
    // A board of w x h cells C0, C1 ... (row 0 at the top) carrying `type` with the start;
    // `more` are further children of the root.
    game::PegBoard* board(const std::string& type, int w, int h, const Values& start,
                          nlohmann::json arrDir = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}},
                          const nlohmann::json& more = nlohmann::json::array()) {
        nlohmann::json cells = nlohmann::json::array(), refs = nlohmann::json::array();
        for (int i = 0; i < w * h; ++i) {
            const std::string name = "C" + std::to_string(i);
            cells.push_back(
                {{"name", name},
                 {"pos", {-375 + 150 * (i % w), 420 - 150 * (i / w)}},
                 {"size", {140, 140}},
                 {"components",
                  {{{"type", "Image"}, {"picture", PICS[0]}},
                   {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", type + ".btnGames"}, {"arg", i}}}}}}});
            refs.push_back(name);
        }
        for (const nlohmann::json& k : more) cells.push_back(k);
        engine::Object* root = addFixture({{"type", type},
                                           {"numW", w},
                                           {"numH", h},
                                           {"arrS", PICS},
                                           {"arrImg", refs},
                                           {"arrValue", start},
                                           {"arrDir", arrDir}},
                                          cells);
        cells_ = w * h;
        return root ? root->getComponent<game::PegBoard>() : nullptr;
    }
    void tap(int cell) { press("Fixture/C" + std::to_string(cell)); }
    // What the cells show, as values.
    Values shown() {
        Values out;
        for (int i = 0; i < cells_; ++i) {
            const std::string p = picture("Fixture/C" + std::to_string(i));
            out.push_back(p == PICS[0] ? 0 : p == PICS[1] ? 1 : p == PICS[2] ? 2 : -1);
        }
        return out;
    }
    int cells_ = 0;
};

// 4 x 3:  . o o .     dot 2 can jump left (over 1) and down (over 6): marks on 0 and 10
//         . . o .
//         o o . .
const Values MENDED = {0, 2, 2, 0, 0, 0, 2, 0, 2, 2, 0, 0};

TEST_F(PegsTest, SelectionsMarkEveryLandingAndMoveWithTheNextDot) {
    game::PegBoard* b = board("GS45", 4, 3, MENDED);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(shown(), MENDED);
    struct Case {
        const char* what;
        int tap;
        Values after;
    };
    const Case cases[] = {
        {"an empty cell: nothing", 3, MENDED},
        {"a dot with no jump: no marks", 9, MENDED},
        {"dot 2: both landings marked", 2, {1, 2, 2, 0, 0, 0, 2, 0, 2, 2, 1, 0}},
        {"a dot with no jump clears the marks", 6, MENDED},
        {"dot 2 again", 2, {1, 2, 2, 0, 0, 0, 2, 0, 2, 2, 1, 0}},
        {"dot 8 takes over: its one landing only", 8, {0, 2, 2, 0, 0, 0, 2, 0, 2, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tap(c.tap);
        EXPECT_EQ(b->cells, c.after);
        EXPECT_EQ(shown(), c.after);
        EXPECT_EQ(sounds(), Sounds{"mSoundNumber"});
    }
}

// A control passing a cell beyond the board is a fault of the template, named by the object
// that holds it; such a board takes no tap, neither on its cells nor on that control.
TEST_F(PegsTest, AControlPassingACellBeyondTheBoardIsAFault) {
    for (const int stray : {12, -1}) {
        SCOPED_TRACE(stray);
        freshLevelScene();
        enginetest::LogCapture log;
        const nlohmann::json control = testsupport::rowControl("Stray", 5, 140, PICS[0], "GS45.btnGames", stray);
        game::PegBoard* b =
            board("GS45", 4, 3, MENDED, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, nlohmann::json::array({control}));
        ASSERT_NE(b, nullptr);
        const std::string fault = "object 'Fixture/Stray', Button: field 'onClick': calls GS45.btnGames with " +
                                  std::to_string(stray) + ", outside 0..11";
        EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*b), fault.c_str()));
        // Played once: the log says once in a test that a board takes no input.
        if (stray < 0) continue;
        tap(2);
        press("Fixture/Stray");
        EXPECT_EQ(b->cells, MENDED);
        expectTakesNoInput(log.lines(), *b, fault);
    }
}

// The other landing of a selection goes with its jump: it is neither a jump with no dot to
// make it nor a full cell for the end-of-jump test (kept, dot 8 could never land on 10 and
// the board would reset at once).
TEST_F(PegsTest, AJumpClearsTheOtherMarksOfItsSelection) {
    game::PegBoard* b = board("GS45", 4, 3, MENDED);
    ASSERT_NE(b, nullptr);
    tap(2);
    tap(0);
    const Values jumped = {2, 0, 0, 0, 0, 0, 2, 0, 2, 2, 0, 0};
    EXPECT_EQ(b->cells, jumped);
    EXPECT_EQ(shown(), jumped);
    tap(10);  // where the stale mark stood: an empty cell now
    EXPECT_EQ(b->cells, jumped);
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber", "mSoundNumber"}));
    tap(8);
    tap(10);
    EXPECT_EQ(b->cells, (Values{2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0}));
    EXPECT_FALSE(b->isWin);
}

// Two dots left with no jump: the stuck board is shown for 0.8 s with the setback sound,
// taking no moves (a tap only clicks), then resets to its class's layout (never to the
// authored start); one dot left wins, with the number sound of the jump and then the pass.
TEST_F(PegsTest, StuckBoardsResetToTheirLayoutAndOneDotWins) {
    struct Case {
        const char* type;
        Values reset;
    };
    Values full(16, 2);
    Values r45 = full, r47 = full;
    r45[6] = r45[10] = 0;
    r47[15] = 0;
    for (const Case& c : {Case{"GS45", r45}, Case{"GS47", r47}}) {
        SCOPED_TRACE(c.type);
        freshLevelScene();
        // o o . .  /  . . . .  /  . . . .  /  . . . o : the jump 0 -> 2 leaves 2 and 15 stuck
        Values start(16, 0);
        start[0] = start[1] = start[15] = 2;
        game::PegBoard* b = board(c.type, 4, 4, start);
        ASSERT_NE(b, nullptr);
        tap(0);
        tap(2);
        Values stuck(16, 0);
        stuck[2] = stuck[15] = 2;
        EXPECT_EQ(shown(), stuck);
        EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber", "mSoundSetback"}));
        tap(15);
        EXPECT_EQ(shown(), stuck) << "a tap on the stuck board selects nothing";
        EXPECT_EQ(sounds(), Sounds{"mSoundNumber"});
        frames(44);  // a frame short of 0.8 s after the jump (its frame and the tap's two went by)
        EXPECT_EQ(shown(), stuck);
        frames(1);
        EXPECT_EQ(b->cells, c.reset);
        EXPECT_EQ(shown(), c.reset);
        EXPECT_FALSE(b->isWin);
        EXPECT_TRUE(sounds().empty());

        freshLevelScene();
        start[15] = 0;
        b = board(c.type, 4, 4, start);
        ASSERT_NE(b, nullptr);
        tap(0);
        tap(2);
        EXPECT_TRUE(b->isWin);
        EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
        EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber", "mSoundPass"}));
        const Values won = b->cells;
        tap(2);
        tap(3);
        EXPECT_EQ(b->cells, won);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(PegsTest, DataCheckNamesWhatCannotBePlayed) {
    // A board too small for the reset, a mark in the start, a direction twice.
    game::PegBoard* b = board("GS47", 3, 3, {2, 2, 0, 0, 1, 0, 0, 0, 0}, {{1, 0}, {1, 0}, {0, 1}, {0, -1}});
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(testsupport::faultsHold(game::dataFaults(*b), {"arrValue[4]", "arrDir", "cell 15"}));
}

// Each level is won by its kept solution from its start, and again after a reset (it starts
// on its reset board, so a reset is a restart): a player who runs into a dead end first.
TEST_F(PegsTest, LevelsAreWonByTheirSolutionsFromTheStartAndAfterAReset) {
    for (int level : {45, 47}) {
        SCOPED_TRACE("level " + std::to_string(level));
        startLevel(level);
        EXPECT_EQ(playSolution(level), (Sounds{"mSoundNumber", "mSoundPass"}));
        expectWonThenPanelAfter(4);

        auto* b = startPuzzle<game::PegBoard>(level);
        ASSERT_NE(b, nullptr);
        const Values start = b->cells;
        const auto dots = [&] { return std::count(b->cells.begin(), b->cells.end(), 2); };
        // Always the last dot that can jump, onto its first landing, until the board resets.
        bool reset = false;
        for (int jumps = 0; jumps < 30 && !reset && !b->isWin; ++jumps) {
            const long before = dots();
            int from = -1;
            for (int i = static_cast<int>(start.size()) - 1; i >= 0 && from < 0; --i) {
                if (b->cells[static_cast<size_t>(i)] != 2) continue;
                press("Board/Cell" + std::to_string(i));
                if (std::count(b->cells.begin(), b->cells.end(), 1) > 0) from = i;
            }
            ASSERT_GE(from, 0);
            const auto landing = std::find(b->cells.begin(), b->cells.end(), 1) - b->cells.begin();
            press("Board/Cell" + std::to_string(landing));
            if (b->resetPending()) script("wait 0.8");
            reset = dots() > before;
        }
        ASSERT_TRUE(reset) << "the greedy line did not run into a dead end";
        EXPECT_EQ(b->cells, start);
        EXPECT_EQ(playSolution(level), (Sounds{"mSoundNumber", "mSoundPass"}));
        expectWonThenPanelAfter(4);
    }
}

}  // namespace
