#pragma once
// Plays a patient's visit as a finger would: every touch goes through the platform's touch
// input on the virtual clock, in frames of 1/60 s, and is written down as a player script
// (docs/player.md), so the same visit can be replayed by the player binary. Places are
// worked out from the running scene when a step starts, so one visit serves every device.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "tests/support/Harness.h"

namespace game {
class ToolLayer;
}

namespace test {

class VisitDriver {
public:
    explicit VisitDriver(Harness& h) : h_(h) {}

    // --- touches ----------------------------------------------------------------------------
    void wait(float seconds);
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    // As the script's tap: down, 0.05 s, up.
    void tap(engine::Vec2 p);
    // Taps the middle of the node's part that is on the screen; false when none is.
    bool tapNode(const engine::Node* node);
    // Down at the first point, along the others `speed` points a frame, up at the last.
    void stroke(const std::vector<engine::Vec2>& path, float speed = 12);
    // Presses the button of the message box that is up, as the script's `answer`; false when
    // none is.
    bool answer();
    // A hard shake of the device, as the script's `shake`: its samples arrive with the next frame.
    void shake();

    // --- tools ------------------------------------------------------------------------------
    // Takes the tool where it shows on the screen and waits for its pick-up turn; the offset
    // from the finger to its working point, or nullopt when it could not be taken.
    std::optional<engine::Vec2> pickUp(game::ToolLayer* tool);
    // With a tool held: its working point goes through `points` in turn; the finger stays down.
    void workAlong(engine::Vec2 offset, const std::vector<engine::Vec2>& points);
    // Rubs the target's box row by row with the working point, `spacing` points apart, and
    // puts the tool down; again, up to `passes` times, until `done` holds.
    bool scrub(game::ToolLayer* tool, const engine::Node* target, const std::function<bool()>& done, int passes = 4,
               float spacing = 16);
    // One stroke that takes the working point over the middle of each target in turn.
    bool touchEach(game::ToolLayer* tool, const std::vector<const engine::Node*>& targets);
    // Puts the working point on the target and keeps the finger there for `seconds`.
    bool holdOn(game::ToolLayer* tool, const engine::Node* target, float seconds);

    // The node's box on the screen (world points).
    static engine::Rect worldBox(const engine::Node* node);
    // The part of the box that lies on the screen (empty when none does).
    static engine::Rect onScreen(const engine::Rect& box, float margin = 4);

    // What the finger did, as a player script, up to now.
    std::string script() const;
    // Frames passed since the driver started.
    long long frames() const { return frames_; }

private:
    void frame();
    // Moves the finger to `to`, `speed` points a frame.
    void glideTo(engine::Vec2 to, float speed);
    static std::string waitLine(long long frames);
    // Writes the frames passed, then the command line.
    void command(const std::string& line);
    void event(const char* name, engine::TouchEventType type, engine::Vec2 p);

    Harness& h_;
    std::string script_;
    long long frames_ = 0;
    long long pendingFrames_ = 0;  // frames passed since the last command written
    engine::Vec2 finger_;
};

}  // namespace test
