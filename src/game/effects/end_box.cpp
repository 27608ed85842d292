#include "game/effects/end_box.h"

#include "engine/log.h"
#include "game/effects/countdown.h"

namespace game {

void EndBox::reflect(engine::Reflect<EndBox>& r) {
    r.field("timeUpdate", &EndBox::timeUpdate).field("ani", &EndBox::ani);
}
ENGINE_COMPONENT(EndBox);

void EndBox::awake() {
    isStarted = false;
    if (!ani) ani.reset(object().getComponent<engine::Animator>());
    if (!ani) engine::logOnce("EndBox on '" + object().path() + "' has no animator to start");
}

void EndBox::update(float dt) {
    if (isStarted) return;
    // A delay authored as 0 starts the animation on the first frame rather than never:
    // a panel that never makes its entrance would stay invisible.
    timeUpdate -= dt;
    if (!countdownDone(timeUpdate)) return;
    isStarted = true;
    if (engine::Animator* a = ani.get()) a->setInteger("m", 1);
}

}  // namespace game
