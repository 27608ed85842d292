#pragma once
// A coin (or any effect) that flies in a straight line to a point, dropping a trail mark
// every mTimeBorn seconds and a last one where it lands, then removes itself.

#include "engine/math.h"
#include "engine/registry.h"

namespace game {

class CoinGetEff : public engine::Component {
public:
    engine::TemplateRef mT;   // the trail mark
    engine::Vec3 mPosTarget;  // world units
    float mSpeed = 10;        // world units a second
    float mTimeUpdate = 0;    // seconds to the next mark
    float mTimeBorn = 0.1f;   // seconds between marks

    static void reflect(engine::Reflect<CoinGetEff>& r);
    void awake() override;
    void update(float dt) override;

private:
    void dropMark(engine::Vec2 at);
};

}  // namespace game
