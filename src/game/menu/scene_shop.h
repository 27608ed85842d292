#pragma once
// The coin shop: a rewarded video worth 35 coins, short messages on a centre line, and a
// close button that returns to where the shop was opened from.

#include <string>

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

class SceneShop : public engine::BackTakingComponent<engine::kBackScene> {
public:
    // Where the close button returns: the level scene (true) or the menu (false).
    static inline bool isSendGames = false;

    engine::Ref<engine::Text> mTextCenter;  // hidden when no message is due
    engine::TemplateRef mCoinEff;           // the burst when coins are granted
    engine::Ref<engine::Text> mTextCoins;   // the coin counter; it counts up to the stored coins
    float timeUpdateNotify = 0;

    static void reflect(engine::Reflect<SceneShop>& r);
    void awake() override;
    void update(float dt) override;
    bool onBack() override;

    void btnShowAds();
    void btnClose();
    void showNotify(const std::string& mText);

    int displayedCoins() const { return inCoin; }

private:
    void showCoins();
    int inCoin = 0;
};

}  // namespace game
