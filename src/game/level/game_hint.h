#pragma once
// The hint and skip panel: the current level's hint (a line of text, or a picture, as the
// level's template names it) for 45 coins, and once the hint is known a skip of the level for 100.
// Too few coins close it and open the free-coins panel instead.

#include <string>

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/level/level.h"
#include "game/puzzles/hint_listener.h"

namespace game {

class GameHint : public engine::BackTakingComponent<engine::kBackPanel> {
public:
    static constexpr int HINT_COST = 45;
    static constexpr int SKIP_COST = 100;

    engine::Ref<engine::Object> btnHint;
    engine::Ref<engine::Object> btnSkip;
    engine::Ref<engine::Object> btnSkipText;
    engine::Ref<engine::Text> mHintText;
    engine::Ref<engine::Image> mHintImg;
    // The level scene's free-coins panel; when the panel is placed from its own file this
    // stays empty and the level shell's panel is used.
    engine::Ref<engine::Object> mPanelCoins;

    static void reflect(engine::Reflect<GameHint>& r);
    void awake() override;
    bool onBack() override;

    void buttonHint();
    void buttonSkip();
    void buttonCloseHint();
    void mLoadHint();
    void setHintWithText(const std::string& mText);

    // The text hint of a level, or nullptr where the hint is a picture (and for numbers
    // outside the levels), as the level's template writes it.
    static const char* hintText(int inL) { return Level::hintText(inL); }

private:
    void showHintKnown();
    void openCoinsPanel();
};

}  // namespace game
