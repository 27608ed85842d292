/*
 * Simulates an advert network inside the game's window: loads take a moment of clock time, then a
 * banner strip or a full-screen card is built from the game's own templates. An advert registers
 * itself with the service when constructed, and pump() finishes its load and afterwards delivers
 * queued notifications to the subscriber. Showing a loaded interstitial or rewarded video opens
 * one shared card, whose hooks report reward and closing back through the same queue.
 * Notifications carry an advert's id instead of a pointer, so the advert may be gone by delivery.
 * Adverts hold a reference to the service and must be destroyed before it.
 */
#include "game/services/desktop_ad_service.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "game/effects/countdown.h"

namespace game {

namespace {
// How long a load takes, in seconds of the clock.
constexpr double kLoadSeconds = 1;
// The canvas stands for a phone screen 360 density-independent units wide: three canvas
// units to one of them.
constexpr float kCanvasUnitsPerDp = 3;

// The values index kKindNames, so both lists must keep the same order.
enum Kind { kBanner, kInterstitial, kRewarded };
const char* const kKindNames[] = {"banner", "interstitial", "rewarded video"};
const AdUnitIds kSampleIds{"desktop-sample-banner", "desktop-sample-interstitial", "desktop-sample-rewarded"};

// Decides whether the test badge shows: an advert counts as a test one only when its unit id
// equals one of the sample ids exactly.
bool isSampleId(const std::string& id) {
    return id == kSampleIds.banner || id == kSampleIds.interstitial || id == kSampleIds.rewarded;
}

// Where a banner at `p` stands on the canvas: its anchor and pivot, (0, 0) bottom left.
engine::Vec2 anchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            // Center leaves the switch and takes the return below, which also gives any value
            // outside the enum a result.
            break;
    }
    return {0.5f, 0.5f};
}

// The window has no notch: its safe area is the canvas the game draws in, letterboxed.
DeviceFacts desktopFacts() {
    const engine::Viewport& v = engine::viewport();
    // At a scale of 0.5 a 1080-unit canvas gives a safe area of 540 pixels and a display scale of
    // 1.5, from which the controller works out a width of 540 / 1.5 = 360 units.
    return {v.outputWidth, static_cast<int>(std::lround(engine::kCanvasWidth * v.scale)), v.scale * kCanvasUnitsPerDp};
}
}  // namespace

// ---- the card

void AdOverlay::reflect(engine::Reflect<AdOverlay>& r) {
    r.field("mVideo", &AdOverlay::mVideo)
        .field("mTextCountdown", &AdOverlay::mTextCountdown)
        .field("mDone", &AdOverlay::mDone)
        .field("mProgress", &AdOverlay::mProgress)
        .field("mTextNote", &AdOverlay::mTextNote)
        .field("mTestBadge", &AdOverlay::mTestBadge)
        .field("mVideoSeconds", &AdOverlay::mVideoSeconds)
        .handler("btnClose", &AdOverlay::btnClose);
}
ENGINE_COMPONENT(AdOverlay);

// The back action closes the card just as its button does: a video not yet watched to its end
// gives no reward, while one already earned keeps it.
bool AdOverlay::onBack() {
    finish(false);
    return true;
}

void AdOverlay::btnClose() {
    finish(false);
}

// Must run before the card's first update, since it sets the kind, the countdown and the hooks
// that the other methods rely on. An interstitial hides the video part and never counts down.
void AdOverlay::begin(bool isRewardedVideo, bool isTestAd, Hooks hooks) {
    isRewarded_ = isRewardedVideo;
    hooks_ = std::move(hooks);
    remaining_ = mVideoSeconds;
    if (auto* v = mVideo.get()) v->setActive(isRewarded_);
    if (auto* b = mTestBadge.get()) b->setActive(isTestAd);
    showCountdown();
}

void AdOverlay::update(float dt) {
    if (!isRewarded_ || isEarned_ || isClosed_) return;
    remaining_ -= dt;
    // Reaching the end earns the reward but leaves the card open; the player still has to close
    // it. Setting the remainder to zero makes the showCountdown() call below draw a full progress
    // bar.
    if (countdownDone(remaining_)) {
        remaining_ = 0;
        earn();
    }
    showCountdown();
}

void AdOverlay::showCountdown() {
    // Rounds up, so 4.2 seconds left reads 5. Taking the slack off first keeps a remainder a hair
    // above a whole second from showing the next number.
    if (auto* t = mTextCountdown.get())
        t->setText(std::to_string(static_cast<int>(std::ceil(remaining_ - kFrameSlack))));
    // The bar grows from 0 to 1: with 2 of 5 seconds left it stands at 0.6. A video of no length
    // shows a full bar and avoids the division by zero.
    if (auto* p = mProgress.get())
        p->scale.x = mVideoSeconds > 0 ? std::clamp(1 - remaining_ / mVideoSeconds, 0.0f, 1.0f) : 1;
}

