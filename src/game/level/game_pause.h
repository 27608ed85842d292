#pragma once
// The pause panel: the level list (one button per level, built the first time the panel is
// shown and scrolled to the current level), the music and sound toggles, resume and home.
// Pausing does not stop the level: the panel covers the puzzle and takes its touches.

#include "engine/input.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/progress/audio_toggles.h"

namespace game {

class GamePause : public engine::BackTakingComponent<engine::kBackPanel>, public AudioToggles {
public:
    // The list: 4 columns, 200 apart; rows 220 apart; the first button 148 in from the
    // list's left edge and 300 down from its top.
    static constexpr int LIST_COLUMNS = 4;
    static constexpr float LIST_STEP_X = 200;
    static constexpr float LIST_STEP_Y = 220;
    static constexpr float LIST_LEFT = 148;
    static constexpr float LIST_TOP = 300;
    // The list opens scrolled down one row for every four in the current level's number,
    // less a margin, and never less than LIST_MIN_SCROLL: the current level is in view.
    static constexpr float LIST_SCROLL_BACK = 100;
    static constexpr float LIST_MIN_SCROLL = 40;

    engine::TemplateRef mBtnObject;
    engine::Ref<engine::Object> mParent;
    engine::Ref<engine::Object> mPanelDelay;

    static void reflect(engine::Reflect<GamePause>& r);
    void awake() override;
    bool onBack() override;

    void btnHome();
    void btnResume();
    void btnMusic();
    void btnSound();
    void mLoadAudio();

    // Where the button of list index i (level i + 1) sits, from the list's top-left corner.
    static engine::Vec2 buttonPosition(int i);
    // How far the list is scrolled to show level inL.
    static float scrollFor(int inL);

private:
    void buildList();
    engine::Routine leaveForMenu();
};

}  // namespace game
