/*
 * Moves its object toward mPosTarget by mSpeed * dt a frame, and the same update spawns the trail
 * through dropMark. A frame that ends near the target drops the closing mark and destroys the
 * object, so the countdown in mTimeUpdate matters only while it is still in flight.
 */
#include "game/effects/coin_get_eff.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/effects/countdown.h"

namespace game {

namespace {
// Close enough to count as landed.
constexpr float kArrival = 0.2f;
}  // namespace

void CoinGetEff::reflect(engine::Reflect<CoinGetEff>& r) {
    r.field("mT", &CoinGetEff::mT)
        .field("mPosTarget", &CoinGetEff::mPosTarget)
        .field("mSpeed", &CoinGetEff::mSpeed)
        .field("mTimeBorn", &CoinGetEff::mTimeBorn);
}
ENGINE_COMPONENT(CoinGetEff);

void CoinGetEff::awake() {
    // The first mark falls on the first frame.
    mTimeUpdate = 0;
    if (mSpeed <= 0)
        engine::logOnce("CoinGetEff on '" + object().path() + "' has speed " + std::to_string(mSpeed) +
                        ": it never reaches its target");
}

void CoinGetEff::update(float dt) {
    engine::Object& self = object();
    const engine::Vec2 target = mPosTarget.xy();
    engine::Vec2 pos = self.worldPosition();
    const engine::Vec2 toTarget = target - pos;
    const float remaining = toTarget.length();
    const float step = std::max(0.0f, mSpeed * dt);
    // A step that covers the rest of the way lands exactly on the target, which prevents overshoot
    // and also a division by zero when remaining is 0.
    pos = step >= remaining ? target : pos + toTarget * (step / remaining);
    self.setWorldPosition(pos);

    if (engine::distance(pos, target) < kArrival) {
        dropMark(pos);
        engine::world().destroy(&self);
        return;
    }
    mTimeUpdate -= dt;
    if (countdownDone(mTimeUpdate)) {
        dropMark(pos);
        // Adding the interval instead of assigning it carries the overrun into the next wait:
        // -0.02 becomes 0.08 with mTimeBorn at 0.1.
        mTimeUpdate += mTimeBorn;
    }
}

void CoinGetEff::dropMark(engine::Vec2 at) {
    if (mT.empty()) {
        engine::logOnce("CoinGetEff on '" + object().path() + "' has no trail template (mT)");
        return;
    }
    // Beside the coin, not under it: the marks outlive the coin that dropped them.
    engine::world().instantiate(mT.path, object().parent(), at);
}

}  // namespace game
