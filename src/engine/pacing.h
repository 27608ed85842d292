#pragma once
// The window's frame pacing: whether presents wait for the display is measured, not taken
// from the renderer's word, and when they do not, the loop sleeps to about 60 frames a
// second instead of spinning.

namespace engine {

class FramePacer {
public:
    static constexpr double kFrame = 1.0 / 60;
    // Frames looked at before each decision.
    static constexpr int kWindow = 20;

    // One frame: `busy` seconds from its start to the end of its present, of which the
    // present took `present`. The seconds to sleep before the next frame (0 when presents
    // wait, or the frame took its whole share already).
    double afterPresent(double busy, double present);
    bool presentsWait() const { return waits_; }

private:
    bool waits_ = true;  // unknown at first: the first frames run unslept and are measured
    int seen_ = 0, waited_ = 0;
};

}  // namespace engine
