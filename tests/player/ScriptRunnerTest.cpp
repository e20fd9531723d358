/*
 * Plays short scripts through ScriptRunner without a player and checks what happens on which
 * frame, at 60 frames a second. A Recorder supplies the actions, and each one notes the current
 * frame number and its arguments. Its loop calls beforeFrame until that returns false and counts a
 * frame after each true, so an event carries the number of frames that passed before it. Failures
 * do not escape as exceptions: they end the run and are read from the runner afterwards.
 */
#include "player/ScriptRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::TouchEventType;
using engine::Vec2;
using player::parseScript;
using player::ScriptActions;
using player::ScriptRunner;

// Plays a script the way the frame loop does and writes down what happened per frame.
struct Recorder {
    std::vector<std::string> events;
    int frame = 0;

    // The lambdas hold this Recorder's address and read its frame counter when called, so it must
    // stay in place while the runner lives.
    ScriptActions actions() {
        ScriptActions a;
        a.touch = [this](TouchEventType t, Vec2 p) {
            events.push_back(std::to_string(frame) + " " + std::string(engine::toString(t)) + " " +
                             std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y))));
        };
        a.shake = [this] { events.push_back(std::to_string(frame) + " shake"); };
        a.ad = [this](const std::string& n) { events.push_back(std::to_string(frame) + " ad " + n); };
        a.background = [this] { events.push_back(std::to_string(frame) + " background"); };
        a.foreground = [this] { events.push_back(std::to_string(frame) + " foreground"); };
        // Stands in for an action that fails, so each script with "answer" takes the error path.
        a.answer = [] { throw std::runtime_error("no message box is up"); };
        a.screenshot = [this](const std::string& f) { events.push_back(std::to_string(frame) + " screenshot " + f); };
        return a;
    }

    // Returns the frames that passed.
    int play(const std::string& text, ScriptRunner** out = nullptr) {
        runner = std::make_unique<ScriptRunner>(parseScript(text), actions());
        if (out) *out = runner.get();
        while (runner->beforeFrame()) ++frame;
        return frame;
    }
    // Kept after play() returns so that tests can ask for failed() and error().
    std::unique_ptr<ScriptRunner> runner;
};

TEST(ScriptRunnerTest, InstantCommandsRunBackToBackAndWaitsPassFrames) {
    Recorder r;
    // Only "wait 0.5" passes frames, 0.5 * 60 = 30; "wait 0" passes none, so the commands around
    // it share frame 30.
    EXPECT_EQ(r.play("down 1 2\nup 1 2\nwait 0.5\nshake\nad x\nwait 0\nbackground\nforeground\nscreenshot a.png"), 30);
    EXPECT_EQ(r.events, (std::vector<std::string>{"0 began 1,2", "0 ended 1,2", "30 shake", "30 ad x",
                                                  "30 background", "30 foreground", "30 screenshot a.png"}));
    EXPECT_FALSE(r.runner->failed());
}

TEST(ScriptRunnerTest, TapHoldsTheFingerThreeFrames) {
    Recorder r;
    EXPECT_EQ(r.play("tap 100 200\ntap 5 6"), 6);
    EXPECT_EQ(r.events, (std::vector<std::string>{"0 began 100,200", "3 ended 100,200", "3 began 5,6", "6 ended 5,6"}));
}

TEST(ScriptRunnerTest, DragMovesEveryFrameAndEndsOnTheEndPoint) {
    Recorder r;
    EXPECT_EQ(r.play("drag 0 0 60 30 0.05"), 3);
    EXPECT_EQ(r.events, (std::vector<std::string>{"0 began 0,0", "1 moved 20,10", "2 moved 40,20", "3 moved 60,30",
                                                  "3 ended 60,30"}));
    // A zero-length drag still shows the finger reaching its end point.
    Recorder z;
    // Zero seconds would be zero frames, but a drag takes at least one, or there would be no moved
    // event.
    EXPECT_EQ(z.play("drag 0 0 9 9 0"), 1);
    EXPECT_EQ(z.events, (std::vector<std::string>{"0 began 0,0", "1 moved 9,9", "1 ended 9,9"}));
}

TEST(ScriptRunnerTest, LongWaitCountsFramesWithoutDrift) {
    Recorder r;
    EXPECT_EQ(r.play("wait 60"), 3600);
    // As floats, 1/60 and 0.05 lie slightly above the exact values, so rounding the exact product
    // up would give 2 and 4 frames.
    EXPECT_EQ(ScriptRunner::framesFor(1.0f / 60), 1);
    EXPECT_EQ(ScriptRunner::framesFor(0.05f), 3);
}

TEST(ScriptRunnerTest, FailedActionStopsTheRunNamingTheLine) {
    Recorder r;
    EXPECT_EQ(r.play("wait 0.1\n\nanswer\ntap 1 1"), 6);
    EXPECT_TRUE(r.runner->failed());
    EXPECT_TRUE(r.runner->finished());
    EXPECT_EQ(r.runner->error(), "script line 3: no message box is up");
    EXPECT_TRUE(r.events.empty());  // the tap after it never ran
}

TEST(ScriptRunnerTest, MissingActionIsAnError) {
    // With no ad function set, the script still parses; the error comes when the command's turn
    // arrives.
    ScriptRunner runner(parseScript("ad interstitialDidShow"), ScriptActions{});
    EXPECT_FALSE(runner.beforeFrame());
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.error(), "script line 1: 'ad' is not available in this run");
}

}  // namespace
