// The wheels: the code lock, the word lock, the coupled code and the colour wheels on small
// locks of their own, and every wheel level won by its solution on its real template from the level scene.

#include "game/puzzles/tap/wheels.h"

#include <string>
#include <vector>

#include "engine_support.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

namespace {

class WheelsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }

    // A lock of `count` wheels W0, W1, ... in a row over the level, each pressing `call`
    // with its index, each with a text T and an image (red unless `shownPictures` says);
    // `component` gets the lists of refs named in `textList` and `imageList` (when not
    // empty), one entry per wheel.
    template <class T>
    T* lock(int count, nlohmann::json component, const std::string& call, const std::string& textList,
            const std::string& imageList = "", const Strings& shownTexts = {}, const Strings& shownPictures = {}) {
        nlohmann::json wheels = nlohmann::json::array();
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            const std::string w = "W" + std::to_string(i);
            const std::string text = i < shownTexts.size() ? shownTexts[i] : "0";
            const std::string shown = i < shownPictures.size() ? shownPictures[i] : "i/wh_red";
            nlohmann::json wheel =
                testsupport::rowControl(w, static_cast<int>(i), 180, shown, call, static_cast<int>(i));
            wheel["children"] = {
                {{"name", "T"}, {"size", {120, 120}}, {"components", {{{"type", "Text"}, {"text", text}}}}}};
            wheels.push_back(wheel);
            if (!textList.empty()) component[textList].push_back(w + "/T");
            if (!imageList.empty()) component[imageList].push_back(w);
        }
        engine::Object* root = addFixture(component, wheels);
        return root ? root->getComponent<T>() : nullptr;
    }
    using GameTest::picture;
    using GameTest::press;
    using GameTest::text;
    void press(int wheel, int times = 1) { press("Fixture/W" + std::to_string(wheel), times); }
    std::string text(int wheel) { return text("Fixture/W" + std::to_string(wheel) + "/T"); }
    std::string picture(int wheel) { return picture("Fixture/W" + std::to_string(wheel)); }
};

// ---- CodeLock, CodeLockOfLevel6, CodeLockOfLevel12: the code lock ------------------------

nlohmann::json codeLock(const char* type, Ints start, Ints answer) {
    return {{"type", type}, {"arrValue", start}, {"arrAnswer", answer}, {"arrText", nlohmann::json::array()}};
}

TEST_F(WheelsTest, CodeLockWrapsAfterNineAndClicksEveryPress) {
    auto* gs3 = lock<game::CodeLock>(2, codeLock("GS3", {8, 0}, {5, 5}), "GS3.btnButton", "arrText", "", {"8", "0"});
    press(0);
    EXPECT_EQ(text(0), "9");
    press(0);
    EXPECT_EQ(gs3->arrValue[0], 0);
    EXPECT_EQ(text(0), "0");
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber"}));
    // Ten presses bring a wheel back round to where it was.
    press(1, 10);
    EXPECT_EQ(gs3->arrValue, (Ints{0, 0}));
    EXPECT_EQ(text(1), "0");
    EXPECT_EQ(sounds().size(), 10u);
    EXPECT_FALSE(gs3->isWin);
}

// The three names are one lock: each opens on its code with the pass alone, then is dead.
TEST_F(WheelsTest, CodeLockOpensSilentlyAndThenIgnoresPresses) {
    for (const char* type : {"GS3", "GS6", "GS12"}) {
        SCOPED_TRACE(type);
        freshLevelScene();
        auto* gs = lock<game::CodeLock>(2, codeLock(type, {0, 9}, {1, 0}), std::string(type) + ".btnButton", "arrText",
                                        "", {"0", "9"});
        ASSERT_NE(gs, nullptr);
        press(0);
        EXPECT_EQ(sounds(), Sounds{"mSoundNumber"});
        EXPECT_FALSE(gs->isWin);
        press(1);
        EXPECT_TRUE(gs->isWin);
        EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
        EXPECT_EQ(sounds(), Sounds{"mSoundPass"});
        // Behind the opening door, within the second before it moves.
        press(0);
        press(1);
        EXPECT_EQ(gs->arrValue, (Ints{1, 0}));
        EXPECT_EQ(text(0), "1");
        EXPECT_TRUE(sounds().empty());
    }
}

