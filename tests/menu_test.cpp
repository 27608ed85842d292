// The main menu: what it loads at its start, the play transition through the door, the
// buttons that go dead after play, the settings panel and the back key.

#include "engine/platform.h"
#include "game/menu/menu_setting.h"
#include "game/menu/scene_menu.h"
#include "game/services/contro_gp.h"
#include "support.h"

using CG = game::ControlGames;

namespace {

class MenuTest : public testsupport::GameTest {
protected:
    void openMenu() {
        open("SceneMenu");
        script("wait 1");  // the cover has faded
        state();           // what the start played and opened is behind us
    }
    game::SceneMenu* menu() { return find("Canvas")->getComponent<game::SceneMenu>(); }
    engine::Object* settings() { return find("Canvas/PanelSetting"); }
};

TEST_F(MenuTest, StartShowsStoredProgressAndPlayGoesToTheHighestOpenLevel) {
    struct Case {
        int won;  // levels 1..won won, the next one open
        int coins;
        const char* iq;
        int level;
    };
    for (const Case& c : {Case{0, -1, "52", 1}, Case{10, 120, "72", 11}}) {
        restart();
        engine::setStore(engine::Store::open(""));
        for (int l = 1; l <= c.won; ++l) engine::store().setInt("pbh" + std::to_string(l), CG::LEVEL_WIN_PERFECT);
        if (c.won > 0) engine::store().setInt("pbh" + std::to_string(c.won + 1), CG::LEVEL_PLAY);
        if (c.coins >= 0) engine::store().setInt("pbl", c.coins);
        engine::store().save();
        openMenu();
        EXPECT_EQ(text("Top/IQ/Value"), c.iq);
        EXPECT_EQ(text("Top/Coins/Value"), c.coins < 0 ? "5" : std::to_string(c.coins));
        script("press BtnPlay\nwait 1.7");
        EXPECT_EQ(engine::world().sceneName(), "SceneGames");
        EXPECT_EQ(state()["level"], c.level);
        EXPECT_EQ(text("Hud/Level"), "Lv: " + std::to_string(c.level));
    }
}

TEST_F(MenuTest, PlayOpensTheDoorAtOnceGrowsAfterASecondAndLeavesAfter16) {
    openMenu();
    engine::Object* room = find("Canvas/Room");
    engine::Object* background = find("Canvas/Background");
    menu()->btnPlay();
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundOpenDoor"});
    EXPECT_TRUE(menu()->mDoor->isOpen);
    frames(60);
    EXPECT_EQ(room->scale.x, 1.0f) << "the growth waits for the door";
    frames(1);
    EXPECT_GT(room->scale.x, 1.0f);
    frames(34);  // 95 frames after the press
    EXPECT_EQ(engine::world().sceneName(), "SceneMenu");
    // Even growth, 1.6 a second for the 35 frames since it began.
    EXPECT_NEAR(room->scale.x, 1 + 1.6f * 35 / 60, 1e-3);
    EXPECT_EQ(room->scale.y, room->scale.x);
    EXPECT_EQ(background->scale.x, room->scale.x);
    frames(1);
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
}

TEST_F(MenuTest, AfterPlayOnlyTheSettingsButtonAnswers) {
    openMenu();
    script("press BtnPlay");
    sounds();
    for (const char* b : {"BtnPlay", "BtnShop", "BtnLeaderBroad", "BtnRate", "BtnDownload"})
        script(std::string("press ") + b);
    const nlohmann::json st = state();
    EXPECT_TRUE(st["sounds"].empty());
    EXPECT_TRUE(st["urls"].empty());
    EXPECT_EQ(st["games"]["signins"], 0);
    EXPECT_EQ(st["games"]["showing"], false);
    EXPECT_EQ(st["scene"], "SceneMenu");
    script("press BtnSetting");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_TRUE(settings()->activeSelf());
    // One door, one transition: the level loads 1.6 s after the first press.
    script("wait 1.5");
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
}

TEST_F(MenuTest, RateOpensTheStorePageAndDownloadOnlyClicks) {
    openMenu();
    const nlohmann::json click = {"mSoundButton"};
    script("press BtnRate");
    nlohmann::json st = state();
    EXPECT_EQ(st["sounds"], click);
    EXPECT_EQ(st["urls"], nlohmann::json::array({engine::settingString("storePageUrl", "")}));
    script("press BtnDownload");
    st = state();
    EXPECT_EQ(st["sounds"], click);
    EXPECT_TRUE(st["urls"].empty());
    EXPECT_EQ(st["scene"], "SceneMenu");
    // With no store page set, the button clicks and nothing opens.
    engine::overrideSetting("storePageUrl", "");
    script("press BtnRate");
    st = state();
    EXPECT_EQ(st["sounds"], click);
    EXPECT_TRUE(st["urls"].empty());
}

TEST_F(MenuTest, SoundToggleIsSilentGoingOffAndClicksComingOn) {
    openMenu();
    script("press BtnSetting");
    sounds();
    const std::string soundIcon = "PanelSetting/Panel/BtnSound/Icon";
    EXPECT_EQ(picture(soundIcon), "ui/ic_sound_on");
    script("press BtnSound");
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(engine::store().getInt("pbf", -1), 0);
    EXPECT_EQ(picture(soundIcon), "ui/ic_sound_off");
    script("press BtnSound");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_EQ(engine::store().getInt("pbf", -1), 1);
    EXPECT_EQ(picture(soundIcon), "ui/ic_sound_on");
    // Music: muted and stored at once, with the click of a sound that is on.
    script("press BtnMusic");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_EQ(engine::store().getInt("pbd", -1), 0);
    EXPECT_TRUE(state()["music"]["muted"].get<bool>());
    EXPECT_EQ(picture("PanelSetting/Panel/BtnMusic/Icon"), "ui/ic_music_off");
}

TEST_F(MenuTest, SettingsPicturesFollowTheFlagsEachTimeThePanelShows) {
    engine::store().setInt("pbd", 0);
    engine::store().save();
    openMenu();
    const std::string musicIcon = "PanelSetting/Panel/BtnMusic/Icon";
    script("press BtnSetting");
    EXPECT_EQ(picture(musicIcon), "ui/ic_music_off");
    EXPECT_EQ(picture("PanelSetting/Panel/BtnSound/Icon"), "ui/ic_sound_on");
    script("press BtnCloseSetting");
    EXPECT_FALSE(settings()->activeSelf());
    // Changed while the panel was away: the next showing catches up.
    game::ControlAudio::get()->btnMusic();
    script("press BtnSetting");
    EXPECT_EQ(picture(musicIcon), "ui/ic_music_on");
}

TEST_F(MenuTest, BackClosesWhatIsOpenAndOtherwiseStays) {
    openMenu();
    script("back");
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(engine::world().sceneName(), "SceneMenu");
    script("press BtnSetting\nback");
    EXPECT_FALSE(settings()->activeSelf());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"mSoundButton", "mSoundButton"}));
    // The leaderboard screen goes first, and alone.
    script("press BtnLeaderBroad");
    ASSERT_EQ(state()["games"]["showing"], true);
    script("back");
    EXPECT_EQ(state()["games"]["showing"], false);
    EXPECT_EQ(engine::world().sceneName(), "SceneMenu");
}

TEST_F(MenuTest, TheFadingCoverNeverTakesAPress) {
    open("SceneMenu");
    frames(5);
    ASSERT_TRUE(find("Canvas/Cover"));
    script("press BtnSetting");
    EXPECT_TRUE(settings()->activeSelf());
    script("wait 1");
    EXPECT_FALSE(find("Canvas/Cover"));
}

}  // namespace
