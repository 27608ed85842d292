// The level-complete panel: what it records the moment it shows, the staged reveal, and
// where its next and home buttons lead (the interstitial, the wait, the rating screen).

#include <sqlite3.h>

#include "engine/platform.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/level/game_general.h"
#include "game/level/level.h"
#include "support.h"

using game::ControlData;
using CG = game::ControlGames;

namespace {

constexpr int kStage = 24;  // frames: 0.4 s

class SceneEndTest : public testsupport::GameTest {
protected:
    // Opens the level with its stored status, wins it and shows the panel as the win
    // sequence ends.
    void winLevel(int level, int statusBefore) {
        engine::store().setInt(ControlData::levelKey(level), statusBefore);
        engine::store().save();
        open("SceneGames", level);
        iqBefore = ControlData::inIQ;
        coinsBefore = ControlData::inCoin;
        showPanel();
    }
    // As the end of the win sequence finds it, without the door and fireworks before it.
    void showPanel() {
        CG::inStatus = CG::GAMES_WIN;
        game::GameGeneral::mGames.get()->showEndGames();
        sounds();
    }
    bool shown(const std::string& path) { return find("Canvas/EndGames/Panel/" + path)->activeInHierarchy(); }
    std::vector<std::string> visibleTexts() {
        std::vector<std::string> out;
        const nlohmann::json st = state();
        for (auto& t : st["texts"])
            if (t["path"].get<std::string>().starts_with("Canvas/EndGames/Panel/Bonus")) out.push_back(t["text"]);
        return out;
    }
    int iqBefore = 0, coinsBefore = 0;
};

TEST_F(SceneEndTest, RecordsTheWinTheMomentItShows) {
    struct Case {
        const char* what;
        int level, before, after, next;
        const char* iqLabel;  // nullptr: a repeated win shows no bonus
        int iqGain;
    };
    const int last = game::Level::count();
    const Case cases[] = {
        {"first win, never helped", 1, CG::LEVEL_PLAY, CG::LEVEL_WIN_PERFECT, 2, "IQ : +2", 2},
        {"first win after a hint", 7, CG::LEVEL_HINT, CG::LEVEL_WIN, 8, "IQ : +1", 2},
        {"first win after a skip", 7, CG::LEVEL_SKIP, CG::LEVEL_WIN, 8, "IQ : +1", 2},
        {"won again", 7, CG::LEVEL_WIN_PERFECT, CG::LEVEL_WIN_PERFECT, 8, nullptr, 0},
        {"won again after a hint", 7, CG::LEVEL_WIN_PERFECT_HINT, CG::LEVEL_WIN_PERFECT_HINT, 8, nullptr, 0},
        {"the last level", last, CG::LEVEL_PLAY, CG::LEVEL_WIN_PERFECT, last, "IQ : +2", 2},
    };
    for (const Case& c : cases) {
        restart();
        engine::setStore(engine::Store::open(""));
        winLevel(c.level, c.before);
        EXPECT_EQ(ControlData::getLevelStatus(c.level), c.after) << c.what;
        EXPECT_EQ(CG::mLevel, c.next) << c.what;
        EXPECT_NE(ControlData::getLevelStatus(c.next), CG::LEVEL_LOCK) << c.what;
        EXPECT_EQ(ControlData::inCoin, coinsBefore + 10) << c.what;
        EXPECT_EQ(engine::store().getInt("pbl", -1), coinsBefore + 10) << c.what;
        EXPECT_EQ(ControlData::inIQ, iqBefore + c.iqGain) << c.what;
        frames(2 * kStage);  // through stage 1
        if (c.iqLabel) {
            EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"+10", c.iqLabel})) << c.what;
        } else {
            EXPECT_FALSE(shown("Bonus")) << c.what;
            EXPECT_TRUE(visibleTexts().empty()) << c.what;
        }
    }
}

