#include "game/menu/ani_open.h"

namespace game {

void AniOpen::reflect(engine::Reflect<AniOpen>& r) {
    r.field("mScaleSpeed", &AniOpen::mScaleSpeed);
}
ENGINE_COMPONENT(AniOpen);

void AniOpen::awake() {
    isActive = false;
    mRT.reset(&object());
}

void AniOpen::update(float dt) {
    if (!isActive) return;
    engine::Object* rt = mRT.get();
    if (!rt) return;
    // Driven by the width alone, so both axes stay equal whatever the element was authored with.
    const float s = rt->scale.x + mScaleSpeed * dt;
    rt->scale = {s, s, 1};
}

}  // namespace game
