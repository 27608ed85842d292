// The window's pacing: presents that do not wait are found out and the loop sleeps to about
// 60 frames a second; presents that wait are left to set the rate.

#include <gtest/gtest.h>

#include "engine/pacing.h"

namespace {

using engine::FramePacer;

// Frames of one kind after a first window of them; the sleep the last asked for.
double settledSleep(double busy, double present) {
    FramePacer pacer;
    double sleep = -1;
    for (int i = 1; i < FramePacer::kWindow; ++i)
        EXPECT_EQ(pacer.afterPresent(busy, present), 0) << "measured before deciding";
    for (int i = 0; i < 3 * FramePacer::kWindow; ++i) sleep = pacer.afterPresent(busy, present);
    return sleep;
}

TEST(EnginePacing, SleepsOnlyWhenPresentsDoNotWait) {
    struct Case {
        const char* what;
        double busy, present, sleep;
    } cases[] = {
        {"a present said to wait that returns at once", 0.003, 0.0003, FramePacer::kFrame - 0.003},
        {"a software frame whose copy is short beside its drawing", 0.012, 0.0025, FramePacer::kFrame - 0.012},
        {"a present that waits for the display", 0.0166, 0.014, 0},
        {"a present that waits for a faster display", 0.0083, 0.006, 0},
        {"a frame longer than its share, not waiting", 0.020, 0.001, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(settledSleep(c.busy, c.present), c.sleep, 1e-9) << c.what;
}

TEST(EnginePacing, ChangesItsMindWhenPresentsStartOrStopWaiting) {
    FramePacer pacer;
    for (int i = 0; i < 2 * FramePacer::kWindow; ++i) pacer.afterPresent(0.016, 0.013);
    EXPECT_TRUE(pacer.presentsWait());
    for (int i = 0; i < 2 * FramePacer::kWindow; ++i) pacer.afterPresent(0.004, 0.0005);
    EXPECT_FALSE(pacer.presentsWait());
    EXPECT_GT(pacer.afterPresent(0.004, 0.0005), 0.012);
    // A few waits among many frames do not make it trust the present.
    for (int i = 0; i < 2 * FramePacer::kWindow; ++i) pacer.afterPresent(0.004, i % 5 == 0 ? 0.012 : 0.0005);
    EXPECT_FALSE(pacer.presentsWait());
    for (int i = 0; i < 2 * FramePacer::kWindow; ++i) pacer.afterPresent(0.016, 0.013);
    EXPECT_TRUE(pacer.presentsWait());
}

}  // namespace
