// The toggling grids: which cells a press switches (a pattern of offsets, one cell next to the
// last, one cell of a nonogram), their sounds and wins on small boards, the pattern's solver
// against every press set, the data checks, and every toggling level won by its solution with
// the nonograms' printed clues matching their answers and leaving one picture.

#include "game/puzzles/tap/toggles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_support.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;

namespace {

const char* const TOGGLE_ON = "i/gs35_on";
const char* const TOGGLE_OFF = "i/gs35_off";
const std::vector<engine::Vec2> PLUS = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};

nlohmann::json offsets(const std::vector<engine::Vec2>& dirs) {
    nlohmann::json out = nlohmann::json::array();
    for (engine::Vec2 d : dirs) out.push_back({d.x, d.y});
    return out;
}

class TogglesTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }

    // `w` x `w` cells C0.. over the level, each pressing `call` with its index (or args[i]),
    // listed in `list`; the component gets `start` as arrValue.
    template <class T>
    T* board(int w, nlohmann::json component, const std::string& call, const char* list, std::vector<int> start,
             std::vector<int> args = {}, nlohmann::json cells = nlohmann::json::array()) {
        component["arrValue"] = start;
        component[list] = nlohmann::json::array();
        for (int i = 0; i < w * w; ++i) {
            const int arg = i < static_cast<int>(args.size()) ? args[static_cast<size_t>(i)] : i;
            cells.push_back({{"name", "C" + std::to_string(i)},
                             {"pos", {-300 + 150 * (i % w), 300 - 150 * (i / w)}},
                             {"size", {140, 140}},
                             {"components",
                              {{{"type", "Image"}, {"picture", TOGGLE_OFF}},
                               {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", call}, {"arg", arg}}}}}}});
            component[list].push_back("C" + std::to_string(i));
        }
        engine::Object* root = addFixture(component, cells);
        return root ? root->getComponent<T>() : nullptr;
    }
    game::PatternSwitches* pattern(int w, std::vector<int> start, const std::vector<engine::Vec2>& dirs = PLUS,
                                   std::vector<int> args = {}) {
        return board<game::PatternSwitches>(
            w, {{"type", "GS35"}, {"inW", w}, {"mS_On", TOGGLE_ON}, {"mS_Off", TOGGLE_OFF}, {"arrDir", offsets(dirs)}},
            "GS35.btnWin", "arrImage", start, args);
    }
    game::DotPath* path(int w, std::vector<int> start, std::vector<int> args = {}) {
        return board<game::DotPath>(w, {{"type", "GS51"}, {"numW", w}, {"mS_On", TOGGLE_ON}, {"mS_Off", TOGGLE_OFF}},
                                    "GS51.btnGames", "arrImg", start, args);
    }
    game::Nonogram* nonogram(int w, std::vector<int> start, std::vector<int> answer, std::vector<int> args = {}) {
        return board<game::Nonogram>(w, {{"type", "GS36"}, {"arrAnswer", answer}}, "GS36.btnGames", "arrImg", start,
                                     args);
    }
    void tap(int cell) { press("Fixture/C" + std::to_string(cell)); }
    // The cells that show the on picture ('#'), row by row.
    std::string drawn(int cells) {
        std::string out;
        for (int i = 0; i < cells; ++i) out += picture("Fixture/C" + std::to_string(i)) == TOGGLE_ON ? '#' : '.';
        return out;
    }
    // The cells drawn opaque ('#'), the nonogram's filled ones.
    std::string opaque(int cells) {
        std::string out;
        for (int i = 0; i < cells; ++i)
            out += find("Fixture/C" + std::to_string(i))->getComponent<engine::Image>()->color.a == 1.0f ? '#' : '.';
        return out;
    }
};

template <class List>
std::string asText(const List& v) {
    std::string out;
    for (auto x : v) out += x ? '#' : '.';
    return out;
}

// ---- PatternSwitches: a pattern of offsets -------------------------------------------------------

TEST_F(TogglesTest, PatternSwitchesItsOffsetsInsideTheGrid) {
    struct Case {
        const char* name;
        std::vector<engine::Vec2> dirs;
        int press;
        const char* after;  // from all off, 3 x 3, row by row
    };
    const Case cases[] = {
        {"corner: three cells", PLUS, 0, "##.#....."},
        {"edge: four cells", PLUS, 1, "###.#...."},
        {"centre: five cells", PLUS, 4, ".#.###.#."},
        {"far corner", PLUS, 8, ".....#.##"},
        {"an offset listed twice switches back", {{0, 0}, {1, 0}, {1, 0}}, 4, "....#...."},
        {"without (0, 0) the pressed cell stays", {{1, 0}, {-1, 0}}, 4, "...#.#..."},
        {"offsets past the edge are skipped, not wrapped", {{0, 0}, {2, 0}, {0, 2}}, 2, "..#.....#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        game::PatternSwitches* p = pattern(3, std::vector<int>(9, 0), c.dirs);
        ASSERT_NE(p, nullptr);
        tap(c.press);
        EXPECT_EQ(asText(p->arrValue), c.after);
        EXPECT_EQ(drawn(9), c.after);
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
    }
}

TEST_F(TogglesTest, PatternWinningPressClicksThenPassesAndLocks) {
    // One press of the centre of a 3 x 3 plus short of all on.
    game::PatternSwitches* p = pattern(3, {1, 0, 1, 0, 0, 0, 1, 0, 1});
    tap(4);
    EXPECT_TRUE(p->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundPass"}));
    tap(4);
    EXPECT_EQ(asText(p->arrValue), "#########");
    EXPECT_TRUE(sounds().empty());
}

// The solver's verdict on a start against what every press set reaches from it, on the four
// by four plus (which reaches all on from one start in sixteen).
TEST_F(TogglesTest, PatternSolverAgreesWithEveryPressSet) {
    game::PatternSwitches* p = pattern(4, std::vector<int>(16, 0));
    ASSERT_NE(p, nullptr);
    auto effect = [](int cell) {
        unsigned mask = 0;
        const int c = cell % 4, r = cell / 4;
        for (engine::Vec2 d : PLUS) {
            const int x = c + static_cast<int>(d.x), y = r + static_cast<int>(d.y);
            if (x >= 0 && x < 4 && y >= 0 && y < 4) mask ^= 1u << (x + 4 * y);
        }
        return mask;
    };
    // Every change of the board some press set makes.
    std::set<unsigned> changes;
    for (unsigned presses = 0; presses < (1u << 16); ++presses) {
        unsigned change = 0;
        for (int cell = 0; cell < 16; ++cell)
            if (presses & (1u << cell)) change ^= effect(cell);
        changes.insert(change);
    }
    EXPECT_EQ(changes.size(), 65536u / 16);
    for (unsigned start = 0; start < (1u << 16); start += 97) {
        std::vector<bool> values(16);
        for (int i = 0; i < 16; ++i) values[static_cast<size_t>(i)] = (start >> i) & 1;
        const unsigned wanted = ~start & 0xffffu;  // the cells that must change
        const auto presses = p->pressesToLightAll(values);
        ASSERT_EQ(presses.has_value(), changes.count(wanted) == 1) << "start " << start;
        if (!presses) continue;
        unsigned change = 0;
        for (int cell : *presses) change ^= effect(cell);
        EXPECT_EQ(change, wanted) << "start " << start;
    }
}

// ---- DotPath: a path of switches -----------------------------------------------------------------

TEST_F(TogglesTest, PathSwitchesOnlyNextToTheLastAndClicksWhenRefused) {
    // 4 x 4: the first press may be anywhere; cell 3 ends the first row, 4 begins the second.
    game::DotPath* p = path(4, std::vector<int>(16, 0));
    ASSERT_NE(p, nullptr);
    struct Step {
        int cell;
        bool switches;
        const char* why;
    };
    const Step steps[] = {
        {3, true, "the first press, anywhere"},
        {4, true, "the next row's first cell counts as beside the last row's end"},
        {4, false, "the cell switched last is not its own neighbour"},
        {6, false, "two cells away"},
        {0, true, "a row above (4 - 4)"},
        {1, true, "beside"},
        {5, true, "a row below"},
        {4, true, "back to a cell switched before: it switches off again"},
        {9, false, "a diagonal step down (4 + 5)"},
        {1, false, "a diagonal step up (4 - 3)"},
    };
    std::vector<int> want(16, 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        tap(s.cell);
        if (s.switches) want[static_cast<size_t>(s.cell)] ^= 1;
        EXPECT_EQ(asText(p->arrValue), asText(want));
        EXPECT_EQ(drawn(16), asText(want));
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
    }
}

// A value list shorter than the pictures (a fault of the template): the path takes no input,
// so nothing past the list's end is ever read, and it is never won.
TEST_F(TogglesTest, PathWithAShortValueListIsNeverWonAndReadsNoFurther) {
    enginetest::LogCapture log;
    game::DotPath* p = path(2, {0, 1, 1});
    ASSERT_NE(p, nullptr);
    const std::string before = drawn(4);
    tap(0);
    tap(3);
    EXPECT_EQ(asText(p->arrValue), ".##");
    EXPECT_EQ(drawn(4), before);
    expectTakesNoInput(log.lines(), *p, "field 'arrValue': has 3 entries, needs 4");
}

TEST_F(TogglesTest, PathWinningPressPlaysThePassOnly) {
    // A 2 coming from the template draws as on; the last off cell is 3.
    game::DotPath* p = path(2, {2, 1, 1, 0});
    EXPECT_EQ(drawn(4), "###.");
    tap(3);
    EXPECT_TRUE(p->isWin);
    EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
    tap(2);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(asText(p->arrValue), "####");
}

// The dots the board starts with draw apart from the player's own until switched, and a mark
// stands over the dot switched last, hidden before the first switch.
TEST_F(TogglesTest, PathMarksTheCellSwitchedLastAndDrawsGivenCellsApart) {
    const char* const GIVEN = "i/gs51_given";
    nlohmann::json mark = nlohmann::json::array(
        {{{"name", "Last"}, {"size", {150, 150}}, {"components", {{{"type", "Image"}, {"picture", "i/gs51_last"}}}}}});
    auto* p = board<game::DotPath>(3,
                                   {{"type", "GS51"},
                                    {"numW", 3},
                                    {"mS_On", TOGGLE_ON},
                                    {"mS_Off", TOGGLE_OFF},
                                    {"mS_Given", GIVEN},
                                    {"mLast", "Last"}},
                                   "GS51.btnGames", "arrImg", {0, 1, 0, 0, 0, 0, 0, 0, 0}, {}, mark);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(testsupport::noFault(game::dataFaults(*p)));
    engine::Object* last = find("Fixture/Last");
    ASSERT_NE(last, nullptr);
    // Each cell as drawn: 'g' given, '#' the player's own, '.' off.
    auto looks = [&] {
        std::string out;
        for (int i = 0; i < 9; ++i) {
            const std::string pic = picture("Fixture/C" + std::to_string(i));
            out += pic == GIVEN ? 'g' : pic == TOGGLE_ON ? '#' : '.';
        }
        return out;
    };
    struct Step {
        int cell;    // -1: before any press
        int markAt;  // -1: hidden
        const char* looks;
        const char* why;
    };
    const Step steps[] = {
        {-1, -1, ".g.......", "the start: the given dot drawn apart, no mark"},
        {4, 4, ".g..#....", "the first switch, anywhere: the mark follows"},
        {8, 4, ".g..#....", "refused, two cells away: the mark stays"},
        {1, 1, "....#....", "the given dot switched off"},
        {0, 0, "#...#....", "beside it"},
        {1, 1, "##..#....", "switched on again, it is the player's own"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.why);
        if (st.cell >= 0) tap(st.cell);
        EXPECT_EQ(looks(), st.looks);
        EXPECT_EQ(last->activeSelf(), st.markAt >= 0);
        if (st.markAt >= 0) {
            const engine::Vec2 at = find("Fixture/C" + std::to_string(st.markAt))->anchoredPosition;
            EXPECT_EQ(last->anchoredPosition.x, at.x);
            EXPECT_EQ(last->anchoredPosition.y, at.y);
        }
    }
}

TEST_F(TogglesTest, PathMarkAwayFromTheCellsIsAFault) {
    auto* p = board<game::DotPath>(
        2, {{"type", "GS51"}, {"numW", 2}, {"mS_On", TOGGLE_ON}, {"mS_Off", TOGGLE_OFF}, {"mLast", "Box/Last"}},
        "GS51.btnGames", "arrImg", {0, 1, 0, 0}, {},
        nlohmann::json::array({{{"name", "Box"}, {"children", {{{"name", "Last"}}}}}}));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*p), "mLast"));
}

// ---- Nonogram: the nonogram ----------------------------------------------------------------------

TEST_F(TogglesTest, NonogramFillsSilentlyAndWinsOnlyOnTheAnswer) {
    game::Nonogram* p = nonogram(2, {0, 0, 0, 0}, {1, 0, 0, 1});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(opaque(4), "....") << "empty cells are transparent";
    tap(0);
    tap(1);  // a cell the answer leaves empty
    tap(3);
    EXPECT_EQ(opaque(4), "##.#");
    EXPECT_FALSE(p->isWin);
    EXPECT_TRUE(sounds().empty());
    // The transparent cell still takes its press; emptying the wrong one wins.
    tap(2);
    tap(2);
    tap(1);
    EXPECT_TRUE(p->isWin);
    EXPECT_EQ(opaque(4), "#..#");
    EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
    tap(1);
    EXPECT_EQ(opaque(4), "#..#");
}

// ---- faulty templates ----------------------------------------------------------------------------

// A cell whose button passes an index beyond the grid (a fault of the template) is named by
// the data check, and the grid takes no input: neither that press nor a good one switches
// anything or makes a sound.
TEST_F(TogglesTest, IndexBeyondTheListsDoesNothing) {
    const std::vector<int> bad = {0, 1, 2, 9};  // the fourth cell passes 9
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind == 0 ? "pattern" : kind == 1 ? "path" : "nonogram");
        engine::forgetLoggedOnce();  // each case's refusal is logged afresh
        enginetest::LogCapture log;
        freshLevelScene();
        game::Puzzle* p = kind == 0   ? static_cast<game::Puzzle*>(pattern(2, {0, 0, 0, 0}, PLUS, bad))
                          : kind == 1 ? static_cast<game::Puzzle*>(path(2, {0, 0, 0, 0}, bad))
                                      : static_cast<game::Puzzle*>(nonogram(2, {0, 0, 0, 0}, {1, 1, 1, 1}, bad));
        ASSERT_NE(p, nullptr);
        const std::string call = kind == 0 ? "GS35.btnWin" : kind == 1 ? "GS51.btnGames" : "GS36.btnGames";
        const std::string fault =
            "Fixture: object 'Fixture/C3', Button: field 'onClick': calls " + call + " with 9, outside 0..3";
        EXPECT_EQ(game::dataFaults(*p), std::vector<std::string>{fault});
        const std::string before = drawn(4) + " " + opaque(4);
        tap(3);
        tap(2);
        EXPECT_EQ(drawn(4) + " " + opaque(4), before);
        expectTakesNoInput(log.lines(), *p, fault);
    }
}

TEST_F(TogglesTest, DataChecksNameUnwinnableStarts) {
    struct Case {
        const char* name;
        int kind;  // 0 pattern, 1 path, 2 nonogram
        std::vector<int> start;
        const char* fault;
    };
    const Case cases[] = {
        {"the plus reaches all on from all off", 0, std::vector<int>(16, 0), ""},
        {"one dot off is out of the plus's reach", 0, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "no presses"},
        {"a pattern already on", 0, std::vector<int>(16, 1), "starts solved"},
        {"a path already on", 1, std::vector<int>(16, 2), "starts solved"},
        {"a nonogram already drawn", 2, {1, 0, 0, 1}, "starts solved"},
        {"a short answer", 2, {0, 0, 0, 0}, "arrAnswer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        game::Puzzle* p = c.kind == 0   ? static_cast<game::Puzzle*>(pattern(4, c.start))
                          : c.kind == 1 ? static_cast<game::Puzzle*>(path(4, c.start))
                                        : static_cast<game::Puzzle*>(nonogram(2, c.start, {1, 0, 0, 1}));
        ASSERT_NE(p, nullptr);
        if (std::string(c.name) == "a short answer") static_cast<game::Nonogram*>(p)->arrAnswer.pop_back();
        EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*p), c.fault));
    }
}

