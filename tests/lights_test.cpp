// The light switches: the rules of the pattern, the order and the pair on small boards of
// lights, and every light-switch level won by its solution on its real template from the level scene.

#include "game/puzzles/tap/lights.h"

#include <string>
#include <vector>

#include "engine_support.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;

namespace {

const char* const LIGHT_ON = "i/gs2_on";
const char* const LIGHT_OFF = "i/gs2_off";

class LightsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }

    // A board of `count` lights L0, L1, ... in a row above the level's own controls, each
    // pressing `call` with its index (or with `args[i]` where given), carrying `component`.
    template <class T>
    T* board(int count, nlohmann::json component, const std::string& call, std::vector<int> args = {}) {
        const std::string picture = component.value("startPicture", LIGHT_OFF);
        component.erase("startPicture");
        nlohmann::json lights = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            const int arg = i < static_cast<int>(args.size()) ? args[static_cast<size_t>(i)] : i;
            std::string name = "L";
            name += std::to_string(i);
            lights.push_back(testsupport::rowControl(name, i, 140, picture, call, arg));
            component["arrImg"].push_back(name);
        }
        engine::Object* root = addFixture(component, lights);
        return root ? root->getComponent<T>() : nullptr;
    }
    using GameTest::press;
    void press(int light) { press("Fixture/L" + std::to_string(light)); }
    std::string shown(int light) { return picture("Fixture/L" + std::to_string(light)); }
    std::vector<std::string> shownAll(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(shown(i));
        return out;
    }
};

// ---- LightPattern: a pattern ------------------------------------------------------------

nlohmann::json pattern(std::vector<int> start, std::vector<int> answer) {
    return {{"type", "GS2"},     {"imgOn", LIGHT_ON},  {"imgOff", LIGHT_OFF}, {"arrImg", nlohmann::json::array()},
            {"arrValue", start}, {"arrAnswer", answer}};
}

