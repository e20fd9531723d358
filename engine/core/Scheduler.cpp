#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Error.h"

namespace engine {

namespace {
// Sixty frames of 1/60 s fall a hair short of one second; a timer due within this of the
// step's end runs in it.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TimerId Scheduler::schedule(Node* target, std::function<void(float)> fn, float interval,
                            unsigned repeat, float delay) {
    TimerId id = nextId_++;
    timers_.push_back(Timer{id, target, std::make_shared<std::function<void(float)>>(std::move(fn)),
                            std::max(0.0f, interval), std::max(0.0f, delay), repeat});
    if (holdNew_) timers_.back().waitsForNextUpdate = true;
    if (target) ++target->timerCount_;
    return id;
}

void Scheduler::kill(Timer& t) {
    if (t.dead) return;
    t.dead = true;
    if (t.target) --t.target->timerCount_;
}

void Scheduler::unschedule(TimerId id) {
    for (auto& t : timers_)
        if (t.id == id) kill(t);
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    if (!target || target->timerCount_ == 0) return;
    for (auto& t : timers_)
        if (t.target == target) kill(t);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id && !t.dead; });
}

bool Scheduler::active(const Timer& t) const {
    return !t.dead && !t.waitsForNextUpdate && (!t.target || t.target->isRunning());
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

void Scheduler::update(float dt) {
    ++updating_;
    double left = dt;
    // Fire the earliest due timer, advance every active timer to that moment, repeat.
    // Timers added by a callback join from the moment they were added.
    for (;;) {
        std::size_t next = timers_.size();
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            const Timer& t = timers_[i];
            if (!active(t) || t.untilNext > left + kTimeEpsilon) continue;
            if (next == timers_.size() || t.untilNext < timers_[next].untilNext) next = i;
        }
        double advance = next == timers_.size() ? left : std::min(left, timers_[next].untilNext);
        for (auto& t : timers_)
            if (active(t)) t.untilNext -= advance;
        left -= advance;
        if (next == timers_.size()) break;

        Timer& t = timers_[next];
        Ptr<Node> hold(t.target);
        auto fn = t.fn;
        float interval = t.interval;
        if (t.remaining == 0) {
            kill(t);
        } else {
            if (t.remaining != kRepeatForever) --t.remaining;
            t.untilNext = interval;
            // A zero interval means every frame: once per update, not endlessly.
            if (interval <= 0) t.waitsForNextUpdate = true;
        }
        guarded([&] { (*fn)(interval); });
    }
    for (auto& t : timers_) t.waitsForNextUpdate = false;
    --updating_;
    if (!updating_) compact();
}

void Scheduler::clear() {
    for (auto& t : timers_) kill(t);
    if (!updating_) compact();
}

}  // namespace engine
