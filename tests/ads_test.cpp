// The advertising controller over the desktop's own advert service: loads that take a
// second and may not fill, interstitial pacing, the rewarded video's reward flag, the
// banner, the card that takes every touch and the back key, and the script's `ads` lines.

#include <gmock/gmock.h>

#include "engine/platform.h"
#include "game/services/ads_manager.h"
#include "game/services/desktop_ad_service.h"
#include "support.h"

using game::AdsManager;
using game::DesktopAdService;

namespace {

constexpr int kSecond = 60;  // frames

class AdsTest : public testsupport::GameTest {
protected:
    AdsManager* ads() { return AdsManager::Instance.get(); }
    DesktopAdService* service() {
        AdsManager* a = ads();
        return a ? dynamic_cast<DesktopAdService*>(a->service()) : nullptr;
    }
    nlohmann::json adsState() { return state()["ads"]; }
    // Opens the level scene and lets the first loads finish.
    void openLoaded() {
        open("SceneGames", 1);
        ASSERT_NE(service(), nullptr);
        frames(kSecond);
    }
};

TEST_F(AdsTest, InterstitialsArePaced) {
    openLoaded();
    // Halfway through a second of the clock, which counts whole seconds.
    frames(kSecond / 2);
    EXPECT_EQ(adsState()["showing"], nullptr);
    // The first one shows at once: nothing has been shown before it.
    ads()->showFullAds();
    EXPECT_EQ(adsState()["showing"], "interstitial");
    EXPECT_EQ(adsState()["interstitials"], 1);
    ASSERT_EQ(service()->closeOverlay(), "");
    frames(kSecond);  // the closed one asked for the next, which has loaded now
    // 30 s and 60 s after the first are within the pacing; 61 s is past it.
    frames(29 * kSecond);
    ads()->showFullAds();
    EXPECT_EQ(adsState()["interstitials"], 1);
    frames(30 * kSecond);
    ads()->showFullAds();
    EXPECT_EQ(adsState()["interstitials"], 1);
    frames(kSecond);
    ads()->showFullAds();
    EXPECT_EQ(adsState()["interstitials"], 2);
    EXPECT_EQ(adsState()["showing"], "interstitial");
}

// The desktop has no advert network: its settings switch interstitials and banners off, and
// the rewarded video the player asks for stays.
TEST_F(AdsTest, TheDesktopSettingsKeepOnlyTheRewardedVideo) {
    engine::loadSettings();
    openLoaded();
    EXPECT_FALSE(ads()->isHasFull);
    EXPECT_FALSE(ads()->isHasBanner);
    ads()->showFullAds();
    EXPECT_EQ(adsState()["showing"], nullptr);
    EXPECT_EQ(adsState()["interstitials"], 0);
    EXPECT_TRUE(ads()->isHaveReward());
}

TEST_F(AdsTest, NoFillShowsNothingAndTheNextCallTriesAgain) {
    // As `--ads nofill` sets it.
    for (const engine::AppOption& o : config_.options)
        if (o.name == "--ads") {
            EXPECT_EQ(o.apply("nofill"), "");
        }
    openLoaded();
    frames(kSecond);
    const int requests = service()->loadRequests();
    ads()->showFullAds();
    EXPECT_EQ(adsState()["showing"], nullptr);
    EXPECT_EQ(service()->loadRequests(), requests + 1);
    EXPECT_FALSE(ads()->isHaveReward());
    // Nothing was shown, so pacing holds nothing back once a load fills.
    service()->setFill(true);
    ads()->showFullAds();
    frames(kSecond);
    ads()->showFullAds();
    EXPECT_EQ(adsState()["showing"], "interstitial");
    EXPECT_EQ(adsState()["interstitials"], 1);
}

// Testing mode enables adverts whatever the device; outside it, on the desktop, the
// `adsEnabled` setting decides.
TEST_F(AdsTest, WhetherAdvertsRun) {
    struct Case {
        bool testing, enabled, runs;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        restart();
        engine::loadSettings();
        engine::overrideSetting("adsTesting", c.testing);
        engine::overrideSetting("adsEnabled", c.enabled);
        openLoaded();
        const std::string where = "testing " + std::to_string(c.testing) + ", enabled " + std::to_string(c.enabled);
        EXPECT_EQ(ads()->isEnableAds(), c.runs) << where;
        EXPECT_EQ(ads()->isHaveReward(), c.runs) << where;
        ads()->showFullAds();
        ads()->showRewardAdsVideo();
        EXPECT_EQ(adsState()["showing"].is_null(), !c.runs) << where;
        if (c.runs) {
            // Outside testing mode the production ids are used and the service is initialised.
            EXPECT_EQ(service()->appId().empty(), c.testing) << where;
        } else {
            EXPECT_EQ(service()->loadRequests(), 0) << where;
        }
    }
}

TEST_F(AdsTest, AVideoWatchedToTheEndRaisesTheRewardOnce) {
    openLoaded();
    ASSERT_TRUE(ads()->isHaveReward());
    ads()->showRewardAdsVideo();
    EXPECT_EQ(adsState()["showing"], "rewarded");
    EXPECT_FALSE(ads()->isHaveReward());
    frames(5 * kSecond - 1);
    EXPECT_FALSE(AdsManager::isRewardsAds);
    // Earned in the frame the five seconds run out; the notification arrives with the next.
    frames(2);
    EXPECT_TRUE(AdsManager::isRewardsAds);
    EXPECT_EQ(text("AdOverlay/Video/Note"), "Reward earned!");
    AdsManager::isRewardsAds = false;  // paid out, as the free-coins panel does
    script("press BtnCloseAd\nframes 1");
    EXPECT_FALSE(AdsManager::isRewardsAds);
    EXPECT_EQ(adsState()["showing"], nullptr);
    EXPECT_EQ(adsState()["rewarded"], 1);
    // The closed video asked for the next.
    frames(kSecond);
    EXPECT_TRUE(ads()->isHaveReward());
}

TEST_F(AdsTest, AVideoEndedEarlyGrantsNothingAndLoadsTheNext) {
    openLoaded();
    // Ended by the close button, the back key and the script.
    for (const char* end : {"press BtnCloseAd", "back", "ads watch abort"}) {
        ads()->showRewardAdsVideo();
        ASSERT_EQ(adsState()["showing"], "rewarded") << end;
        frames(4 * kSecond);
        script(std::string(end) + "\nframes 1");
        EXPECT_EQ(adsState()["showing"], nullptr) << end;
        EXPECT_FALSE(AdsManager::isRewardsAds) << end;
        frames(kSecond);
        EXPECT_TRUE(ads()->isHaveReward()) << end;
    }
    // Watched to the end by the script: the reward comes with the next frame.
    ads()->showRewardAdsVideo();
    script("ads watch complete");
    EXPECT_EQ(adsState()["showing"], nullptr);
    frames(1);
    EXPECT_TRUE(AdsManager::isRewardsAds);
}

TEST_F(AdsTest, TheCardTakesEveryTouchAndTheBackKeyAndOutlivesSceneLoads) {
    openLoaded();
    ads()->showFullAds();
    EXPECT_NE(scriptError("press BtnPause"), "");
    script("tap 540 1500\nload SceneGames\nframes 1");
    EXPECT_EQ(adsState()["showing"], "interstitial");
    EXPECT_TRUE(sounds().empty());
    // The back key closes the card and goes no further: the level does not pause.
    script("back");
    EXPECT_EQ(adsState()["showing"], nullptr);
    EXPECT_FALSE(find("Canvas/PanelPause")->activeSelf());
    script("back");
    EXPECT_TRUE(find("Canvas/PanelPause")->activeSelf());
}

TEST_F(AdsTest, ScriptLinesSayWhatIsWrong) {
    openLoaded();
    EXPECT_THAT(scriptError("ads watch complete"), testing::HasSubstr("no rewarded video is showing"));
    EXPECT_THAT(scriptError("ads close"), testing::HasSubstr("no advert is showing"));
    EXPECT_THAT(scriptError("ads reward maybe"), testing::StartsWith("usage: ads reward fill|nofill"));
    // Loads started after `ads reward nofill` do not fill; the one loaded before stays.
    script("ads reward nofill");
    ads()->showRewardAdsVideo();
    script("ads watch abort\nwait 1.1");
    EXPECT_FALSE(ads()->isHaveReward());
    script("ads reward fill");
    ads()->showRewardAdsVideo();  // asks again
    frames(kSecond);
    EXPECT_TRUE(ads()->isHaveReward());
}

TEST_F(AdsTest, BannerSitsWhereAskedAndFollowsShowAndHide) {
    engine::world().boot("boot");
    ads()->isHasBanner = true;
    ads()->bannerPosition = "top";
    ads()->hideBanner();  // before it loads: hidden again the moment it does
    open("SceneGames", 1);
    frames(kSecond + 1);
    EXPECT_FALSE(adsState()["banner"].get<bool>());
    ads()->showBanner();
    EXPECT_TRUE(adsState()["banner"].get<bool>());
    // The adaptive banner of a 360-unit-wide screen is 54 units high: full width, 162 canvas units.
    script("inspect AdBanner");
    const nlohmann::json rect = nlohmann::json::parse(lastOutput_)["rect"];
    EXPECT_NEAR(rect["x"].get<double>(), 0, 0.5);
    EXPECT_NEAR(rect["y"].get<double>(), 0, 0.5);
    EXPECT_NEAR(rect["w"].get<double>(), 1080, 0.5);
    EXPECT_NEAR(rect["h"].get<double>(), 162, 0.5);
    ads()->hideBanner();
    EXPECT_FALSE(adsState()["banner"].get<bool>());
}

TEST_F(AdsTest, OneControllerForTheWholeRun) {
    openLoaded();
    AdsManager* first = ads();
    script("load SceneGames\nload SceneGames");
    engine::world().instantiate("boot/ads", nullptr);
    frames(1);
    EXPECT_EQ(ads(), first);
    EXPECT_EQ(objectsWith<AdsManager>(), 1);
}

}  // namespace
