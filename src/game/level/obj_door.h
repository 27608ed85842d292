#pragma once
// The door in front of every puzzle (and the menu's): when opened it narrows toward its
// pivot over mTimeOpen seconds and is then removed.

#include "engine/registry.h"

namespace game {

class ObjDoor : public engine::Component {
public:
    float mTimeOpen = 1.0f;
    float mTimeUpdate = 0;
    bool isOpen = false;
    engine::Ref<engine::Object> mRT;

    static void reflect(engine::Reflect<ObjDoor>& r);
    void awake() override;
    void update(float dt) override;
    void open() { isOpen = true; }
};

}  // namespace game
