#pragma once
// Timed changes of a node. An action is started on a target and then advanced by time
// steps; `step` answers the part of the step left over once the action finished, so that
// a sequence carries it into its next action and a large step finishes everything.
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { target_ = target; done_ = false; }
    // Advances by dt seconds; returns the unused rest of dt once done (0 while running).
    virtual float step(float dt) = 0;
    // Called when the action is taken off its node before finishing.
    virtual void stop() { stopped_ = true; }

    bool isDone() const { return done_; }
    bool isStopped() const { return stopped_; }
    Node* getTarget() const { return target_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};

// An action over a duration, driven by its progress 0..1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    // Progress from 0 to 1; easings call it with eased values, possibly outside 0..1.
    virtual void update(float t) = 0;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0;
};

// An action that happens at once.
class ActionInstant : public FiniteTimeAction {
public:
    float step(float dt) override;

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    virtual void execute() = 0;
};

}  // namespace engine
