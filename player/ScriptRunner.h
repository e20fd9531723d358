#pragma once
// Plays a script against the running game, one command after the other: the frame loop
// asks before each frame whether the script goes on, and the runner issues every event due
// before that frame. Timed commands (wait, tap, drag) let whole frames of 1/60 s pass.
#include <functional>
#include <string>

#include "engine/core/Touch.h"
#include "player/Script.h"

namespace player {

// What the script acts on. An action that cannot be done (no message box up, a picture
// that could not be written) throws std::runtime_error; the run then stops on an error.
struct ScriptActions {
    std::function<void(engine::TouchEventType, engine::Vec2)> touch;
    std::function<void()> shake;
    std::function<void(const std::string& event)> ad;
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void()> answer;
    std::function<void(const std::string& file)> screenshot;
};

class ScriptRunner {
public:
    static constexpr float kFrame = 1.0f / 60;

    ScriptRunner(Script script, ScriptActions actions);

    // Runs what is due before the next frame. True: let one frame pass, then call again.
    // False: the script has ended (or failed; see error()).
    bool beforeFrame();

    bool finished() const { return index_ >= script_.size() || failed_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    // Whole frames a duration takes.
    static long long framesFor(float seconds);

private:
    // Runs the part of the current command due now; true once it is complete.
    bool advance(const Command& c);
    void touch(engine::TouchEventType type, engine::Vec2 p);
    void call(const std::function<void()>& fn, const Command& c);

    Script script_;
    ScriptActions actions_;
    std::size_t index_ = 0;
    bool started_ = false;      // the current command's first part has run
    long long framesDone_ = 0;  // frames passed within the current command
    long long framesTotal_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace player
