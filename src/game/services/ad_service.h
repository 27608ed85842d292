#pragma once
// The advertising service as the advertising controller sees it: banners, interstitials and
// the one shared rewarded video, their notifications, and the device facts a banner needs.
// Each platform gives one backend (the desktop's is the game's own overlay). Notifications
// reach the game only from pump(), on the main thread between the game's own calls; a
// backend that hears of something on another thread queues it in a NotificationQueue.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace game {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "center";
// false (and `out` untouched) for anything else.
bool parseAdPosition(const std::string& name, AdPosition& out);

// A banner's size in density-independent units.
struct AdSize {
    int width = 0;
    int height = 0;
};

// A plain advert request: no keywords, no targeting.
struct AdRequest {};

struct AdUnitIds {
    std::string banner, interstitial, rewarded;
};

struct DeviceFacts {
    int screenWidth = 0;     // pixels
    int safeAreaWidth = 0;   // pixels; 0 when the platform does not say
    float displayScale = 1;  // pixels per density-independent unit
};

// A handler is a subscription; clearing it unsubscribes. Backends copy a handler before
// calling it, so a handler may destroy the advert it came from.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;  // destroys the advert
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    std::function<void()> onAdClosed;
};

class BannerAd {
public:
    virtual ~BannerAd() = default;  // destroys the banner (and takes it off the screen)
    // A loaded banner shows itself, as the platforms' banners do.
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    std::function<void()> onAdLoaded;
};

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    std::function<void()> onAdRewarded;  // watched to its reward
    std::function<void()> onAdClosed;    // gone from the screen, rewarded or not
    std::function<void()> onAdFailedToLoad;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    // The anchored adaptive banner for the current orientation, `widthDp` wide.
    virtual AdSize adaptiveBannerSize(int widthDp) const = 0;
    // The single shared rewarded video.
    virtual RewardedVideoAd& rewardedVideo() = 0;
    virtual DeviceFacts deviceFacts() const = 0;
    // The unit ids the service publishes for testing: they always serve test adverts.
    virtual AdUnitIds sampleUnitIds() const = 0;
    // Delivers what happened since the last call. The controller calls it once a frame.
    virtual void pump() = 0;
};

// The backend of this platform.
std::unique_ptr<AdService> makeAdService();

// Notifications posted from any thread, delivered in order on the main thread.
class NotificationQueue {
public:
    void post(std::function<void()> notification);
    void deliver();
    void clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace game
