#pragma once
// Turns quick back-and-forth mouse motion into a shake. Only motion with no button held
// counts: scrubbing with a tool is back-and-forth motion too and must stay a drag.
#include <deque>

namespace player {

class ShakeDetector {
public:
    // A swing must travel this far (points) before a turn counts.
    static constexpr float kMinSwing = 40;
    // This many turns within kWindow seconds make a shake.
    static constexpr int kTurns = 4;
    static constexpr double kWindow = 0.8;
    // After a shake, motion is ignored this long so one gesture gives one shake.
    static constexpr double kCooldown = 1.0;

    // One motion sample at wall-clock `seconds`; true when it completes a shake.
    bool motion(double seconds, float x, float y);
    void reset();

private:
    struct Axis {
        int dir = 0;        // -1, 0, +1: direction of the present swing
        float extreme = 0;  // farthest point of the present swing
        bool started = false;
        // True when the sample turns the swing back after a long enough run.
        bool sample(float v);
    };
    Axis x_, y_;
    std::deque<double> turns_;
    double last_ = -1;
    double quietUntil_ = -1;
};

}  // namespace player