void AdOverlay::earn() {
    // Both the countdown and finish(true) can get here; the flag keeps the reward to one per card.
    if (isEarned_) return;
    isEarned_ = true;
    if (auto* t = mTextCountdown.get()) t->object().setActive(false);
    if (auto* d = mDone.get()) d->setActive(true);
    if (auto* t = mTextNote.get()) t->setText("Reward earned!");
    if (hooks_.rewarded) hooks_.rewarded();
}

// Ends the card once, however many callers ask. With `watchedToEnd` a rewarded video pays out
// first, so its reward is queued ahead of the closed notification.
void AdOverlay::finish(bool watchedToEnd) {
    if (isClosed_) return;
    if (isRewarded_ && watchedToEnd) {
        remaining_ = 0;
        earn();
    }
    // Set before the hook runs, so a call that comes back in here does nothing. The hook releases
    // the service's hold on the card before the object is destroyed.
    isClosed_ = true;
    if (hooks_.closed) hooks_.closed();
    engine::world().destroy(&object());
}

// ---- the adverts

class DesktopAdService::Ad {
public:
    // The service keeps a plain pointer to this object, which is why the destructor takes it off
    // the list and copying is ruled out. The id comes from a rising counter, so a late
    // notification cannot reach a newer advert.
    Ad(DesktopAdService& service, int kind) : service_(service), id_(service.nextId_++), kind_(kind) {
        service_.ads_.push_back(this);
    }
    virtual ~Ad() { std::erase(service_.ads_, this); }
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    int id() const { return id_; }
    int kind() const { return kind_; }
    bool isShowable() const { return loaded_; }
    bool isTestAd() const { return isSampleId(unitId_); }

    // The clock counts whole seconds: a load finishes once it has moved on by one.
    void pump(std::time_t now) {
        // A load started at clock second 100 is still pending at 100 and finishes on the first
        // pump at 101 or later.
        if (!loading_ || std::difftime(now, startedAt_) < kLoadSeconds) return;
        loading_ = false;
        loaded_ = fills_;
        if (!fills_) engine::logInfo("adverts: no %s to show (no fill)", kKindNames[kind_]);
        finishedLoading(loaded_);
    }
    // The subscription a notification goes to (nullptr: this kind has none of it).
    virtual std::function<void()>* handler(Event e) = 0;

protected:
    // A new load drops an advert already loaded and restarts the wait of one still loading.
    // Whether it will fill is settled here, so changing the fill switches later affects only the
    // next load.
    void startLoad(const std::string& unitId) {
        ++service_.loadRequests_;
        unitId_ = unitId;
        loading_ = true;
        loaded_ = false;
        fills_ = service_.fills(kind_);
        if (unitId_.empty()) {
            engine::logWarn("adverts: a %s was asked for with no unit id; it cannot fill", kKindNames[kind_]);
            fills_ = false;
        }
        startedAt_ = engine::clockNow();
    }
    virtual void finishedLoading(bool filled) { (void)filled; }
    // An advert shows once: its card takes it, and the next showing needs a new load.
    void showCard(bool rewarded) {
        if (!loaded_) {
            engine::logInfo("adverts: a %s was shown before it loaded; nothing shows", kKindNames[kind_]);
            return;
        }
        // If the card is refused, for instance because another one is open, the advert stays
        // loaded and can be shown later without a new load.
        if (service_.openCard(*this, rewarded)) loaded_ = false;
    }
    void notify(Event e) { service_.notify(id_, e); }

private:
    DesktopAdService& service_;
    int id_;
    int kind_;
    std::string unitId_;
    bool loading_ = false, loaded_ = false, fills_ = false;
    std::time_t startedAt_ = 0;
};

