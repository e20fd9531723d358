/*
 * Runs the scene graph under a director and checks child order, transforms, lifecycle events,
 * pausing, cleanup and ownership. Probe nodes append their callbacks to a log the test owns, and
 * the tests compare that log with the exact expected order. The fixture resets the shared Director
 * before and after a test, so one test's scene is not the next one's starting point. Time moves on
 * through explicit director.step calls, so positions and tick counts follow from the step lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {

// Records lifecycle events in order, tagged with the node's name.
class Probe : public Node {
public:
    // The callbacks write through log_ without a null check, so it is set here before the node can
    // join a scene. The vector must outlive the probe's last callback.
    static Ptr<Probe> create(std::string name, std::vector<std::string>* log) {
        auto p = Ptr<Probe>(new Probe());
        p->setName(std::move(name));
        p->log_ = log;
        return p;
    }
    // Counts constructed minus destroyed probes, so a test can tell that a node was really freed
    // and not just detached.
    static int alive;
    ~Probe() override { --alive; }

protected:
    Probe() { ++alive; }
    void didEnter() override { log_->push_back(getName() + ":enter"); }
    void willExit() override { log_->push_back(getName() + ":exit"); }
    void didFinishEnterTransition() override { log_->push_back(getName() + ":enterDone"); }
    void didStartExitTransition() override { log_->push_back(getName() + ":exitStart"); }
    void willCleanup() override { log_->push_back(getName() + ":cleanup"); }
    std::vector<std::string>* log_ = nullptr;
};
int Probe::alive = 0;

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::instance().reset(); }
    void TearDown() override { Director::instance().reset(); }
    Director& director = Director::instance();
};

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertion) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1, 10);
    parent->addChild(b, 0, 11);
    parent->addChild(c, 1, 12);
    parent->addChild(d, -1, 13);
    std::vector<int> tags;
    for (auto& ch : parent->getChildren()) tags.push_back(ch->getTag());
    // Sorted by z, the tags are 13 (-1), 11 (0), then 10 and 12, which share z 1 and keep the
    // order in which they were added.
    EXPECT_EQ(tags, (std::vector<int>{13, 11, 10, 12}));
    EXPECT_EQ(parent->getChildByTag(12), c.get());
    parent->reorderChild(a.get(), 5);
    EXPECT_EQ(parent->getChildren().back(), a);
    parent->removeChildByTag(11);
    EXPECT_EQ(parent->getChildByTag(11), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(NodeTest, TransformsPlaceAnchorRotateAndScale) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);
    // The child's centre sits at its position in the parent.
    expectNear(child->convertToWorldSpace({10, 5}), {120, 70});
    // The inverse of the line above: (120 - 100) / 2 = 10 and (70 - 50) / 2 = 10 give the child's
    // position, which is its centre, local (10, 5).
    expectNear(child->convertToNodeSpace({120, 70}), {10, 5});

    child->setRotation(90);  // clockwise: local +x points down the screen
    EXPECT_EQ(child->getRotation(), 90);
    // Local (20, 5) lies 10 to the right of the anchor. Turned clockwise it lies 10 below, at (10,
    // 0) in the parent, and 2 * (10, 0) + (100, 50) = (120, 50).
    expectNear(child->convertToWorldSpace({20, 5}), {120, 50});
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);

    // A layer-like node is placed by its corner but scales about its centre.
    auto layer = Node::create();
    layer->ignoreAnchorPointForPosition(true);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setContentSize({100, 50});
    layer->setPosition(10, 20);
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 20});
    layer->setScale(2);
    // The centre stays at (10 + 50, 20 + 25) = (60, 45). At scale 2 the half size is (100, 50), so
    // the corners land at (-40, -5) and (160, 95).
    expectNear(layer->convertToWorldSpace({0, 0}), {-40, -5});
    expectNear(layer->convertToWorldSpace({100, 50}), {160, 95});
}

TEST_F(NodeTest, LifecycleReachesSubtreeInOrder) {
    std::vector<std::string> log;
    auto scene = Scene::create();
    auto a = Probe::create("a", &log);
    auto b = Probe::create("b", &log);
    a->addChild(b);
    scene->addChild(a);
    director.runWithScene(scene);
    // The whole subtree enters, parent first, before the first enterDone. The exit below is
    // grouped in the same way: exitStart, exit, then cleanup.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "b:enter", "a:enterDone", "b:enterDone"}));
    log.clear();
    // Adding to a running parent enters at once.
    auto c = Probe::create("c", &log);
    b->addChild(c);
    EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "c:enterDone"}));
    log.clear();
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "b:exitStart", "c:exitStart", "a:exit", "b:exit",
                                             "c:exit", "a:cleanup", "b:cleanup", "c:cleanup"}));
}

TEST_F(NodeTest, DetachWithoutCleanupPausesAndResumes) {
    auto scene = Scene::create();
    director.runWithScene(scene);
    auto n = Node::create();
    scene->addChild(n);
    // 100 points in 1 s, so a half-second step moves 50, while the 0.25 s timer fires twice in it.
    n->runAction(MoveBy::create(1, {100, 0}));
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.25f);
    director.step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_EQ(ticks, 2);

    n->removeFromParent(false);
    director.step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3) << "paused while off the scene";
    EXPECT_EQ(ticks, 2);

    scene->addChild(n);
    director.step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(NodeTest, CleanupStopsActionsAndTimersOfAHeldNode) {
    auto scene = Scene::create();
    director.runWithScene(scene);
    // This handle keeps the node alive through the removal, so it is cleanup, not destruction,
    // that has to stop the action and the timer.
    Ptr<Node> kept = Node::create();
    scene->addChild(kept);
    bool called = false;
    kept->runAction(sequence(DelayTime::create(0.1f), CallFunc::create([&] { called = true; })));
    int ticks = 0;
    kept->schedule([&](float) { ++ticks; }, 0.1f);
    kept->removeFromParent(true);
    scene->addChild(kept);
    // Well past both 0.1 s delays, so an action or timer that survived cleanup would show.
    director.step(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0);
}

TEST_F(NodeTest, HeldChildOutlivesParentWithLinkCleared) {
    Ptr<Node> child = Node::create();
    {
        auto parent = Node::create();
        parent->addChild(child);
        EXPECT_EQ(child->getParent(), parent.get());
    }
    EXPECT_EQ(child->getParent(), nullptr);
    // The parent's reference is gone and the test's handle is the one left.
    EXPECT_EQ(child->referenceCount(), 1);
}

TEST_F(NodeTest, WeakHandleNoticesDeath) {
    Weak<Node> weak;
    {
        auto n = Node::create();
        weak = n;
        EXPECT_EQ(weak.get(), n.get());
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(weak.lock());
}

TEST_F(NodeTest, NodeRemovedInsideItsOwnCallbackDiesSafely) {
    std::vector<std::string> log;
    auto scene = Scene::create();
    director.runWithScene(scene);
    int before = Probe::alive;
    {
        auto p = Probe::create("p", &log);
        scene->addChild(p);
        // The lambdas capture a raw pointer because a counted one would keep the node alive from
        // inside its own action and hide a leak.
        Node* raw = p.get();
        raw->runAction(sequence(DelayTime::create(0.1f), CallFunc::create([raw] { raw->removeFromParent(); }),
                                CallFunc::create([&log] { log.push_back("after"); })));
        // Both delays end within the single 0.2 s step below. Whichever callback removes the node,
        // the closing "after" must not run, and the probe must be freed by the end of the step.
        raw->scheduleOnce([raw] { raw->removeFromParent(); }, 0.05f);
    }
    director.step(0.2f);
    EXPECT_EQ(Probe::alive, before);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after"), 0);
}

}  // namespace
