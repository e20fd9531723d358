// The modal message box: what it shows, that it takes every new touch while up, how its
// button is pressed (by touch or by the harness), boxes waiting their turn, and the box
// following the game from scene to scene.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Renderer.h"
#include "host/Utils.h"
#include "tests/host/HostTestSupport.h"

namespace {

using engine::Director;
using engine::TouchEventType;
using engine::Vec2;
using host::MessageBox;
using host::MessageBoxMode;
using host::Utils;

// Each fixture test starts from a reset Director with a running scene and a spy node that accepts
// every touch, so whatever the box lets through lands in seen. Utils asks for boxes, answers them
// and reports the pending one, while MessageBox exposes the view and its rectangles. Requests
// queue: only the front box is shown, and pressing it runs its callback and brings up the next.
// These objects are process-wide, which is why SetUp and TearDown clear them. The last test does
// without the fixture because it needs a Director with no scene.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        // Frame and design size are equal, so touch positions, scene positions and canvas pixels
        // share one scale.
        director.setFrameSize({640, 960});
        director.setDesignResolutionSize(640, 960);
        MessageBox::instance().clear();
        // The mode outlasts a test, so it is set back here after the one that switches to
        // Immediate.
        Utils::setMessageBoxMode(MessageBoxMode::Wait);
        scene = engine::Scene::create();
        director.runWithScene(scene);
        // A scene node that takes every touch it is offered.
        spy = engine::Node::create();
        scene->addChild(spy);
        // Returning true claims the touch, which is what entitles the spy to its later Moved and
        // Ended events.
        director.touchInput().registerNode(spy.get(), [this](TouchEventType t, Vec2) {
            seen.push_back(t);
            return true;
        });
    }
    void TearDown() override {
        // Boxes still open hold callbacks that point at locals of the finished test, so none may
        // stay behind.
        MessageBox::instance().clear();
        director.reset();
    }

    bool touch(TouchEventType t, Vec2 p, int finger = 0) { return director.touchInput().handle(finger, t, p); }
    void tap(Vec2 p) {
        touch(TouchEventType::Began, p);
        touch(TouchEventType::Ended, p);
    }
    // Asks for the rectangle anew each time, so a tap goes to where the current box has its
    // button.
    Vec2 button() const {
        auto r = MessageBox::instance().buttonRect();
        return {r.midX(), r.midY()};
    }
    // The callback keeps the pointer, so the counter has to live until the box is answered or
    // cleared.
    void show(const std::string& title, int* pressed) {
        Utils::sharedUtils()->messageBox(title, "Your image was saved to your Camera Roll!", "Ok",
                                         [pressed] { ++*pressed; });
    }

    Director& director = Director::instance();
    engine::Ptr<engine::Scene> scene;
    engine::Ptr<engine::Node> spy;
    std::vector<TouchEventType> seen;
};

TEST_F(MessageBoxTest, ShowsOverTheSceneAndIsRecorded) {
    test::HostCalls calls;
    int pressed = 0;
    show("Photo Saved!", &pressed);
    auto box = Utils::pendingMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Photo Saved!");
    EXPECT_EQ(box->message, "Your image was saved to your Camera Roll!");
    EXPECT_EQ(box->button, "Ok");
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].name, "messageBox");
    EXPECT_EQ(calls.calls[0].args, (std::vector<std::string>{"Photo Saved!", box->message, "Ok"}));
    ASSERT_NE(MessageBox::instance().view(), nullptr);
    EXPECT_EQ(MessageBox::instance().view()->getParent(), scene.get());
    // In Wait mode a full second of game time must not answer the box.
    director.step(1);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(Utils::pendingMessageBox());
}

TEST_F(MessageBoxTest, TakesEveryNewTouchAndOnlyItsButtonAnswers) {
    int pressed = 0;
    show("More Games", &pressed);
    auto panel = MessageBox::instance().panelRect();

    tap({5, 5});                                  // on the shaded scene
    // The y axis points up, so maxY() is the panel's top edge and this point lies 10 below it.
    tap({panel.midX(), panel.maxY() - 10});       // on the panel, off the button
    // Starting on the button is not enough: the touch ends at (5, 5), so it does not count as a
    // press.
    touch(TouchEventType::Began, button());       // pressed, then slid off
    touch(TouchEventType::Moved, {5, 5});
    touch(TouchEventType::Ended, {5, 5});
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(seen.empty()) << "a touch reached the scene under the box";

    tap(button());
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(Utils::pendingMessageBox());
    EXPECT_EQ(MessageBox::instance().view(), nullptr);
    // The one child left is the spy that SetUp added.
    EXPECT_EQ(scene->getChildren().size(), 1u) << "the box was not taken off the scene";

    // With the box gone the scene gets touches again. Exactly two events in seen also shows that
    // none of the earlier ones were held back and delivered late.
    tap({5, 5});
    EXPECT_EQ(seen, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
}

TEST_F(MessageBoxTest, TouchInProgressCarriesOnToItsOwner) {
    int pressed = 0;
    // Begun before the box exists, so the spy already owns this touch and must still get its end;
    // otherwise a node could be left waiting in mid-drag.
    touch(TouchEventType::Began, {5, 5});
    show("Photo Saved!", &pressed);
    touch(TouchEventType::Moved, {6, 6});
    touch(TouchEventType::Ended, {6, 6});
    EXPECT_EQ(seen, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Ended}));
    EXPECT_TRUE(Utils::pendingMessageBox());
}

