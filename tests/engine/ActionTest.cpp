/*
 * Checks the timing and end states of node actions by stepping the Director by hand, so no real
 * time is involved. The fixture starts each test with a reset Director, a running scene and one
 * node in it. Tests then either advance in 1/60 s frames or pass one chosen step, which shows how
 * actions split a step that is longer than they are.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        scene = Scene::create();
        director.runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { director.reset(); }
    // Thirty frames make half a second, in the small steps of a real run.
    void frames(int n) { for (int i = 0; i < n; ++i) director.step(1.0f / 60); }
    Director& director = Director::instance();
    Ptr<Scene> scene;
    Ptr<Node> node;
};

TEST_F(ActionTest, TweensReachTheirTargetsExactly) {
    node->runAction(MoveTo::create(0.5f, {30, 40}));
    node->runAction(ScaleTo::create(0.5f, 2));
    node->runAction(RotateBy::create(0.5f, 90));
    node->runAction(FadeTo::create(0.5f, 0));
    frames(15);
    // Fifteen frames are 0.25 s, half of the move, so x is half of 30; a value on the way may
    // carry rounding error.
    EXPECT_NEAR(node->getPositionX(), 15, 0.01);
    frames(15);
    // Compared exactly: the rounding of thirty added steps must not show in the final values.
    EXPECT_EQ(node->getPosition(), (Vec2{30, 40}));
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoNextStep) {
    node->runAction(sequence(MoveBy::create(0.3f, {30, 0}), MoveBy::create(1.0f, {0, 100})));
    // The first move uses 0.3 s of the step; the remaining 0.2 s goes to the second, which covers
    // 0.2 of its 100 points.
    director.step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
}

TEST_F(ActionTest, LargeStepFinishesEverythingAndRunsCallsInOrder) {
    std::vector<int> calls;
    node->runAction(sequence(DelayTime::create(0.2f), CallFunc::create([&] { calls.push_back(1); }),
                             MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { calls.push_back(2); })));
    node->runAction(Repeat::create(sequence(DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back(3); })), 3));
    director.step(5);
    EXPECT_EQ(node->getPositionX(), 10);
    // Each action gets the whole step before the next one has its turn. Ordered by time, the first
    // 3 (at 0.1 s) would come before the 1 (at 0.2 s).
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 3, 3}));
}

TEST_F(ActionTest, SpawnEndsWithItsLongestAndRepeatForeverKeepsGoing) {
    node->runAction(spawn(MoveBy::create(0.2f, {10, 0}), ScaleTo::create(0.4f, 3)));
    int beats = 0;
    node->runAction(RepeatForever::create(sequence(DelayTime::create(0.25f), CallFunc::create([&] { ++beats; }))));
    // The move is over at 0.2 s, while the scale is three quarters through and the spawn still
    // runs.
    director.step(0.3f);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_LT(node->getScale(), 3);
    director.step(0.2f);
    EXPECT_EQ(node->getScale(), 3);
    director.step(0.5f);
    // One second has passed in steps of 0.3, 0.2 and 0.5, and a 0.25 s beat fits four times: time
    // left over from one round must count towards the next.
    EXPECT_EQ(beats, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, StopByHandleAndStopAllFromInsideACall) {
    auto move = node->runAction(MoveBy::create(1, {100, 0}));
    frames(30);
    node->stopAction(move);
    float x = node->getPositionX();
    frames(30);
    EXPECT_EQ(node->getPositionX(), x);

    bool after = false;
    // Calls take no time, so the second is due in the same step; stopping the sequence from its
    // own first call must still prevent it.
    node->runAction(sequence(CallFunc::create([&] { node->stopAllActions(); }), CallFunc::create([&] { after = true; })));
    director.step(0.1f);
    EXPECT_FALSE(after);
}

TEST_F(ActionTest, ShowHideJumpAndEasingsLand) {
    node->runAction(sequence(Hide::create(), DelayTime::create(0.1f), Show::create()));
    director.step(0.05f);
    EXPECT_FALSE(node->isVisible());
    director.step(0.1f);
    EXPECT_TRUE(node->isVisible());

    auto other = Node::create();
    scene->addChild(other);
    other->runAction(JumpBy::create(1, {100, 0}, 50, 2));
    // Two jumps in one second take 0.5 s each, so the first peaks at 0.25 s.
    director.step(0.25f);
    EXPECT_NEAR(other->getPositionY(), 50, 1e-3);  // top of the first jump
    director.step(0.75f);
    EXPECT_EQ(other->getPosition(), (Vec2{100, 0}));

    auto eased = Node::create();
    scene->addChild(eased);
    eased->runAction(EaseElasticOut::create(MoveTo::create(1, {100, 0})));
    eased->runAction(EaseBackOut::create(ScaleTo::create(1, 2)));
    director.step(0.2f);
    // Without easing x would be 20 at this point.
    EXPECT_GT(eased->getPositionX(), 80);  // elastic overshoots early
    director.step(0.8f);
    EXPECT_EQ(eased->getPositionX(), 100);
    EXPECT_EQ(eased->getScale(), 2);
}

TEST_F(ActionTest, ActionsOfANodeNotYetInTheSceneWaitForIt) {
    auto later = Node::create();
    later->runAction(MoveBy::create(1, {10, 0}));
    // This step is as long as the whole move; had it counted, the action would already be over
    // when the node joins the scene.
    director.step(1);
    EXPECT_EQ(later->getPositionX(), 0);
    scene->addChild(later);
    director.step(1);
    EXPECT_EQ(later->getPositionX(), 10);
}

}  // namespace
