#include "player/ShakeDetector.h"

#include <gtest/gtest.h>

namespace {

using player::ShakeDetector;

// Back-and-forth motion along x: `swings` swings of `amplitude` points, each taking
// `swingSeconds`, sampled 8 times per swing. Returns how many shakes were seen.
int zigzag(ShakeDetector& d, int swings, float amplitude, double swingSeconds, double start = 0) {
    int shakes = 0;
    double t = start;
    for (int s = 0; s < swings; ++s) {
        for (int i = 1; i <= 8; ++i) {
            float f = i / 8.0f;
            float x = s % 2 == 0 ? amplitude * f : amplitude * (1 - f);
            t += swingSeconds / 8;
            if (d.motion(t, 300 + x, 400)) ++shakes;
        }
    }
    return shakes;
}

TEST(ShakeDetectorTest, QuickWideSwingsShake) {
    ShakeDetector d;
    EXPECT_EQ(zigzag(d, 6, 120, 0.08), 1);
}

TEST(ShakeDetectorTest, SlowSmallOrFewSwingsDoNot) {
    struct Case { const char* what; int swings; float amplitude; double swingSeconds; };
    const Case cases[] = {
        {"slow", 8, 120, 0.5},
        {"small", 12, 20, 0.05},
        {"few", 3, 120, 0.05},
    };
    for (const auto& c : cases) {
        ShakeDetector d;
        EXPECT_EQ(zigzag(d, c.swings, c.amplitude, c.swingSeconds), 0) << c.what;
    }
}

TEST(ShakeDetectorTest, OneLongGestureShakesOncePerCooldown) {
    ShakeDetector d;
    // 2 s of shaking: the cooldown lets at most two through.
    int shakes = zigzag(d, 25, 120, 0.08);
    EXPECT_GE(shakes, 1);
    EXPECT_LE(shakes, 2);
}

TEST(ShakeDetectorTest, PauseForgetsEarlierTurns) {
    ShakeDetector d;
    EXPECT_EQ(zigzag(d, 3, 120, 0.08), 0);
    // Three more turns, but after a pause: no gesture of four quick turns.
    EXPECT_EQ(zigzag(d, 3, 120, 0.08, 5.0), 0);
}

}  // namespace