// ---- WordLock: the word lock -------------------------------------------------------------

nlohmann::json wordLock(Ints start, Ints answer) {
    return {{"type", "GS9"},
            {"arrCharactor", {"O", "N", "E"}},
            {"arrValue", start},
            {"arrAnswer", answer},
            {"arrText", nlohmann::json::array()}};
}

TEST_F(WheelsTest, WordLockWritesItsLettersWrapsAndCountsOnlyTheAnsweredWheels) {
    // Three wheels but a two-letter answer: the third is neither drawn nor compared.
    auto* gs9 = lock<game::WordLock>(3, wordLock({2, 0, 1}, {0, 1}), "GS9.btnProcess", "arrText", "", {"?", "?", "?"});
    EXPECT_EQ(text(0), "E");
    EXPECT_EQ(text(1), "O");
    EXPECT_EQ(text(2), "?");
    press(2);
    EXPECT_EQ(text(2), "E");
    // From the last letter back to the first.
    press(0);
    EXPECT_EQ(gs9->arrValue[0], 0);
    EXPECT_EQ(text(0), "O");
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber"}));
    // The winning press clicks too, and the pass follows.
    press(1);
    EXPECT_EQ(text(1), "N");
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundPass"}));
    press(1);
    EXPECT_EQ(text(1), "N");
    EXPECT_TRUE(sounds().empty());
}

TEST_F(WheelsTest, WordLockListensToTheGameStatusAlone) {
    auto* gs9 = lock<game::WordLock>(2, wordLock({0, 0}, {1, 1}), "GS9.btnProcess", "arrText");
    CG::inStatus = CG::GAMES_BEGIN;
    press(0);
    EXPECT_EQ(gs9->arrValue, (Ints{0, 0}));
    EXPECT_TRUE(sounds().empty());
    CG::inStatus = CG::GAMES_PLAY;
    press(0);
    EXPECT_EQ(gs9->arrValue, (Ints{1, 0}));
}

// A start outside the letters (a fault of the template): the lock takes no input.
TEST_F(WheelsTest, WordLockWithAStartOutsideItsLettersTakesNoInput) {
    enginetest::LogCapture log;
    auto* gs9 = lock<game::WordLock>(2, wordLock({7, 0}, {2, 2}), "GS9.btnProcess", "arrText", "", {"?", "?"});
    ASSERT_NE(gs9, nullptr);
    EXPECT_EQ(text(0), "?");  // nothing to show for position 7
    press(0);
    press(1);
    EXPECT_EQ(gs9->arrValue, (Ints{7, 0}));
    EXPECT_EQ(text(0), "?");
    expectTakesNoInput(log.lines(), *gs9, "field 'arrValue[0]': 7 is outside 0..2");
}

// ---- CoupledCode: the coupled code -------------------------------------------------------

nlohmann::json coupled(Ints start, Ints answer = {8, 8, 8, 8}) {
    return {{"type", "GS48"}, {"arrValue", start}, {"arrAnswer", answer}, {"arrText", nlohmann::json::array()}};
}

TEST_F(WheelsTest, CoupledButtonsStepTheirWheels) {
    struct Case {
        Ints start;
        Ints buttons;
        Ints after;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0}, {1, 1, 0, 0}}, {{0, 0, 0, 0}, {0, 1}, {2, 2, 1, 0}}, {{0, 0, 0, 0}, {2}, {0, 1, 1, 1}},
        {{0, 0, 0, 0}, {3}, {0, 0, 1, 1}}, {{9, 9, 9, 9}, {2}, {9, 0, 0, 0}},    {{9, 9, 9, 9}, {1}, {0, 0, 0, 9}},
    };
    for (const Case& c : cases) {
        freshLevelScene();
        auto* gs48 = lock<game::CoupledCode>(4, coupled(c.start), "GS48.btnGames", "arrText");
        for (int b : c.buttons) press(b);
        EXPECT_EQ(gs48->arrValue, c.after);
        for (int w = 0; w < 4; ++w) EXPECT_EQ(text(w), std::to_string(c.after[static_cast<size_t>(w)]));
        EXPECT_EQ(sounds(), Sounds(c.buttons.size(), "mSoundButton"));
    }
}

