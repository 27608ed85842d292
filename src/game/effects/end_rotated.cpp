#include "game/effects/end_rotated.h"

namespace game {

void EndRotated::reflect(engine::Reflect<EndRotated>& r) { r.field("mSpeedRotated", &EndRotated::mSpeedRotated); }
ENGINE_COMPONENT(EndRotated);

void EndRotated::update(float dt) {
    mAngle += mSpeedRotated * dt;
    // One turn off at a time keeps the float small over a long stay on the panel.
    if (mAngle > 360) mAngle -= 360;
    else if (mAngle < -360) mAngle += 360;
    object().rotation = mAngle;
}

}  // namespace game
