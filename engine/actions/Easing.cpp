/*
 * Bends the progress of a wrapped tween. EaseAction starts and stops the inner action along with
 * itself, but keeps the time alone: the inner action gets just the eased progress through update.
 * The curves are plain functions of t that meet 0 and 1 at the ends and may leave that range in
 * between, which is what makes a tween swing or overshoot.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

float elasticOut(float t, float period) {
    // The ends are pinned because the wave has not quite died out at 1: with a period of 0.3 the
    // formula gives about 1.0005 there, and the tween would stop beside its goal.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
// The mirror of elasticOut: elasticIn(t) equals 1 - elasticOut(1 - t), so the swing grows towards
// the end.
float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}
}  // namespace

// The base is initialised before inner_, so the duration is read before the pointer is moved from.
// A null inner gives an action of zero duration that changes nothing.
EaseAction::EaseAction(Ptr<ActionInterval> inner) : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}
void EaseAction::update(float t) { if (inner_) inner_->update(ease(t)); }
void EaseAction::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

Ptr<EaseElasticOut> EaseElasticOut::create(Ptr<ActionInterval> a, float p) { return Ptr<EaseElasticOut>(new EaseElasticOut(std::move(a), p)); }
float EaseElasticOut::ease(float t) const { return elasticOut(t, period_); }

Ptr<EaseElasticIn> EaseElasticIn::create(Ptr<ActionInterval> a, float p) { return Ptr<EaseElasticIn>(new EaseElasticIn(std::move(a), p)); }
float EaseElasticIn::ease(float t) const { return elasticIn(t, period_); }

Ptr<EaseElasticInOut> EaseElasticInOut::create(Ptr<ActionInterval> a, float p) { return Ptr<EaseElasticInOut>(new EaseElasticInOut(std::move(a), p)); }
float EaseElasticInOut::ease(float t) const {
    // Each half runs a full curve at double speed and half height. They meet at t = 0.5, where
    // elasticOut(0) / 2 + 0.5 is 0.5.
    return t < 0.5f ? elasticIn(t * 2, period_) / 2 : elasticOut(t * 2 - 1, period_) / 2 + 0.5f;
}

Ptr<EaseBackIn> EaseBackIn::create(Ptr<ActionInterval> a) { return Ptr<EaseBackIn>(new EaseBackIn(std::move(a))); }
// Negative at first, which pulls the target back: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
// -0.088.
float EaseBackIn::ease(float t) const { return t >= 1 ? 1 : t * t * ((kBack + 1) * t - kBack); }

Ptr<EaseBackOut> EaseBackOut::create(Ptr<ActionInterval> a) { return Ptr<EaseBackOut>(new EaseBackOut(std::move(a))); }
float EaseBackOut::ease(float t) const {
    if (t >= 1) return 1;
    t -= 1;
    // With t shifted to -1..0 this is EaseBackIn mirrored: halfway it is about 1.088, past the
    // goal, before settling on 1.
    return t * t * ((kBack + 1) * t + kBack) + 1;
}

Ptr<EaseBackInOut> EaseBackInOut::create(Ptr<ActionInterval> a) { return Ptr<EaseBackInOut>(new EaseBackInOut(std::move(a))); }
float EaseBackInOut::ease(float t) const {
    if (t >= 1) return 1;
    const float s = kBack * 1.525f;
    t *= 2;
    // t now runs 0..2, and below 1 it is the pull-back half: an original t of 0.25 becomes 0.5 and
    // gives about -0.1. The other half mirrors it, with about 1.1 at 0.75.
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s) + 2) / 2;
}

}  // namespace engine
