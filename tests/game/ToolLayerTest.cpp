/*
 * Drives a tool through pick-up, drag and put-down by sending finger events to a live scene, then
 * reads the tool's state back. The fixture builds the root scene, and tool() hangs a new tool in
 * it both as a child and as a touch responder, so the finger events reach it through the root.
 * Glides and turns need time to finish, so the tests advance the clock before they check where one
 * ends. The pictures sit in a shared cache that is emptied after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/tools/ToolLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/RootScene.h"
#include "tests/support/Pictures.h"

using namespace engine;
using game::Layer;
using game::ToolLayer;
using game::ToolOptions;

namespace {

// Stands in for a bench page and draws nothing: each shadow request is kept as text such as
// "42:off", so a test can compare both the tags and their order.
class ShadowPage : public Node, public game::ToolShadowHost {
public:
    static Ptr<ShadowPage> create() { return Ptr<ShadowPage>(new ShadowPage()); }
    void toggleToolShadow(int tag, bool visible) override { calls.push_back(std::to_string(tag) + (visible ? ":on" : ":off")); }
    std::vector<std::string> calls;
};

class ToolLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::picture("tool.png", 100, 40);
        root = test::runRootScene(h);
    }
    void TearDown() override { TextureCache::instance().removeAllTextures(); }

    // Tag 42 is the number that shadow calls report. The default place {300, 300} is also where
    // the glide back must end, so tests that pass another place have to expect that one.
    Ptr<ToolLayer> tool(const ToolOptions& options = {}, Vec2 at = {300, 300}, int z = 5) {
        auto t = ToolLayer::create("tool.png", options);
        t->setPosition(at);
        root->addChild(t, z, 42);
        root->addToTouchResponders(t.get());
        return t;
    }

    // Declared before root so that it is destroyed after it, since members go in reverse order.
    test::Harness h;
    Ptr<Layer> root;
};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(ToolLayerTest, PlainToolIsDraggedAndGlidesBackWithItsPointAtTheCentre) {
    auto t = tool();
    EXPECT_EQ(t->toolPointLocal, (Vec2{50, 20}));
    // The finger lands 10 to the right of the tool's centre. That offset is kept through the drag,
    // so a finger at {420, 350} leaves the tool at {410, 350}.
    h.down({310, 300});
    expectNear(*t->toolPoint, {300, 300});
    EXPECT_EQ(t->getScale(), 1.0f);
    EXPECT_EQ(t->getNumberOfRunningActions(), 0) << "no turn without rotateOnPickUp";
    h.move({410, 350});
    h.move({420, 350});
    EXPECT_EQ(t->getPosition(), (Vec2{410, 350}));
    h.up({420, 350});
    h.advance(0.2f);
    EXPECT_EQ(t->getPosition(), (Vec2{300, 300}));
}

// One row of the tool point table. A scaleY of 0 means "not given", so a row cannot ask for a y
// scale of zero.
struct PointCase {
    const char* name;
    float rotateOnPickUp;
    float scale;
    Vec2 local;
    bool rotateLock;
    float scaleY = 0;  // when given, the tool stands squashed at (scale, scaleY) instead
};

// googletest finds this by argument lookup and prints the row's name in failures in place of the
// struct's raw bytes.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class ToolPoint : public ToolLayerTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ToolPoint, IsTheWorkingPointOfTheTurnedAndScaledTool) {
    const auto& c = GetParam();
    auto t = tool({.toolPointLocal = c.local,
                   .scaleOnPickUp = c.scaleY ? 1.0f : c.scale,
                   .rotateOnPickUp = c.rotateOnPickUp});
    // The squash is set by hand before the finger goes down, with scaleOnPickUp left at 1. The
    // expected point uses both axis scales, so a pick-up that evened them out would fail here.
    if (c.scaleY) {
        t->setScaleX(c.scale);
        t->setScaleY(c.scaleY);
    }
    const float sx = c.scale, sy = c.scaleY ? c.scaleY : c.scale;
    t->rotateLock = c.rotateLock;
    const Vec2 finger{300, 300};
    h.down(finger);
    // Worked from the formula's meaning: the finger's offset from the tool point, taken in
    // the configured pick-up frame, scaled along each axis by that axis's scale.
    const float th = -c.rotateOnPickUp * 3.14159265f / 180;
    // Read after the pick-up, when the tool is already scaled. The finger is exactly on the tool's
    // position, so p is the picture's centre {50, 20} whatever the scale or turn.
    const Vec2 p = t->convertToNodeSpace(finger);
    const Vec2 d{p.x - c.local.x, p.y - c.local.y};
    // For Turned90, d is {50, 20} and th is -90 degrees, which gives {20, -50} and a tool point of
    // {280, 350}. Squashed has no turn: d is {40, -10}, scaled to {60, -5}, so the point is {240,
    // 305}.
    const Vec2 turned{d.x * std::cos(th) - d.y * std::sin(th), d.x * std::sin(th) + d.y * std::cos(th)};
    // The tolerance is wider than the default because the float sine and cosine of a right angle
    // are not exact.
    expectNear(*t->toolPoint, {finger.x - turned.x * sx, finger.y - turned.y * sy}, 1e-2f);
    h.advance(0.2f);
    // A locked tool is turned by its treatment alone: the pick-up leaves its angle alone.
    EXPECT_EQ(t->getRotation(), c.rotateLock ? 0 : c.rotateOnPickUp);
}

// The lambda turns each row's name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ToolPoint,
                         ::testing::Values(PointCase{"Centre", 0, 1, {50, 20}, false},
                                           PointCase{"Corner", 0, 1, {0, 0}, false},
                                           PointCase{"OutsideScaled", 0, 1.5f, {-10, 60}, false},
                                           PointCase{"Turned90", 90, 1, {0, 0}, false},
                                           PointCase{"Turned90Scaled", 90, 1.1f, {80, 10}, false},
                                           PointCase{"LockedStillUsesTheAngle", 90, 1, {0, 0}, true},
                                           PointCase{"Squashed", 0, 1.5f, {10, 30}, false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolLayerTest, CornerPointKeepsItsOffsetFromTheFingerWhileDragged) {
    auto t = tool({.toolPointLocal = Vec2{0, 0}});
    h.down({300, 300});
    // The finger is on the centre, 50 right of and 20 above the picture's corner, so the point is
    // {300 - 50, 300 - 20}.
    expectNear(*t->toolPoint, {250, 280});
    h.move({350, 320});
    h.move({360, 330});
    // Moves see the tool where the previous event left it.
    expectNear(*t->toolPoint, {300, 300});
    // The lift comes at the same place as the last move, but by now the tool has followed to {360,
    // 330}, so its corner is at {310, 310}.
    h.up({360, 330});
    expectNear(*t->toolPoint, {310, 310});
}

TEST_F(ToolLayerTest, PickUpRaisesZAndScalesAtOncePutDownRestoresBeforeEndedActions) {
    // Stands above the tool at rest, 7 against 5, so the tool can only come last among the
    // children if the pick-up raises it. It is far enough away not to take the finger.
    auto other = tool({}, {600, 600}, 7);
    auto t = tool({.scaleOnPickUp = 1.1f}, {300, 300}, 5);
    int zSeenAtEnd = -1;
    float scaleSeenAtBegin = 0;
    t->addTouchBeganAction([&](ToolLayer* self, Vec2) { scaleSeenAtBegin = self->getScale(); });
    t->addTouchEndedAction([&](ToolLayer* self, Vec2) { zSeenAtEnd = self->getLocalZOrder(); });
    h.down({300, 300});
    EXPECT_EQ(t->getLocalZOrder(), game::TOOL_MAX_ZORDER);
    EXPECT_EQ(root->getChildren().back(), t) << "held tool draws above the others";
    EXPECT_NEAR(scaleSeenAtBegin, 1.1f, 1e-6);
    h.up({300, 300});
    // The ended action itself read this value, so the old z was back before the action ran. The
    // scale is different: it glides, is still above 1 after 0.1 s and is exactly 1 after 0.2 s.
    EXPECT_EQ(zSeenAtEnd, 5);
    h.advance(0.1f);
    EXPECT_GT(t->getScale(), 1.0f);
    h.advance(0.1f);
    EXPECT_EQ(t->getScale(), 1.0f);
    EXPECT_EQ(t->getRotation(), 0);
}

TEST_F(ToolLayerTest, LockedToolKeepsTheAngleItsTreatmentGivesIt) {
    // As the syringe: it turns itself at pick-up and back when its treatment says so.
    auto t = tool({.rotateOnPickUp = 90});
    t->rotateLock = true;
    // Only this action turns the tool. The pick-up and the put-down must both leave the angle
    // alone while rotateLock is set.
    t->addTouchBeganAction([](ToolLayer* self, Vec2) { self->setRotation(90); });
    h.down({300, 300});
    h.advance(0.3f);
    EXPECT_EQ(t->getRotation(), 90);
    h.up({300, 300});
    h.advance(0.3f);
    EXPECT_EQ(t->getRotation(), 90) << "no swing back to 0 at put-down";
    EXPECT_EQ(t->getScale(), 1.0f);
}

TEST_F(ToolLayerTest, ActionsRunInTheOrderAddedAndTwiceWhenAddedTwice) {
    auto t = tool();
    std::vector<std::string> order;
    auto a = [&](ToolLayer*, Vec2) { order.push_back("a"); };
    t->addTouchBeganAction(a);
    t->addTouchBeganAction([&](ToolLayer*, Vec2) { order.push_back("b"); });
    t->addTouchBeganAction(a);
    h.down({300, 300});
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(ToolLayerTest, BenchShadowHiddenWhileHeld) {
    auto page = ShadowPage::create();
    root->addChild(page);
    auto t = tool();
    t->benchParent = page.get();
    // The tool has to tell benchParent at both ends of the touch, with its own tag, once each and
    // in this order.
    h.down({300, 300});
    h.up({300, 300});
    EXPECT_EQ(page->calls, (std::vector<std::string>{"42:off", "42:on"}));
}

TEST_F(ToolLayerTest, DropFromCodeThenTheRealLiftRunsThePutDownTwice) {
    auto t = tool();
    int ended = 0;
    t->addTouchEndedAction([&](ToolLayer*, Vec2) { ++ended; });
    h.down({300, 300});
    h.move({400, 400});
    h.move({410, 400});
    // With both flags off the tool ignores the finger and stays where the last move left it, while
    // the touch itself goes on.
    t->moveOnTouch = false;
    t->restoreOnTouchEnded = false;
    h.move({500, 500});
    EXPECT_EQ(t->getPosition(), (Vec2{410, 400})) << "held still";
    t->moveOnTouch = true;
    t->restoreOnTouchEnded = true;
    // Called directly, past the root, so the root still holds the touch and will deliver the real
    // lift later. Ended actions must therefore bear running twice for one touch.
    t->onTouchEnded({410, 400});
    EXPECT_EQ(ended, 1);
    h.advance(0.25f);
    EXPECT_EQ(t->getPosition(), (Vec2{300, 300}));
    h.up({500, 500});
    EXPECT_EQ(ended, 2);
}

TEST_F(ToolLayerTest, ToolThatCannotBePickedUpStaysButRunsItsChains) {
    auto t = tool({.canPickUp = false});
    std::vector<std::string> seen;
    t->addTouchBeganAction([&](ToolLayer* s, Vec2) { seen.push_back("began z" + std::to_string(s->getLocalZOrder())); });
    t->addTouchMovedAction([&](ToolLayer*, Vec2) { seen.push_back("moved"); });
    t->addTouchEndedAction([&](ToolLayer*, Vec2) { seen.push_back("ended"); });
    h.drag({300, 300}, {400, 300}, 0.05f);
    EXPECT_EQ(t->getPosition(), (Vec2{300, 300}));
    // canPickUp stops the tool from following the finger but not the rise in z: it was added at 5
    // and the began action already sees the raised value.
    EXPECT_EQ(seen.front(), "began z100860");
    EXPECT_EQ(seen.back(), "ended");
}

TEST_F(ToolLayerTest, PickUpStatePictureWhileHeld) {
    test::picture("tool-up.png", 60, 60);
    // The state name here must match the one given to setStateSprite, since the name is what links
    // the pick-up to its picture.
    auto t = tool({.spriteStateOnPickUp = std::string("pickup")});
    t->setStateSprite("tool-up.png", "pickup");
    h.down({300, 300});
    EXPECT_TRUE(t->pickupSprite()->isVisible());
    EXPECT_FALSE(t->normalSprite()->isVisible());
    h.up({300, 300});
    EXPECT_TRUE(t->normalSprite()->isVisible());
}

}  // namespace
