// The pause panel: the level list (its places, its scroll, the looks and presses of its
// buttons), the toggles, resume and home; and the back event across the level's panels.

#include "engine/ui.h"
#include "game/level/game_pause.h"
#include "game/level/games_btn_level.h"
#include "game/level/level.h"
#include "support.h"

using game::ControlAudio;
using game::ControlData;
using game::GamePause;
using game::GamesBtnLevel;
using CG = game::ControlGames;

namespace {

class PauseTest : public testsupport::GameTest {
protected:
    void setStatus(int level, int status) {
        engine::store().setInt(ControlData::levelKey(level), status);
        engine::store().save();
    }
    // Opens the level and its pause panel as a player does.
    void openPaused(int level) {
        open("SceneGames", level);
        script("press BtnPause");
        ASSERT_TRUE(find("Canvas/PanelPause")->activeSelf());
    }
    engine::Object* content() { return find("PanelPause/Panel/List/Content"); }
    engine::Object* view() { return find("PanelPause/Panel/List"); }
    // The top and bottom edges of an object's rectangle on the canvas (y up).
    static float topOf(const engine::Object* o) {
        return o->canvasMatrix().apply({o->left(), o->bottom() + o->size.y}).y;
    }
    static float bottomOf(const engine::Object* o) { return o->canvasMatrix().apply({o->left(), o->bottom()}).y; }
    engine::Object* button(int level) {
        return find("PanelPause/Panel/List/Content/" + GamesBtnLevel::levelLabel(level).insert(0, "Level"));
    }
};

TEST_F(PauseTest, ListPlacesEveryLevelFromItsTopLeft) {
    openPaused(1);
    ASSERT_EQ(content()->children().size(), static_cast<size_t>(game::Level::count()));
    struct Place {
        int level;
        float x, y;
    };
    for (Place p : {Place{1, 148, -300}, Place{4, 748, -300}, Place{5, 148, -520}, Place{54, 348, -3160}}) {
        engine::Object* b = button(p.level);
        ASSERT_NE(b, nullptr) << "no button Level" << p.level;
        EXPECT_EQ(b->parent(), content());
        EXPECT_EQ(b->anchoredPosition.x, p.x) << p.level;
        EXPECT_EQ(b->anchoredPosition.y, p.y) << p.level;
    }
    for (int l = 1; l <= game::Level::count(); ++l)
        EXPECT_EQ(content()->children()[static_cast<size_t>(l - 1)]->name, "Level" + GamesBtnLevel::levelLabel(l));
}

// The list opens scrolled to the current level; near the end of the list it stops where
// the last row is in view, as a drag would.
TEST_F(PauseTest, ListOpensScrolledToTheCurrentLevel) {
    EXPECT_EQ(GamePause::scrollFor(1), 40);
    EXPECT_EQ(GamePause::scrollFor(3), 40);
    EXPECT_EQ(GamePause::scrollFor(12), 560);
    EXPECT_EQ(GamePause::scrollFor(54), 2760);
    for (int level : {1, 12, 30, 44, 48, 54}) {
        restart();
        openPaused(level);
        const float y = content()->anchoredPosition.y;
        if (level <= 30) {
            EXPECT_EQ(y, GamePause::scrollFor(level)) << level;
        } else {
            EXPECT_LE(y, GamePause::scrollFor(level)) << level;
        }
        // The current level's button lies wholly inside the viewport.
        EXPECT_LE(topOf(button(level)), topOf(view())) << level;
        EXPECT_GE(bottomOf(button(level)), bottomOf(view())) << level;
    }
}

// Dragged to either end, the list leaves a small margin between the viewport's edge and its
// first or last row. The first row stands lower than the last one's margin: the list opens
// scrolled by the current level's row of four, and a level at the end of a row (48) must show
// whole at the top.
TEST_F(PauseTest, TheListEndsCloseToTheViewportAtTheTopAndAtTheBottom) {
    openPaused(30);
    script(
        "drag 540 500 540 1250 0.2\ndrag 540 500 540 1250 0.2\ndrag 540 500 540 1250 0.2\ndrag 540 500 540 1250 0.2");
    const float above = topOf(view()) - topOf(button(1));
    script(
        "drag 540 1250 540 420 0.2\ndrag 540 1250 540 420 0.2\ndrag 540 1250 540 420 0.2\ndrag 540 1250 540 420 0.2");
    const float below = bottomOf(button(game::Level::count())) - bottomOf(view());
    EXPECT_GE(above, 20);
    EXPECT_LE(above, 130) << "an empty band above the first row";
    EXPECT_GE(below, 20);
    EXPECT_LE(below, 80) << "an empty band below the last row";
    // Where it opens at the start of the game, three rows show whole and the fourth beneath.
    restart();
    openPaused(1);
    EXPECT_LE(topOf(view()) - topOf(button(1)), 100);
    EXPECT_GE(bottomOf(button(12)), bottomOf(view()));
    EXPECT_GT(topOf(button(16)) - bottomOf(view()), 90) << "most of the fourth row shows";
}

TEST_F(PauseTest, ButtonsShowTheirNumberAndProgress) {
    // 1 playable, 2 locked, then won perfectly, with a hint, skipped, won, won after a hint.
    const int statuses[] = {1, 0, 6, 3, 4, 5, 7};
    for (int l = 3; l <= 7; ++l) setStatus(l, statuses[l - 1]);
    openPaused(1);
    for (int l = 1; l <= 7; ++l) {
        const int s = statuses[l - 1];
        engine::Object* b = button(l);
        engine::Object* status = b->find("Status");
        EXPECT_EQ(textOf(b->find("Number")), "0" + std::to_string(l)) << l;
        const bool won = s >= 5;
        // Every look keeps the orange square under it; the overlay tells them apart.
        EXPECT_EQ(pictureOf(b), "ui/img_level_unlock") << l;
        EXPECT_EQ(status->activeSelf(), s == 0 || won) << l;
        EXPECT_EQ(pictureOf(status), won ? "ui/img_level_pass" : "ui/level_locked") << l;
        EXPECT_EQ(b->getComponent<GamesBtnLevel>()->isActive, s != 0) << l;
    }
    EXPECT_EQ(textOf(button(12)->find("Number")), "12");
    EXPECT_EQ(textOf(button(54)->find("Number")), "54");
}

TEST_F(PauseTest, LockedButtonsAreDeadOthersStartTheirLevel) {
    setStatus(3, CG::LEVEL_WIN_PERFECT);
    openPaused(1);
    sounds();
    script("press Level02\nframes 2");
    EXPECT_EQ(CG::mLevel, 1);
    EXPECT_TRUE(find("Canvas/PanelPause")->activeSelf()) << "a locked level must not reload the scene";
    EXPECT_TRUE(sounds().empty());
    script("press Level03");
    EXPECT_EQ(CG::mLevel, 3);
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
    EXPECT_FALSE(find("Canvas/PanelPause")->activeSelf()) << "the level scene was not loaded again";
    EXPECT_NE(state()["texts"].dump().find("\"Lv: 3\""), std::string::npos);
    EXPECT_TRUE(sounds().empty()) << "a level button plays no sound";
    EXPECT_EQ(state()["ads"]["interstitials"], 0);
}

// The click comes before the toggle: turning effects off clicks, turning them on is silent.
TEST_F(PauseTest, TogglesClickFirstAndShowTheirState) {
    openPaused(1);
    sounds();
    script("press BtnSound");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_EQ(ControlAudio::inSound, 0);
    EXPECT_EQ(engine::store().getInt("pbf", -1), 0);
    EXPECT_EQ(pictureOf(find("PanelPause/Panel/BtnSound/Icon")), "ui/ic_sound_off");
    script("press BtnSound");
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(ControlAudio::inSound, 1);
    EXPECT_EQ(pictureOf(find("PanelPause/Panel/BtnSound/Icon")), "ui/ic_sound_on");

    script("press BtnMusic");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_EQ(ControlAudio::inMusic, 0);
    EXPECT_TRUE(state()["music"]["muted"].get<bool>());
    EXPECT_EQ(pictureOf(find("PanelPause/Panel/BtnMusic/Icon")), "ui/ic_music_off");
}

TEST_F(PauseTest, TogglesOpenShowingTheStoredChoices) {
    engine::store().setInt("pbd", 0);
    engine::store().save();
    openPaused(1);
    EXPECT_EQ(pictureOf(find("PanelPause/Panel/BtnMusic/Icon")), "ui/ic_music_off");
    EXPECT_EQ(pictureOf(find("PanelPause/Panel/BtnSound/Icon")), "ui/ic_sound_on");
}

TEST_F(PauseTest, ResumeUncoversTheLevelAndReusesTheList) {
    openPaused(1);
    engine::Object* first = button(1);
    sounds();
    script("press BtnResume");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_FALSE(find("Canvas/PanelPause")->activeSelf());
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    script("press BtnPause");
    EXPECT_EQ(content()->children().size(), static_cast<size_t>(game::Level::count()));
    EXPECT_EQ(button(1), first);
}

TEST_F(PauseTest, HomeAsksForAnAdvertWaitsAndLeaves) {
    open("SceneGames", 1);
    script("wait 1.1\npress BtnPause");  // the interstitial has loaded
    sounds();
    script("press BtnHome");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_EQ(state()["ads"]["interstitials"], 1);
    EXPECT_TRUE(find("PanelPause/Delay")->activeInHierarchy());
    frames(11);
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
    frames(1);
    EXPECT_EQ(engine::world().sceneName(), "SceneMenu");
}

// Back acts through the control a player would press; where none is showing it does nothing.
TEST_F(PauseTest, BackClosesTheOpenPanelOrPauses) {
    open("SceneGames", 1);
    engine::Object* pause = find("Canvas/PanelPause");
    sounds();
    script("back");
    EXPECT_TRUE(pause->activeSelf()) << "back pauses a level in play";
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    script("back");
    EXPECT_FALSE(pause->activeSelf()) << "back resumes";
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});

    for (const char* name : {"PanelHint", "PanelCoins"}) {
        engine::Object* panel = find(std::string("Canvas/") + name);
        panel->setActive(true);
        script("back");
        EXPECT_FALSE(panel->activeSelf()) << name;
        EXPECT_FALSE(pause->activeSelf()) << "back closed " << name << " and paused too";
    }

    // On the way home back leaves the player where they are.
    script("press BtnPause\npress BtnHome\nback");
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_TRUE(find("PanelPause/Delay")->activeSelf());
}

TEST_F(PauseTest, BackDoesNothingWhileTheLevelCompletePanelShows) {
    open("SceneGames", 1);
    CG::sendGameWin();
    frames(60 * 4);
    ASSERT_TRUE(find("Canvas/EndGames")->activeSelf());
    sounds();
    script("back\nframes 30");
    EXPECT_TRUE(find("Canvas/EndGames")->activeSelf());
    EXPECT_FALSE(find("Canvas/PanelPause")->activeSelf());
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
    EXPECT_TRUE(sounds().empty());
}

}  // namespace
