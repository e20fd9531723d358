/*
 * Plays touches into the running scene and writes the same actions down as script text. Each
 * action goes through command first, which turns the frames passed since the last one into a wait
 * line, and then reaches the game. Time moves on only in frame, so script and clock stay in step.
 * For tools, pickUp measures the offset from finger to working point, workAlong steers by it, and
 * scrub, touchEach and holdOn lift the finger at the end.
 */
#include "tests/support/VisitDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/platform/Accelerometer.h"
#include "game/tools/ToolLayer.h"
#include "host/Utils.h"

namespace test {

using engine::Rect;
using engine::TouchEventType;
using engine::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60;

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

void VisitDriver::frame() {
    h_.step(kFrame);
    ++frames_;
    ++pendingFrames_;
}

// 18 frames give "wait 0.300000"; six decimals keep the error far below half a frame, so rounding
// gives 18 again.
std::string VisitDriver::waitLine(long long frames) {
    char buf[48];
    // Exact in frames: the player waits round(seconds * 60) of them.
    std::snprintf(buf, sizeof buf, "wait %.6f\n", double(frames) / 60.0);
    return buf;
}

// Adds the frames still pending without clearing them, so it can be called in mid-visit and
// changes nothing.
std::string VisitDriver::script() const { return pendingFrames_ > 0 ? script_ + waitLine(pendingFrames_) : script_; }

void VisitDriver::command(const std::string& line) {
    if (pendingFrames_ > 0) {
        script_ += waitLine(pendingFrames_);
        pendingFrames_ = 0;
    }
    script_ += line + "\n";
}

// The finger's place is kept unrounded, so the next glide starts from the exact point and rounding
// does not add up.
void VisitDriver::event(const char* name, TouchEventType type, Vec2 p) {
    command(std::string(name) + " " + number(p.x) + " " + number(p.y));
    finger_ = p;
    // The script's points have one decimal; so do the ones the game sees here.
    h_.touch(type, {std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
}

// Rounds to whole frames: 0.05 s is 3 frames, and less than half a frame passes no time at all.
void VisitDriver::wait(float seconds) {
    const long long n = std::llround(double(seconds) * 60.0);
    for (long long i = 0; i < n; ++i) frame();
}

void VisitDriver::down(Vec2 p) { event("down", TouchEventType::Began, p); }
void VisitDriver::move(Vec2 p) { event("move", TouchEventType::Moved, p); }
void VisitDriver::up(Vec2 p) { event("up", TouchEventType::Ended, p); }

void VisitDriver::tap(Vec2 p) {
    down(p);
    wait(0.05f);
    up(p);
}

// Sorting the two converted corners keeps the size positive for a mirrored node too.
Rect VisitDriver::worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Callers test for a width of 0 to learn that nothing shows. With margin 4, a box from x = -20 to
// 60 is cut to 4 to 60, so its middle is 32 and not 20.
Rect VisitDriver::onScreen(const Rect& box, float margin) {
    const engine::Size win = engine::Director::instance().getWinSize();
    const float x0 = std::max(box.minX(), margin), y0 = std::max(box.minY(), margin);
    const float x1 = std::min(box.maxX(), win.width - margin), y1 = std::min(box.maxY(), win.height - margin);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool VisitDriver::tapNode(const engine::Node* node) {
    if (!node) return false;
    const Rect r = onScreen(worldBox(node));
    if (r.size.width <= 0) return false;
    tap({r.midX(), r.midY()});
    return true;
}

// The way is cut into equal steps no longer than `speed`: 30 points at 12 make 3 moves of 10. A
// glide to the finger's own place still sends one move and passes one frame.
void VisitDriver::glideTo(Vec2 to, float speed) {
    const Vec2 from = finger_;
    const int steps = std::max(1, int(std::ceil(from.distance(to) / speed)));
    for (int k = 1; k <= steps; ++k) {
        move(from + (to - from) * (float(k) / float(steps)));
        frame();
    }
}

void VisitDriver::stroke(const std::vector<Vec2>& path, float speed) {
    if (path.empty()) return;
    down(path.front());
    frame();
    for (std::size_t i = 1; i < path.size(); ++i) glideTo(path[i], speed);
    up(finger_);
    frame();
}

bool VisitDriver::answer() {
    command("answer");
    return host::Utils::answerMessageBox();
}

void VisitDriver::shake() {
    command("shake");
    engine::Accelerometer::instance().shakeBurst(engine::Director::instance().getTotalTime());
}

std::optional<Vec2> VisitDriver::pickUp(game::ToolLayer* tool) {
    if (!tool || !tool->isVisible()) return std::nullopt;
    const Rect r = onScreen(worldBox(tool), 8);
    if (r.size.width <= 0) return std::nullopt;
    const Vec2 at{r.midX(), r.midY()};
    down(at);
    // The pick-up turn takes 0.2 s; the working point follows it.
    wait(0.3f);
    move(at);
    frame();
    if (!tool->toolPoint) return std::nullopt;
    // With the finger at (100, 60) and the working point at (130, 90) the offset is (30, 30); to
    // reach (200, 200), workAlong then sends the finger to (170, 170).
    return *tool->toolPoint - at;
}

void VisitDriver::workAlong(Vec2 offset, const std::vector<Vec2>& points) {
    for (const Vec2& target : points) {
        glideTo(target - offset, 12);
        // The tool works out its point before it follows the finger: a still move lets it catch up.
        move(target - offset);
        frame();
    }
}

// Each pass takes the tool up anew and measures the target again. `done` is asked only after the
// tool is down and 0.4 s have passed; without a `done`, all passes run and the result is true.
bool VisitDriver::scrub(game::ToolLayer* tool, const engine::Node* target, const std::function<bool()>& done,
                        int passes, float spacing) {
    if (!target) return false;
    for (int pass = 0; pass < passes; ++pass) {
        auto offset = pickUp(tool);
        if (!offset) return false;
        // Rows across the box, a little past its edges, alternating direction; each pass
        // starts half a row lower so the rows of two passes interleave.
        const Rect box = worldBox(target);
        std::vector<Vec2> rows;
        const float pad = spacing / 2;
        bool leftToRight = true;
        // At spacing 16 the first pass has rows at 8, 24, 40 from the box's lowest y and the
        // second at 4, 20, 36; the third repeats the first.
        for (float y = box.minY() + pad * (pass % 2 ? 0.5f : 1.0f); y <= box.maxY(); y += spacing) {
            const float a = box.minX() - pad, b = box.maxX() + pad;
            rows.push_back({leftToRight ? a : b, y});
            rows.push_back({leftToRight ? b : a, y});
            leftToRight = !leftToRight;
        }
        // A box lower than the first row's start gets no row, as with height 6 and a start at 8;
        // its middle is rubbed instead.
        if (rows.empty()) rows.push_back({box.midX(), box.midY()});
        workAlong(*offset, rows);
        up(finger_);
        wait(0.4f);
        if (done && done()) return true;
    }
    return !done || done();
}

bool VisitDriver::touchEach(game::ToolLayer* tool, const std::vector<const engine::Node*>& targets) {
    auto offset = pickUp(tool);
    if (!offset) return false;
    // Targets may stand closer than the reach of a hit: each is touched at the spot of its box
    // farthest from the others, so a neighbour treated before does not stand in the way.
    std::vector<Rect> boxes;
    // Null targets are skipped, and the boxes are measured once, before the stroke begins.
    for (const engine::Node* t : targets)
        if (t) boxes.push_back(worldBox(t));
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Rect& b = boxes[i];
        // Distance from a spot to the nearest other box's middle. A lone target gets 1e9, which no
        // grid spot beats, so it is touched in its middle.
        auto room = [&](Vec2 p) {
            float nearest = 1e9f;
            for (std::size_t k = 0; k < boxes.size(); ++k)
                if (k != i) nearest = std::min(nearest, p.distance({boxes[k].midX(), boxes[k].midY()}));
            return nearest;
        };
        Vec2 best{b.midX(), b.midY()};
        float bestRoom = room(best);
        // Tries a 5 by 5 grid, edges included; on a tie the earlier spot stays. For a 40 by 20 box
        // at (0, 0) with a neighbour's middle at (50, 10), the box's middle has 30 points of room
        // and the corner (0, 0) about 51, so the corner wins.
        for (int gy = 0; gy <= 4; ++gy)
            for (int gx = 0; gx <= 4; ++gx) {
                const Vec2 p{b.minX() + b.size.width * float(gx) / 4, b.minY() + b.size.height * float(gy) / 4};
                if (const float r = room(p); r > bestRoom) bestRoom = r, best = p;
            }
        points.push_back(best);
    }
    workAlong(*offset, points);
    up(finger_);
    wait(0.4f);
    return true;
}

bool VisitDriver::holdOn(game::ToolLayer* tool, const engine::Node* target, float seconds) {
    if (!target) return false;
    auto offset = pickUp(tool);
    if (!offset) return false;
    // Measured after the pick-up, which itself takes 19 frames in which the target may move.
    const Rect box = worldBox(target);
    workAlong(*offset, {{box.midX(), box.midY()}});
    wait(seconds);
    up(finger_);
    wait(0.4f);
    return true;
}

}  // namespace test
