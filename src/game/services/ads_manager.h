#pragma once
// The game's one advertising controller, over the advertising service: one interstitial
// kept loaded and shown at most once per pacing interval when the player leaves a level,
// one rewarded video kept loaded whose earned reward raises `isRewardsAds`, and a banner.

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "engine/registry.h"
#include "game/services/ad_service.h"

namespace game {

class AdsManager : public engine::Component {
public:
    static inline engine::Ref<AdsManager> Instance;
    // A rewarded video has granted its reward and it has not yet been paid out in coins.
    static inline bool isRewardsAds = false;

    // Testing mode: the service's sample units, and adverts whatever the device. The
    // settings `adsTesting`, `adsAppId`, `adsBannerId`, `adsInterstitialId` and
    // `adsRewardedId` override what the template authors.
    bool isTesting = true;
    bool isHasFull = true;
    bool isHasBanner = false;
    // top, bottom, top-left, top-right, bottom-left, bottom-right or center.
    std::string bannerPosition = "bottom";
    bool isHasReward = false;
    int timeBetweenShowAds = 60;  // seconds between two interstitials
    std::string idAppAndroid, idBannerAndroid, idFullAndroid, idRewardAndroid;

    static void reflect(engine::Reflect<AdsManager>& r);
    void awake() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    // Shows an interstitial if pacing allows (and requests one when none is loaded).
    void showFullAds();
    // A rewarded video is loaded and can be shown.
    bool isHaveReward();
    // Shows the rewarded video if loaded, otherwise requests one.
    void showRewardAdsVideo();
    void showBanner();
    void hideBanner();

    // Whether adverts may be requested at all (testing mode, or the device allows them).
    bool isEnableAds() const;
    // The service under the controller (the desktop's, for automation and tests).
    AdService* service() const { return mService.get(); }

private:
    void requestFullAds();
    void requestBanner();
    void requestRewardAds();

    std::unique_ptr<AdService> mService;  // first: the adverts below go before it
    std::string idApp, idBanner, idFull, idReward;
    std::unique_ptr<InterstitialAd> interstitial;
    RewardedVideoAd* rewardBasedVideo = nullptr;
    std::unique_ptr<BannerAd> bannerView;
    // When the last interstitial showed; none yet, so the first is never held back.
    std::optional<std::time_t> lastTimeShowAds;
    bool isShowBanner = true;
    bool isBannerLoaded = false;
    bool isDeviceAllowed = false;
};

}  // namespace game
