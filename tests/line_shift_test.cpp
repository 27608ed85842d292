// The line shift: the scramble at every start, each edge button moving its line by one cell
// as the player sees it on screen, shifts that undo each other, silence, the data check, an
// index past the lines, and the level won by its solution.

#include "game/puzzles/tap/line_shift.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine_support.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;

namespace {

class LineShiftTest : public testsupport::GameTest {
protected:
    game::LineShift* startIt() { return startPuzzle<game::LineShift>(41); }
    // The pictures of the grid as the player sees them: rows from the top, each from the left,
    // found by where the cells are on screen, not by their names.
    std::vector<std::vector<std::string>> seen(const game::LineShift& p) {
        std::map<int, std::map<int, std::string>> byRowThenColumn;  // keys: -y, x (rounded)
        for (const auto& ref : p.cells) {
            const engine::Image* img = ref.get();
            if (!img) continue;
            const engine::Vec2 w = img->object().worldPosition();
            byRowThenColumn[static_cast<int>(std::lround(-w.y * 100))][static_cast<int>(std::lround(w.x * 100))] =
                img->picture.name;
        }
        std::vector<std::vector<std::string>> rows;
        for (auto& [y, row] : byRowThenColumn) {
            rows.emplace_back();
            for (auto& [x, pic] : row) rows.back().push_back(pic);
        }
        return rows;
    }
    static std::vector<std::string> column(const std::vector<std::vector<std::string>>& grid, int c) {
        std::vector<std::string> out;
        for (const auto& row : grid) out.push_back(row[static_cast<size_t>(c)]);
        return out;
    }
    static std::vector<std::string> turnedUp(std::vector<std::string> line) {
        std::rotate(line.begin(), line.begin() + 1, line.end());
        return line;
    }
    static std::vector<std::string> turnedDown(std::vector<std::string> line) {
        std::rotate(line.rbegin(), line.rbegin() + 1, line.rend());
        return line;
    }
};

// From the solved pattern, rows 0 and 4 stay, row 1 moves right by one, row 2 by three and row
// 3 by one: the cell in column c of row r shows the colour of column c - shift.
TEST_F(LineShiftTest, EveryStartIsTheSameScrambleDrawnRowsDown) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        game::LineShift* p = startIt();
        ASSERT_NE(p, nullptr);
        const int shift[5] = {0, 1, 3, 1, 0};
        const auto grid = seen(*p);
        ASSERT_EQ(grid.size(), 5u);
        for (int r = 0; r < 5; ++r) {
            ASSERT_EQ(grid[static_cast<size_t>(r)].size(), 5u);
            for (int c = 0; c < 5; ++c) {
                const int colour = (c - shift[r] + 5) % 5;
                EXPECT_EQ(p->arrValue[static_cast<size_t>(5 * c + r)], colour) << "column " << c << " row " << r;
                EXPECT_EQ(grid[static_cast<size_t>(r)][static_cast<size_t>(c)], "i/gs41_" + std::to_string(colour))
                    << "column " << c << " row " << r << " on screen";
            }
        }
        EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    }
}

// A top button moves its column up on screen (the top cell comes in at the bottom), a left
// button its row to the left; a grid listed in the wrong order would move other cells.
TEST_F(LineShiftTest, EachButtonMovesItsLineByOneOnScreenSilently) {
    struct Case {
        const char* button;
        int line;
        bool isColumn;
        bool towardStart;  // up or left
    };
    const Case cases[] = {
        {"Top", 0, true, true},   {"Top", 3, true, true},   {"Bottom", 2, true, false}, {"Bottom", 4, true, false},
        {"Left", 1, false, true}, {"Left", 4, false, true}, {"Right", 0, false, false}, {"Right", 2, false, false},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.button) + std::to_string(c.line);
        SCOPED_TRACE(name);
        game::LineShift* p = startIt();
        ASSERT_NE(p, nullptr);
        const auto before = seen(*p);
        sounds();
        press("Grid/" + name);
        const auto after = seen(*p);
        EXPECT_TRUE(sounds().empty());
        for (int k = 0; k < 5; ++k) {
            const bool moved = k == c.line;
            const std::vector<std::string> was = c.isColumn ? column(before, k) : before[static_cast<size_t>(k)];
            const std::vector<std::string> now = c.isColumn ? column(after, k) : after[static_cast<size_t>(k)];
            if (!moved) {
                if (c.isColumn) {
                    EXPECT_EQ(now, was) << "column " << k << " moved";
                }
                continue;
            }
            EXPECT_EQ(now, c.towardStart ? turnedUp(was) : turnedDown(was));
        }
        if (!c.isColumn)
            for (int r = 0; r < 5; ++r)
                if (r != c.line) {
                    EXPECT_EQ(after[static_cast<size_t>(r)], before[static_cast<size_t>(r)]) << "row " << r << " moved";
                }
    }
}

