// The hint and skip panel: the opening check, buying a hint (text or picture), too few
// coins, skipping (and the level skipped to being stored as playable), the hint table.

#include <set>

#include "engine/ui.h"
#include "game/level/game_hint.h"
#include "game/puzzles/draw/cards.h"
#include "support.h"

using game::ControlData;
using game::GameHint;
using CG = game::ControlGames;

namespace {

class HintPanelTest : public testsupport::GameTest {
protected:
    void prepare(int level, int status, int coins) {
        engine::store().setInt(ControlData::levelKey(level), status);
        engine::store().setInt("pbl", coins);
        engine::store().save();
        open("SceneGames", level);
    }
    void openHint() {
        script("press Hud/BtnHint");
        ASSERT_TRUE(panel()->activeSelf());
    }
    engine::Object* panel() { return find("Canvas/PanelHint"); }
    bool shows(const char* path) { return find(std::string("PanelHint/Panel/") + path)->activeInHierarchy(); }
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
    sounds();
    script("press BtnBuyHint");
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
        restart();
        prepare(9, c.status, c.coins);
        openHint();
        script(std::string("press ") + c.press);
        EXPECT_FALSE(panel()->activeSelf()) << c.press;
        EXPECT_TRUE(find("Canvas/PanelCoins")->activeSelf()) << c.press;
        EXPECT_EQ(ControlData::inCoin, c.coins) << c.press;
        EXPECT_EQ(engine::store().getInt("pbl", -1), c.coins) << c.press;
        EXPECT_EQ(status(9), c.status) << c.press;
        EXPECT_EQ(CG::mLevel, 9) << c.press;
    }
}

TEST_F(HintPanelTest, AHintAlreadyKnownIsFreeAndShowsItsPicture) {
    prepare(5, CG::LEVEL_HINT, 20);
    openHint();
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
        prepare(20, s, 10);
        openHint();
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
    EXPECT_EQ(status(13), CG::LEVEL_PLAY);
    EXPECT_FALSE(panel()->activeSelf()) << "the level scene was not loaded again";
    EXPECT_TRUE(onScreen("Lv: 13"));
    CG::mLevel = 1;
    ControlData::mLoadIQ();
    EXPECT_EQ(CG::mLevel, 13);
}

TEST_F(HintPanelTest, SkippingTheLastLevelPlaysItAgain) {
    prepare(54, CG::LEVEL_HINT, 100);
    openHint();
    script("press BtnSkip");
    EXPECT_EQ(ControlData::inCoin, 0);
    EXPECT_EQ(status(54), CG::LEVEL_SKIP);
    EXPECT_EQ(CG::mLevel, 54);
    EXPECT_TRUE(onScreen("Lv: 54"));
    EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(HintPanelTest, ThePuzzleHearsOfABoughtHintAtOnce) {
    prepare(26, CG::LEVEL_PLAY, 45);
    auto* table = find("Canvas/Level/GS26")->getComponent<game::GS26>();
    ASSERT_NE(table, nullptr);
    auto fixedCards = [table] {
        int n = 0;
        for (size_t i = 0; i < table->arrImage.size(); ++i) n += table->card(static_cast<int>(i))->fixed();
        return n;
    };
    script("wait 1.1");
    openHint();
    EXPECT_EQ(fixedCards(), 0) << "opening the panel buys nothing";
    script("press BtnBuyHint");
    // The cards of the first six kinds are fixed at once, with no reload.
    EXPECT_EQ(fixedCards(), 2 * game::GS26::FIXED_KINDS);
    EXPECT_TRUE(onScreen("Same card twice."));
    EXPECT_EQ(CG::mLevel, 26);
    EXPECT_TRUE(panel()->activeSelf()) << "the level is not reloaded";
}

TEST_F(HintPanelTest, HintTable) {
    const std::set<int> pictures = {5, 8, 19, 20, 21, 24, 27, 28, 33, 46, 53};
    for (int l = 1; l <= 54; ++l) EXPECT_EQ(GameHint::hintText(l) == nullptr, pictures.count(l) == 1) << l;
    EXPECT_EQ(GameHint::hintText(0), nullptr);
    EXPECT_EQ(GameHint::hintText(55), nullptr);
    // Levels that share a hint with an earlier one.
    for (auto [l, same] : {std::pair{40, 32}, {42, 36}, {43, 32}, {47, 45}, {51, 52}, {7, 2}})
        EXPECT_STREQ(GameHint::hintText(l), GameHint::hintText(same)) << l;
    EXPECT_STREQ(GameHint::hintText(1), "Swipe right to unlock.");
    EXPECT_STREQ(GameHint::hintText(15), "The first 4 letters are PINE .");
    EXPECT_STREQ(GameHint::hintText(54), "Mixed 2 colors.");
}

}  // namespace
