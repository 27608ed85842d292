// The coin shop: where its close button (and the back key) returns, the message line and
// its 1.6 s, the paid-out video, and a video asked for again after one that did not load.

#include "engine/platform.h"
#include "game/menu/scene_shop.h"
#include "game/services/ads_manager.h"
#include "support.h"

using game::AdsManager;
using game::ControlData;
using game::SceneShop;

namespace {

class ShopTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SceneShop::isSendGames = false;
    }
    // The shop as the menu opens it, its advert loads filling or not, the first load done.
    void openShop(bool fill) {
        engine::overrideSetting("adsFill", fill);
        open("SceneMenu");
        script("wait 1.1\npress BtnShop\nwait 0.1");
        ASSERT_EQ(engine::world().sceneName(), "SceneShop");
        sounds();
    }
    engine::Object* message() { return find("Canvas/Message/Text"); }
    std::string messageText() { return textOf(message()); }
    static int effects() { return liveInstances("fx/ShopCoins"); }
};

TEST_F(ShopTest, CloseAndBackReturnWhereTheShopWasOpenedFrom) {
    openShop(true);
    script("press BtnClose\nframes 1");
    EXPECT_EQ(engine::world().sceneName(), "SceneMenu");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    script("wait 1\npress BtnShop\nframes 1\nback\nframes 1");
    EXPECT_EQ(engine::world().sceneName(), "SceneMenu");
    // From level 17: back to it, from its start.
    restart();
    open("SceneGames", 17);
    script("press Hud/BtnShop\nframes 1");
    ASSERT_EQ(engine::world().sceneName(), "SceneShop");
    EXPECT_TRUE(SceneShop::isSendGames);
    script("back\nframes 1");
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
    EXPECT_EQ(state()["level"], 17);
    EXPECT_EQ(state()["status"], game::ControlGames::GAMES_PLAY);
}

TEST_F(ShopTest, AWatchedVideoPaysThirtyFiveOnceWithItsMessageAndBurst) {
    engine::store().setInt("pbl", 10);
    engine::store().save();
    openShop(true);
    EXPECT_FALSE(message()->activeSelf());
    script("press BtnShowAds");
    ASSERT_EQ(state()["ads"]["showing"], "rewarded");
    // While the video shows, the back key is the video's: the shop stays.
    script("back\nframes 1");
    EXPECT_EQ(engine::world().sceneName(), "SceneShop");
    EXPECT_EQ(state()["ads"]["showing"], nullptr);
    script("wait 2");
    const int before = ControlData::inCoin;
    script("press BtnShowAds\nads watch complete\nframes 1");
    EXPECT_EQ(ControlData::inCoin, before + 35);
    EXPECT_EQ(engine::store().getInt("pbl", 0), before + 35);
    EXPECT_FALSE(AdsManager::isRewardsAds);
    EXPECT_TRUE(message()->activeSelf());
    EXPECT_EQ(messageText(), "You get 35 coins.");
    EXPECT_EQ(effects(), 1);
    frames(95);
    EXPECT_TRUE(message()->activeSelf());
    frames(1);
    EXPECT_FALSE(message()->activeSelf());
    EXPECT_EQ(ControlData::inCoin, before + 35);
    EXPECT_EQ(effects(), 1) << "one burst for one reward";
    // The counter has counted up to the coins.
    EXPECT_EQ(text("Top/Coins/Value"), std::to_string(before + 35));
}

TEST_F(ShopTest, NoVideoMessageLasts16SecondsFromTheLastPress) {
    openShop(false);
    script("press BtnShowAds");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_EQ(messageText(), "The Video Ads is not available.");
    // The second press restarts the 1.6 s; its own frame is the first of them.
    script("wait 0.5\npress BtnShowAds");
    frames(94);
    EXPECT_TRUE(message()->activeSelf());
    frames(1);
    EXPECT_FALSE(message()->activeSelf());
    EXPECT_EQ(state()["ads"]["showing"], nullptr);
}

// A failed load is asked for again by the next try to show one: after a press that found
// none, the next press finds the video that press asked for.
TEST_F(ShopTest, APressWithNoVideoAsksForTheNext) {
    openShop(false);
    script("ads reward fill\npress BtnShowAds");
    EXPECT_EQ(messageText(), "The Video Ads is not available.");
    EXPECT_EQ(state()["ads"]["showing"], nullptr);
    script("wait 1.1\npress BtnShowAds");
    EXPECT_EQ(state()["ads"]["showing"], "rewarded");
}

}  // namespace
