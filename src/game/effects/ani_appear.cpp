#include "game/effects/ani_appear.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/effects/countdown.h"

namespace game {

void AniAppear::reflect(engine::Reflect<AniAppear>& r) {
    r.field("mImage", &AniAppear::mImage);
}
ENGINE_COMPONENT(AniAppear);

void AniAppear::awake() {
    anpha = 1;
    if (!mImage) mImage.reset(object().getComponent<engine::Image>());
    if (engine::Image* image = mImage.get()) {
        // The cover lies over the whole scene while it fades: it must never swallow the
        // player's first taps.
        image->raycastTarget = false;
    } else {
        engine::logOnce("AniAppear on '" + object().path() + "' has no image to fade");
    }
    paint();
}

void AniAppear::update(float dt) {
    anpha -= dt;
    // Exactly one second gone is still the last, fully clear frame; the frame after it
    // removes the cover.
    if (anpha < -kFrameSlack) {
        engine::world().destroy(&object());
        return;
    }
    paint();
}

void AniAppear::paint() {
    if (engine::Image* image = mImage.get()) image->color = {0, 0, 0, std::clamp(anpha, 0.0f, 1.0f)};
}

}  // namespace game
