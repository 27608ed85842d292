#pragma once
// The game's one advertising controller, over the advertising service: one interstitial
// kept loaded and shown at most once per pacing interval when the player leaves a level,
// one rewarded video kept loaded whose earned reward raises `isRewardsAds`, and a banner.

#include <string>

#include "engine/registry.h"

namespace game {

class AdsManager : public engine::Component {
public:
    static inline engine::Ref<AdsManager> Instance;
    // A rewarded video has granted its reward and it has not yet been paid out in coins.
    static inline bool isRewardsAds = false;

    // Shows an interstitial if pacing allows (and requests one when none is loaded).
    void showFullAds();
    // A rewarded video is loaded and can be shown.
    bool isHaveReward();
    // Shows the rewarded video if loaded, otherwise requests one.
    void showRewardAdsVideo();
    void showBanner();
    void hideBanner();

    static void reflect(engine::Reflect<AdsManager>& r);
};

}  // namespace game
