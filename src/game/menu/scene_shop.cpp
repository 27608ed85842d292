#include "game/menu/scene_shop.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/effects/countdown.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/services/ads_manager.h"

namespace game {

namespace {
constexpr int kRewardCoins = 35;
constexpr float kNotifySeconds = 1.6f;

}  // namespace

void SceneShop::reflect(engine::Reflect<SceneShop>& r) {
    r.field("mTextCenter", &SceneShop::mTextCenter)
        .field("mCoinEff", &SceneShop::mCoinEff)
        .field("mTextCoins", &SceneShop::mTextCoins)
        .handler("btnShowAds", &SceneShop::btnShowAds)
        .handler("btnClose", &SceneShop::btnClose);
}
ENGINE_COMPONENT(SceneShop);

void SceneShop::awake() {
    timeUpdateNotify = 0;
    if (auto* t = mTextCenter.get()) t->object().setActive(false);
    inCoin = ControlData::inCoin;
    showCoins();
}

// The back key leaves the shop as its close button does (an advert that shows takes it first).
bool SceneShop::onBack() {
    btnClose();
    return true;
}

void SceneShop::update(float dt) {
    if (timeUpdateNotify > 0) {
        timeUpdateNotify -= dt;
        if (countdownDone(timeUpdateNotify))
            if (auto* t = mTextCenter.get()) t->object().setActive(false);
    }
    if (AdsManager::isRewardsAds) {
        AdsManager::isRewardsAds = false;
        ControlData::addCoins(kRewardCoins);
        showNotify("You get 35 coins.");
        if (!mCoinEff.empty())
            engine::world().instantiate(mCoinEff.path, nullptr, {0, 0});
        else
            engine::logOnce("the shop has no coin effect (mCoinEff)");
    }
    // The counter follows the stored coins one coin a frame, as the level's does.
    if (inCoin != ControlData::inCoin) {
        inCoin += inCoin < ControlData::inCoin ? 1 : -1;
        showCoins();
    }
}

void SceneShop::showNotify(const std::string& mText) {
    if (auto* t = mTextCenter.get()) {
        t->object().setActive(true);
        t->setText(mText);
    }
    timeUpdateNotify = kNotifySeconds;
}

void SceneShop::btnShowAds() {
    sound::button();
    AdsManager* ads = AdsManager::Instance.get();
    if (ads && ads->isHaveReward()) {
        ads->showRewardAdsVideo();
        return;
    }
    showNotify("The Video Ads is not available.");
    // A video that failed to load is asked for again only when someone tries to show one:
    // this press is that try, so a later press can find a video.
    if (ads)
        ads->showRewardAdsVideo();
    else
        engine::logOnce("no advertising controller: the shop cannot show a video");
}

void SceneShop::btnClose() {
    sound::button();
    if (isSendGames)
        ControlData::sendSceneGames();
    else
        ControlData::sendSceneMenu();
}

void SceneShop::showCoins() {
    if (auto* t = mTextCoins.get()) t->setText(std::to_string(inCoin));
}

}  // namespace game
