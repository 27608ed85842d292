#pragma once
// The free-coins panel: a rewarded video worth 35 coins. Opened from the level's display
// and by the hint panel when coins run short.

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

class GameCoins : public engine::BackTakingComponent<engine::kBackPanel> {
public:
    static constexpr int REWARD_COINS = 35;
    // How long a message stays up, seconds.
    static constexpr float NOTIFY_TIME = 1.0f;

    engine::Ref<engine::Text> mTextNotify;
    engine::TemplateRef mCoinEff;
    float timeUpdateNotify = 0;

    static void reflect(engine::Reflect<GameCoins>& r);
    void awake() override { timeUpdateNotify = 0; }
    void update(float dt) override;
    bool onBack() override;

    void btnCoins();
    void btnClose();

private:
    void notify(const char* text);
};

}  // namespace game
