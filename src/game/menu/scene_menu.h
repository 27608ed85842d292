#pragma once
// The main menu: it loads the stored progress into memory, shows IQ and coins, and leads
// to play (through the opening door), the shop, the leaderboard, the settings panel, the
// store page and the download button. Once play is pressed it takes no more presses, apart
// from the settings button, until the level scene replaces it.

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/level/obj_door.h"
#include "game/menu/ani_open.h"

namespace game {

class SceneMenu : public engine::BackTakingComponent<engine::kBackScene> {
public:
    engine::Ref<engine::Object> mPanelSetting;
    engine::Ref<ObjDoor> mDoor;
    engine::Ref<AniOpen> mOpen;
    engine::Ref<AniOpen> mOpen2;
    engine::Ref<engine::Text> mTextIQ;
    engine::Ref<engine::Text> mTextCoins;
    bool isActive = true;

    static void reflect(engine::Reflect<SceneMenu>& r);
    void awake() override;
    bool onBack() override;

    void btnPlay();
    void btnShop();
    void btnLeaderBroad();
    void btnRate();
    void btnDownload();
    void btnSetting();
    void btnCloseSetting();
    void runSendScene();
    void openScene();
};

}  // namespace game