TEST_F(LineShiftTest, ShiftsUndoEachOther) {
    struct Case {
        const char* name;
        std::vector<std::string> presses;
    };
    const Case cases[] = {
        {"five tops", std::vector<std::string>(5, "Grid/Top2")},
        {"five rights", std::vector<std::string>(5, "Grid/Right3")},
        {"top then bottom", {"Grid/Top1", "Grid/Bottom1"}},
        {"left then right", {"Grid/Left2", "Grid/Right2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::LineShift* p = startIt();
        ASSERT_NE(p, nullptr);
        const std::vector<int> start = p->arrValue;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            press(c.presses[i]);
            if (i + 1 < c.presses.size()) {
                EXPECT_NE(p->arrValue, start) << "after press " << i + 1;
            }
        }
        EXPECT_EQ(p->arrValue, start);
    }
}

TEST_F(LineShiftTest, AfterTheWinButtonsAreDeadAndAOneColourColumnShiftsUnseen) {
    game::LineShift* p = startIt();
    ASSERT_NE(p, nullptr);
    // Solved, every column holds one colour.
    script(testsupport::solution(41));
    ASSERT_TRUE(p->isWin);
    const std::vector<int> solved = p->arrValue;
    // After the win the buttons are dead: nothing moves, nothing sounds.
    sounds();
    press("Grid/Top0");
    press("Grid/Left0");
    EXPECT_EQ(p->arrValue, solved);
    EXPECT_TRUE(sounds().empty());
    // Shifting a one-colour column changes nothing.
    p->rotateColumnUp(0);
    EXPECT_EQ(p->arrValue, solved);
}

// Every row counts: columns of one colour down to the row above the bottom are no win.
TEST_F(LineShiftTest, TheBottomRowCountsToo) {
    game::LineShift* p = startIt();
    ASSERT_NE(p, nullptr);
    // Solved but for the bottom row (row 4, cells 5c + 4), which stands two to the left.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) p->arrValue[static_cast<size_t>(5 * c + r)] = r == 4 ? (c + 2) % 5 : c;
    press("Grid/Left4");
    EXPECT_FALSE(p->isWin) << "the bottom row is still one off";
    press("Grid/Left4");
    EXPECT_FALSE(p->isWin);
    press("Grid/Left4");
    EXPECT_TRUE(p->isWin);
}

TEST_F(LineShiftTest, IndexPastTheLinesAndFaultyColoursAreCaught) {
    game::LineShift* p = startIt();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(testsupport::noFault(game::dataFaults(*p)));
    // Six reds and four blues can never make every column one colour.
    p->arrValue[5] = 0;
    EXPECT_TRUE(testsupport::faultsHold(game::dataFaults(*p), {"colour 0 6 times", "colour 1 4 times"}));

    // Lines 5 and -1 are no lines: an edge button bound with one is a fault of the template,
    // and the grid takes no input, from its good buttons either. One of each, in a row under
    // the grid.
    nlohmann::json doc = *engine::resources().templateJson("p/GS41");
    nlohmann::json& grid = doc["children"][2]["children"];
    std::vector<std::string> faults;
    int x = -280;
    for (const char* handler : {"btnTop", "btnBottom", "btnLeft", "btnRight"})
        for (int bad : {5, -1}) {
            const std::string call = std::string("GS41.") + handler;
            grid.push_back({{"name", handler + std::to_string(bad)},
                            {"pos", {x, -500}},
                            {"size", {70, 70}},
                            {"components",
                             {{{"type", "Image"}, {"picture", "i/gs41_arrow"}},
                              {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", call}, {"arg", bad}}}}}}});
            faults.push_back("calls " + call + " with " + std::to_string(bad) + ", outside 0..4");
            x += 80;
        }
    enginetest::LogCapture log;
    engine::Object* root = addFixture(doc["components"][0], doc["children"]);
    ASSERT_NE(root, nullptr);
    p = root->getComponent<game::LineShift>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(testsupport::faultsHold(game::dataFaults(*p), faults));
    const std::vector<int> start = p->arrValue;
    const auto shown = seen(*p);
    for (const char* button : {"btnTop5", "btnLeft-1", "Top0", "Left2"}) press(std::string("Fixture/Grid/") + button);
    EXPECT_EQ(p->arrValue, start);
    EXPECT_EQ(seen(*p), shown);
    expectTakesNoInput(log.lines(), *p, "calls GS41.btnTop with 5, outside 0..4");
}

TEST_F(LineShiftTest, LevelIsWonByItsSolutionWithThePassAlone) {
    ASSERT_NE(startIt(), nullptr);
    EXPECT_EQ(playSolution(41), Sounds{"mSoundPass"});
    expectWonThenPanelAfter(3.9);
}

}  // namespace
