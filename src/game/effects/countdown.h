#pragma once
// Frame times are sums of floats: sixty steps of 1/60 s land a hair above or below one
// second. Countdowns that should end on the frame where their time runs out treat a
// remainder this small as spent.

namespace game {

constexpr float kFrameSlack = 1e-5f;

// The countdown has run out (0 or less, give or take the rounding of the frame sums).
inline bool countdownDone(float remaining) {
    return remaining <= kFrameSlack;
}

}  // namespace game
