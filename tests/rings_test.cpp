// The rotating rings: a turn's shift and the shared items, presses lost while a ring turns,
// the win at a turn's end, faulty chains, and the three ring levels won on their templates.

#include "game/puzzles/tap/rings.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine_support.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Codes = std::vector<int>;

namespace {

// A -1 in an answer accepts whatever code stands at that spot, so a ring given ANY counts as
// solved however it is turned.
const Codes ANY{-1, -1, -1, -1};
const Codes NEVER{9, 9, 9, 9};  // an answer no turn meets, so a fixture plays on

// An aggregate with defaults, so a test can write just the codes, as in {{1, 2, 3, 4}}. Speed is
// in degrees a second: at 360 a quarter turn takes about 0.25 s, which the usual "wait 0.4"
// covers, with room for the controller's own frame after it.
struct RingSpec {
    Codes values;
    Codes answers = NEVER;
    float speed = 360;
};

// A chain laid out as the levels lay theirs: spots left, top, right, bottom, rings 2r apart.
nlohmann::json chainJson(const std::string& controller, const std::vector<RingSpec>& rings) {
    const int r = 120;
    nlohmann::json children = nlohmann::json::array(), moves = nlohmann::json::array();
    for (size_t k = 0; k < rings.size(); ++k) {
        const std::string name = "Ring" + std::to_string(k);
        nlohmann::json items = nlohmann::json::array();
        const int spots[4][2] = {{-r, 0}, {0, r}, {r, 0}, {0, -r}};
        for (int i = 0; i < 4; ++i)
            items.push_back({{"name", "Item" + std::to_string(i)},
                             {"pos", {spots[i][0], spots[i][1]}},
                             {"size", {90, 90}},
                             {"components", {{{"type", "Image"}, {"picture", "i/28_0"}}}}});
        items.push_back(
            {{"name", "Hub"},
             {"size", {130, 130}},
             {"components",
              {{{"type", "Image"}, {"picture", "i/28_hub1"}},
               {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", controller + ".btnGames"}, {"arg", k}}}}}}});
        children.push_back({{"name", name},
                            {"pos", {-360 + 2 * r * static_cast<int>(k), 300}},
                            {"size", {340, 340}},
                            {"components",
                             {{{"type", "GS28Move"},
                               {"arrImg", {{"each", "Rings/" + name + "/Item{i}"}, {"count", 4}}},
                               {"arrValue", rings[k].values},
                               {"arrAnswer", rings[k].answers},
                               {"mSpeed", rings[k].speed}}}},
                            {"children", items}});
        moves.push_back("Rings/" + name);
    }
    return {{"type", controller}, {"arrMove", moves}, {"rings", children}};
}

class RingsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }
    // `stray`, when given, is one more hub beside the rings, "Stray", pressing that index.
    game::RingChain* chain(const std::vector<RingSpec>& rings, const std::string& controller = "GS28",
                           std::optional<int> stray = std::nullopt) {
        nlohmann::json c = chainJson(controller, rings);
        nlohmann::json children = nlohmann::json::array({{{"name", "Rings"}, {"children", c["rings"]}}});
        c.erase("rings");
        if (stray)
            children.push_back(
                {{"name", "Stray"},
                 {"pos", {0, -300}},
                 {"size", {130, 130}},
                 {"components",
                  {{{"type", "Image"}, {"picture", "i/28_hub1"}},
                   {{"type", "Button"},
                    {"onClick", {{"target", ""}, {"call", controller + ".btnGames"}, {"arg", *stray}}}}}}});
        engine::Object* root = addFixture(c, children);
        controller_ = root ? root->getComponent<game::RingChain>() : nullptr;
        EXPECT_NE(controller_, nullptr);
        return controller_;
    }
    game::Ring& ring(int k) { return *controller_->rings.at(static_cast<size_t>(k)); }
    void pressRing(int k) { press("Fixture/Rings/Ring" + std::to_string(k) + "/Hub"); }
    // What ring k shows: the picture of each spot, "-" where the item is hidden.
    std::vector<std::string> shown(int k) {
        std::vector<std::string> out;
        for (auto& img : ring(k).items) out.push_back(img->object().activeInHierarchy() ? img->picture.name : "-");
        return out;
    }
    static std::vector<std::string> pictures(const Codes& codes) {
        std::vector<std::string> out;
        for (int c : codes) out.push_back("i/28_" + std::to_string(c));
        return out;
    }
    game::RingChain* controller_ = nullptr;
};

// ---- turns and shared items ---------------------------------------------------------------

TEST_F(RingsTest, ATurnShiftsItsCodesAndCarriesTheSharedOneToTheNeighbour) {
    struct Case {
        int pressed;
        Codes ring0, ring1;
    };
    const Case cases[] = {
        {0, {2, 3, 4, 1}, {4, 5, 6, 7}},
        {1, {1, 2, 5, 4}, {5, 6, 7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ring " + std::to_string(c.pressed));
        freshLevelScene();
        chain({{{1, 2, 3, 4}}, {{3, 5, 6, 7}}});
        pressRing(c.pressed);
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
        script("wait 0.4");
        EXPECT_EQ(ring(0).codes, c.ring0);
        EXPECT_EQ(ring(1).codes, c.ring1);
        EXPECT_EQ(shown(0), pictures(c.ring0));
        EXPECT_EQ(shown(1), pictures(c.ring1));
        EXPECT_EQ(ring(c.pressed).object().rotation, 0.0f);
        EXPECT_EQ(controller_->turningRing, -1);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(RingsTest, FourTurnsBringARingBack) {
    chain({{{1, 2, 3, 4}}, {{3, 5, 6, 7}}, {{6, 0, 1, 2}}}, "GS46");
    for (int n = 0; n < 4; ++n) script("press Fixture/Rings/Ring1/Hub\nwait 0.4");
    EXPECT_EQ(ring(0).codes, (Codes{1, 2, 3, 4}));
    EXPECT_EQ(ring(1).codes, (Codes{3, 5, 6, 7}));
    EXPECT_EQ(ring(2).codes, (Codes{6, 0, 1, 2}));
    EXPECT_EQ(shown(1), pictures({3, 5, 6, 7}));
    EXPECT_EQ(sounds(), Sounds(4, "mSoundButton"));
}

TEST_F(RingsTest, WhileARingTurnsItsNeighboursHideTheirCopiesAndPressesAreLost) {
    chain({{{1, 2, 3, 4}}, {{3, 5, 6, 7}}, {{6, 0, 1, 2}}}, "GS46");
    pressRing(1);
    sounds();
    // Drawn over both neighbours, which hide their copies of its shared items.
    engine::Object& pile = *ring(0).object().parent();
    EXPECT_EQ(pile.children().back().get(), &ring(1).object());
    EXPECT_EQ(shown(0), (std::vector<std::string>{"i/28_1", "i/28_2", "-", "i/28_4"}));
    EXPECT_EQ(shown(2), (std::vector<std::string>{"-", "i/28_0", "i/28_1", "i/28_2"}));
    EXPECT_GT(ring(1).object().rotation, 0.0f);
    EXPECT_LT(ring(1).object().rotation, 90.0f);
    // Another ring, or the turning one again: lost, with no sound.
    pressRing(0);
    pressRing(1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(ring(0).turning);
    EXPECT_EQ(controller_->turningRing, 1);
    script("wait 0.4");
    EXPECT_EQ(ring(1).codes, (Codes{5, 6, 7, 3}));
    EXPECT_EQ(shown(0), pictures({1, 2, 5, 4}));
    EXPECT_EQ(shown(2), pictures({7, 0, 1, 2}));
    EXPECT_EQ(ring(0).codes, (Codes{1, 2, 5, 4}));  // its own press was lost: no turn of its own
}

TEST_F(RingsTest, ATurnEndsAtTheFirstFrameAboveAQuarterTurn) {
    // 400 degrees a second: 6.67 a frame, so 13 frames stay below 90 and the 14th passes it.
    chain({{{1, 2, 3, 4}, ANY, 400}, {{3, 5, 6, 7}, ANY, 400}});
    controller_->press(0);
    EXPECT_TRUE(ring(0).turning);
    EXPECT_EQ(ring(0).turnEndsAt, 90.0f);
    frames(13);
    EXPECT_TRUE(ring(0).turning);
    EXPECT_NEAR(ring(0).object().rotation, 86.67f, 0.01f);
    EXPECT_EQ(ring(0).codes, (Codes{1, 2, 3, 4}));
    frames(1);
    EXPECT_FALSE(ring(0).turning);
    EXPECT_EQ(ring(0).quartersStarted, 0);
    EXPECT_EQ(ring(0).object().rotation, 0.0f);
    EXPECT_EQ(ring(0).codes, (Codes{2, 3, 4, 1}));
    // The controller sees the end a frame later (it updates before its rings).
    frames(1);
    EXPECT_EQ(controller_->turningRing, -1);
    EXPECT_EQ(ring(1).codes, (Codes{4, 5, 6, 7}));
}

// ---- the win --------------------------------------------------------------------------

TEST_F(RingsTest, TheWinComesAtTheEndOfTheTurnNotAtThePress) {
    // Ring 1 wants nothing, so it is always solved; ring 0 is one turn from its answer.
    chain({{{1, 1, 1, 0}, {1, 1, -1, 1}}, {{1, 5, 6, 7}, ANY}});
    EXPECT_TRUE(ring(1).holdsWanted());
    EXPECT_FALSE(ring(0).holdsWanted());
    pressRing(0);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    EXPECT_FALSE(controller_->isWin);
    EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
    script("wait 0.4");
    EXPECT_TRUE(controller_->isWin);
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
    EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
    pressRing(1);
    script("wait 0.4");
    EXPECT_EQ(ring(1).codes, (Codes{0, 5, 6, 7}));
    EXPECT_TRUE(sounds().empty());
}

// ---- faulty chains ----------------------------------------------------------------------

// A hub that names no ring of the chain, a ring listed beyond it, or a ring that could never
// end its turn is a fault of the chain's data: it takes no press at all, from its good hubs
// either.
TEST_F(RingsTest, APressOutsideTheChainOrOnARingThatCannotTurnDoesNothing) {
    struct Case {
        const char* name;
        std::string controller;
        std::vector<RingSpec> rings;
        std::optional<int> stray;  // a hub beside the rings that presses this index
        std::string pressed;       // pressed first, then ring 0's hub
        const char* fault;         // named once in the log
    };
    const Case cases[] = {
        {"index beyond the lists",
         "GS28",
         {{{1, 2, 3, 4}}, {{3, 5, 6, 7}}},
         2,
         "Stray",
         "calls GS28.btnGames with 2, outside 0..1"},
        {"negative index",
         "GS28",
         {{{1, 2, 3, 4}}, {{3, 5, 6, 7}}},
         -1,
         "Stray",
         "calls GS28.btnGames with -1, outside 0..1"},
        {"a ring listed beyond the chain",
         "GS28",
         {{{1, 2, 3, 4}}, {{3, 5, 6, 7}}, {{7, 0, 0, 0}}},
         std::nullopt,
         "Rings/Ring2/Hub",
         "field 'arrMove': holds 3 rings but the chain has 2"},
        {"a ring of three codes",
         "GS28",
         {{{1, 2, 3, 4}}, {{3, 5, 6}}},
         std::nullopt,
         "Rings/Ring1/Hub",
         "field 'arrValue': has 3 entries, a ring has 4 spots"},
        {"a ring that does not move",
         "GS28",
         {{{1, 2, 3, 4}}, {{3, 5, 6, 7}, ANY, 0}},
         std::nullopt,
         "Rings/Ring1/Hub",
         "field 'mSpeed': is 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::LogCapture log;
        freshLevelScene();
        engine::forgetLoggedOnce();  // each case starts the game afresh: its faults are logged again
        chain(c.rings, c.controller, c.stray);
        std::vector<Codes> before;
        for (size_t k = 0; k < c.rings.size(); ++k) before.push_back(ring(static_cast<int>(k)).codes);
        press("Fixture/" + c.pressed);
        pressRing(0);
        script("wait 0.4");
        EXPECT_EQ(controller_->turningRing, -1);
        for (size_t k = 0; k < c.rings.size(); ++k) EXPECT_EQ(ring(static_cast<int>(k)).codes, before[k]) << k;
        expectTakesNoInput(log.lines(), *controller_, c.fault);
    }
}

TEST_F(RingsTest, DataChecksNameAFaultyChain) {
    using Edit = std::function<void(nlohmann::json & doc)>;
    auto ringComponent = [](nlohmann::json& doc, int k) -> nlohmann::json& {
        return doc["children"][1]["children"][static_cast<size_t>(k)]["components"][1];
    };
    struct Case {
        const char* name;
        int level;
        Edit edit;
        const char* fault;  // a part of a fault expected, "" for none
    };
    const Case cases[] = {
        {"level 28 as authored", 28, [](nlohmann::json&) {}, ""},
        {"level 46 as authored", 46, [](nlohmann::json&) {}, ""},
        {"level 53 as authored", 53, [](nlohmann::json&) {}, ""},
        {"a ring of three answers", 28, [&](nlohmann::json& d) { ringComponent(d, 1)["arrAnswer"].erase(3); },
         "field 'arrAnswer': has 3 entries"},
        {"five codes", 46, [&](nlohmann::json& d) { ringComponent(d, 0)["arrValue"].push_back(1); },
         "field 'arrValue': has 5 entries"},
        {"a ring that never ends its turn", 53, [&](nlohmann::json& d) { ringComponent(d, 2)["mSpeed"] = 0; },
         "field 'mSpeed'"},
        {"a code with no picture", 28, [&](nlohmann::json& d) { ringComponent(d, 0)["arrValue"][3] = 9; },
         "code 9 has no picture"},
        {"a shared spot that disagrees", 46, [&](nlohmann::json& d) { ringComponent(d, 2)["arrValue"][0] = 1; },
         "rings 1 and 2 start with different codes"},
        {"a chain one ring short", 53, [](nlohmann::json& d) { d["components"][0]["arrMove"].erase(3); },
         "holds 3 rings but the chain has 4"},
        {"an item out of place", 28,
         [](nlohmann::json& d) {
             d["children"][1]["children"][0]["children"][0]["repeat"]["with"]["p"][1] = {0, -170};
         },
         "is not where a quarter turn carries"},
        {"rings too far apart", 28,
         [](nlohmann::json& d) {
             d["children"][1]["children"][1]["pos"] = {180, 0};
         },
         "do not meet"},
        {"a ring authored turned", 28, [](nlohmann::json& d) { d["children"][1]["children"][1]["rotation"] = 90; },
         "field 'rotation'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json doc = *engine::resources().templateJson("p/GS" + std::to_string(c.level));
        c.edit(doc);
        std::vector<std::string> errors;
        auto tree = engine::Loader::build(doc, "test", errors);
        ASSERT_TRUE(tree && errors.empty()) << (errors.empty() ? "" : errors.front());
        const std::vector<std::string> faults = game::dataFaultsOfTree(*tree);
        // A fault can show twice (a misplaced item also breaks its neighbour's quarter turn).
        EXPECT_TRUE(*c.fault ? testsupport::someFault(faults, c.fault) : testsupport::noFault(faults));
    }
}

// ---- the three levels, on their real templates -------------------------------------------

TEST_F(RingsTest, EveryLevelStartsUnsolvedAndIsWonAtTheEndOfItsLastTurn) {
    for (int number : {28, 46, 53}) {
        SCOPED_TRACE("level " + std::to_string(number));
        auto* c = startPuzzle<game::RingChain>(number);
        ASSERT_NE(c, nullptr);
        controller_ = c;
        ASSERT_EQ(static_cast<int>(c->rings.size()), c->chainLength());
        bool solved = true;
        for (int k = 0; k < c->chainLength(); ++k) {
            solved = solved && ring(k).holdsWanted();
            EXPECT_EQ(shown(k), pictures(ring(k).codes)) << "ring " << k;
            if (k + 1 < c->chainLength()) {
                EXPECT_EQ(ring(k).codes[2], ring(k + 1).codes[0]) << "rings " << k;
            }
            engine::Object* hub = ring(k).object().find("Hub");
            ASSERT_NE(hub, nullptr);
            EXPECT_GE(std::min(hub->size.x, hub->size.y), 120.0f);
        }
        EXPECT_FALSE(solved);
        // The solution up to its last press, then the wait in which the last turn ends.
        std::vector<std::string> lines;
        std::istringstream in(testsupport::solution(number));
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') lines.push_back(line);
        ASSERT_GE(lines.size(), 2u);
        ASSERT_EQ(lines.back().rfind("wait", 0), 0u);
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY) << "won before '" << lines[i] << "'";
            script(lines[i]);
        }
        EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY) << "won at the press";
        sounds();
        script(lines.back());
        EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
        expectWonThenPanelAfter(3.7);
    }
}

}  // namespace
