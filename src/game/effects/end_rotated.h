#pragma once
// Spins its object at a steady speed (the rays behind the level-complete panel); the angle
// is kept within one turn either way.

#include "engine/registry.h"

namespace game {

class EndRotated : public engine::Component {
public:
    float mSpeedRotated = 30;  // degrees a second; the sign gives the direction
    float mAngle = 0;

    static void reflect(engine::Reflect<EndRotated>& r);
    void awake() override { mAngle = 0; }
    void update(float dt) override;
};

}  // namespace game