TEST_F(LightsTest, PatternPressTwiceRestoresAndClicks) {
    auto* gs2 = board<game::LightPattern>(3, pattern({0, 0, 0}, {1, 1, 0}), "GS2.btnButton");
    press(2);
    EXPECT_EQ(gs2->arrValue, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(shown(2), LIGHT_ON);
    press(2);
    EXPECT_EQ(gs2->arrValue, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(shown(2), LIGHT_OFF);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundButton"}));
    EXPECT_FALSE(gs2->isWin);
}

TEST_F(LightsTest, PatternCompletingPressPlaysOnlyThePassAndLocks) {
    auto* gs2 = board<game::LightPattern>(3, pattern({0, 0, 0}, {1, 1, 0}), "GS2.btnButton");
    press(0);
    EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
    press(1);
    EXPECT_TRUE(gs2->isWin);
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
    EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
    // Behind the opening door the lights are dead and silent.
    press(1);
    press(2);
    EXPECT_EQ(gs2->arrValue, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(shownAll(3), (std::vector<std::string>{LIGHT_ON, LIGHT_ON, LIGHT_OFF}));
    EXPECT_TRUE(sounds().empty());
}

TEST_F(LightsTest, PatternReadsAnyValueButOneAsOff) {
    // An authored 2 is an off light: it matches a wanted 0, and a press turns it on.
    auto* gs2 = board<game::LightPattern>(3, pattern({2, 0, 2}, {1, 0, 0}), "GS2.btnButton");
    press(0);
    EXPECT_EQ(gs2->arrValue[0], 1);
    EXPECT_TRUE(gs2->isWin);
}

// ---- LightOrder: an order ---------------------------------------------------------------

nlohmann::json order() {
    return {{"type", "GS11"},
            {"imgOn", LIGHT_ON},
            {"imgOff", LIGHT_OFF},
            {"arrImg", nlohmann::json::array()},
            {"arrAnswer", {2, 5, 1, 4, 0, 3}}};
}

TEST_F(LightsTest, OrderWrongPressStartsOverAndDoesNotCountItself) {
    auto* gs11 = board<game::LightOrder>(6, order(), "GS11.btnButton");
    press(2);
    press(5);
    EXPECT_EQ(shownAll(6), (std::vector<std::string>{LIGHT_OFF, LIGHT_OFF, LIGHT_ON, LIGHT_OFF, LIGHT_OFF, LIGHT_ON}));
    // The first light of the order again, out of turn: everything goes dark, and it is no
    // new start, so the order's second light does not light now.
    press(2);
    EXPECT_EQ(shownAll(6), std::vector<std::string>(6, LIGHT_OFF));
    press(5);
    EXPECT_EQ(shown(5), LIGHT_OFF);
    // Each wrong press is a setback, heard as one.
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundButton", "mSoundSetback", "mSoundSetback"}));
    EXPECT_EQ(gs11->setbacks(), 2);
    EXPECT_EQ(gs11->setbackAt(), 5);
    EXPECT_FALSE(gs11->isWin);
}

TEST_F(LightsTest, OrderLitLightCountsOnlyWhenItIsNext) {
    board<game::LightOrder>(6, order(), "GS11.btnButton");
    press(2);
    press(2);  // already on, but the order wants 5
    EXPECT_EQ(shown(2), LIGHT_OFF);
    for (int light : {2, 5, 1}) press(light);
    EXPECT_EQ(shownAll(6), (std::vector<std::string>{LIGHT_OFF, LIGHT_ON, LIGHT_ON, LIGHT_OFF, LIGHT_OFF, LIGHT_ON}));
}

TEST_F(LightsTest, OrderSixthPressWinsWithThePassOnly) {
    auto* gs11 = board<game::LightOrder>(6, order(), "GS11.btnButton");
    for (int light : {2, 5, 1, 4, 0}) press(light);
    EXPECT_EQ(sounds(), Sounds(5, "mSoundButton"));
    press(3);
    EXPECT_TRUE(gs11->isWin);
    EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
    EXPECT_EQ(shownAll(6), std::vector<std::string>(6, LIGHT_ON));
    press(0);
    EXPECT_EQ(shown(0), LIGHT_ON);
    EXPECT_TRUE(sounds().empty());
}

// ---- LightPair: a pair ------------------------------------------------------------------

nlohmann::json pair() {
    return {
        {"type", "GS16"},      {"mSpriOn", LIGHT_ON}, {"mSpriteOff", LIGHT_OFF}, {"arrImg", nlohmann::json::array()},
        {"arrAnswer", {1, 3}}, {"arrValue", {0, 0}},  {"startPicture", LIGHT_ON}};
}

TEST_F(LightsTest, PairWinsInEitherOrderSilently) {
    for (auto presses : {std::vector<int>{1, 3}, std::vector<int>{3, 1}}) {
        freshLevelScene();
        auto* gs16 = board<game::LightPair>(4, pair(), "GS16.btnGames");
        press(presses[0]);
        EXPECT_EQ(shown(presses[0]), LIGHT_OFF);
        EXPECT_TRUE(sounds().empty());
        press(presses[1]);
        EXPECT_TRUE(gs16->isWin) << presses[0] << " then " << presses[1];
        EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
        EXPECT_EQ(shownAll(4), (std::vector<std::string>{LIGHT_ON, LIGHT_OFF, LIGHT_ON, LIGHT_OFF}));
    }
}

// A wrong pair is seen off for a moment, with the setback sound, and then both light again;
// a press meanwhile lights them first and counts as the next attempt's first press.
TEST_F(LightsTest, WrongPairIsSeenOffThenLightsAgain) {
    const std::string ON = LIGHT_ON, OFF = LIGHT_OFF;
    using Shown = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<int> presses;
        Shown meanwhile;  // just after the last press
        Shown after;      // 0.4 s later
        bool won;
    };
    const Case cases[] = {
        {"two wrong lights", {0, 1}, {OFF, OFF, ON, ON}, {ON, ON, ON, ON}, false},
        {"one light twice is a pair too", {3, 3}, {ON, ON, ON, OFF}, {ON, ON, ON, ON}, false},
        {"a press meanwhile lights the pair and starts the next attempt",
         {0, 2, 2},
         {ON, ON, OFF, ON},
         {ON, ON, OFF, ON},
         false},
        {"and that attempt can win", {0, 2, 3, 1}, {ON, OFF, ON, OFF}, {ON, OFF, ON, OFF}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        auto* gs16 = board<game::LightPair>(4, pair(), "GS16.btnGames");
        for (int p : c.presses) press(p);
        EXPECT_EQ(shownAll(4), c.meanwhile);
        EXPECT_EQ(sounds(), c.won ? (Sounds{"mSoundSetback", "mSoundPass"}) : Sounds{"mSoundSetback"});
        EXPECT_EQ(gs16->isWin, c.won);
        frames(18);  // 0.3 s after the press
        EXPECT_EQ(shownAll(4), c.meanwhile);
        frames(6);
        EXPECT_EQ(shownAll(4), c.after);
        EXPECT_FALSE(gs16->relightPending());
    }
}

// ---- faulty templates -------------------------------------------------------------------

// A control that passes an index beyond the lights (a fault of the template) is named by the
// data check, and the board takes no input: neither that press nor a good one changes
// anything or makes a sound.
TEST_F(LightsTest, IndexBeyondTheListsDoesNothing) {
    struct Case {
        const char* name;
        nlohmann::json component;
        const char* call;
        int badArg;    // what the third light passes
        int lastGood;  // the last light the lists hold
    };
    const Case cases[] = {
        {"pattern", pattern({0, 0, 0}, {1, 0, 0}), "GS2.btnButton", 9, 2},
        {"pattern with a short arrValue", pattern({0, 0}, {1, 0}), "GS2.btnButton", 2, 1},
        {"order", order(), "GS11.btnButton", 9, 2},
        {"order, negative", order(), "GS11.btnButton", -1, 2},
        {"pair", pair(), "GS16.btnGames", 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::forgetLoggedOnce();  // each case's refusal is logged afresh
        enginetest::LogCapture log;
        freshLevelScene();
        auto* gs = board<game::Puzzle>(3, c.component, c.call, {0, 1, c.badArg});
        ASSERT_NE(gs, nullptr);
        const std::string fault = std::string("Fixture: object 'Fixture/L2', Button: field 'onClick': calls ") +
                                  c.call + " with " + std::to_string(c.badArg) + ", outside 0.." +
                                  std::to_string(c.lastGood);
        EXPECT_TRUE(testsupport::someFault(game::dataFaults(*gs), fault));
        const std::vector<std::string> before = shownAll(3);
        press(2);
        press(0);
        EXPECT_EQ(shownAll(3), before);
        expectTakesNoInput(log.lines(), *gs, fault);
    }
}

// What --check-assets and the level's start report of a board's authored data.
TEST_F(LightsTest, DataChecksNameEachFault) {
    auto withStart = [](nlohmann::json c, const char* picture) {
        c["startPicture"] = picture;
        return c;
    };
    nlohmann::json shortOrder = order(), strayOrder = order();
    shortOrder["arrAnswer"] = {2, 5, 1, 4, 0};
    strayOrder["arrAnswer"] = {2, 5, 1, 4, 0, 6};
    nlohmann::json strayPair = pair();
    strayPair["arrAnswer"] = {1, 4};
    struct Case {
        int lights;
        nlohmann::json component;
        std::vector<std::string> faults;  // each after "Fixture: object 'Fixture', <type>: field "
    };
    const Case cases[] = {
        {3, pattern({1, 0, 0}, {0, 0, 0}), {"'arrImg[0]': shows 'i/gs2_off' but starts as 'i/gs2_on'"}},
        {3, pattern({0, 0}, {1, 0, 0}), {"'arrValue': has 2 entries, needs 3"}},
        {6, shortOrder, {"'arrAnswer': has 5 entries, needs 6"}},
        {6, strayOrder, {"'arrAnswer[5]': 6 is outside 0..5"}},
        {2,
         withStart(order(), LIGHT_OFF),
         {"'arrAnswer[0]': 2 is outside 0..1", "'arrAnswer[1]': 5 is outside 0..1", "'arrAnswer[3]': 4 is outside 0..1",
          "'arrAnswer[5]': 3 is outside 0..1"}},
        {4, strayPair, {"'arrAnswer[1]': 4 is outside 0..3"}},
        {2,
         withStart(pair(), LIGHT_OFF),
         {"'arrAnswer[1]': 3 is outside 0..1", "'arrImg[0]': shows 'i/gs2_off' but starts as 'i/gs2_on'",
          "'arrImg[1]': shows 'i/gs2_off' but starts as 'i/gs2_on'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults.front());
        freshLevelScene();
        const std::string type = c.component["type"];
        auto* gs = board<game::Puzzle>(c.lights, c.component, type + (type == "GS16" ? ".btnGames" : ".btnButton"));
        ASSERT_NE(gs, nullptr);
        std::vector<std::string> want;
        for (const std::string& f : c.faults)
            want.push_back("Fixture: object 'Fixture', " + gs->typeName() + ": field " + f);
        EXPECT_EQ(game::dataFaults(*gs), want);
    }
}

// ---- every light-switch level, on its real template -------------------------------------

// Each light-switch level's solution wins it; the winning press plays the pass alone.
TEST_F(LightsTest, EveryLevelStartsAsShownAndIsWonByItsSolution) {
    for (int number : {2, 4, 5, 7, 11, 16, 19}) {
        SCOPED_TRACE("level " + std::to_string(number));
        // Its data whole, and the start it shows the one it plays.
        ASSERT_NE(startCheckedPuzzle<game::Puzzle>(number), nullptr);
        EXPECT_EQ(playSolution(number), Sounds{"mSoundPass"});
        // The panel 4 s after the win, which the solution's closing wait took 0.1 s of.
        expectWonThenPanelAfter(3.9);
    }
}

}  // namespace