// ---- every toggling level, on its real template ---------------------------------------------

TEST_F(TogglesTest, EveryLevelIsWonByItsSolution) {
    struct Level {
        int number;
        Sounds last;  // what the winning press sounds like
    };
    const Level levels[] = {
        {35, {"mSoundButton", "mSoundPass"}},
        {51, {"mSoundPass"}},
        {36, {"mSoundPass"}},
        {42, {"mSoundPass"}},
    };
    for (const Level& l : levels) {
        SCOPED_TRACE("level " + std::to_string(l.number));
        ASSERT_NE(startCheckedPuzzle<game::Puzzle>(l.number), nullptr);
        EXPECT_EQ(playSolution(l.number), l.last);
        expectWonThenPanelAfter(3.9);
    }
}

// The runs of filled cells of one line, as a player reads a clue ("1 1"; "0" for none).
std::vector<int> runsOf(const std::vector<int>& line) {
    std::vector<int> out;
    int n = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i]) {
            ++n;
        } else if (n) {
            out.push_back(n);
            n = 0;
        }
    }
    if (out.empty()) out.push_back(0);
    return out;
}

std::vector<int> numbersIn(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> out;
    for (int v; in >> v;) out.push_back(v);
    return out;
}

// Every fill of a w x w grid whose rows and columns have the given runs.
int countSolutions(int w, const std::vector<std::vector<int>>& rows, const std::vector<std::vector<int>>& columns) {
    std::vector<std::vector<unsigned>> candidates(static_cast<size_t>(w));
    for (int r = 0; r < w; ++r)
        for (unsigned bits = 0; bits < (1u << w); ++bits) {
            std::vector<int> line(static_cast<size_t>(w));
            for (int c = 0; c < w; ++c) line[static_cast<size_t>(c)] = (bits >> c) & 1;
            if (runsOf(line) == rows[static_cast<size_t>(r)]) candidates[static_cast<size_t>(r)].push_back(bits);
        }
    int found = 0;
    std::vector<unsigned> chosen(static_cast<size_t>(w));
    std::function<void(int)> pick = [&](int r) {
        if (r == w) {
            for (int c = 0; c < w; ++c) {
                std::vector<int> line(static_cast<size_t>(w));
                for (int k = 0; k < w; ++k) line[static_cast<size_t>(k)] = (chosen[static_cast<size_t>(k)] >> c) & 1;
                if (runsOf(line) != columns[static_cast<size_t>(c)]) return;
            }
            ++found;
            return;
        }
        for (unsigned bits : candidates[static_cast<size_t>(r)]) {
            chosen[static_cast<size_t>(r)] = bits;
            pick(r + 1);
        }
    };
    pick(0);
    return found;
}

