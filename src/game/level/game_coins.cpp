#include "game/level/game_coins.h"

#include "engine/world.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/services/ads_manager.h"

namespace game {

void GameCoins::reflect(engine::Reflect<GameCoins>& r) {
    r.field("mTextNotify", &GameCoins::mTextNotify)
        .field("mCoinEff", &GameCoins::mCoinEff)
        .field("timeUpdateNotify", &GameCoins::timeUpdateNotify)
        .handler("btnCoins", &GameCoins::btnCoins)
        .handler("btnClose", &GameCoins::btnClose);
}
ENGINE_COMPONENT(GameCoins);

bool GameCoins::onBack() {
    btnClose();
    return true;
}

void GameCoins::notify(const char* text) {
    timeUpdateNotify = NOTIFY_TIME;
    if (engine::Text* t = mTextNotify.get()) {
        t->setText(text);
        t->object().setActive(true);
    }
}

void GameCoins::update(float dt) {
    // A reward is paid by whoever sees the flag first: this panel while it shows, or the
    // shop. One that came while neither ran waits in the flag.
    if (AdsManager::isRewardsAds) {
        AdsManager::isRewardsAds = false;
        ControlData::addCoins(REWARD_COINS);
        notify("You get 35 coins.");
        if (!mCoinEff.empty()) engine::world().instantiate(mCoinEff.path, nullptr, {0, 0});
    }
    if (timeUpdateNotify > 0) {
        timeUpdateNotify -= dt;
        if (timeUpdateNotify < 0)
            if (engine::Text* t = mTextNotify.get()) t->object().setActive(false);
    }
}

void GameCoins::btnCoins() {
    sound::button();
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) {
        engine::logOnce("no advertising controller: no rewarded video to show");
        notify("The Video Ads is not available.");
        return;
    }
    if (ads->isHaveReward()) {
        ads->showRewardAdsVideo();
        return;
    }
    notify("The Video Ads is not available.");
    // With no video loaded this asks for one, so that a failed load is not the last word:
    // the next press finds a video when this request fills.
    ads->showRewardAdsVideo();
}

void GameCoins::btnClose() {
    sound::button();
    if (engine::Text* t = mTextNotify.get()) t->object().setActive(false);
    object().setActive(false);
}

}  // namespace game
