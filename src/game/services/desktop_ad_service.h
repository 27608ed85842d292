#pragma once
// The desktop's advertising service: the game's own advert, drawn above every scene. An
// interstitial is a card the player closes with a button; a rewarded video counts down and
// earns its reward only when watched to the end (closing it early earns nothing); a banner
// is a strip at the edge the controller asks for. While a card shows it takes every touch
// and the back event. A load takes one second of the clock and fills or not as the settings
// (`adsFill`), `--ads` or a script say.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/services/ad_service.h"

namespace game {

// The card of an interstitial or a rewarded video (template "ads/AdOverlay"). It takes the
// back event above the panels and every scene's own taker: while an advert shows, the back
// key belongs to it.
class AdOverlay : public engine::BackTakingComponent<engine::kBackOverlay> {
public:
    engine::Ref<engine::Object> mVideo;        // the rewarded video's countdown, hidden for an interstitial
    engine::Ref<engine::Text> mTextCountdown;  // the seconds left, in a badge
    engine::Ref<engine::Object> mDone;         // takes the seconds' place in the badge once earned
    engine::Ref<engine::Object> mProgress;     // the bar's fill; its width follows the video
    engine::Ref<engine::Text> mTextNote;
    engine::Ref<engine::Object> mTestBadge;
    float mVideoSeconds = 5;

    static void reflect(engine::Reflect<AdOverlay>& r);
    bool onBack() override;
    void update(float dt) override;
    void btnClose();

    struct Hooks {
        std::function<void()> rewarded;
        std::function<void()> closed;
    };
    void begin(bool isRewardedVideo, bool isTestAd, Hooks hooks);
    // Takes the card away. A rewarded video that is watched to its end earns its reward first.
    void finish(bool watchedToEnd);
    bool isRewardedVideo() const { return isRewarded_; }

private:
    void earn();
    void showCountdown();
    bool isRewarded_ = false;
    bool isEarned_ = false;
    bool isClosed_ = false;
    float remaining_ = 0;
    Hooks hooks_;
};

class DesktopAdService : public AdService {
public:
    DesktopAdService();
    ~DesktopAdService() override;

    void initialize(const std::string& appId) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    AdSize adaptiveBannerSize(int widthDp) const override;
    RewardedVideoAd& rewardedVideo() override;
    DeviceFacts deviceFacts() const override;
    AdUnitIds sampleUnitIds() const override;
    void pump() override;

    // Driving it (automation, tests): whether loads started from now on fill.
    void setFill(bool fill) { fillInterstitial_ = fillBanner_ = fillRewarded_ = fill; }
    void setRewardFill(bool fill) { fillRewarded_ = fill; }
    // Ends the rewarded video that shows, watched to the end or not; an error when none shows.
    std::string endVideo(bool watchedToEnd);
    // Closes the card that shows; an error when none does.
    std::string closeOverlay();

    // What it has done.
    const char* showing() const;  // "interstitial", "rewarded" or nullptr
    int interstitialsShown() const { return interstitialsShown_; }
    int rewardedShown() const { return rewardedShown_; }
    int loadRequests() const { return loadRequests_; }
    bool bannerVisible() const;
    const std::string& appId() const { return appId_; }

    // One advert of this service; its kinds live in the source file.
    class Ad;
    enum class Event { Loaded, FailedToLoad, Rewarded, Closed };

private:
    void notify(int adId, Event e);
    Ad* find(int adId) const;
    bool fills(int kind) const;
    bool openCard(Ad& ad, bool rewarded);

    NotificationQueue queue_;
    std::vector<Ad*> ads_;
    int nextId_ = 1;
    bool fillInterstitial_ = true, fillBanner_ = true, fillRewarded_ = true;
    int interstitialsShown_ = 0, rewardedShown_ = 0, loadRequests_ = 0;
    std::string appId_;
    engine::Ref<engine::Object> card_;
    std::unique_ptr<RewardedVideoAd> rewarded_;  // last: it unregisters from ads_ when destroyed
};

}  // namespace game
