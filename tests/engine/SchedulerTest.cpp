/*
 * Feeds the Director hand-made time steps and checks when callbacks scheduled on a running scene
 * fire, by counting them or recording their order. No real time passes, so the results depend only
 * on the step sizes. The Director is shared, so the fixture resets it before and after each test,
 * and the tests outside the fixture do the same themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Error.h"

using namespace engine;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        scene = Scene::create();
        director.runWithScene(scene);
    }
    void TearDown() override { director.reset(); }
    Director& director = Director::instance();
    Ptr<Scene> scene;
};

TEST_F(SchedulerTest, LargeStepRunsEveryDueOccurrenceInTimeOrder) {
    std::vector<std::string> order;
    scene->schedule([&](float) { order.push_back("half"); }, 0.5f);
    scene->scheduleOnce([&] { order.push_back("once@0.7"); }, 0.7f);
    // A single step covers the occurrences at 0.5, 1.0, 1.5 and 2.0, with the one-shot between the
    // first two. One due exactly at the end of the step still runs.
    director.step(2.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"half", "once@0.7", "half", "half", "half"}));
}

TEST_F(SchedulerTest, RepeatingCallFirstRunsOneIntervalAfterStart) {
    int n = 0;
    scene->schedule([&](float) { ++n; }, 0.5f);
    director.step(0.49f);
    EXPECT_EQ(n, 0);
    director.step(0.02f);
    EXPECT_EQ(n, 1);
}

TEST_F(SchedulerTest, StoppedInsideItsCallbackNeverRunsAgain) {
    int n = 0;
    TimerId id = 0;
    // id is captured by reference because the lambda is made before schedule returns. It holds the
    // real id by the time a step runs the callback.
    id = scene->schedule([&](float) { ++n; scene->unschedule(id); }, 0.1f);
    // One second holds about ten intervals of 0.1, so a timer that went on after unscheduling
    // itself would show within this step.
    director.step(1);
    director.step(1);
    EXPECT_EQ(n, 1);
}

TEST_F(SchedulerTest, TimerStartedInsideACallbackJoinsFromThatMoment) {
    // Due at 0.3 + 0.2 = 0.5, so it runs before the 0.6 timer within one large step.
    std::vector<std::string> order;
    scene->scheduleOnce([&] {
        order.push_back("0.3");
        scene->scheduleOnce([&] { order.push_back("0.5"); }, 0.2f);
    }, 0.3f);
    scene->scheduleOnce([&] { order.push_back("0.6"); }, 0.6f);
    director.step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"0.3", "0.5", "0.6"}));
}

TEST_F(SchedulerTest, ZeroIntervalRunsOncePerStep) {
    int n = 0;
    // An interval of 0 has no next due time to catch up with, so it means once per step whatever
    // the step's length.
    scene->schedule([&](float) { ++n; }, 0);
    for (int i = 0; i < 5; ++i) director.step(1.0f / 60);
    EXPECT_EQ(n, 5);
}

TEST_F(SchedulerTest, ErrorInCallbackIsReportedNotEscaped) {
    std::string reported;
    setErrorHandler([&](const std::string& m, const std::string&) { reported = m; });
    scene->scheduleOnce([] { throw ScriptError("the input parameter is not a table"); }, 0.1f);
    EXPECT_NO_THROW(director.step(0.2f));
    EXPECT_EQ(reported, "the input parameter is not a table");
    // The handler is shared and refers to the local string, so it has to go before that string
    // does.
    setErrorHandler(nullptr);
}

}  // namespace

namespace {

TEST(SchedulerFrames, DelayedCallWaitsItsWholeDelayAcrossFrames) {
    auto& director = Director::instance();
    director.reset();
    auto scene = Scene::create();
    director.runWithScene(scene);
    int calls = 0;
    scene->scheduleOnce([&] { ++calls; }, 1.0f);
    for (int i = 0; i < 59; ++i) director.step(1.0f / 60);
    EXPECT_EQ(calls, 0);
    director.step(1.0f / 60);  // sixty frames of 1/60 s make the second, float error and all
    EXPECT_EQ(calls, 1);
    // A whole further delay passes, which shows that the one-shot is gone after its call.
    director.step(1);
    EXPECT_EQ(calls, 1);
    director.reset();
}

}  // namespace

namespace {

TEST(SchedulerFrames, DelayStartedByAnActionCountsFromTheEndOfThatStep) {
    auto& director = Director::instance();
    director.reset();
    auto scene = Scene::create();
    director.runWithScene(scene);
    int calls = 0;
    // The call runs at the end of the sixth frame (0.1 s); its 0.1 s delay ends after frame 12.
    scene->runAction(sequence(DelayTime::create(0.1f), CallFunc::create([&] {
        scene->scheduleOnce([&] { ++calls; }, 0.1f);
    })));
    for (int i = 0; i < 11; ++i) director.step(1.0f / 60);
    // Counted from the start of the sixth frame, the delay would already have ended with frame 11,
    // and this check would fail.
    EXPECT_EQ(calls, 0);
    director.step(1.0f / 60);
    EXPECT_EQ(calls, 1);
    director.reset();
}

}  // namespace
