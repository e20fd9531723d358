// Touch input on its own: a finger that begins again before it ended, a second finger, the
// gate, and touches cancelled to the claimants within one tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"

using namespace engine;

namespace {

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        sink = log::addSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        log::removeSink(sink);
        Director::instance().reset();
    }

    // A node of the scene that takes every touch it is offered (or only one at a time) and
    // writes down what reaches it: "name:kind@x".
    Ptr<Node> listener(const std::string& name, bool oneAtATime = false) {
        auto node = Node::create();
        scene->addChild(node);
        input.registerNode(node.get(), [this, name, oneAtATime](TouchEventType t, Vec2 p) {
            events.push_back(name + ":" + std::string(toString(t)) + "@" + std::to_string(static_cast<int>(p.x)));
            if (t == TouchEventType::Began) {
                if (oneAtATime && busy) return false;
                busy = true;
            } else if (t == TouchEventType::Ended || t == TouchEventType::Cancelled) {
                busy = false;
            }
            return true;
        });
        return node;
    }

    TouchInput input;
    Ptr<Scene> scene;
    std::vector<std::string> events;
    std::vector<std::string> logs;
    bool busy = false;
    int sink = 0;
};

TEST_F(TouchTest, FingerThatBeginsAgainFirstCancelsItsLostTouchAtItsLastPoint) {
    auto a = listener("a", true);
    EXPECT_TRUE(input.handle(0, TouchEventType::Began, {1, 1}));
    input.handle(0, TouchEventType::Moved, {5, 5});
    // The platform lost the end: the same finger begins anew.
    EXPECT_TRUE(input.handle(0, TouchEventType::Began, {9, 9})) << "the new touch is served";
    input.handle(0, TouchEventType::Ended, {9, 9});
    EXPECT_EQ(events, (std::vector<std::string>{"a:began@1", "a:moved@5", "a:cancelled@5", "a:began@9", "a:ended@9"}));
    EXPECT_FALSE(input.isTracking(0));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "touch 0 began again before it ended: the earlier one is cancelled");
}

TEST_F(TouchTest, SecondFingerLeavesTheFirstUndisturbed) {
    auto a = listener("a", true);
    EXPECT_TRUE(input.handle(0, TouchEventType::Began, {1, 1}));
    EXPECT_FALSE(input.handle(1, TouchEventType::Began, {7, 7}));
    input.handle(1, TouchEventType::Ended, {7, 7});
    input.handle(0, TouchEventType::Moved, {2, 2});
    input.handle(0, TouchEventType::Ended, {3, 3});
    EXPECT_EQ(events, (std::vector<std::string>{"a:began@1", "a:began@7", "a:moved@2", "a:ended@3"}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(TouchTest, CancelReachesOnlyTheClaimantsWithinTheTree) {
    auto a = listener("a");
    auto b = listener("b");
    input.handle(0, TouchEventType::Began, {1, 1});  // a and b both follow finger 0
    input.handle(0, TouchEventType::Moved, {4, 4});
    b->removeFromParent();  // held by its touch, but no longer in the scene
    events.clear();
    input.cancelTouchesWithin(scene.get());
    EXPECT_EQ(events, (std::vector<std::string>{"a:cancelled@4"}));
    EXPECT_TRUE(input.isTracking(0)) << "b still follows its finger";
    input.handle(0, TouchEventType::Ended, {6, 6});
    EXPECT_EQ(events, (std::vector<std::string>{"a:cancelled@4", "b:ended@6"}));
    EXPECT_FALSE(input.isTracking(0));
}

TEST_F(TouchTest, ClosedGateKeepsNewTouchesAwayButNotTheTouchInProgress) {
    auto a = listener("a");
    bool open = true;
    input.setGate([&](Node*) { return open; });
    input.handle(0, TouchEventType::Began, {1, 1});
    open = false;
    EXPECT_FALSE(input.handle(1, TouchEventType::Began, {2, 2}));
    input.handle(0, TouchEventType::Moved, {3, 3});
    input.handle(0, TouchEventType::Ended, {3, 3});
    EXPECT_EQ(events, (std::vector<std::string>{"a:began@1", "a:moved@3", "a:ended@3"}));
}

}  // namespace
