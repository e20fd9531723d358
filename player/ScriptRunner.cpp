/*
 * Steps through the script one command at a time, counting frames instead of reading a clock. Each
 * call made before a frame starts or continues the current command, and goes straight on to the
 * next as long as commands complete. An exception from an action becomes an error message with the
 * script line and ends the script.
 */
#include "player/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace player {

using engine::TouchEventType;

namespace {
constexpr float kTapHold = 0.05f;
}

ScriptRunner::ScriptRunner(Script script, ScriptActions actions)
    : script_(std::move(script)), actions_(std::move(actions)) {}

// Rounds to the nearest frame, so 0.05 s is 3 frames and 0.008 s (0.48 of a frame) is none.
long long ScriptRunner::framesFor(float seconds) {
    return static_cast<long long>(std::llround(static_cast<double>(seconds) * 60.0));
}

bool ScriptRunner::beforeFrame() {
    while (!finished()) {
        const Command& c = script_[index_];
        bool done = false;
        try {
            done = advance(c);
        } catch (const std::exception& e) {
            failed_ = true;
            error_ = "script line " + std::to_string(c.line) + ": " + e.what();
            // index_ stays on the failed command; failed_ makes finished() true, so later calls
            // run nothing.
            return false;
        }
        // A wait of 0.05 returns here on three calls; the fourth completes it and starts the next
        // command before the same frame.
        if (!done) return true;
        ++index_;
        started_ = false;
        framesDone_ = framesTotal_ = 0;
    }
    return false;
}

// A missing touch handler is skipped silently, unlike the other actions, which throw.
void ScriptRunner::touch(TouchEventType type, engine::Vec2 p) {
    if (actions_.touch) actions_.touch(type, p);
}

void ScriptRunner::call(const std::function<void()>& fn, const Command& c) {
    if (!fn) throw std::runtime_error("'" + std::string(commandName(c.kind)) + "' is not available in this run");
    fn();
}

bool ScriptRunner::advance(const Command& c) {
    if (!started_) {
        started_ = true;
        switch (c.kind) {
            case CommandKind::Wait: framesTotal_ = framesFor(c.seconds); break;
            case CommandKind::Down: touch(TouchEventType::Began, c.from); break;
            case CommandKind::Move: touch(TouchEventType::Moved, c.from); break;
            case CommandKind::Up: touch(TouchEventType::Ended, c.from); break;
            case CommandKind::Cancel: touch(TouchEventType::Cancelled, c.from); break;
            case CommandKind::Tap:
                touch(TouchEventType::Began, c.from);
                framesTotal_ = framesFor(kTapHold);
                break;
            case CommandKind::Drag:
                touch(TouchEventType::Began, c.from);
                // At least one move, so that the finger is seen to reach the end point.
                framesTotal_ = std::max(1LL, framesFor(c.seconds));
                break;
            case CommandKind::Shake: call(actions_.shake, c); break;
            case CommandKind::Ad:
                // This handler takes an argument, so it can't go through call(); passing null
                // there only raises the error.
                if (!actions_.ad) call(nullptr, c);
                actions_.ad(c.text);
                break;
            case CommandKind::Background: call(actions_.background, c); break;
            case CommandKind::Foreground: call(actions_.foreground, c); break;
            case CommandKind::Answer: call(actions_.answer, c); break;
            case CommandKind::Screenshot:
                if (!actions_.screenshot) call(nullptr, c);
                actions_.screenshot(c.text);
                break;
        }
    } else {
        // One frame has passed since the last call.
        ++framesDone_;
        if (c.kind == CommandKind::Drag) {
            float f = static_cast<float>(framesDone_) / static_cast<float>(framesTotal_);
            // Over 3 frames from x 0 to x 30 the moves go to 10, 20 and 30; the last uses c.to
            // itself, free of rounding.
            engine::Vec2 p = framesDone_ == framesTotal_ ? c.to : c.from + (c.to - c.from) * f;
            touch(TouchEventType::Moved, p);
        }
    }
    // Both counts are 0 for untimed commands and for a wait of 0, so these complete in the call
    // that starts them.
    if (framesDone_ < framesTotal_) return false;
    if (c.kind == CommandKind::Tap) touch(TouchEventType::Ended, c.from);
    if (c.kind == CommandKind::Drag) touch(TouchEventType::Ended, c.to);
    return true;
}

}  // namespace player
