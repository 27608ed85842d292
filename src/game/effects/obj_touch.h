#pragma once
// Leaves marks along the player's finger while it is down, at least 0.8 world units apart.

#include "engine/math.h"
#include "engine/registry.h"

namespace game {

class ObjTouch : public engine::Component {
public:
    engine::TemplateRef mTouch;  // one touch mark
    engine::Vec3 mPosT;          // where the last mark was made (world units)

    static void reflect(engine::Reflect<ObjTouch>& r);
    void awake() override;
    void update(float dt) override;
};

}  // namespace game