// The status, the unlock of the next level and the coins are one commit, so a kill leaves
// all of them or none; a hint bought is one commit too.
TEST_F(SceneEndTest, AWinAndAPurchaseAreEachOneSave) {
    engine::store().setInt(ControlData::levelKey(4), CG::LEVEL_PLAY);
    engine::store().save();
    open("SceneGames", 4);
    int commits = 0;
    sqlite3_commit_hook(
        engine::store().handle(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    showPanel();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(ControlData::getLevelStatus(5), CG::LEVEL_PLAY);
    EXPECT_EQ(engine::store().keys(), (std::vector<std::string>{"pbh4", "pbh5", "pbl"}));

    script("load SceneGames");
    ControlData::inCoin = 100;
    commits = 0;
    sqlite3_commit_hook(
        engine::store().handle(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    script("press Hud/BtnHint\npress BtnBuyHint");
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(engine::store().getInt("pbl", 0), 100 - 45);
    EXPECT_EQ(ControlData::getLevelStatus(5), CG::LEVEL_HINT);
    sqlite3_commit_hook(engine::store().handle(), nullptr, nullptr);
}

// Recomputing IQ moves the current level to the highest one reached; the panel keeps the
// next one, so a player replaying an old level goes on to the one after it.
TEST_F(SceneEndTest, AReplayedLevelLeadsToTheLevelAfterIt) {
    for (int l = 1; l <= 9; ++l) engine::store().setInt(ControlData::levelKey(l), CG::LEVEL_WIN_PERFECT);
    engine::store().setInt(ControlData::levelKey(10), CG::LEVEL_PLAY);
    winLevel(3, CG::LEVEL_WIN_PERFECT);
    EXPECT_EQ(CG::mLevel, 4);
    EXPECT_EQ(ControlData::inIQ, 52 + 2 * 9);
}

TEST_F(SceneEndTest, RevealsOneStageEveryPointFourSeconds) {
    winLevel(1, CG::LEVEL_PLAY);
    // Stage 0 on the frame after it shows, then each stage: the frame before it nothing
    // new, on its frame the new thing.
    frames(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundOpenDoorCoins"});
    const char* reveals[] = {"Bonus/Coins/Value", "Praise", "Home", "Next"};
    for (const char* r : reveals) {
        frames(kStage - 1);
        EXPECT_FALSE(shown(r)) << r;
        frames(1);
        EXPECT_TRUE(shown(r)) << r;
    }
    EXPECT_TRUE(shown("Bonus/IQ/Value"));
    // The praise is one of the three pictures.
    const std::string praise = picture("Canvas/EndGames/Panel/Praise");
    EXPECT_TRUE(praise == "ui/praise_0" || praise == "ui/praise_1" || praise == "ui/praise_2") << praise;
    frames(10 * kStage);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(SceneEndTest, ARepeatedWinPlaysTheDoorSoundAndRevealsNoBonus) {
    winLevel(4, CG::LEVEL_WIN);
    frames(kStage);
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundOpenDoor"});
    frames(kStage);
    EXPECT_FALSE(shown("Bonus"));
    frames(3 * kStage);
    EXPECT_TRUE(shown("Praise"));
    EXPECT_TRUE(shown("Next/BtnNext"));
    // No room is left empty where the rewards would be: the praise and its rays stand
    // together midway between the title and the buttons.
    auto at = [&](const std::string& p) { return find("Canvas/EndGames/Panel/" + p); };
    const float titleBottom = at("Title")->anchoredPosition.y - at("Title")->size.y / 2;
    const float buttonsTop = at("Home")->anchoredPosition.y + at("Home")->size.y / 2;
    EXPECT_NEAR(at("Praise")->anchoredPosition.y, (titleBottom + buttonsTop) / 2, 10);
    EXPECT_EQ(at("Rays")->anchoredPosition.y, at("Praise")->anchoredPosition.y);
}

// Winning the last level says that every door is open, on a first win and a repeated one;
// no other level says it, and Next plays the last level again.
TEST_F(SceneEndTest, TheLastDoorSaysEveryDoorIsOpen) {
    const int last = game::Level::count();
    for (auto [level, before] :
         {std::pair{last, CG::LEVEL_PLAY}, {last, CG::LEVEL_WIN_PERFECT}, {last - 1, CG::LEVEL_PLAY}}) {
        restart();
        engine::setStore(engine::Store::open(""));
        winLevel(level, before);
        frames(kStage);
        EXPECT_FALSE(shown("LastDoor")) << level << " before stage 1";
        frames(kStage);
        EXPECT_EQ(shown("LastDoor"), level == last) << level << " from " << before;
        if (level != last) continue;
        EXPECT_EQ(text("Canvas/EndGames/Panel/LastDoor"), "All 54 doors are open!");
        frames(3 * kStage);
        script("press BtnNext\nwait 0.3");
        EXPECT_EQ(text("Canvas/Hud/Level"), "Lv: " + std::to_string(last));
    }
}

TEST_F(SceneEndTest, NextShowsAnInterstitialAndPlaysTheNextLevelAFifthOfASecondLater) {
    winLevel(1, CG::LEVEL_PLAY);
    frames(5 * kStage);
    sounds();
    script("press BtnNext");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_EQ(state()["ads"]["showing"], "interstitial");
    engine::Object* panel = find("Canvas/EndGames");
    frames(11);
    EXPECT_TRUE(panel->alive());
    frames(1);
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
    EXPECT_FALSE(find("Canvas/EndGames")->activeSelf());
    EXPECT_EQ(text("Canvas/Hud/Level"), "Lv: 2");
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
}

TEST_F(SceneEndTest, HomeShowsAnInterstitialAndGoesToTheMenu) {
    winLevel(1, CG::LEVEL_PLAY);
    frames(5 * kStage);
    script("press BtnHome\nframes 11");
    EXPECT_EQ(state()["ads"]["interstitials"], 1);
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
    frames(1);
    EXPECT_EQ(engine::world().sceneName(), "SceneMenu");
    EXPECT_EQ(CG::mLevel, 2);
}

TEST_F(SceneEndTest, TheBackKeyDoesNothingHere) {
    winLevel(1, CG::LEVEL_PLAY);
    frames(5 * kStage);
    sounds();
    script("back\nframes 30");
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(find("Canvas/EndGames")->activeSelf());
    EXPECT_FALSE(engine::world().sceneLoadPending());
}

// Without an interstitial in the way a player can press next twice before the level
// leaves; the second press must not count as another next press.
TEST_F(SceneEndTest, ASecondPressWhileLeavingIsIgnored) {
    engine::overrideSetting("adsFill", false);
    winLevel(1, CG::LEVEL_PLAY);
    frames(5 * kStage);
    sounds();
    script("press BtnNext\npress BtnNext");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_EQ(CG::inRate, 1);
}

// Unrated, the 5th and 10th next presses of the run open the rating screen and the others
// go on; once rated, next always goes on and stops counting.
TEST_F(SceneEndTest, EveryFifthNextPressWhileUnratedOpensTheRatingScreen) {
    engine::overrideSetting("adsFill", false);  // no interstitial over the next button
    open("SceneGames", 1);
    std::vector<int> ratingAt;
    for (int press = 1; press <= 11; ++press) {
        if (press == 11) {
            ControlData::SetRate();
            CG::inRate = 14;
        }
        if (engine::world().sceneName() != "SceneGames") script("load SceneGames");
        showPanel();
        script("wait 2\npress BtnNext\nwait 0.2");
        if (engine::world().sceneName() == "SceneRate") ratingAt.push_back(press);
    }
    EXPECT_EQ(ratingAt, (std::vector<int>{5, 10}));
    EXPECT_EQ(CG::inRate, 14);
    EXPECT_EQ(CG::mLevel, 12);
}

// Made ahead while the level is played: the panel (its buttons too), the rating screen that
// this Next opens, and the level after it, so that none of them waits for a picture.
TEST_F(SceneEndTest, ThePanelTheRatingScreenAndTheLevelAfterItAreMadeAhead) {
    engine::overrideSetting("adsFill", false);
    CG::inRate = 4;  // this Next is the fifth
    open("SceneGames", 4);
    auto draw = [](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            engine::renderFrame();
        }
    };
    draw(40);
    engine::resources().finishBackground(engine::renderer().sdl());
    const int waited = engine::resources().counts().waited;
    showPanel();
    draw(150);
    EXPECT_TRUE(shown("Next/BtnNext"));
    EXPECT_EQ(engine::resources().counts().waited, waited) << "the panel waited for a picture";
    script("press BtnNext");
    draw(2);
    ASSERT_EQ(engine::world().sceneName(), "SceneRate");
    EXPECT_EQ(engine::resources().counts().waited, waited) << "the rating screen waited for a picture";
    draw(60);
    script("press BtnCancel");
    draw(2);
    ASSERT_EQ(engine::world().sceneName(), "SceneGames");
    EXPECT_EQ(CG::mLevel, 5);
    EXPECT_EQ(engine::resources().counts().waited, waited) << "the level after the rating screen waited for a picture";
}

}  // namespace
