#include "game/effects/obj_touch.h"

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"

namespace game {

namespace {
// World units between two marks of one drag.
constexpr float kMarkSpacing = 0.8f;
}  // namespace

void ObjTouch::reflect(engine::Reflect<ObjTouch>& r) {
    r.field("mTouch", &ObjTouch::mTouch);
}
ENGINE_COMPONENT(ObjTouch);

void ObjTouch::awake() {
    mPosT = {0, 0, 0};
    if (mTouch.empty()) engine::logOnce("ObjTouch on '" + object().path() + "' has no mark template (mTouch)");
}

void ObjTouch::update(float) {
    if (!engine::input().pointerHeld() || mTouch.empty()) return;
    const engine::Vec2 p = engine::screenToWorld(engine::input().pointerPosition());
    if (engine::distance(p, mPosT.xy()) <= kMarkSpacing) return;
    mPosT = {p.x, p.y, 0};
    // Under this object, so that the scene decides which layer the marks are drawn in.
    engine::world().instantiate(mTouch.path, &object(), p);
}

}  // namespace game
