// The one-stroke figure: taps that draw, taps that wipe, strokes drawn by one drag, and
// level 10's envelope checked and won on its real template, by taps and by a drag.

#include "game/puzzles/draw/one_stroke.h"

#include <functional>
#include <string>
#include <vector>

#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;

namespace {

// The same four names go into the fixture's component and into the expectations, so a picture that
// was not swapped shows up as the wrong name.
const char* const DOT = "i/gs10_dot";
const char* const SEL = "i/gs10_dot_sel";
const char* const EDGE_OFF = "i/gs10_edge_off";
const char* const EDGE_ON = "i/gs10_edge_on";

class OneStrokeTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }

    // Dots D0.. in a row over the level and one edge picture E<i> per pair, each between
    // its dots.
    game::OneStroke* figure(int dots, const std::vector<std::pair<int, int>>& edges) {
        nlohmann::json component = {{"type", "GS10"},
                                    {"mP_Sel", SEL},
                                    {"mP_Normal", DOT},
                                    {"mLineOff", EDGE_OFF},
                                    {"mLineOn", EDGE_ON},
                                    {"arrPoint", nlohmann::json::array()},
                                    {"arrLine", nlohmann::json::array()},
                                    {"arrLineData", nlohmann::json::array()},
                                    {"arrLineStatus", nlohmann::json::array()}};
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < dots; ++i) {
            nlohmann::json dot = testsupport::rowControl("D" + std::to_string(i), i, 140, DOT, "GS10.btnGames", i);
            dot["size"] = {200, 200};
            children.push_back(dot);
            component["arrPoint"].push_back("D" + std::to_string(i));
        }
        for (size_t e = 0; e < edges.size(); ++e) {
            const auto [a, b] = edges[e];
            const std::string name = "E" + std::to_string(e);
            // The dots stand in a row: an edge lies along it, half way between them.
            const float x = -375 + 150 * (a + b) / 2.0f;
            children.push_back(
                {{"name", name},
                 {"pos", {x, 420}},
                 {"size", {150.0f * std::abs(b - a), 40}},
                 {"components", {{{"type", "Image"}, {"picture", EDGE_OFF}, {"raycastTarget", false}}}}});
            component["arrLine"].push_back(name);
            component["arrLineData"].push_back({a, b});
            component["arrLineStatus"].push_back(false);
        }
        engine::Object* root = addFixture(component, children);
        return root ? root->getComponent<game::OneStroke>() : nullptr;
    }
    void tap(int dot) { press("Fixture/D" + std::to_string(dot)); }
    std::vector<std::string> edgesShown(size_t n) {
        std::vector<std::string> out;
        for (size_t e = 0; e < n; ++e) out.push_back(picture("Fixture/E" + std::to_string(e)));
        return out;
    }
};