TEST_F(WheelsTest, CoupledCodeDrawsItsStartAndClicksOnTheWinningPress) {
    auto* gs48 = lock<game::CoupledCode>(4, coupled({7, 7, 8, 8}), "GS48.btnGames", "arrText");
    EXPECT_EQ(text(0), "7");
    EXPECT_EQ(text(3), "8");
    press(0);
    EXPECT_TRUE(gs48->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundPass"}));
    press(2);
    EXPECT_EQ(gs48->arrValue, (Ints{8, 8, 8, 8}));
    EXPECT_TRUE(sounds().empty());
}

// ---- ColourWheels: the colour wheels -----------------------------------------------------

TEST_F(WheelsTest, ColourWheelsCycleTheirPicturesAndClickEveryPress) {
    const nlohmann::json colours = {{"type", "GS54"},
                                    {"arrS", {"i/wh_red", "i/wh_yellow", "i/wh_blue"}},
                                    {"arrValue", {0, 2}},
                                    {"arrAnswer", {0, 1}},
                                    {"arrImg", nlohmann::json::array()}};
    auto* gs54 = lock<game::ColourWheels>(2, colours, "GS54.btnGames", "", "arrImg", {}, {"i/wh_red", "i/wh_blue"});
    press(0);
    EXPECT_EQ(picture(0), "i/wh_yellow");
    press(0);
    EXPECT_EQ(picture(0), "i/wh_blue");
    press(0);
    EXPECT_EQ(gs54->arrValue[0], 0);
    EXPECT_EQ(picture(0), "i/wh_red");
    EXPECT_EQ(sounds(), Sounds(3, "mSoundButton"));
    // Blue wraps to red, then red to yellow: the second press opens the lock.
    press(1, 2);
    EXPECT_TRUE(gs54->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundButton", "mSoundPass"}));
    press(1);
    EXPECT_EQ(picture(1), "i/wh_yellow");
    EXPECT_TRUE(sounds().empty());
}

// ---- every lock: a control beyond the lists ---------------------------------------------

// A control whose index the lists do not hold (a fault of the template) is named by the data
// check, and the lock takes no input: neither that control nor a good one turns anything. The
// last wheel of each fixture is that control: its text is there, its value (or its image, or
// its row of the table) is not.
TEST_F(WheelsTest, IndexBeyondTheListsDoesNothing) {
    struct Case {
        nlohmann::json component;
        std::string call;
        std::string textList;
        int wheels;
        int lastGood;  // the last argument the lock's lists hold
    };
    const Case cases[] = {
        {codeLock("GS3", {0}, {1}), "GS3.btnButton", "arrText", 2, 0},
        {wordLock({0}, {1}), "GS9.btnProcess", "arrText", 2, 0},
        {coupled({0, 0, 0, 0}, {1, 1, 0, 0}), "GS48.btnGames", "arrText", 5, 3},
        {{{"type", "GS54"},
          {"arrS", {"i/wh_red", "i/wh_blue"}},
          {"arrImg", {"W0"}},
          {"arrValue", {0}},
          {"arrAnswer", {1}}},
         "GS54.btnGames",
         "",
         2,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        engine::forgetLoggedOnce();  // each case's refusal is logged afresh
        enginetest::LogCapture log;
        freshLevelScene();
        auto* gs = lock<game::Puzzle>(c.wheels, c.component, c.call, c.textList);
        ASSERT_NE(gs, nullptr);
        const std::string last = std::to_string(c.wheels - 1);
        const std::string fault = "Fixture: object 'Fixture/W" + last + "', Button: field 'onClick': calls " + c.call +
                                  " with " + last + ", outside 0.." + std::to_string(c.lastGood);
        EXPECT_EQ(game::dataFaults(*gs), Strings{fault});
        const std::string shown = text(0) + " " + picture(0);
        press(c.wheels - 1);
        press(0);
        EXPECT_EQ(text(0) + " " + picture(0), shown);
        expectTakesNoInput(log.lines(), *gs, fault);
    }
}

// ---- the data checks ---------------------------------------------------------------------

// What --check-assets and the level's start report of a lock's authored data.
TEST_F(WheelsTest, DataChecksNameEachFault) {
    struct Case {
        int wheels;
        nlohmann::json component;
        Strings shownTexts;
        std::string fault;  // after "Fixture: object 'Fixture', <type>: field "
    };
    const Case cases[] = {
        {2, codeLock("GS3", {1, 2}, {1, 2}), {"1", "5"}, "'arrText[1]': shows '5' but starts as '2'"},
        {2, codeLock("GS3", {1, 2}, {1}), {"1", "2"}, "'arrAnswer': has 1 entry, needs 2"},
        {2, codeLock("GS3", {1, 10}, {1, 2}), {"1", "10"}, "'arrValue[1]': 10 is outside 0..9"},
        {2, wordLock({3, 0}, {0, 1}), {}, "'arrValue[0]': 3 is outside 0..2"},
        {2, wordLock({0}, {0, 1}), {}, "'arrValue': has 1 entry, needs 2"},
        {3, coupled({0, 0, 0, 0}), {}, "'arrText': has 3 entries, needs 4"},
        {4, coupled({0, 0, 0, 0}, {8, 8, 8, 10}), {}, "'arrAnswer[3]': 10 is outside 0..9"},
        {2,
         {{"type", "GS54"},
          {"arrS", {"i/wh_red", "i/wh_blue"}},
          {"arrValue", {0, 2}},
          {"arrAnswer", {0, 1}},
          {"arrImg", nlohmann::json::array()}},
         {},
         "'arrValue[1]': 2 is outside 0..1"},
        {2,
         {{"type", "GS54"},
          {"arrS", {"i/wh_red", "i/wh_blue"}},
          {"arrValue", {0, 1}},
          {"arrAnswer", {0, 1}},
          {"arrImg", nlohmann::json::array()}},
         {},
         "'arrImg[1]': shows 'i/wh_red' but starts as 'i/wh_blue'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        freshLevelScene();
        const std::string type = c.component["type"];
        const bool images = type == "GS54";
        const std::string call = type + (type == "GS3" ? ".btnButton" : type == "GS9" ? ".btnProcess" : ".btnGames");
        auto* gs = lock<game::Puzzle>(c.wheels, c.component, call, images ? "" : "arrText", images ? "arrImg" : "",
                                      c.shownTexts);
        ASSERT_NE(gs, nullptr);
        EXPECT_EQ(game::dataFaults(*gs),
                  Strings{"Fixture: object 'Fixture', " + gs->typeName() + ": field " + c.fault});
    }
}

// ---- every wheel level, on its real template -------------------------------------------

// Each wheel level's solution wins it; the winning press sounds as its lock does.
TEST_F(WheelsTest, EveryLevelStartsAsShownAndIsWonByItsSolution) {
    const Sounds code{"mSoundPass"}, word{"mSoundNumber", "mSoundPass"}, button{"mSoundButton", "mSoundPass"};
    const struct {
        int number;
        Sounds lastPress;
    } levels[] = {{3, code},  {6, code},  {9, word},  {12, code}, {13, word}, {14, code},   {15, word},
                  {18, word}, {22, code}, {29, code}, {30, code}, {31, code}, {48, button}, {54, button}};
    for (const auto& l : levels) {
        SCOPED_TRACE("level " + std::to_string(l.number));
        // Its data whole, and the start it shows the one it plays.
        ASSERT_NE(startCheckedPuzzle<game::Puzzle>(l.number), nullptr);
        EXPECT_EQ(playSolution(l.number), l.lastPress);
        // 1.0 s to the door, 0.8 s to the first firework, three 0.2 s apart, 0.8 s to the panel,
        // from the win, which the solution's closing wait took 0.1 s of.
        expectWonThenPanelAfter(3.2);
    }
}

}  // namespace
