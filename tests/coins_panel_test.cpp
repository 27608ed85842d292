// The free-coins panel: a video that is not there (and the request for the next one), the
// reward paid once with its message and coin burst, a reward that waits for the panel,
// and closing.

#include "engine/platform.h"
#include "game/level/game_coins.h"
#include "game/services/ads_manager.h"
#include "support.h"

using game::AdsManager;
using game::ControlData;

namespace {

class CoinsPanelTest : public testsupport::GameTest {
protected:
    // Opens a level whose advert loads fill or not (as --ads sets it), the first loads done.
    void openLevel(bool fill) {
        engine::overrideSetting("adsFill", fill);
        engine::store().setInt("pbl", 10);
        engine::store().save();
        open("SceneGames", 1);
        script("wait 1.1");
    }
    void openPanel() {
        script("press Hud/BtnCoins");
        ASSERT_TRUE(panel()->activeSelf());
        sounds();
    }
    engine::Object* panel() { return find("Canvas/PanelCoins"); }
    engine::Object* notify() { return find("PanelCoins/Panel/Notify"); }
    std::string message() { return textOf(notify()); }
    static int bursts() { return liveInstances("fx/CoinBurst"); }
};

TEST_F(CoinsPanelTest, NoVideoSaysSoForASecondAndAsksForTheNext) {
    // The request made at start-up has failed; the next ones will fill.
    openLevel(false);
    script("ads reward fill");
    openPanel();
    script("press BtnWatch");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_TRUE(notify()->activeSelf());
    EXPECT_EQ(message(), "The Video Ads is not available.");
    EXPECT_EQ(state()["ads"]["showing"], nullptr);
    script("wait 0.9");
    EXPECT_TRUE(notify()->activeSelf());
    script("wait 0.2");
    EXPECT_FALSE(notify()->activeSelf());
    // That press asked for a video; it has loaded, and the next press shows it.
    script("press BtnWatch");
    EXPECT_EQ(state()["ads"]["showing"], "rewarded");
    EXPECT_FALSE(notify()->activeSelf());
}

TEST_F(CoinsPanelTest, AWatchedVideoPaysThirtyFiveOnce) {
    openLevel(true);
    openPanel();
    script("press BtnWatch");
    ASSERT_EQ(state()["ads"]["showing"], "rewarded");
    EXPECT_EQ(ControlData::inCoin, 10);
    script("ads watch complete\nframes 2");
    EXPECT_EQ(state()["ads"]["showing"], nullptr);
    EXPECT_EQ(ControlData::inCoin, 45);
    EXPECT_EQ(engine::store().getInt("pbl", -1), 45);
    EXPECT_FALSE(AdsManager::isRewardsAds);
    frames(60);
    EXPECT_EQ(ControlData::inCoin, 45) << "one reward, one payment";
}

TEST_F(CoinsPanelTest, RewardShowsItsMessageAndBurst) {
    openLevel(true);
    openPanel();
    AdsManager::isRewardsAds = true;  // as the advert's reward notification leaves it
    frames(1);
    EXPECT_EQ(ControlData::inCoin, 45);
    EXPECT_EQ(message(), "You get 35 coins.");
    EXPECT_TRUE(notify()->activeSelf());
    EXPECT_EQ(bursts(), 1);
    frames(60);
    EXPECT_FALSE(notify()->activeSelf());
    EXPECT_EQ(bursts(), 1) << "one burst for one reward";
    EXPECT_EQ(ControlData::inCoin, 45);
}

// A reward earned while the panel is closed waits in the flag until the panel shows.
TEST_F(CoinsPanelTest, ARewardWaitsForThePanel) {
    openLevel(true);
    AdsManager::isRewardsAds = true;
    frames(10);
    EXPECT_EQ(ControlData::inCoin, 10);
    EXPECT_TRUE(AdsManager::isRewardsAds);
    openPanel();
    EXPECT_EQ(ControlData::inCoin, 45);
    EXPECT_FALSE(AdsManager::isRewardsAds);
}

TEST_F(CoinsPanelTest, CloseHidesTheMessageAndThePanel) {
    openLevel(false);
    openPanel();
    script("press BtnWatch");
    ASSERT_TRUE(notify()->activeSelf());
    sounds();
    script("press PanelCoins/Panel/BtnClose");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundButton"});
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_FALSE(notify()->activeSelf());
    // Opened again, the panel starts without the old message.
    openPanel();
    EXPECT_FALSE(notify()->activeInHierarchy());
}

}  // namespace
