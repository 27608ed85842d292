#include "game/services/ads_manager.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace game {

void AdsManager::reflect(engine::Reflect<AdsManager>& r) {
    r.field("isTesting", &AdsManager::isTesting)
        .field("isHasFull", &AdsManager::isHasFull)
        .field("isHasBanner", &AdsManager::isHasBanner)
        .field("bannerPosition", &AdsManager::bannerPosition)
        .field("isHasReward", &AdsManager::isHasReward)
        .field("timeBetweenShowAds", &AdsManager::timeBetweenShowAds)
        .field("idAppAndroid", &AdsManager::idAppAndroid)
        .field("idBannerAndroid", &AdsManager::idBannerAndroid)
        .field("idFullAndroid", &AdsManager::idFullAndroid)
        .field("idRewardAndroid", &AdsManager::idRewardAndroid);
}
ENGINE_COMPONENT(AdsManager);

void AdsManager::awake() {
    if (Instance) {
        // A second controller removes itself before it asks the service for anything.
        engine::world().destroy(&object());
        return;
    }
    Instance.reset(this);
    isRewardsAds = false;
    engine::world().dontDestroyOnLoad(&object());
    mService = makeAdService();
}

void AdsManager::start() {
    if (!mService) return;
    isTesting = engine::settingBool("adsTesting", isTesting);
    idAppAndroid = engine::settingString("adsAppId", idAppAndroid);
    idBannerAndroid = engine::settingString("adsBannerId", idBannerAndroid);
    idFullAndroid = engine::settingString("adsInterstitialId", idFullAndroid);
    idRewardAndroid = engine::settingString("adsRewardedId", idRewardAndroid);
    // Outside testing mode the device decides whether adverts run. A phone would judge by
    // where the game was installed from and by the system's developer settings; the desktop
    // has neither an installer nor such a setting, so there the `adsEnabled` setting (in
    // settings.json, overridable in the data folder) decides, and it is off when absent.
    isDeviceAllowed = engine::settingBool("adsEnabled", false);
    // A platform with no advert network switches interstitials and banners off through its
    // settings (`adsInterstitials`, `adsBanner`); elsewhere the authored choice stands. The
    // rewarded video is the player's own request and stays.
    isHasFull = isHasFull && engine::settingBool("adsInterstitials", true);
    isHasBanner = isHasBanner && engine::settingBool("adsBanner", true);

    if (isTesting) {
        const AdUnitIds sample = mService->sampleUnitIds();
        idApp.clear();
        idBanner = sample.banner;
        idFull = sample.interstitial;
        idReward = sample.rewarded;
    } else {
        idApp = idAppAndroid;
        idBanner = idBannerAndroid;
        idFull = idFullAndroid;
        idReward = idRewardAndroid;
    }
    if (!idApp.empty()) mService->initialize(idApp);
    lastTimeShowAds.reset();
    if (isHasFull) requestFullAds();
    if (isHasBanner) requestBanner();
    if (isHasReward) {
        rewardBasedVideo = &mService->rewardedVideo();
        rewardBasedVideo->onAdRewarded = [] { isRewardsAds = true; };
        rewardBasedVideo->onAdClosed = [this] { requestRewardAds(); };
        // Asked for again on the next show attempt, or after the next closed video.
        rewardBasedVideo->onAdFailedToLoad = [] {};
        requestRewardAds();
    }
}

// The service's notifications arrive here, on the main thread, once a frame.
void AdsManager::update(float) {
    if (mService) mService->pump();
}

void AdsManager::onDestroy() {
    if (!mService) return;  // the second controller that removed itself
    interstitial.reset();
    bannerView.reset();
    if (rewardBasedVideo) {
        rewardBasedVideo->onAdRewarded = nullptr;
        rewardBasedVideo->onAdClosed = nullptr;
        rewardBasedVideo->onAdFailedToLoad = nullptr;
        rewardBasedVideo = nullptr;
    }
    mService.reset();
}

bool AdsManager::isEnableAds() const {
    return isTesting || isDeviceAllowed;
}

void AdsManager::requestFullAds() {
    if (!isEnableAds() || !mService) return;
    if (interstitial) interstitial->onAdClosed = nullptr;
    interstitial = mService->createInterstitial(idFull);
    interstitial->onAdClosed = [this] { requestFullAds(); };
    interstitial->load(AdRequest{});
}

void AdsManager::showFullAds() {
    // A controller authored without interstitials never shows one, not even on request.
    if (!isHasFull) return;
    const std::time_t now = engine::clockNow();
    if (lastTimeShowAds && std::difftime(now, *lastTimeShowAds) <= timeBetweenShowAds) return;
    if (!interstitial || !interstitial->isLoaded()) {
        requestFullAds();
        return;
    }
    interstitial->show();
    lastTimeShowAds = now;
}

void AdsManager::requestBanner() {
    if (!isEnableAds() || !mService) return;
    AdPosition position = AdPosition::Bottom;
    if (!parseAdPosition(bannerPosition, position))
        engine::logOnce("AdsManager: bannerPosition '" + bannerPosition +
                        "' is not a banner position; the banner goes to the bottom");
    const DeviceFacts facts = mService->deviceFacts();
    const int width = facts.safeAreaWidth > 0 ? facts.safeAreaWidth : facts.screenWidth;
    const float scale = facts.displayScale > 0 ? facts.displayScale : 1;
    const AdSize size = mService->adaptiveBannerSize(static_cast<int>(width / scale));
    bannerView = mService->createBanner(idBanner, size, position);
    isBannerLoaded = false;
    bannerView->onAdLoaded = [this] {
        isBannerLoaded = true;
        if (!isShowBanner) bannerView->hide();
    };
    bannerView->load(AdRequest{});
}

void AdsManager::showBanner() {
    isShowBanner = true;
    if (bannerView && isBannerLoaded) bannerView->show();
}

void AdsManager::hideBanner() {
    isShowBanner = false;
    if (bannerView && isBannerLoaded) bannerView->hide();
}

void AdsManager::requestRewardAds() {
    if (!isEnableAds() || !rewardBasedVideo) return;
    rewardBasedVideo->load(AdRequest{}, idReward);
}

bool AdsManager::isHaveReward() {
    return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

void AdsManager::showRewardAdsVideo() {
    if (isHaveReward())
        rewardBasedVideo->show();
    else
        requestRewardAds();
}

}  // namespace game
