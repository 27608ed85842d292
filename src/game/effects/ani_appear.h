#pragma once
// A black cover that fades from opaque to clear over the first second of a scene and then
// removes itself, so that every scene opens softly.

#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

class AniAppear : public engine::Component {
public:
    engine::Ref<engine::Image> mImage;  // its own image when not authored
    float anpha = 1;

    static void reflect(engine::Reflect<AniAppear>& r);
    void awake() override;
    void update(float dt) override;

private:
    void paint();
};

}  // namespace game
