#pragma once
// The window's frame pacing: whether presents wait for the display is measured, not taken
// from the renderer's word, and when they do not, the loop sleeps to the display's rate
// instead of spinning. A frame that changed nothing presents nothing, so nothing waits for
// it: it always sleeps out its share.

namespace engine {

class FramePacer {
public:
    static constexpr double kFrame = 1.0 / 60;
    // Frames looked at before each decision.
    static constexpr int kWindow = 20;

    // The display's refresh rate, when it tells one (60 a second until then).
    void setDisplayRate(int hz);
    double period() const { return period_; }

    // One presented frame: `busy` seconds from its start to the end of its present, of which
    // the present took `present`. The seconds to sleep before the next frame (0 when presents
    // wait, or the frame took its whole share already).
    double afterPresent(double busy, double present);
    // One frame that presented nothing after `busy` seconds: the seconds left of its share.
    double afterStillFrame(double busy) const { return busy >= period_ ? 0 : period_ - busy; }
    bool presentsWait() const { return waits_; }

private:
    double period_ = kFrame;
    bool waits_ = true;  // unknown at first: the first frames run unslept and are measured
    int seen_ = 0, waited_ = 0;
};

}  // namespace engine
