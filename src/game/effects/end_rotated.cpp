#include "game/effects/end_rotated.h"

#include <algorithm>

namespace game {

void EndRotated::reflect(engine::Reflect<EndRotated>& r) {
    r.field("mSpeedRotated", &EndRotated::mSpeedRotated);
}
ENGINE_COMPONENT(EndRotated);

void EndRotated::update(float dt) {
    mAngle += mSpeedRotated * dt;
    // One turn off at a time keeps the float small over a long stay on the panel.
    if (mAngle > 360)
        mAngle -= 360;
    else if (mAngle < -360)
        mAngle += 360;
    // The rays turn slowly and softly: shown in steps of a thirtieth of a second they look the
    // same, and every frame between them is still, so it draws nothing (a turned picture as
    // large as the panel costs most of a frame's drawing on a phone's processor).
    sinceShown += dt;
    if (shownOnce && sinceShown + 1e-4f < kStepSeconds) return;
    sinceShown = shownOnce && sinceShown < 2 * kStepSeconds ? std::max(0.0f, sinceShown - kStepSeconds) : 0;
    shownOnce = true;
    object().rotation = mAngle;
}

}  // namespace game
