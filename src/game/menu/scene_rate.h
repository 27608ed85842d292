#pragma once
// The rating screen: five stars. Three or fewer are thanked on the spot and the player
// leaves with the bottom button; four or five open the game's store page and go on to the
// next level. Any star marks the game as rated, so the screen is never offered again.

#include <vector>

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

class SceneRate : public engine::BackTakingComponent<engine::kBackScene> {
public:
    engine::Ref<engine::Text> mText;        // the prompt line
    engine::Ref<engine::Text> mTextButton;  // the bottom (cancel) button's label
    std::vector<engine::Ref<engine::Image>> arrImgStar;
    engine::Picture mSpriteOn;  // a lit star

    static void reflect(engine::Reflect<SceneRate>& r);
    void awake() override;
    bool onBack() override;

    void btnStar(int inStar);
    void btnCancel();
    void sendRate();
    void sendThanks(int mStar);

private:
    bool isChoose = false;
};

}  // namespace game
