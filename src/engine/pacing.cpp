#include "engine/pacing.h"

namespace engine {

double FramePacer::afterPresent(double busy, double present) {
    // A present that waited for the display took a real share of the frame; one that only
    // copied pixels is short beside the drawing that came before it.
    if (present >= 0.002 && present >= 0.25 * busy) ++waited_;
    if (++seen_ >= kWindow) {
        waits_ = waited_ * 2 > seen_;
        seen_ = waited_ = 0;
    }
    if (waits_ || busy >= kFrame) return 0;
    return kFrame - busy;
}

}  // namespace engine
