// The hint and skip panel: the opening check, buying a hint (text or picture), too few
// coins, skipping (and the level skipped to being stored as playable), the hint table.

#include <array>

#include "engine/ui.h"
#include "game/level/game_hint.h"
#include "game/level/level.h"
#include "game/puzzles/draw/cards.h"
#include "support.h"

using game::ControlData;
using game::GameHint;
using CG = game::ControlGames;

namespace {

// Drives the hint panel through scripted button presses, then checks what it shows, the coins in
// memory and in the store, and the level's status. A test first stores a status and a coin count
// and opens the level on them, then opens the panel, and only then presses a button in it. Buying
// a hint costs 45 coins and keeps the scene; skipping costs 100 and loads the level scene again.
// The last test stands apart from the panel and compares the hint table with a full list of
// expected texts.
class HintPanelTest : public testsupport::GameTest {
protected:
    // Status and coins go into the store before the scene opens, so the level starts from them.
    // Called after the scene was open, the writes would come too late for the panel's opening
    // state.
    void prepare(int level, int status, int coins) {
        engine::store().setInt(ControlData::levelKey(level), status);
        engine::store().setInt("pbl", coins);
        engine::store().save();
        open("SceneGames", level);
    }
    // Returns void because ASSERT_TRUE can only stand in a void function. A failure leaves this
    // helper alone, and the calling test runs on.
    void openHint() {
        script("press Hud/BtnHint");
        ASSERT_TRUE(panel()->activeSelf());
    }
    // Looked up afresh on each call rather than kept, since a skip loads the scene again: the
    // panel found afterwards is the new scene's.
    engine::Object* panel() { return find("Canvas/PanelHint"); }
    // Asks for activeInHierarchy, so a part counts as shown only while the panel around it is open
    // too. The path must exist, as the result of find is used without a check.
    bool shows(const char* path) { return find(std::string("PanelHint/Panel/") + path)->activeInHierarchy(); }
    // Searches the dumped JSON for the text with its quotes, so a whole label has to match: "Lv:
    // 1" is not found in "Lv: 13". A text holding characters that JSON escapes, such as a quote,
    // would not match in this plain form.
    bool onScreen(const std::string& text) {
        return state()["texts"].dump().find("\"" + text + "\"") != std::string::npos;
    }
    int status(int level) { return ControlData::getLevelStatus(level); }
};

TEST_F(HintPanelTest, BuyingATextHintChargesAndShowsItForGood) {
    prepare(9, CG::LEVEL_PLAY, 50);
    openHint();
    EXPECT_TRUE(shows("BtnBuyHint"));
    EXPECT_FALSE(shows("BtnSkip"));
    EXPECT_FALSE(shows("SkipText"));
    EXPECT_FALSE(onScreen("Number 1 written in English"));
    // Takes out the sounds gathered so far, so that the check for silence further down covers the
    // buying press alone.
    sounds();
    script("press BtnBuyHint");
    // 50 coins less the price of 45 leave 5. The next check reads the store, where the default of
    // -1 tells a missing key from a real count.
    EXPECT_EQ(ControlData::inCoin, 5);
    EXPECT_EQ(engine::store().getInt("pbl", -1), 5);
    EXPECT_EQ(status(9), CG::LEVEL_HINT);
    EXPECT_TRUE(onScreen("Number 1 written in English"));
    EXPECT_FALSE(shows("BtnBuyHint"));
    EXPECT_TRUE(shows("BtnSkip"));
    EXPECT_TRUE(shows("SkipText"));
    EXPECT_FALSE(shows("Well/Picture"));
    EXPECT_TRUE(sounds().empty()) << "the panel's buttons play no sound";
    // Closed and opened again in the same level, the panel still shows what was bought.
    script("press PanelHint/Panel/BtnClose");
    EXPECT_FALSE(panel()->activeSelf());
    openHint();
    EXPECT_TRUE(onScreen("Number 1 written in English"));
    EXPECT_TRUE(shows("BtnSkip"));
    EXPECT_EQ(ControlData::inCoin, 5);
}

TEST_F(HintPanelTest, TooFewCoinsOpenTheFreeCoinsPanelInstead) {
    struct Case {
        int coins, status;
        const char* press;
    };
    // 44 coins cannot buy a hint; 99 cannot buy a skip.
    for (Case c : {Case{44, CG::LEVEL_PLAY, "BtnBuyHint"}, Case{99, CG::LEVEL_HINT, "BtnSkip"}}) {
        // Each case starts from a restarted game, so the coins panel opened by the first case
        // cannot satisfy the second.
        restart();
        prepare(9, c.status, c.coins);
        openHint();
        script(std::string("press ") + c.press);
        EXPECT_FALSE(panel()->activeSelf()) << c.press;
        EXPECT_TRUE(find("Canvas/PanelCoins")->activeSelf()) << c.press;
        // A refused purchase leaves everything as it was: coins in memory and in the store, the
        // status, and the current level.
        EXPECT_EQ(ControlData::inCoin, c.coins) << c.press;
        EXPECT_EQ(engine::store().getInt("pbl", -1), c.coins) << c.press;
        EXPECT_EQ(status(9), c.status) << c.press;
        EXPECT_EQ(CG::mLevel, 9) << c.press;
    }
}

TEST_F(HintPanelTest, AHintAlreadyKnownIsFreeAndShowsItsPicture) {
    // 20 coins are below the price of a hint, so the picture can only come from the stored status,
    // and the unchanged count shows that opening charged nothing.
    prepare(5, CG::LEVEL_HINT, 20);
    openHint();
    // The picture's name ends in the level number: level 5 shows i/h5, level 20 shows i/h20.
    EXPECT_EQ(picture("PanelHint/Panel/Well/Picture"), "i/h5");
    EXPECT_TRUE(shows("Well/Picture"));
    EXPECT_FALSE(shows("Well/Text"));
    EXPECT_FALSE(shows("BtnBuyHint"));
    EXPECT_TRUE(shows("BtnSkip"));
    EXPECT_EQ(ControlData::inCoin, 20);
    // The level's own picture may not be drawn yet: the image stays empty, nothing breaks.
    frames(2);
}

// Every helped status opens on the hint; the others (a perfect win too) offer it for sale.
TEST_F(HintPanelTest, OpeningCheckByStatus) {
    for (int s : {0, 1, 3, 4, 5, 6, 7}) {
        restart();
        // Level 20 has a picture for its hint, so the visibility of Well/Picture tells directly
        // whether the hint is known. A level with a text hint would keep it hidden in either case.
        prepare(20, s, 10);
        openHint();
        // Statuses 3, 4, 5 and 7 count as known. With 6, for example, the buy button shows while
        // the skip button and the picture stay hidden.
        const bool known = s == 3 || s == 4 || s == 5 || s == 7;
        EXPECT_EQ(shows("BtnBuyHint"), !known) << s;
        EXPECT_EQ(shows("BtnSkip"), known) << s;
        EXPECT_EQ(shows("Well/Picture"), known) << s;
    }
}

TEST_F(HintPanelTest, APerfectWinBuysItsHintAsHintedWin) {
    prepare(20, CG::LEVEL_WIN_PERFECT, 100);
    openHint();
    script("press BtnBuyHint");
    EXPECT_EQ(ControlData::inCoin, 55);
    // The purchase keeps the perfect win in the new status; plain LEVEL_HINT here would lose the
    // player's result.
    EXPECT_EQ(status(20), CG::LEVEL_WIN_PERFECT_HINT);
    EXPECT_EQ(picture("PanelHint/Panel/Well/Picture"), "i/h20");
}

// The level paid for is stored as playable: after a restart the menu's play button (the
// highest unlocked level) and the level list lead to it, not back to the skipped level.
TEST_F(HintPanelTest, SkipChargesMovesOnAndKeepsTheLevelPaidFor) {
    prepare(12, CG::LEVEL_HINT, 130);
    openHint();
    script("press BtnSkip");
    EXPECT_EQ(ControlData::inCoin, 30);
    EXPECT_EQ(engine::store().getInt("pbl", -1), 30);
    EXPECT_EQ(status(12), CG::LEVEL_SKIP);
    EXPECT_EQ(CG::mLevel, 13);
    // The setup stored a status for level 12 only, so this value for level 13 was written by the
    // skip.
    EXPECT_EQ(status(13), CG::LEVEL_PLAY);
    EXPECT_FALSE(panel()->activeSelf()) << "the level scene was not loaded again";
    EXPECT_TRUE(onScreen("Lv: 13"));
    // Moves the current level away first, so that the 13 found after mLoadIQ comes from what was
    // stored and not from what the skip left in memory.
    CG::mLevel = 1;
    ControlData::mLoadIQ();
    EXPECT_EQ(CG::mLevel, 13);
}

TEST_F(HintPanelTest, SkippingTheLastLevelPlaysItAgain) {
    // 100 coins are exactly the price of a skip: it goes through and leaves 0, where 99 are
    // refused.
    prepare(54, CG::LEVEL_HINT, 100);
    openHint();
    script("press BtnSkip");
    EXPECT_EQ(ControlData::inCoin, 0);
    // With no level after 54 to unlock, the current level stays 54, and its status must remain
    // LEVEL_SKIP instead of being overwritten as playable.
    EXPECT_EQ(status(54), CG::LEVEL_SKIP);
    EXPECT_EQ(CG::mLevel, 54);
    EXPECT_TRUE(onScreen("Lv: 54"));
    EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(HintPanelTest, ThePuzzleHearsOfABoughtHintAtOnce) {
    // 45 coins are exactly the price of a hint, so the purchase must succeed at the boundary,
    // where 44 fail.
    prepare(26, CG::LEVEL_PLAY, 45);
    // This pointer is used again after the purchase, which holds only because buying a hint keeps
    // the scene. After a reload it would point to a destroyed component.
    auto* table = find("Canvas/Level/GS26")->getComponent<game::MemoryCards>();
    ASSERT_NE(table, nullptr);
    // Counts afresh on each call, so the same lambda serves before and after the purchase.
    auto fixedCards = [table] {
        int n = 0;
        for (size_t i = 0; i < table->cardImages.size(); ++i) n += table->card(static_cast<int>(i))->fixed();
        return n;
    };
    script("wait 1.1");
    openHint();
    EXPECT_EQ(fixedCards(), 0) << "opening the panel buys nothing";
    script("press BtnBuyHint");
    // The cards of the first six kinds are fixed at once, with no reload.
    EXPECT_EQ(fixedCards(), 2 * game::MemoryCards::FIXED_KINDS);
    EXPECT_TRUE(onScreen("Same card twice."));
    EXPECT_EQ(CG::mLevel, 26);
    EXPECT_TRUE(panel()->activeSelf()) << "the level is not reloaded";
}

TEST_F(HintPanelTest, HintTable) {
    // Every level's hint, letter for letter; nullptr where the hint is a picture.
    const char* const sums =
        "The sum of numbers in each row or column must be equal to the number in the objective box.";
    const char* const runs = "Fill the cells: each number is a run of filled cells in its row or column.";
    const char* const oneGreen = "Make only one green dot.";
    const char* const allGreen = "Make all items green.";
    // The position is the level: entry 0 belongs to level 1, so entries must stay in order. Too
    // many would not compile, but a missing one shifts those after it and leaves a null at the
    // end, which reads as a picture level.
    const std::array<const char*, 54> expected = {
        "Swipe right to unlock.",                                       // 1
        "Turn on the light as suggested.",                              // 2
        "The number of sides of the polygons is the code.",             // 3
        "Turn on the light in the right position.",                     // 4
        nullptr,                                                        // 5
        "The sum of the top and bottom rows.",                          // 6
        "Turn on the light as suggested.",                              // 7
        nullptr,                                                        // 8
        "Number 1 written in English",                                  // 9
        "Connect the dots with only one line.",                         // 10
        "Turn on the lights 3-6-2 -? -? -?.",                           // 11
        "Sequence number of red, purple, yellow, orange dots.",         // 12
        "H2O is the chemical symbol of?",                               // 13
        "Number of legs.",                                              // 14
        "The first 4 letters are PINE .",                               // 15
        "The sum of addition is 92.",                                   // 16
        "Start with U.",                                                // 17
        "A kind of food.",                                              // 18
        nullptr,                                                        // 19
        nullptr,                                                        // 20
        nullptr,                                                        // 21
        "Number of blue, yellow, red bottles.",                         // 22
        "Row number 1: 1x7 - 2 = 5",                                    // 23
        nullptr,                                                        // 24
        "The center cell is equal to 5.",                               // 25
        "Same card twice.",                                             // 26
        nullptr,                                                        // 27
        nullptr,                                                        // 28
        "Number on the shirt.",                                         // 29
        "Number of people wearing blue, green, yellow, red.",           // 30
        "Try numbers 0-9.",                                             // 31
        sums,                                                           // 32
        nullptr,                                                        // 33
        "Fill the grid.",                                               // 34
        "Make all green dots.",                                         // 35
        runs,                                                           // 36
        "Sort by color.",                                               // 37
        "Put the ball and all three cups in one cell.",                 // 38
        "Move the ball into the correct color position.",               // 39
        sums,                                                           // 40
        "Follow the form above.",                                       // 41: its guide stands above the grid
        runs,                                                           // 42
        sums,                                                           // 43
        "Clear every square.",                                          // 44
        oneGreen,                                                       // 45
        nullptr,                                                        // 46
        oneGreen,                                                       // 47
        "Make text 8888.",                                              // 48
        "Chess rules of the knight's move.",                            // 49
        "Clear the squares according to the directions of the arrow.",  // 50
        allGreen,                                                       // 51
        allGreen,                                                       // 52
        nullptr,                                                        // 53
        "Mixed 2 colors.",                                              // 54
    };
    for (int l = 1; l <= static_cast<int>(expected.size()); ++l) {
        // Levels count from 1 and the array from 0: level 9 reads expected[8], "Number 1 written
        // in English".
        const char* want = expected[static_cast<size_t>(l - 1)];
        const char* got = GameHint::hintText(l);
        // A picture level needs a null pointer, which EXPECT_EQ compares directly; texts need
        // EXPECT_STREQ, which compares characters and not addresses.
        if (want == nullptr)
            EXPECT_EQ(got, nullptr) << "level " << l << " shows a picture";
        else
            EXPECT_STREQ(got, want) << "level " << l;
    }
    // Level numbers just outside the range, below the first and past the last, give null instead
    // of reading beyond the table. The caller gets the same answer as for a picture level.
    EXPECT_EQ(GameHint::hintText(0), nullptr);
    EXPECT_EQ(GameHint::hintText(game::Level::count() + 1), nullptr);
}

}  // namespace
