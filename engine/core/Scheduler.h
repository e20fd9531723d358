#pragma once
// Delayed and repeating calls bound to a node. A timer runs only while its node is in the
// running scene, ends with the node's cleanup, and within one large time step every due
// occurrence of every timer runs in time order.
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;

    // Calls fn(interval) first after `delay`, then every `interval`, `repeat` more times
    // (kRepeatForever: until stopped). A null target is never paused.
    TimerId schedule(Node* target, std::function<void(float)> fn, float interval, unsigned repeat,
                     float delay);
    void unschedule(TimerId id);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(TimerId id) const;

    void update(float dt);
    void clear();
    // While held, new timers sit out the next update: the director holds them while it steps
    // actions, whose calls happen at the end of the step, so a delay started there is not
    // shortened by that step.
    void holdNewTimers(bool hold) { holdNew_ = hold; }

private:
    struct Timer {
        TimerId id;
        Node* target;
        std::shared_ptr<std::function<void(float)>> fn;
        float interval;
        double untilNext;
        unsigned remaining;  // occurrences left after the next one
        bool dead = false;
        bool waitsForNextUpdate = false;  // an every-frame timer that already ran this update
    };
    bool active(const Timer& t) const;
    void kill(Timer& t);
    void compact();

    std::vector<Timer> timers_;
    TimerId nextId_ = 1;
    int updating_ = 0;
    bool holdNew_ = false;
};

}  // namespace engine
