/*
 * Drives the single Director by hand, stepping it by chosen times so that scene changes, fades,
 * posted callbacks and touches happen at known moments. Scenes and touch spies write into one
 * shared log, so the order of their calls can be compared as a plain list of strings. Asking for a
 * replacement only notes it, and the next step carries it out, which is why step(0) follows so
 * many requests. The director outlives each test, so it is reset around them to keep scenes and
 * callbacks from reaching the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {

// A scene that writes each lifecycle call into a log it does not own, so the log must outlive the
// scene. The count of living instances shows whether the director has let go of the scenes it
// replaced.
class Recorder : public Scene {
public:
    static Ptr<Recorder> create(std::string name, std::vector<std::string>* log) {
        auto s = Ptr<Recorder>(new Recorder());
        s->name_ = std::move(name);
        s->log_ = log;
        // Counted here and not in a constructor, so an instance made other than through create
        // would upset the balance with the destructor.
        ++alive;
        return s;
    }
    ~Recorder() override { --alive; }
    static int alive;

protected:
    void didEnter() override { log_->push_back(name_ + ":enter"); }
    void willExit() override { log_->push_back(name_ + ":exit"); }
    void didFinishEnterTransition() override { log_->push_back(name_ + ":enterDone"); }
    void didStartExitTransition() override { log_->push_back(name_ + ":exitStart"); }
    void willCleanup() override { log_->push_back(name_ + ":cleanup"); }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};
int Recorder::alive = 0;

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { director.reset(); }
    // Runs before the fixture's members are destroyed, so scenes that leave during the reset can
    // still write into the log.
    void TearDown() override { director.reset(); }
    Director& director = Director::instance();
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplaceWithoutTransitionEntersAtOnce) {
    director.runWithScene(Recorder::create("a", &log));
    // Drops what starting "a" wrote, so the comparison below holds the replacement alone.
    log.clear();
    director.replaceScene(Recorder::create("b", &log));
    director.step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:enterDone"}));
}

TEST_F(DirectorTest, FadeEntersIncomingAtStartAndKeepsOutgoingRunningToTheEnd) {
    auto a = Recorder::create("a", &log);
    director.runWithScene(a);
    auto marker = Node::create();
    a->addChild(marker);
    marker->runAction(MoveBy::create(1, {100, 0}));
    log.clear();

    // The fade lasts 0.5 s and is played in two steps of 0.25 s. The step(0) begins it: "b" enters
    // at once, while "a" is told that its exit has started but does not exit yet.
    director.replaceScene(Recorder::create("b", &log), 0.5f);
    director.step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "b:enter"}));
    EXPECT_TRUE(director.isInTransition());

    director.step(0.25f);
    // The action moves 100 in one second, so a quarter of a second gives 25. A paused outgoing
    // scene would leave the marker at 0.
    EXPECT_NEAR(marker->getPositionX(), 25, 1e-3) << "outgoing nodes still run";
    EXPECT_EQ(log.size(), 2u);

    director.step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "b:enter", "a:exit", "a:cleanup", "b:enterDone"}));
    EXPECT_FALSE(director.isInTransition());
}

TEST_F(DirectorTest, TwoReplacesInARowLastWinsAndNothingLeaks) {
    // Counts are compared with this starting value, so the test does not depend on the counter
    // being zero.
    int before = Recorder::alive;
    director.runWithScene(Recorder::create("a", &log));
    director.replaceScene(Recorder::create("b", &log));
    director.replaceScene(Recorder::create("c", &log), 0.3f);
    director.step(0);
    director.step(0.5f);
    // "b" was asked for and then displaced by "c" before any step, so it never entered. Only "c"
    // is still alive: "a" was released after the fade and "b" without having run.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:enter"), 0);
    EXPECT_EQ(log.back(), "c:enterDone");
    EXPECT_EQ(Recorder::alive, before + 1);
    // A replace asked during a fade finishes the fade first.
    director.replaceScene(Recorder::create("d", &log), 1.0f);
    // Only 0.1 s of the one-second fade to "d" has passed when "e" is asked for. The next step(0)
    // must both end that fade and bring in "e", leaving one scene alive again.
    director.step(0.1f);
    director.replaceScene(Recorder::create("e", &log));
    director.step(0);
    EXPECT_EQ(log.back(), "e:enterDone");
    EXPECT_EQ(Recorder::alive, before + 1);
}

TEST_F(DirectorTest, PostedCallbacksRunOnTheEngineThreadInOrder) {
    director.runWithScene(Scene::create());
    std::vector<int> got;
    std::thread::id engineThread = std::this_thread::get_id();
    bool sameThread = true;
    // The callbacks are posted from another thread but touch local variables by reference, which
    // works because they run later, inside step on this thread. The loop counter is copied, as it
    // no longer exists by then.
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            director.post([&, i] {
                got.push_back(i);
                sameThread = sameThread && std::this_thread::get_id() == engineThread;
            });
    });
    worker.join();
    // The worker has finished by now, so an empty list shows that posting only queues the
    // callbacks and does not run them.
    EXPECT_TRUE(got.empty());
    director.step(0);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(sameThread);
}

TEST_F(DirectorTest, PauseFreezesTimeButNotPostedCallbacks) {
    auto s = Scene::create();
    director.runWithScene(s);
    int ticks = 0;
    s->schedule([&](float) { ++ticks; }, 0.1f);
    director.pause();
    bool posted = false;
    director.post([&] { posted = true; });
    // One second is ten times the timer's interval, so the timer would have fired if time were not
    // frozen.
    director.step(1);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(posted);
    director.resume();
    // Exactly one tick: the second that passed during the pause is not made up after resuming.
    director.step(0.1f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, TouchesReachRegisteredRunningNodesAndRefusalDropsTheTouch) {
    auto s = Scene::create();
    director.runWithScene(s);
    std::vector<std::string> got;
    bool accept = false;
    // The answer is read from a variable captured by reference, so the same registered node can
    // first refuse touches and later accept them.
    director.touchInput().registerNode(s.get(), [&](TouchEventType t, Vec2) {
        got.emplace_back(toString(t));
        return accept;
    });
    auto& input = director.touchInput();
    EXPECT_FALSE(input.handle(0, TouchEventType::Began, {1, 1}));
    // The refused finger is not tracked, so its move and end never reach the node and "began"
    // stays the only entry.
    input.handle(0, TouchEventType::Moved, {2, 2});
    input.handle(0, TouchEventType::Ended, {2, 2});
    EXPECT_EQ(got, (std::vector<std::string>{"began"}));
    accept = true;
    got.clear();
    EXPECT_TRUE(input.handle(0, TouchEventType::Began, {1, 1}));
    EXPECT_TRUE(input.handle(1, TouchEventType::Began, {5, 5})) << "a second finger still reaches the node";
    input.handle(0, TouchEventType::Ended, {1, 1});
    EXPECT_EQ(got, (std::vector<std::string>{"began", "began", "ended"}));
}

// A node of `scene` that takes every touch and writes "name:kind@x" into the log.
Ptr<Node> touchSpy(Scene* scene, const std::string& name, std::vector<std::string>* log) {
    auto node = Node::create();
    scene->addChild(node);
    // The name is copied into the callback because it is called after this function has returned.
    // The log is held by pointer and must live as long as the registration. The x position is cut
    // to a whole number to keep the entries short.
    Director::instance().touchInput().registerNode(node.get(), [name, log](TouchEventType t, Vec2 p) {
        log->push_back(name + ":" + std::string(toString(t)) + "@" + std::to_string(static_cast<int>(p.x)));
        return true;
    });
    return node;
}

// Runs scene "a" with a touch spy, finger 0 down on it at x 1; returns the spy.
Ptr<Node> runSceneWithFingerDown(std::vector<std::string>* log) {
    auto a = Recorder::create("a", log);
    Director::instance().runWithScene(a);
    auto spy = touchSpy(a.get(), "a", log);
    Director::instance().touchInput().handle(0, TouchEventType::Began, {1, 1});
    // The returned pointer keeps the node alive after its scene has gone, so callers can still ask
    // the director about it.
    return spy;
}

TEST_F(DirectorTest, SceneAskedToBeReplacedTakesNoNewTouchAndItsTouchIsCancelledAsItGoes) {
    auto spy = runSceneWithFingerDown(&log);
    auto& input = director.touchInput();
    EXPECT_FALSE(director.isLeaving(spy.get()));
    auto b = Recorder::create("b", &log);
    director.replaceScene(b);
    // The answer changes with the request itself, before any step has carried the replacement out.
    EXPECT_TRUE(director.isLeaving(spy.get()));
    EXPECT_FALSE(input.handle(1, TouchEventType::Began, {2, 2})) << "no new touch for a scene that is going";
    // The finger already down is still followed here. This move is why the cancellation below
    // reports x 3 and not the 1 where it began.
    input.handle(0, TouchEventType::Moved, {3, 3});
    log.clear();
    director.step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:cancelled@3", "a:exitStart", "a:exit", "a:cleanup", "b:enter",
                                             "b:enterDone"}));
    EXPECT_FALSE(input.isTracking(0));
    auto bSpy = touchSpy(b.get(), "b", &log);
    // Finger 0 can begin again because the cancellation ended its earlier touch.
    EXPECT_TRUE(input.handle(0, TouchEventType::Began, {4, 4})) << "the new scene takes touches";
    EXPECT_FALSE(director.isLeaving(bSpy.get()));
}

TEST_F(DirectorTest, DuringAFadeOnlyTheIncomingSceneTakesNewTouches) {
    auto aSpy = runSceneWithFingerDown(&log);
    auto& input = director.touchInput();
    auto b = Recorder::create("b", &log);
    director.replaceScene(b, 0.5f);
    log.clear();
    director.step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:cancelled@1", "a:exitStart", "b:enter"}))
        << "the outgoing scene's touch ends as the fade begins";
    auto bSpy = touchSpy(b.get(), "b", &log);
    EXPECT_TRUE(director.isLeaving(aSpy.get()));
    EXPECT_FALSE(director.isLeaving(bSpy.get()));
    log.clear();
    director.step(0.1f);
    EXPECT_TRUE(input.handle(1, TouchEventType::Began, {5, 5}));
    EXPECT_EQ(log, (std::vector<std::string>{"b:began@5"}));
    // With the 0.1 s before it, this step passes the end of the 0.5 s fade.
    director.step(0.5f);
    EXPECT_TRUE(input.isTracking(1)) << "the incoming scene's touch goes on past the fade";
    EXPECT_FALSE(director.isLeaving(Node::create().get())) << "a node of no scene is not leaving";
}

}  // namespace

namespace {

TEST(DirectorSceneListener, HearsEveryChangeAsItIsAsked) {
    auto& director = Director::instance();
    director.reset();
    std::vector<std::string> heard;
    director.setSceneListener([&](std::string_view op, Scene* s) { heard.push_back(std::string(op) + " " + s->getName()); });
    auto a = Scene::create();
    a->setName("scene_home");
    auto b = Scene::create();
    b->setName("scene_map");
    director.runWithScene(a);
    director.replaceScene(b, 0.5f);
    // No step has been run, so both entries come from the requests themselves.
    EXPECT_EQ(heard, (std::vector<std::string>{"run scene_home", "replace scene_map"}));
    // The listener holds a reference to a local list, while the director lives on after the test,
    // so it must be removed before the list goes.
    director.setSceneListener(nullptr);
    director.reset();
}

}  // namespace
