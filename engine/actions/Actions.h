/*
 * Declares the actions a node can run, and the combinators that group them. An interval action
 * gets its goal from the constructor. Where it has a start value that create does not take,
 * startWithTarget is overridden and has to run before update is given progress. Instant actions
 * put their whole effect in execute. Combinators hold their children by Ptr and pass on start,
 * step and stop, so a tree of actions is driven through its root.
 */
#pragma once
// The action kinds: tweens of position, scale, turn and opacity, instant steps, and the
// combinators that chain, overlap and repeat them.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// The goal is absolute. The constructor leaves from_ alone, because the node may have moved
// between creating the action and starting it.
class MoveTo : public ActionInterval {
public:
    static Ptr<MoveTo> create(float duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 from_, to_;
};

// The goal is an offset, so the same action started from two places ends in two places: a delta of
// (10, 0) leads from x 5 to 15, and from x 15 to 25.
class MoveBy : public ActionInterval {
public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 from_, delta_;
};

class JumpBy : public ActionInterval {
public:
    static Ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    JumpBy(float d, Vec2 delta, float h, int j) : ActionInterval(d), delta_(delta), height_(h), jumps_(j) {}
    Vec2 from_, delta_;
    float height_;
    int jumps_;
};

class ScaleTo : public ActionInterval {
public:
    // One factor serves both axes: create(1, 2) is create(1, 2, 2).
    static Ptr<ScaleTo> create(float duration, float s) { return create(duration, s, s); }
    static Ptr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    // 1 is the unscaled size; the from values are placeholders until the action has a target.
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class ScaleBy : public ActionInterval {
public:
    static Ptr<ScaleBy> create(float duration, float s) { return create(duration, s, s); }
    static Ptr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    ScaleBy(float d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
    // byX_ and byY_ are factors, not sizes: doubling a node that already stands at 1.5 leads to 3.
    float fromX_ = 1, fromY_ = 1, byX_, byY_;
};

class RotateTo : public ActionInterval {
public:
    // Turns the short way round to `degrees` (clockwise positive).
    static Ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    RotateTo(float d, float deg) : ActionInterval(d), to_(deg) {}
    // The turn is kept in diff_ because the short way can cross the full circle: from 350 to 10
    // degrees it is +20, while plain subtraction gives -340.
    float from_ = 0, to_, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static Ptr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    RotateBy(float d, float deg) : ActionInterval(d), by_(deg) {}
    float from_ = 0, by_;
};

class FadeTo : public ActionInterval {
public:
    // The goal is one byte, 0 for clear to 255 for opaque. A larger argument wraps on conversion,
    // so 256 arrives as 0.
    static Ptr<FadeTo> create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    FadeTo(float d, std::uint8_t o) : ActionInterval(d), to_(o) {}
    std::uint8_t from_ = 255, to_;
};

// A name for a preset, not an action type: the result is a plain FadeTo. Just the goal is set, so
// a node that is already opaque has nothing to fade.
struct FadeIn {
    static Ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};
// The goal is opacity 0. The node's visible flag is a separate matter; follow with Hide to change
// that too.
struct FadeOut {
    static Ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};

class DelayTime : public ActionInterval {
public:
    static Ptr<DelayTime> create(float duration);
    // Nothing to change on the target: the duration handed to ActionInterval is the whole effect,
    // and in a Sequence it holds back what comes next.
    void update(float) override {}
protected:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

// Drives anything that shows a percentage (the progress timer).
class PercentageHolder {
public:
    // This interface does not derive from Node while targets are Node pointers, so a node meant
    // for the progress actions has to implement it as well.
    virtual ~PercentageHolder() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percent) = 0;
};

// Both ends are fixed at creation, so no start value is read from the target and each run in a
// Repeat sweeps the same range.
class ProgressFromTo : public ActionInterval {
public:
    static Ptr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);
    void update(float t) override;
protected:
    ProgressFromTo(float d, float from, float to) : ActionInterval(d), from_(from), to_(to) {}
    float from_, to_;
};

// Unlike ProgressFromTo this fixes just the end; from_ is settled when the action starts.
class ProgressTo : public ActionInterval {
public:
    static Ptr<ProgressTo> create(float duration, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    ProgressTo(float d, float to) : ActionInterval(d), to_(to) {}
    float from_ = 0, to_;
};

// --- instant ------------------------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static Ptr<CallFunc> create(std::function<void()> fn);
protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Calling an empty std::function throws, so an action made without one does nothing instead.
    void execute() override { if (fn_) fn_(); }
    // What the function captures lives as long as the action. Anything captured by reference or
    // raw pointer must still exist when the action runs.
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Ptr<Show> create();
protected:
    // Without a target the action does nothing; Hide and Place keep the same rule.
    void execute() override { if (target_) target_->setVisible(true); }
};

class Hide : public ActionInstant {
public:
    static Ptr<Hide> create();
protected:
    void execute() override { if (target_) target_->setVisible(false); }
};

// The instant counterpart of MoveTo: p_ is an absolute position, set in one go.
class Place : public ActionInstant {
public:
    static Ptr<Place> create(Vec2 p);
protected:
    explicit Place(Vec2 p) : p_(p) {}
    void execute() override { if (target_) target_->setPosition(p_); }
    Vec2 p_;
};

class RemoveSelf : public ActionInstant {
public:
    static Ptr<RemoveSelf> create();
protected:
    void execute() override;
};

// --- combinators -------------------------------------------------------------------------

using ActionList = std::vector<Ptr<FiniteTimeAction>>;

// One after another; the time one action leaves over goes to the next in the same step.
class Sequence : public FiniteTimeAction {
public:
    static Ptr<Sequence> create(ActionList actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
protected:
    explicit Sequence(ActionList actions);
    ActionList actions_;
    // Progress is kept in the action itself, so one Sequence object cannot follow two targets at
    // the same time.
    std::size_t index_ = 0;
    bool started_ = false;
};

// All at once; done when the longest is.
class Spawn : public FiniteTimeAction {
public:
    static Ptr<Spawn> create(ActionList actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
protected:
    explicit Spawn(ActionList actions);
    ActionList actions_;
};

class Repeat : public FiniteTimeAction {
public:
    // The count is unsigned: a negative argument turns into a huge one, -1 becoming 4294967295
    // where unsigned has 32 bits.
    static Ptr<Repeat> create(Ptr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
protected:
    Repeat(Ptr<FiniteTimeAction> a, unsigned times);
    Ptr<FiniteTimeAction> inner_;
    unsigned times_, count_ = 0;
};

// Derives from Action and not from FiniteTimeAction, as it has no end. It therefore does not fit
// in an ActionList: sequence, spawn and Repeat do not accept it, and it belongs at the outside of
// a tree.
class RepeatForever : public Action {
public:
    static Ptr<RepeatForever> create(Ptr<FiniteTimeAction> action);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
protected:
    explicit RepeatForever(Ptr<FiniteTimeAction> a) : inner_(std::move(a)) {}
    Ptr<FiniteTimeAction> inner_;
};

// Convenience: Sequence::create({a, b, c}) with mixed action types.
template <class... A>
Ptr<Sequence> sequence(const Ptr<A>&... actions) {
    // The list needs a single element type, so each pointer is converted to the common base first.
    // Argument order is kept: sequence(move, fade) runs move before fade.
    return Sequence::create(ActionList{Ptr<FiniteTimeAction>(actions)...});
}
template <class... A>
Ptr<Spawn> spawn(const Ptr<A>&... actions) {
    // Same conversion as in sequence; here the children overlap, so the order of the arguments
    // does not set when they start.
    return Spawn::create(ActionList{Ptr<FiniteTimeAction>(actions)...});
}

}  // namespace engine
