#include "engine/pacing.h"

namespace engine {

void FramePacer::setDisplayRate(int hz) {
    // A rate no display has is a driver's guess: keep the default.
    if (hz >= 20 && hz <= 500) period_ = 1.0 / hz;
}

double FramePacer::afterPresent(double busy, double present) {
    // A present that waited for the display took a real share of the frame; one that only
    // copied pixels is short beside the drawing that came before it.
    if (present >= 0.002 && present >= 0.25 * busy) ++waited_;
    if (++seen_ >= kWindow) {
        waits_ = waited_ * 2 > seen_;
        seen_ = waited_ = 0;
    }
    if (waits_ || busy >= period_) return 0;
    return period_ - busy;
}

}  // namespace engine
