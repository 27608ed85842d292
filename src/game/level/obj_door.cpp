#include "game/level/obj_door.h"

#include "engine/world.h"

namespace game {

void ObjDoor::reflect(engine::Reflect<ObjDoor>& r) {
    r.field("mTimeOpen", &ObjDoor::mTimeOpen);
}
ENGINE_COMPONENT(ObjDoor);

void ObjDoor::awake() {
    isOpen = false;
    mTimeUpdate = mTimeOpen;
    mRT.reset(&object());
}

void ObjDoor::update(float dt) {
    if (!isOpen) return;
    mTimeUpdate -= dt;
    // Frame times are sums of floats: a hair above zero after the last frame still counts.
    if (mTimeUpdate <= 1e-5f) {
        engine::world().destroy(&object());
        return;
    }
    if (engine::Object* rt = mRT.get()) rt->scale.x = mTimeUpdate / mTimeOpen;
}

}  // namespace game
