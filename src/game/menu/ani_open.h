#pragma once
// The growth that carries the player through the menu's door: once started, its element
// scales up evenly without limit until the level scene replaces the menu.

#include "engine/registry.h"

namespace game {

class AniOpen : public engine::Component {
public:
    bool isActive = false;
    engine::Ref<engine::Object> mRT;  // its own rectangle
    float mScaleSpeed = 1.6f;         // scale units a second

    static void reflect(engine::Reflect<AniOpen>& r);
    void awake() override;
    void update(float dt) override;
    void grow() { isActive = true; }
};

}  // namespace game
