#pragma once
// Spins its object at a steady speed (the rays behind the level-complete panel), shown 30
// times a second; the angle is kept within one turn either way.

#include "engine/registry.h"

namespace game {

class EndRotated : public engine::Component {
public:
    float mSpeedRotated = 30;  // degrees a second; the sign gives the direction
    float mAngle = 0;

    static void reflect(engine::Reflect<EndRotated>& r);
    void awake() override {
        mAngle = 0;
        shownOnce = false;
    }
    void update(float dt) override;

private:
    static constexpr float kStepSeconds = 1.0f / 30;
    float sinceShown = 0;
    bool shownOnce = false;  // the first frame shows its angle
};

}  // namespace game
