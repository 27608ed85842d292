#pragma once
// The level-complete panel. The moment it shows it stores the win, moves the current level
// on and unlocks it, grants 10 coins and recomputes IQ; then it reveals its contents one
// stage every 0.4 s (sound, rewards, praise, home, next). Next and home ask for an
// interstitial and leave 0.2 s later; every fifth next press while unrated opens the
// rating screen instead.

#include <vector>

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

class SceneEnd : public engine::BackTakingComponent<engine::kBackPanel> {
public:
    engine::Ref<engine::Object> mBonus;      // the first-win rewards; hidden on a repeated win
    engine::Ref<engine::Object> mBtnNext;    // shown at stage 4
    engine::Ref<engine::Object> mBtnHome;    // shown at stage 3
    engine::Ref<engine::Object> mTextCombo;  // the praise picture, shown at stage 2
    engine::Ref<engine::Text> mTextAddCoins;
    engine::Ref<engine::Text> mTextIQ;
    std::vector<engine::Picture> arrTextEffect;  // praise pictures; one of the first three shows
    float timeUpdateEffect = 0.4f;               // the authored value is the wait before stage 0
    // A repeated win shows no rewards: these objects (the praise and its rays) then stand at
    // the height mRepeatY in the panel, in the middle of the room the rewards leave.
    std::vector<engine::Ref<engine::Object>> arrRepeatMove;
    float mRepeatY = 0;
    // Shown with the rewards when the level won is the last one: the game's end.
    engine::Ref<engine::Object> mLastDoor;

    static void reflect(engine::Reflect<SceneEnd>& r);
    void awake() override;
    void onEnable() override;
    void update(float dt) override;
    bool onBack() override;

    void btnNext();
    // Whether the next press of Next opens the rating screen before the next level.
    static bool nextLeadsToRating();
    void btnHome();

private:
    void recordWin();
    void runStage();
    void leave(bool toNextLevel);
    engine::Routine loadAfterWait(bool toNextLevel);

    bool isWinFirst = false;
    bool isLastDoor = false;
    int inStatusEnd = 0;
    bool isLeaving = false;
};

}  // namespace game
