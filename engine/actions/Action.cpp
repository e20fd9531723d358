#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Sixty steps of 1/60 s add up to a hair under one second in floating point.
constexpr double kTimeEpsilon = 1e-6;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

float ActionInterval::step(float dt) {
    elapsed_ += dt;
    bool finished = elapsed_ + kTimeEpsilon >= duration_;
    update(finished || duration_ <= 0 ? 1.0f : static_cast<float>(elapsed_ / duration_));
    if (!finished) return 0;
    done_ = true;
    return static_cast<float>(std::max(0.0, elapsed_ - duration_));
}

float ActionInstant::step(float dt) {
    done_ = true;
    execute();
    return dt;
}

}  // namespace engine