namespace {
using Event = DesktopAdService::Event;

// Sends nothing when a load ends, filled or not; callers learn of it by asking isLoaded(). The
// unit id is kept from construction because load() does not receive one.
class Interstitial final : public InterstitialAd, public DesktopAdService::Ad {
public:
    Interstitial(DesktopAdService& s, std::string unitId) : Ad(s, kInterstitial), unit_(std::move(unitId)) {}
    void load(const AdRequest&) override { startLoad(unit_); }
    bool isLoaded() const override { return isShowable(); }
    void show() override { showCard(false); }
    std::function<void()>* handler(Event e) override { return e == Event::Closed ? &onAdClosed : nullptr; }

private:
    std::string unit_;
};

// Takes its unit id with each load, so the one shared object can serve different units.
class RewardedVideo final : public RewardedVideoAd, public DesktopAdService::Ad {
public:
    explicit RewardedVideo(DesktopAdService& s) : Ad(s, kRewarded) {}
    void load(const AdRequest&, const std::string& unitId) override { startLoad(unitId); }
    bool isLoaded() const override { return isShowable(); }
    void show() override { showCard(true); }
    std::function<void()>* handler(Event e) override {
        switch (e) {
            case Event::Rewarded:
                return &onAdRewarded;
            case Event::Closed:
                return &onAdClosed;
            case Event::FailedToLoad:
                return &onAdFailedToLoad;
            default:
                return nullptr;
        }
    }

protected:
    void finishedLoading(bool filled) override {
        // Only failure is announced; success is found through isLoaded().
        if (!filled) notify(Event::FailedToLoad);
    }
};

// A strip of the game's own (template "ads/AdBanner"), above the scenes and below the cards.
class Banner final : public BannerAd, public DesktopAdService::Ad {
public:
    Banner(DesktopAdService& s, std::string unitId, AdSize size, AdPosition position)
        : Ad(s, kBanner), unit_(std::move(unitId)), size_(size), position_(position) {}
    ~Banner() override {
        // At shutdown the strip may have gone first, with every other root.
        if (strip_) engine::world().destroy(strip_.get());
    }
    void load(const AdRequest&) override { startLoad(unit_); }
    void show() override {
        if (engine::Object* o = strip_.get()) o->setActive(true);
    }
    void hide() override {
        if (engine::Object* o = strip_.get()) o->setActive(false);
    }
    std::function<void()>* handler(Event e) override { return e == Event::Loaded ? &onAdLoaded : nullptr; }
    bool isVisible() const { return strip_ && strip_.get()->activeInHierarchy(); }

protected:
    // A loaded banner shows itself; the loaded notification follows.
    void finishedLoading(bool filled) override {
        if (!filled) return;
        // The strip is built on the first filled load and reused by later ones. The notification
        // is queued after show(), so a handler that hides the banner has the last word, within the
        // same pump.
        if (!strip_) place();
        show();
        notify(Event::Loaded);
    }

private:
    void place() {
        engine::Object* o = engine::world().instantiate("ads/AdBanner", nullptr);
        // Without a strip, show() and hide() do nothing, and the next filled load tries to build
        // it again.
        if (!o) return;
        engine::world().dontDestroyOnLoad(o);
        // Units to canvas: the banner's pixels (units times the display scale) over the
        // canvas's pixels per unit. It never spills past the canvas the game draws in.
        const DeviceFacts facts = desktopFacts();
        const float perUnit = std::max(engine::viewport().scale, 1e-3f);
        // At a scale of 0.5 the display scale is 1.5, so a banner of 360 by 54 units becomes 1080
        // by 162 on the canvas. The floor on `perUnit` prevents a division by zero when the
        // viewport has no scale.
        o->size = {std::min(engine::kCanvasWidth, size_.width * facts.displayScale / perUnit),
                   size_.height * facts.displayScale / perUnit};
        // Sharing one point for anchor and pivot puts the banner's own edge or corner flush
        // against the canvas's, with no offset needed.
        o->anchor = o->pivot = anchorOf(position_);
        o->anchoredPosition = {0, 0};
        if (engine::Object* badge = o->find("Test")) badge->setActive(isTestAd());
        strip_.reset(o);
    }
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    engine::Ref<engine::Object> strip_;
};

}  // namespace

// ---- the service

DesktopAdService::DesktopAdService() {
    setFill(engine::settingBool("adsFill", true));
}

DesktopAdService::~DesktopAdService() {
    // Queued notifications capture this service, so they are dropped first. The rewarded video
    // goes while the advert list still exists, because its destructor removes it from there. An
    // open card goes too, since its hooks point back here.
    queue_.clear();
    rewarded_.reset();
    if (card_) engine::world().destroy(card_.get());
}

void DesktopAdService::initialize(const std::string& appId) {
    // Only recorded and logged: loads do not depend on it, so testing mode can leave it uncalled.
    appId_ = appId;
    engine::logInfo("adverts: the desktop service serves the app '%s'", appId.c_str());
}

std::unique_ptr<InterstitialAd> DesktopAdService::createInterstitial(const std::string& unitId) {
    return std::make_unique<Interstitial>(*this, unitId);
}

std::unique_ptr<BannerAd> DesktopAdService::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    return std::make_unique<Banner>(*this, unitId, size, position);
}

// Anchored adaptive banners are about 15 % as high as they are wide, within 50 to 90 units.
AdSize DesktopAdService::adaptiveBannerSize(int widthDp) const {
    const int w = std::max(widthDp, 0);
    // A width of 360 gives 54, 300 gives 45 raised to 50, and 800 gives 120 cut to 90. A negative
    // width counts as 0.
    return {w, std::clamp(static_cast<int>(std::lround(w * 0.15)), 50, 90)};
}

