#pragma once
// Starts an authored entrance animation after a delay: the animator's integer "m" goes from
// 0 to 1 once timeUpdate seconds have passed.

#include "engine/effects.h"
#include "engine/registry.h"

namespace game {

class EndBox : public engine::Component {
public:
    float timeUpdate = 0.5f;            // seconds before the animation starts
    engine::Ref<engine::Animator> ani;  // its own animator when not authored

    static void reflect(engine::Reflect<EndBox>& r);
    void awake() override;
    void update(float dt) override;

private:
    bool isStarted = false;
};

}  // namespace game