TEST_F(OneStrokeTest, TapsDrawAlongUndrawnEdgesAndWipeOtherwise) {
    struct Case {
        const char* name;
        std::vector<int> taps;
        int current;              // the current dot afterwards
        std::vector<bool> drawn;  // the two edges
        const char* heard;        // a tap that draws or selects clicks (c), a wipe is a setback (s)
    };
    // Edge 0 joins 0 and 1; edge 1 is listed as (2, 1) and is drawn from 1 to 2 all the same.
    const Case cases[] = {
        {"the first tap only selects", {0}, 0, {false, false}, "c"},
        {"an edge drawn in its listed order", {0, 1}, 1, {true, false}, "cc"},
        {"an edge drawn against its listed order", {1, 2}, 2, {false, true}, "cc"},
        {"the current dot again wipes", {0, 1, 1}, -1, {false, false}, "ccs"},
        {"back along a drawn edge wipes", {0, 1, 0}, -1, {false, false}, "ccs"},
        {"a dot not joined wipes", {0, 2}, -1, {false, false}, "cs"},
        {"the wiping tap selects nothing, the next starts afresh", {0, 2, 2, 1}, 1, {false, true}, "cscc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        game::OneStroke* gs10 = figure(3, {{0, 1}, {2, 1}});
        ASSERT_NE(gs10, nullptr);
        for (int t : c.taps) tap(t);
        EXPECT_EQ(gs10->currentDot(), c.current);
        EXPECT_EQ(gs10->edgeDrawn, c.drawn);
        for (size_t e = 0; e < 2; ++e)
            EXPECT_EQ(picture("Fixture/E" + std::to_string(e)), c.drawn[e] ? EDGE_ON : EDGE_OFF) << e;
        for (int d = 0; d < 3; ++d) {
            engine::Object* dot = find("Fixture/D" + std::to_string(d));
            EXPECT_EQ(pictureOf(dot), d == c.current ? SEL : DOT) << d;
            // Every change sets the dot to its picture's own size.
            EXPECT_EQ(dot->size.x, d == c.current ? 240 : 200) << d;
        }
        Sounds heard;
        for (const char* h = c.heard; *h; ++h) heard.push_back(*h == 'c' ? "mSoundButton" : "mSoundSetback");
        EXPECT_EQ(sounds(), heard);
        EXPECT_FALSE(gs10->isWin);
    }
}

// A dot entered while the finger is held counts as a tap on it, so that one drag draws the
// stroke; the drag starts where the finger went down (going on from the current dot, or
// afresh from another), and the release that ends it is no tap of its own.
TEST_F(OneStrokeTest, OneDragDrawsAsItsTapsWould) {
    struct Case {
        const char* name;
        std::vector<int> taps;  // taps before the drag
        std::vector<int> drag;  // the dots the finger goes down on and passes, in turn
        int current;
        std::vector<bool> drawn;
        const char* heard;  // c a click, s a setback, p the pass of the win
    };
    // Dots 0, 1, 2 in a row (150 apart), edges (0, 1) and (2, 1); -1 is a point off the dots.
    const Case cases[] = {
        {"one drag draws the whole stroke", {}, {0, 1, 2}, 2, {true, true}, "cccp"},
        {"a drag that starts off the dots starts at the first dot it enters", {}, {-1, 0, 1}, 1, {true, false}, "cc"},
        {"a drag from the current dot goes on", {0, 1}, {1, 2}, 2, {true, true}, "cccp"},
        {"a drag from another dot wipes and starts there", {1, 0}, {2, 1}, 1, {false, true}, "ccscc"},
        {"entering a dot the stroke cannot take wipes it", {}, {0, 1, 0}, -1, {false, false}, "ccs"},
        {"and the release on the dot the drag began is no tap", {}, {0, 1, 0, 0}, -1, {false, false}, "ccs"},
        {"leaving a dot and coming back is no second entry", {}, {0, 1, -1, 1}, 1, {true, false}, "cc"},
    };
    auto at = [](int dot) {
        // Canvas coordinates of a dot's centre (the fixture's row), or of a point off them.
        return dot < 0 ? std::string("540 1500") : std::to_string(165 + 150 * dot) + " 540";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        engine::input().reset();
        game::OneStroke* gs10 = figure(3, {{0, 1}, {2, 1}});
        ASSERT_NE(gs10, nullptr);
        for (int t : c.taps) tap(t);
        std::string lines = "down " + at(c.drag.front()) + "\n";
        for (size_t i = 1; i < c.drag.size(); ++i) lines += "move " + at(c.drag[i]) + "\nframes 1\n";
        lines += "up " + at(c.drag.back()) + "\nframes 1\n";
        script(lines);
        EXPECT_EQ(gs10->currentDot(), c.current);
        EXPECT_EQ(gs10->edgeDrawn, c.drawn);
        Sounds heard;
        for (const char* h = c.heard; *h; ++h)
            heard.push_back(*h == 'c' ? "mSoundButton" : *h == 's' ? "mSoundSetback" : "mSoundPass");
        EXPECT_EQ(sounds(), heard);
    }
}

TEST_F(OneStrokeTest, LastEdgeWinsAndLaterTapsDoNothing) {
    game::OneStroke* gs10 = figure(3, {{0, 1}, {2, 1}});
    tap(0);
    tap(1);
    sounds();
    tap(2);
    EXPECT_TRUE(gs10->isWin);
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundPass"}));
    tap(2);  // would wipe before the win
    tap(0);
    EXPECT_EQ(gs10->currentDot(), 2);
    EXPECT_EQ(edgesShown(2), (std::vector<std::string>{EDGE_ON, EDGE_ON}));
    EXPECT_TRUE(sounds().empty());
}

TEST_F(OneStrokeTest, DataCheckNamesFiguresNoStrokeCanDraw) {
    struct Case {
        const char* name;
        int dots;
        std::vector<std::pair<int, int>> edges;
        const char* fault;  // part of the one fault expected; nullptr: none
    };
    const Case cases[] = {
        {"a path", 3, {{0, 1}, {2, 1}}, nullptr},
        {"a closed triangle", 3, {{0, 1}, {1, 2}, {2, 0}}, nullptr},
        {"a pair listed twice, in the other order", 3, {{0, 1}, {1, 2}, {1, 0}}, "listed before"},
        {"a dot joined to itself", 3, {{0, 1}, {1, 2}, {2, 2}}, "to itself"},
        {"a dot that is not there", 2, {{0, 1}, {1, 3}}, "not in arrPoint"},
        {"four odd dots", 4, {{0, 1}, {0, 2}, {0, 3}}, "4 dots have an odd number"},
        {"two figures", 6, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}, "fall apart"},
        {"a dot left out", 4, {{0, 1}, {1, 2}}, "has no edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        game::OneStroke* gs10 = figure(c.dots, c.edges);
        ASSERT_NE(gs10, nullptr);
        EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*gs10), c.fault));
    }
}

