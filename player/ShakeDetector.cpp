#include "player/ShakeDetector.h"

#include <cmath>

namespace player {

bool ShakeDetector::Axis::sample(float v) {
    if (!started) {
        started = true;
        extreme = v;
        return false;
    }
    float d = v - extreme;
    if (dir == 0) {
        // The first swing sets its direction once it is long enough.
        if (std::fabs(d) >= kMinSwing) { dir = d > 0 ? 1 : -1; extreme = v; }
        return false;
    }
    if ((d > 0) == (dir > 0) || d == 0) {
        extreme = v;  // still going the same way
        return false;
    }
    if (std::fabs(d) < kMinSwing) return false;
    dir = -dir;
    extreme = v;
    return true;
}

bool ShakeDetector::motion(double seconds, float x, float y) {
    if (seconds < quietUntil_) return false;
    // A pause ends any gesture in progress.
    if (last_ >= 0 && seconds - last_ > kWindow) reset();
    last_ = seconds;
    bool turned = x_.sample(x);
    turned = y_.sample(y) || turned;
    if (!turned) return false;
    turns_.push_back(seconds);
    while (!turns_.empty() && seconds - turns_.front() > kWindow) turns_.pop_front();
    if (static_cast<int>(turns_.size()) < kTurns) return false;
    reset();
    quietUntil_ = seconds + kCooldown;
    return true;
}

void ShakeDetector::reset() {
    x_ = {};
    y_ = {};
    turns_.clear();
    last_ = -1;
}

}  // namespace player
