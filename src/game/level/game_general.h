#pragma once
// The level scene's controller: the display, the level's puzzle, the four display buttons
// and the win sequence (door, fireworks, level-complete panel).

#include <vector>

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "game/level/obj_door.h"

namespace game {

class GameGeneral : public engine::BackTakingComponent<engine::kBackScene> {
public:
    static inline engine::Ref<GameGeneral> mGames;

    engine::Ref<engine::Text> mTextCoins;
    engine::Ref<engine::Text> mTextLevel;
    engine::Ref<engine::Text> mTextIQ;
    engine::Ref<engine::Object> mPanelPause;
    engine::Ref<engine::Object> mPanelHint;
    engine::Ref<engine::Object> mPanelCoins;
    engine::Ref<ObjDoor> mDoor;
    engine::Ref<engine::Object> mEndGames;
    std::vector<engine::TemplateRef> arrFireWork;
    engine::Ref<engine::Object> mT_Lv;

    static void reflect(engine::Reflect<GameGeneral>& r);
    void awake() override;
    void update(float dt) override;
    bool onBack() override;

    // Makes the level scene's pictures ahead: `first` (what is shown soonest), the scene, and
    // `level` (0: none) made under an object of `levelParent`'s size.
    static void prepareLevelScene(int level, engine::Vec2 levelParent,
                                  std::vector<engine::Resources::Coming> first = {});

    void setWin();
    void openDoor();
    void bornFireWork();
    void showEndGames();

    void btnPause();
    void btnHint();
    void btnCoins();
    void btnShop();

    int displayedCoins() const { return inCoin; }
    // The puzzle made from the level's template (nullptr when the level has none).
    engine::Object* puzzleObject() const { return mPuzzle.get(); }

private:
    void showCoins();
    void showIQ();
    int inFW = 0;
    int inCoin = 0;
    int inIQ = 0;  // the IQ the display shows
    engine::Ref<engine::Object> mPuzzle;
};

}  // namespace game