// The win compares with arrAnswer, never with the clues: the printed clues must be the
// answer's runs, and they must leave no other picture.
TEST_F(TogglesTest, NonogramCluesAreTheAnswersRunsAndHaveOneSolution) {
    for (int number : {36, 42}) {
        SCOPED_TRACE("level " + std::to_string(number));
        engine::Object* level = startLevel(number);
        ASSERT_NE(level, nullptr);
        auto* p = level->getComponent<game::Nonogram>();
        ASSERT_NE(p, nullptr);
        const int w = static_cast<int>(std::lround(std::sqrt(static_cast<double>(p->arrImg.size()))));
        ASSERT_EQ(static_cast<size_t>(w * w), p->arrAnswer.size());
        std::vector<std::vector<int>> rows, columns;
        for (int r = 0; r < w; ++r) {
            rows.push_back(numbersIn(text("Clues/Row" + std::to_string(r))));
            std::vector<int> line;
            for (int c = 0; c < w; ++c) line.push_back(p->arrAnswer[static_cast<size_t>(c + w * r)]);
            EXPECT_EQ(rows.back(), runsOf(line)) << "row " << r;
        }
        for (int c = 0; c < w; ++c) {
            columns.push_back(numbersIn(text("Clues/Column" + std::to_string(c))));
            std::vector<int> line;
            for (int r = 0; r < w; ++r) line.push_back(p->arrAnswer[static_cast<size_t>(c + w * r)]);
            EXPECT_EQ(columns.back(), runsOf(line)) << "column " << c;
        }
        EXPECT_EQ(countSolutions(w, rows, columns), 1);
    }
}

}  // namespace