RewardedVideoAd& DesktopAdService::rewardedVideo() {
    // Made on first request and owned by the service, so the reference holds until the service is
    // destroyed.
    if (!rewarded_) rewarded_ = std::make_unique<RewardedVideo>(*this);
    return *rewarded_;
}

DeviceFacts DesktopAdService::deviceFacts() const {
    return desktopFacts();
}

AdUnitIds DesktopAdService::sampleUnitIds() const {
    return kSampleIds;
}

void DesktopAdService::pump() {
    const std::time_t now = engine::clockNow();
    // Loads finish before delivery, so their notifications go out in this same call. Handlers run
    // only after the loop, which therefore never meets an advert they destroy; the copied list
    // keeps the walk steady if an advert registers meanwhile.
    for (Ad* ad : std::vector<Ad*>(ads_)) ad->pump(now);
    queue_.deliver();
}

bool DesktopAdService::fills(int kind) const {
    switch (kind) {
        case kBanner:
            return fillBanner_;
        case kInterstitial:
            return fillInterstitial_;
        default:
            return fillRewarded_;
    }
}

DesktopAdService::Ad* DesktopAdService::find(int adId) const {
    for (Ad* ad : ads_)
        if (ad->id() == adId) return ad;
    return nullptr;
}

void DesktopAdService::notify(int adId, Event e) {
    // The subscription is looked up at delivery, not now: a handler cleared in between is not
    // called, and one set in between is.
    queue_.post([this, adId, e] {
        // An advert destroyed since has nobody listening.
        Ad* ad = find(adId);
        if (!ad) return;
        std::function<void()>* h = ad->handler(e);
        if (!h || !*h) return;
        // A copy: the handler may destroy the advert, and with it the subscription it runs from.
        const std::function<void()> call = *h;
        call();
    });
}

// Returns true only when a card really opened; the caller then marks the advert as used up.
bool DesktopAdService::openCard(Ad& ad, bool rewarded) {
    if (card_) {
        engine::logInfo("adverts: a %s was shown while another advert shows; nothing more shows",
                        kKindNames[ad.kind()]);
        return false;
    }
    engine::Object* o = engine::world().instantiate("ads/AdOverlay", nullptr);
    AdOverlay* overlay = o ? o->getComponent<AdOverlay>() : nullptr;
    if (!overlay) {
        engine::logWarn("adverts: the card 'ads/AdOverlay' cannot be made; nothing shows");
        if (o) engine::world().destroy(o);
        return false;
    }
    // Scene loads go on behind it (the level-complete panel leaves 0.2 s after asking).
    engine::world().dontDestroyOnLoad(o);
    card_.reset(o);
    // The hooks keep the id, not the advert, because the controller may replace the advert while
    // its card is still open.
    const int id = ad.id();
    AdOverlay::Hooks hooks;
    if (rewarded) hooks.rewarded = [this, id] { notify(id, Event::Rewarded); };
    hooks.closed = [this, id] {
        // Released before the notification is queued, so a handler for the closing can open
        // another card.
        card_.reset();
        notify(id, Event::Closed);
    };
    overlay->begin(rewarded, ad.isTestAd(), std::move(hooks));
    ++(rewarded ? rewardedShown_ : interstitialsShown_);
    return true;
}

const char* DesktopAdService::showing() const {
    engine::Object* o = card_.get();
    AdOverlay* overlay = o ? o->getComponent<AdOverlay>() : nullptr;
    if (!overlay) return nullptr;
    return overlay->isRewardedVideo() ? "rewarded" : "interstitial";
}

bool DesktopAdService::bannerVisible() const {
    for (Ad* ad : ads_)
        if (ad->kind() == kBanner && static_cast<const Banner*>(ad)->isVisible()) return true;
    return false;
}

// Ends the video at once, whatever time is left; `watchedToEnd` decides whether an unearned reward
// is granted. An empty string means success, otherwise the text gives the reason.
std::string DesktopAdService::endVideo(bool watchedToEnd) {
    engine::Object* o = card_.get();
    AdOverlay* overlay = o ? o->getComponent<AdOverlay>() : nullptr;
    if (!overlay || !overlay->isRewardedVideo()) return "no rewarded video is showing";
    overlay->finish(watchedToEnd);
    return "";
}

std::string DesktopAdService::closeOverlay() {
    engine::Object* o = card_.get();
    AdOverlay* overlay = o ? o->getComponent<AdOverlay>() : nullptr;
    if (!overlay) return "no advert is showing";
    // Closes either kind of card as the player would, so a video cut short earns nothing.
    overlay->finish(false);
    return "";
}

std::unique_ptr<AdService> makeAdService() {
    return std::make_unique<DesktopAdService>();
}

}  // namespace game
