#pragma once
// One button of the pause panel's level list: its level's number in two digits and its
// progress (locked, playable, won), and a press that starts the level unless it is locked.

#include <string>

#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

class GamesBtnLevel : public engine::Component {
public:
    engine::Ref<engine::Image> imgButton;
    engine::Ref<engine::Text> mTextLevel;
    engine::Ref<engine::Image> imgStatus;
    int inB = 0;
    bool isActive = true;

    static void reflect(engine::Reflect<GamesBtnLevel>& r);
    void setLevel(int inL) { inB = inL; }
    // The look is read when the button starts, not when it is made: the list sets the
    // level right after making the button, and a button that read its status in awake()
    // would still be level 0.
    void start() override;
    void btnLevel();

    // "07" for level 7, "12" for level 12.
    static std::string levelLabel(int inL);
};

}  // namespace game