TEST_F(MessageBoxTest, HarnessAnswersInOrderAndCallbacksMayAskAgain) {
    std::vector<std::string> order;
    auto& u = *Utils::sharedUtils();
    // The callback asks for another box while "second" is already waiting. The new one joins the
    // end of the queue, hence first, second, third.
    u.messageBox("first", "", "Ok", [&] {
        order.push_back("first");
        u.messageBox("third", "", "Ok", [&] { order.push_back("third"); });
    });
    u.messageBox("second", "", "Ok", [&] { order.push_back("second"); });
    EXPECT_EQ(Utils::pendingMessageBox()->title, "first");
    EXPECT_TRUE(Utils::answerMessageBox());
    EXPECT_EQ(Utils::pendingMessageBox()->title, "second");
    // The next box has to be on the scene as soon as the first is answered, with no engine step in
    // between.
    EXPECT_EQ(MessageBox::instance().view()->getParent(), scene.get());
    EXPECT_TRUE(Utils::answerMessageBox());
    EXPECT_TRUE(Utils::answerMessageBox());
    EXPECT_FALSE(Utils::answerMessageBox());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    // A modal handler left behind after the last box would go on taking the scene's touches.
    EXPECT_FALSE(director.touchInput().hasModalHandler());
}

TEST_F(MessageBoxTest, ImmediateModePressesAtTheNextStep) {
    Utils::setMessageBoxMode(MessageBoxMode::Immediate);
    int a = 0, b = 0;
    show("a", &a);
    show("b", &b);
    EXPECT_EQ(a, 0) << "answered inside the call";
    // A step of zero time is enough, because the press waits for a step and not for a delay. Two
    // boxes are given two steps.
    director.step(0);
    EXPECT_EQ(a, 1);
    director.step(0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(Utils::pendingMessageBox());
}

TEST_F(MessageBoxTest, FollowsTheGameToTheNextScene) {
    int pressed = 0;
    show("More Games", &pressed);
    // The same box goes through an immediate change of scene and then a faded one.
    for (float fade : {0.0f, 0.5f}) {
        auto next = engine::Scene::create();
        if (fade > 0)
            director.replaceScene(next, fade);
        else
            director.replaceScene(next);
        // Forty steps of 1/60 s make about 0.67 s, enough for the 0.5 s fade to finish.
        for (int i = 0; i < 40; ++i) director.step(1.0f / 60);
        ASSERT_NE(MessageBox::instance().view(), nullptr);
        EXPECT_EQ(MessageBox::instance().view()->getParent(), next.get()) << "fade " << fade;
        EXPECT_TRUE(director.touchInput().hasModalHandler());
    }
    tap(button());
    EXPECT_EQ(pressed, 1);
}

TEST_F(MessageBoxTest, DrawsAPanelOverTheShadedScene) {
    // Opaque green behind everything else, so the shade can be measured by how far green drops
    // from 200.
    scene->addChild(engine::ColorLayer::create({0, 200, 0, 255}), -1);
    int pressed = 0;
    show("Photo Saved!", &pressed);
    engine::Canvas canvas(640, 960);
    engine::Renderer::drawScene(canvas);
    // Canvas rows count from the top and scene y from the bottom: y = 4 reads row 955.
    auto at = [&](Vec2 p) { return canvas.colorAt(int(p.x), 960 - 1 - int(p.y)); };
    auto panel = MessageBox::instance().panelRect();
    engine::Color4B shaded = at({4, 4});
    // The scene must be darkened yet still visible, so green has a lower bound as well as an upper
    // one.
    EXPECT_LT(shaded.g, 200);
    EXPECT_GT(shaded.g, 50);
    engine::Color4B paper = at({panel.minX() + 6, panel.midY()});
    EXPECT_GT(paper.r, 240);
    EXPECT_GT(paper.g, 240);
    engine::Color4B key = at({MessageBox::instance().buttonRect().minX() + 3, button().y});
    EXPECT_GT(key.b, key.r);
}

}  // namespace

namespace {

TEST(MessageBoxEarlyTest, AskedBeforeAnySceneIsDrawnOnceOneRuns) {
    auto& director = engine::Director::instance();
    director.reset();
    host::MessageBox::instance().clear();
    int pressed = 0;
    host::Utils::sharedUtils()->messageBox("More Games", "Downloading More Games! Please try again later.", "Ok",
                                           [&] { ++pressed; });
    // Stepping without a scene must neither show the box nor lose it.
    director.step(0);
    EXPECT_EQ(host::MessageBox::instance().view(), nullptr);
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    director.step(0);
    ASSERT_NE(host::MessageBox::instance().view(), nullptr);
    EXPECT_EQ(host::MessageBox::instance().view()->getParent(), scene.get());
    EXPECT_TRUE(host::Utils::answerMessageBox());
    EXPECT_EQ(pressed, 1);
    // Lets go of the scene, so that a following test does not inherit it.
    director.reset();
}

}  // namespace
