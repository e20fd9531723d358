/*
 * Implements the tweens, instant actions and combinators that change a node over time. Tweens that
 * depend on the node's state capture it in startWithTarget, and update then computes each value
 * from that start and the progress, so rounding does not pile up from step to step. Combinators
 * override step: Sequence and the repeats pass the time one run leaves over to the next, while
 * Spawn gives its children the same step. A child must be started before it is stepped, and
 * stopped_ is checked after each child step because a callback may have stopped the combinator.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

namespace engine {

// --- tweens -------------------------------------------------------------------------------

Ptr<MoveTo> MoveTo::create(float d, Vec2 to) { return Ptr<MoveTo>(new MoveTo(d, to)); }
void MoveTo::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getPosition(); }
void MoveTo::update(float t) { target_->setPosition(from_ + (to_ - from_) * t); }

Ptr<MoveBy> MoveBy::create(float d, Vec2 delta) { return Ptr<MoveBy>(new MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getPosition(); }
// Writes an absolute position from the captured start, so two moves running on one node overwrite
// each other instead of adding up.
void MoveBy::update(float t) { target_->setPosition(from_ + delta_ * t); }

Ptr<JumpBy> JumpBy::create(float d, Vec2 delta, float h, int j) { return Ptr<JumpBy>(new JumpBy(d, delta, h, j)); }
void JumpBy::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getPosition(); }
// With 2 jumps of height 50, t = 0.25 gives frac 0.5 and y = 50 * 4 * 0.5 * 0.5 = 50, the top of
// the first jump.
void JumpBy::update(float t) {
    // Each jump is a parabola of the given height; the jumps together cover the delta.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // An easing may pass t above 1; without this the node would set off on another jump.
    if (t >= 1.0f) frac = 0;
    float y = height_ * 4 * frac * (1 - frac);
    target_->setPosition(from_.x + delta_.x * t, from_.y + delta_.y * t + y);
}

Ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return Ptr<ScaleTo>(new ScaleTo(d, sx, sy)); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

Ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) { return Ptr<ScaleBy>(new ScaleBy(d, sx, sy)); }
void ScaleBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleBy::update(float t) {
    // The factor itself is interpolated: from scale 2 by 3, the halfway value is 2 * (1 + 2 * 0.5)
    // = 4 and the end is 6.
    target_->setScale(fromX_ * (1 + (byX_ - 1) * t), fromY_ * (1 + (byY_ - 1) * t));
}

Ptr<RotateTo> RotateTo::create(float d, float deg) { return Ptr<RotateTo>(new RotateTo(d, deg)); }
// Picks the shorter way round. From 350 to 10 the difference is -340, which becomes +20. fmod
// leaves a value strictly between -360 and 360, so one correction is enough.
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getRotation();
    float diff = std::fmod(to_ - from_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    diff_ = diff;
}
void RotateTo::update(float t) {
    // Land on the asked angle exactly, not on an equivalent one.
    target_->setRotation(t >= 1.0f ? to_ : from_ + diff_ * t);
}

Ptr<RotateBy> RotateBy::create(float d, float deg) { return Ptr<RotateBy>(new RotateBy(d, deg)); }
void RotateBy::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getRotation(); }
void RotateBy::update(float t) { target_->setRotation(from_ + by_ * t); }

Ptr<FadeTo> FadeTo::create(float d, std::uint8_t o) { return Ptr<FadeTo>(new FadeTo(d, o)); }
void FadeTo::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getOpacity(); }
void FadeTo::update(float t) {
    // Clamped because an eased t outside 0..1 could give a value that does not fit the 8-bit
    // opacity. Fading 0 to 255, t = 0.5 gives 127.5, rounded to 128.
    float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * std::clamp(t, 0.0f, 1.0f);
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(v)));
}

Ptr<DelayTime> DelayTime::create(float d) { return Ptr<DelayTime>(new DelayTime(d)); }

Ptr<ProgressFromTo> ProgressFromTo::create(float d, float from, float to) {
    return Ptr<ProgressFromTo>(new ProgressFromTo(d, from, to));
}
void ProgressFromTo::update(float t) {
    // A target that holds no percentage is left alone, yet the action still takes its full
    // duration.
    if (auto* p = dynamic_cast<PercentageHolder*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

Ptr<ProgressTo> ProgressTo::create(float d, float to) { return Ptr<ProgressTo>(new ProgressTo(d, to)); }
void ProgressTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (auto* p = dynamic_cast<PercentageHolder*>(t)) from_ = p->getPercentage();
}
void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<PercentageHolder*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

// --- instant ------------------------------------------------------------------------------

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) { return Ptr<CallFunc>(new CallFunc(std::move(fn))); }
Ptr<Show> Show::create() { return Ptr<Show>(new Show()); }
Ptr<Hide> Hide::create() { return Ptr<Hide>(new Hide()); }
Ptr<Place> Place::create(Vec2 p) { return Ptr<Place>(new Place(p)); }
Ptr<RemoveSelf> RemoveSelf::create() { return Ptr<RemoveSelf>(new RemoveSelf()); }
// Runs inside a step; ActionManager::update holds a reference to the node and to the action until
// that step is over.
void RemoveSelf::execute() { if (target_) target_->removeFromParent(true); }

// --- combinators ------------------------------------------------------------------------

namespace {
float totalDuration(const ActionList& list) {
    float d = 0;
    for (auto& a : list) d += a ? a->getDuration() : 0;
    return d;
}
float longestDuration(const ActionList& list) {
    float d = 0;
    for (auto& a : list) d = std::max(d, a ? a->getDuration() : 0);
    return d;
}
ActionList withoutNulls(ActionList list) {
    std::erase_if(list, [](const Ptr<FiniteTimeAction>& a) { return !a; });
    return list;
}
}  // namespace

// The base class is initialized before actions_, so the durations are summed before the list is
// moved from. Null entries count as 0 and are then dropped, which lets step use its children
// unchecked.
Sequence::Sequence(ActionList actions)
    : FiniteTimeAction(totalDuration(actions)), actions_(withoutNulls(std::move(actions))) {}
Ptr<Sequence> Sequence::create(ActionList actions) { return Ptr<Sequence>(new Sequence(std::move(actions))); }

// Children are not started here but when their turn comes, so each captures the state its
// predecessor left. Action::startWithTarget does not clear stopped_, hence the reset for a
// sequence that is run again.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    started_ = false;
    stopped_ = false;
}

// With two 1-second children and dt = 2.5, the first leaves 1.5, the second 0.5, and 0.5 is
// returned. An empty sequence finishes at once and returns all of dt.
float Sequence::step(float dt) {
    // Keeps the sequence alive if a child's callback releases the last other reference to it.
    Ptr<Sequence> hold(this);
    float left = dt;
    while (index_ < actions_.size()) {
        auto& current = actions_[index_];
        if (!started_) {
            current->startWithTarget(target_);
            started_ = true;
        }
        left = current->step(left);
        // A call inside may have stopped the whole sequence.
        if (stopped_) return 0;
        if (!current->isDone()) return 0;
        ++index_;
        started_ = false;
    }
    done_ = true;
    return left;
}

// Only the current child can be under way: earlier ones are done and later ones not yet started.
void Sequence::stop() {
    if (index_ < actions_.size() && started_) actions_[index_]->stop();
    Action::stop();
}

Spawn::Spawn(ActionList actions)
    : FiniteTimeAction(longestDuration(actions)), actions_(withoutNulls(std::move(actions))) {}
Ptr<Spawn> Spawn::create(ActionList actions) { return Ptr<Spawn>(new Spawn(std::move(actions))); }

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    stopped_ = false;
    for (auto& a : actions_) a->startWithTarget(target);
}

// The longest child decides what is left over: children of 1 and 2 seconds stepped by 2.5 leave
// 1.5 and 0.5, so 0.5 is returned.
float Spawn::step(float dt) {
    Ptr<Spawn> hold(this);
    float left = dt;
    bool all = true;
    for (auto& a : actions_) {
        // Stepping a finished child again would, for an instant action, execute it twice.
        if (a->isDone()) continue;
        float rest = a->step(dt);
        if (stopped_) return 0;
        if (a->isDone()) left = std::min(left, rest);
        else all = false;
    }
    if (!all) return 0;
    done_ = true;
    return left;
}

void Spawn::stop() {
    for (auto& a : actions_)
        if (!a->isDone()) a->stop();
    Action::stop();
}

Repeat::Repeat(Ptr<FiniteTimeAction> a, unsigned times)
    : FiniteTimeAction(a ? a->getDuration() * static_cast<float>(times) : 0), inner_(std::move(a)), times_(times) {}
Ptr<Repeat> Repeat::create(Ptr<FiniteTimeAction> a, unsigned times) {
    return Ptr<Repeat>(new Repeat(std::move(a), times));
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    stopped_ = false;
    count_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

float Repeat::step(float dt) {
    Ptr<Repeat> hold(this);
    if (!inner_ || times_ == 0) { done_ = true; return dt; }
    float left = dt;
    for (;;) {
        left = inner_->step(left);
        if (stopped_) return 0;
        if (!inner_->isDone()) return 0;
        if (++count_ >= times_) { done_ = true; return left; }
        // Restarting captures the node's state anew, so a repeated MoveBy continues from where the
        // last round ended.
        inner_->startWithTarget(target_);
    }
}

void Repeat::stop() {
    if (inner_ && !inner_->isDone()) inner_->stop();
    Action::stop();
}

Ptr<RepeatForever> RepeatForever::create(Ptr<FiniteTimeAction> a) { return Ptr<RepeatForever>(new RepeatForever(std::move(a))); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    stopped_ = false;
    if (inner_) inner_->startWithTarget(target);
}

// Never sets done_, so only stop ends it. Leftover time runs into further rounds, up to 1000 a
// step; what remains after that is dropped.
float RepeatForever::step(float dt) {
    Ptr<RepeatForever> hold(this);
    if (!inner_) return 0;
    float left = dt;
    // A zero-length body runs once a step instead of spinning.
    for (int rounds = 0; rounds < 1000; ++rounds) {
        left = inner_->step(left);
        if (stopped_ || !inner_->isDone()) return 0;
        // Restarted before the leftover is tested, so the next step finds a body ready to run.
        inner_->startWithTarget(target_);
        if (left <= 0 || inner_->getDuration() <= 0) return 0;
    }
    return 0;
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

}  // namespace engine
