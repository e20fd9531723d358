/*
 * Declares a wrapper that is itself an ActionInterval, so an eased tween goes wherever a tween
 * does, including inside another easing. EaseAction does all the forwarding to the inner action; a
 * subclass supplies just the curve in ease and a create function.
 */
#pragma once
// Easings wrap a tween and bend its progress curve.
#include "engine/actions/Action.h"

namespace engine {

class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit EaseAction(Ptr<ActionInterval> inner);
    // Takes progress and returns the progress the inner action sees. The result may lie below 0 or
    // above 1, so an inner update must cope with that; Animate::update, for one, clamps it.
    virtual float ease(float t) const = 0;
    Ptr<ActionInterval> inner_;
};

class EaseElasticOut : public EaseAction {
public:
    static Ptr<EaseElasticOut> create(Ptr<ActionInterval> inner, float period = 0.3f);
protected:
    EaseElasticOut(Ptr<ActionInterval> a, float p) : EaseAction(std::move(a)), period_(p) {}
    float ease(float t) const override;
    // Length of one swing as a share of the tween: 0.3 fits about three and a third swings. It is
    // a divisor in the curve, so it must not be 0.
    float period_;
};

class EaseElasticIn : public EaseAction {
public:
    static Ptr<EaseElasticIn> create(Ptr<ActionInterval> inner, float period = 0.3f);
protected:
    EaseElasticIn(Ptr<ActionInterval> a, float p) : EaseAction(std::move(a)), period_(p) {}
    float ease(float t) const override;
    float period_;
};

class EaseElasticInOut : public EaseAction {
public:
    static Ptr<EaseElasticInOut> create(Ptr<ActionInterval> inner, float period = 0.3f);
protected:
    EaseElasticInOut(Ptr<ActionInterval> a, float p) : EaseAction(std::move(a)), period_(p) {}
    float ease(float t) const override;
    // Applies to each half on its own, so 0.3 here means a swing of 0.15 of the whole tween.
    float period_;
};

// Progress stays below 0 until t is about 0.63, then runs up to 1.
class EaseBackIn : public EaseAction {
public:
    static Ptr<EaseBackIn> create(Ptr<ActionInterval> inner);
protected:
    using EaseAction::EaseAction;
    float ease(float t) const override;
};

// Progress passes 1 at a t of about 0.37 and comes back to it from above.
class EaseBackOut : public EaseAction {
public:
    static Ptr<EaseBackOut> create(Ptr<ActionInterval> inner);
protected:
    using EaseAction::EaseAction;
    float ease(float t) const override;
};

class EaseBackInOut : public EaseAction {
public:
    static Ptr<EaseBackInOut> create(Ptr<ActionInterval> inner);
protected:
    using EaseAction::EaseAction;
    float ease(float t) const override;
};

}  // namespace engine
