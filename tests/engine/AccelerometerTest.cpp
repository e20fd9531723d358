/*
 * Checks how accelerometer samples travel from a source to the handlers registered for nodes.
 * inject() and shakeBurst() queue samples, and the next Director::step() delivers them to handlers
 * that are switched on and whose node is in the running scene. The handlers made by the fixture
 * append to `got` under the node's name, so a test can compare who heard what. Director and
 * Accelerometer are process-wide singletons, so the fixture resets both around each test.
 */
#include "engine/platform/Accelerometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Error.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Sample {
    std::string who;
    float x, y, z;
    double t;
};

class AccelerometerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        acc.reset();
        scene = Scene::create();
        Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        acc.reset();
        Director::instance().reset();
    }
    // Registers a recording handler but leaves it switched off; tests call setEnabled()
    // themselves. With `attach` false the node stays outside the scene and so never counts as
    // running.
    Ptr<Node> layer(const std::string& name, bool attach = true) {
        auto n = Node::create();
        if (attach) scene->addChild(n);
        // `name` is captured by copy because the handler outlives this call.
        acc.setHandler(n.get(), [this, name](float x, float y, float z, double t) {
            got.push_back({name, x, y, z, t});
        });
        return n;
    }
    std::vector<std::string> who() const {
        std::vector<std::string> w;
        for (auto& s : got) w.push_back(s.who);
        return w;
    }

    Accelerometer& acc = Accelerometer::instance();
    Ptr<Scene> scene;
    std::vector<Sample> got;
};

}  // namespace

TEST_F(AccelerometerTest, DeliversOnTheNextStepToSwitchedOnRunningNodes) {
    auto on = layer("on");
    auto off = layer("off");
    auto detached = layer("detached", false);
    acc.setEnabled(on.get(), true);
    acc.setEnabled(detached.get(), true);
    EXPECT_TRUE(acc.isEnabled(on.get()));
    EXPECT_FALSE(acc.isEnabled(off.get()));  // registrations start switched off

    acc.inject(0.1f, -1.5f, -1.0f, 2.25);
    EXPECT_TRUE(got.empty());  // only on the engine's step
    // A step of zero seconds is enough: delivery depends on the step happening, not on time
    // passing.
    Director::instance().step(0);
    ASSERT_EQ(who(), std::vector<std::string>{"on"});
    EXPECT_FLOAT_EQ(got[0].y, -1.5f);
    EXPECT_DOUBLE_EQ(got[0].t, 2.25);

    // Switching: the other node on, the first off; a replaced handler keeps its switch.
    got.clear();
    acc.setEnabled(on.get(), false);
    acc.setEnabled(off.get(), true);
    acc.setHandler(off.get(), [this](float, float, float, double) { got.push_back({"replaced", 0, 0, 0, 0}); });
    acc.inject(0, 0, 0, 0);
    Director::instance().step(0);
    EXPECT_EQ(who(), std::vector<std::string>{"replaced"});

    // Taken off the scene: no delivery; back on: delivery again.
    got.clear();
    // `off` still holds the node, and its registration and switch survive the removal: delivery
    // resumes below without another setEnabled().
    off->removeFromParent(false);
    acc.inject(0, 0, 0, 0);
    Director::instance().step(0);
    EXPECT_TRUE(got.empty());
    scene->addChild(off);
    acc.inject(0, 0, 0, 0);
    Director::instance().step(0);
    EXPECT_EQ(who(), std::vector<std::string>{"replaced"});

    // An empty handler removes the registration.
    got.clear();
    acc.setHandler(off.get(), nullptr);
    EXPECT_FALSE(acc.isEnabled(off.get()));
    acc.inject(0, 0, 0, 0);
    Director::instance().step(0);
    EXPECT_TRUE(got.empty());
}

TEST_F(AccelerometerTest, DeadNodesAndHandlersThatChangeRegistrations) {
    auto a = layer("a");
    auto b = layer("b");
    auto c = layer("c");
    // All three are on, so b and c would hear the sample too if a's handler, which runs first, did
    // not stop them.
    for (auto* n : {a.get(), b.get(), c.get()}) acc.setEnabled(n, true);

    // a removes b from the scene and switches c off; a throwing handler is reported, not fatal.
    acc.setHandler(a.get(), [&](float, float, float, double) {
        got.push_back({"a", 0, 0, 0, 0});
        b->removeFromParent();
        // The removal dropped the scene's reference and this drops the test's, so the delivery
        // under way must cope with a registration whose node is gone.
        b.reset();  // b dies inside the delivery
        acc.setEnabled(c.get(), false);
        throw std::runtime_error("handler failed");
    });
    std::vector<std::string> errors;
    setErrorHandler([&](const std::string& m, const std::string&) { errors.push_back(m); });
    acc.inject(0, 0, 0, 0);
    Director::instance().step(0);
    // The handler refers to the local `errors`, so it is taken off before that goes out of scope.
    setErrorHandler(nullptr);
    EXPECT_EQ(who(), std::vector<std::string>{"a"});
    EXPECT_EQ(errors, std::vector<std::string>{"handler failed"});

    // A node that dies leaves nothing behind for a new node that happens to share its address.
    got.clear();
    // Keeps the bare address for a lookup after the node is gone; it is never dereferenced here.
    Node* old = a.get();
    a->removeFromParent();
    a.reset();
    auto fresh = Node::create();
    scene->addChild(fresh);
    EXPECT_FALSE(acc.isEnabled(old));
    EXPECT_FALSE(acc.isEnabled(fresh.get()));
    acc.inject(0, 0, 0, 0);
    Director::instance().step(0);
    EXPECT_TRUE(got.empty());
}

TEST_F(AccelerometerTest, ShakeBurstAndSamplesFromOtherThreads) {
    auto n = layer("n");
    acc.setEnabled(n.get(), true);
    acc.shakeBurst(10.0);
    // Joining before the step guarantees that this sample is already queued, behind the burst, and
    // therefore arrives last.
    std::thread([] { Accelerometer::instance().inject(0, 0.5f, -1, 99.0); }).join();
    Director::instance().step(0);
    // One step drains the whole queue: the burst plus the one sample from the thread.
    ASSERT_EQ(got.size(), static_cast<size_t>(Accelerometer::kShakeSamples) + 1);
    int strong = 0, signFlips = 0;
    for (int i = 0; i < Accelerometer::kShakeSamples; ++i) {
        // Burst samples are spaced one frame apart from the given start: sample 3 is stamped
        // 10.05.
        EXPECT_NEAR(got[i].t, 10.0 + i / 60.0, 1e-9);
        if (std::fabs(got[i].y) >= 1.0f) ++strong;
        // A flip is a change of sign between neighbours, so the first sample has nothing to
        // compare with.
        if (i > 0 && (got[i].y > 0) != (got[i - 1].y > 0)) ++signFlips;
    }
    EXPECT_EQ(strong, Accelerometer::kShakeSamples);  // a shake is unmistakable
    EXPECT_GE(signFlips, 4);                          // back and forth
    EXPECT_DOUBLE_EQ(got.back().t, 99.0);
}