TEST_F(OneStrokeTest, DataCheckFindsAnEdgePictureAwayFromItsDotsAndADrawnStart) {
    game::OneStroke* gs10 = figure(3, {{0, 1}, {1, 2}});
    find("Fixture/E1")->rotation = 30;
    find("Fixture/E0")->anchoredPosition.y += 50;
    gs10->edgeDrawn[0] = true;
    EXPECT_TRUE(testsupport::faultsName(game::dataFaults(*gs10), {"arrLineStatus[0]", "arrLine[0]", "arrLine[1]"}));
}

// What the figure's rules read past the edges and dots they are given: a dot's button beyond
// the dots, and lists of ends or states longer than the edges.
TEST_F(OneStrokeTest, DataCheckNamesCallsAndListsBeyondTheFigure) {
    struct Case {
        const char* name;
        std::function<void(game::OneStroke&)> spoil;
        const char* fault;
    };
    const Case cases[] = {
        {"a dot that calls beyond the dots",
         [this](game::OneStroke&) {
             find("Fixture/D1")->getComponent<engine::Button>()->onClick.bindings[0].intArg = 3;
         },
         "D1', Button: field 'onClick': calls GS10.btnGames with 3, outside 0..2"},
        {"ends beyond the edges",
         [](game::OneStroke& g) {
             g.edgeEnds.push_back({0, 2});
         },
         "'arrLineData': has 3 entries, needs 2"},
        {"a state beyond the edges", [](game::OneStroke& g) { g.edgeDrawn.push_back(false); },
         "'arrLineStatus': has 3 entries, needs 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        game::OneStroke* gs10 = figure(3, {{0, 1}, {1, 2}});
        ASSERT_NE(gs10, nullptr);
        c.spoil(*gs10);
        EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*gs10), c.fault));
    }
}

TEST_F(OneStrokeTest, EnvelopeIsCheckedAndWonByItsSolution) {
    ASSERT_NE(startCheckedPuzzle<game::OneStroke>(10), nullptr);
    const Sounds heard = playSolution(10);
    EXPECT_EQ(heard, (Sounds{"mSoundButton", "mSoundPass"}));
    expectWonThenPanelAfter(4);
}

// The envelope drawn by one drag through its dots, in the order of the solution's taps.
TEST_F(OneStrokeTest, EnvelopeIsWonByOneDrag) {
    ASSERT_NE(startPuzzle<game::OneStroke>(10), nullptr);
    std::string lines;
    for (int dot : {0, 1, 2, 3, 4, 2, 0, 3, 1}) {
        script("inspect Figure/Dot" + std::to_string(dot));
        const nlohmann::json at = nlohmann::json::parse(lastOutput_);
        const auto& r = at["rect"];
        const std::string xy = std::to_string(r["x"].get<float>() + r["w"].get<float>() / 2) + " " +
                               std::to_string(r["y"].get<float>() + r["h"].get<float>() / 2);
        lines += (lines.empty() ? "down " : "move ") + xy + "\nframes 1\n";
    }
    script(lines);
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
}

}  // namespace
