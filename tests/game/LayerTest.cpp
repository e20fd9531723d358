/*
 * Drives touches through a tree of layers and checks which layer hears them and in what order.
 * Most tests register responders on a root layer, send events through the harness or straight to
 * the root's onTouch, and compare a shared list of "name:event" strings with the expected
 * sequence. The layer chosen at "began" owns the touch: its priority is raised to the top until
 * the end and then put back, wherever the finger goes meanwhile. Further tests cover what disturbs
 * this, such as lost ends, refusals, removal and the application in the background, and also safe
 * actions and life-cycle hooks. The interception and platform flags are global, so they are set
 * per test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "game/framework/Layer.h"
#include "tests/support/Harness.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::Layer;

namespace {

// A root layer on a running scene with responders placed by their corners.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::runRootScene(h);
    }

    // Places a layer by its lower corner and size, and makes `parent`, or the root if none is
    // given, both its parent in the tree and its touch dispatcher. The name is set before
    // record(), which copies it.
    Ptr<Layer> responder(const std::string& name, Rect box, int priority, Layer* parent = nullptr) {
        auto l = Layer::create();
        l->setName(name);
        l->setContentSize(box.size);
        l->setPosition(box.origin);
        (parent ? parent : root.get())->addChild(l);
        l->setTouchPriority(priority);
        (parent ? parent : root.get())->addToTouchResponders(l.get());
        record(l.get());
        return l;
    }

    // Writes each event of `l` to the shared list. The name is copied when this runs, so setName()
    // has to come first, as the tests that record the root do. A test may replace single handlers
    // afterwards and keep the rest.
    void record(Layer* l) {
        std::string name = l->getName();
        l->touchBeganHandler = [this, name](Layer*, Vec2) -> std::optional<bool> {
            events.push_back(name + ":began");
            // No value means that the handler leaves the decision to the layer, which then accepts
            // the touch.
            return std::nullopt;
        };
        l->touchMovedHandler = [this, name](Layer*, Vec2) { events.push_back(name + ":moved"); };
        l->touchEndedHandler = [this, name](Layer*, Vec2) { events.push_back(name + ":ended"); };
        l->tapHandler = [this, name](Layer*) { events.push_back(name + ":tap"); };
    }

    // The dispatcher's order, with the first to be tried in front.
    std::vector<std::string> namesOf(Layer* dispatcher) {
        std::vector<std::string> out;
        for (Layer* l : dispatcher->getTouchResponders()) out.push_back(l->getName());
        return out;
    }

    // Declared before the root and therefore destroyed after it, so the harness outlives the
    // fixture's hold on the layer tree.
    test::Harness h;
    Ptr<Layer> root;
    std::vector<std::string> events;
};

TEST_F(LayerTest, EmptyResponderListHandlesTouchItself) {
    root->setName("root");
    record(root.get());
    EXPECT_TRUE(h.down({5, 5}));
    h.move({6, 6});
    h.up({6, 6});
    // One release gives two events, "ended" and then "tap", and the move before it does not
    // suppress the tap.
    EXPECT_EQ(events, (std::vector<std::string>{"root:began", "root:moved", "root:ended", "root:tap"}));
}

TEST_F(LayerTest, HighestPriorityHitOwnsTheWholeTouch) {
    auto high = responder("high", {0, 0, 100, 100}, 5);
    auto low = responder("low", {50, 0, 100, 100}, 3);
    // x = 75 lies in both boxes, 0 to 100 and 50 to 150, so priority decides: 5 beats 3.
    h.down({75, 50});
    EXPECT_EQ(high->getTouchPriority(), Layer::MAX_TOUCH_PRIORITY);
    h.move({140, 50});  // only low is under the finger now
    h.up({140, 50});
    EXPECT_EQ(events, (std::vector<std::string>{"high:began", "high:moved", "high:ended", "high:tap"}));
    // The raise to the top priority is temporary. The old value must come back at the end, or the
    // list would stay sorted by a touch that is over.
    EXPECT_EQ(high->getTouchPriority(), 5);
    EXPECT_EQ(namesOf(root.get()), (std::vector<std::string>{"high", "low"}));
}

TEST_F(LayerTest, TouchThatHitNoResponderStaysWithTheDispatcher) {
    root->setName("root");
    record(root.get());
    auto a = responder("a", {100, 100, 50, 50}, 1);
    h.down({10, 10});
    // This point is inside "a", but the owner was settled at "began", so "a" hears nothing.
    h.move({120, 120});
    h.up({120, 120});
    EXPECT_EQ(events, (std::vector<std::string>{"root:began", "root:moved", "root:ended", "root:tap"}));
}

// At equal priority the later registration comes first: a and b at 2 and c at 1 give b, a, c.
// Setting a to the 2 it already has must not move it ahead of b, while a real change, c to 9, does
// sort the list again.
TEST_F(LayerTest, EqualPriorityNewestFirstAndEqualSetDoesNotResort) {
    auto a = responder("a", {0, 0, 10, 10}, 2);
    auto b = responder("b", {0, 0, 10, 10}, 2);
    auto c = responder("c", {0, 0, 10, 10}, 1);
    EXPECT_EQ(namesOf(root.get()), (std::vector<std::string>{"b", "a", "c"}));
    a->setTouchPriority(2);
    EXPECT_EQ(namesOf(root.get()), (std::vector<std::string>{"b", "a", "c"}));
    c->setTouchPriority(9);
    EXPECT_EQ(namesOf(root.get()), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(LayerTest, SecondFingerIsRefusedAndFirstGoesOn) {
    auto a = responder("a", {0, 0, 100, 100}, 1);
    EXPECT_TRUE(h.down({10, 10}, 0));
    // The last argument is the finger. While finger 0 holds the touch, finger 1 is refused, and
    // its move and release leave no event: there is no "a:moved", and the one "a:ended" belongs to
    // finger 0.
    EXPECT_FALSE(h.down({20, 20}, 1));
    h.move({30, 30}, 1);
    h.up({30, 30}, 1);
    h.up({10, 10}, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"a:began", "a:ended", "a:tap"}));
}

TEST_F(LayerTest, EndWithNoTouchInProgressIsAnsweredAndChangesNothing) {
    auto a = responder("a", {0, 0, 100, 100}, 1);
    Layer::setGlobalTouchIntercepted(true);
    // A stray end or cancel is answered with true but reaches no handler. It also leaves the
    // interception flag set, since only a "began" uses the flag up.
    EXPECT_TRUE(root->onTouch(TouchEventType::Ended, {10, 10}));
    EXPECT_TRUE(root->onTouch(TouchEventType::Cancelled, {10, 10}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Layer::GLOBAL_TOUCH_INTERCEPTED);
    // The flag is shared by the whole Layer class, so the test clears it by hand.
    Layer::setGlobalTouchIntercepted(false);
}

TEST_F(LayerTest, InterceptedFlagWithNoPendingTouchIsClearedByTheNextBegan) {
    auto a = responder("a", {0, 0, 100, 100}, 1);
    Layer::setGlobalTouchIntercepted(true);
    h.down({10, 10});
    EXPECT_FALSE(Layer::GLOBAL_TOUCH_INTERCEPTED);
    EXPECT_EQ(events, (std::vector<std::string>{"a:began"}));
}

// A "began" that finds the flag set while an older touch is pending closes that touch first. "a"
// gets its end and tap at the new point (250, 50), though it lies outside its box, and gets its
// priority 1 back; then "b" takes the new touch.
TEST_F(LayerTest, InterceptedFlagEndsThePendingTouchAtTheNewPointFirst) {
    auto a = responder("a", {0, 0, 100, 100}, 1);
    auto b = responder("b", {200, 0, 100, 100}, 1);
    std::vector<Vec2> endedAt;
    // Replaces only the recorded "ended" handler, so that the point is kept as well; began and tap
    // still come from record().
    a->touchEndedHandler = [&](Layer*, Vec2 p) { events.push_back("a:ended"); endedAt.push_back(p); };
    root->onTouch(TouchEventType::Began, {10, 10});  // its end never arrives
    Layer::setGlobalTouchIntercepted(true);
    EXPECT_TRUE(root->onTouch(TouchEventType::Began, {250, 50}));
    EXPECT_EQ(events, (std::vector<std::string>{"a:began", "a:ended", "a:tap", "b:began"}));
    EXPECT_EQ(endedAt.at(0), (Vec2{250, 50}));
    EXPECT_EQ(a->getTouchPriority(), 1);
    EXPECT_EQ(b->getTouchPriority(), Layer::MAX_TOUCH_PRIORITY);
}

TEST_F(LayerTest, CancelledRunsEndedHandlerThenTap) {
    root->setName("root");
    record(root.get());
    h.down({5, 5});
    h.touch(TouchEventType::Cancelled, {5, 5});
    // A cancelled touch is not told apart from a finished one: the tap handler runs too. A handler
    // that must not act on a cancel can't rely on the tap alone.
    EXPECT_EQ(events, (std::vector<std::string>{"root:began", "root:ended", "root:tap"}));
    EXPECT_FALSE(root->hasTouchBegun());
}

TEST_F(LayerTest, TouchThroughTransparentIsHitOnlyWhereAResponderIs) {
    auto panel = responder("panel", {0, 0, 300, 300}, 5);
    // The panel's 5 would beat the 1 of "below", but with this flag the panel counts as hit only
    // where one of its own responders is.
    panel->touchThroughTransparent = true;
    auto below = responder("below", {0, 0, 300, 300}, 1);
    h.tap({150, 150});
    EXPECT_EQ(events.front(), "below:began") << "an empty see-through panel is never hit";
    events.clear();
    // The button is registered on the panel, so its priority 1 competes only inside it. Toward the
    // root the panel's 5 counts, and the button wins over "below", which also has 1. The point
    // (20, 20) is inside the button's box, 10 to 60.
    auto button = responder("button", {10, 10, 50, 50}, 1, panel.get());
    h.tap({20, 20});
    EXPECT_EQ(events.front(), "button:began");
}

TEST_F(LayerTest, ResponderSwitchedOffInItsBeganStillGetsTheRestOfTheTouch) {
    auto a = responder("a", {0, 0, 100, 100}, 1);
    a->touchBeganHandler = [&](Layer* self, Vec2) -> std::optional<bool> {
        // Visibility and the enabled flag count when a touch looks for its owner. They are not
        // asked again for the moves and the end, so a handler may switch its layer off and still
        // finish its work.
        self->isTouchEnabled = false;
        self->setVisible(false);
        events.push_back("a:began");
        return true;
    };
    h.down({10, 10});
    h.move({500, 500});
    h.up({500, 500});
    EXPECT_EQ(events, (std::vector<std::string>{"a:began", "a:moved", "a:ended", "a:tap"}));
}

TEST_F(LayerTest, RefusedBeganByACapturedResponderLeavesNothingStuck) {
    auto a = responder("a", {0, 0, 100, 100}, 4);
    // The refusal comes after the layer was captured, so the capture must be undone: its priority
    // returns to 4 and the root holds no touch. Otherwise the next "began" would look like a
    // second finger.
    a->touchBeganHandler = [](Layer*, Vec2) -> std::optional<bool> { return false; };
    EXPECT_FALSE(h.down({10, 10}));
    EXPECT_EQ(a->getTouchPriority(), 4);
    EXPECT_FALSE(root->hasTouchBegun());
    a->touchBeganHandler = nullptr;
    EXPECT_TRUE(h.down({10, 10})) << "the next touch is served";
}

// The order of events matters: the first touch raises 7 to the top, and the removal makes "a" miss
// the end that would restore it. When the second touch captures "a", it must not save the top
// value as the old priority, or 7 would be lost for good.
TEST_F(LayerTest, MemberAlreadyAtTopPriorityKeepsItsRealOldPriority) {
    auto a = responder("a", {0, 0, 100, 100}, 7);
    // It handles every event itself and accepts it, as a scroll list does.
    a->onTouch = [&](TouchEventType type, Vec2) {
        events.push_back("a:" + std::string(toString(type)));
        return true;
    };
    // Taken out of the list while it owns a touch, it misses that touch's end and still holds
    // the top priority when it is registered again.
    h.down({10, 10});
    root->removeFromTouchResponders(a.get());
    h.up({10, 10});
    root->addToTouchResponders(a.get());
    ASSERT_EQ(a->getTouchPriority(), Layer::MAX_TOUCH_PRIORITY);
    h.down({10, 10});  // the next "began" finds it there
    h.up({10, 10});
    // Two begans but one ended: the first touch ended while "a" was out of the list.
    EXPECT_EQ(events, (std::vector<std::string>{"a:began", "a:began", "a:ended"}));
    EXPECT_EQ(a->getTouchPriority(), 7) << "its real priority comes back, not the top one";
}

TEST_F(LayerTest, CapturedResponderIsKeptAliveUntilItsTouchEnds) {
    Weak<Layer> weak;
    {
        auto a = responder("a", {0, 0, 100, 100}, 1);
        weak = a;
        // The handler uses `self` and captures nothing. A captured Ptr would keep the layer alive
        // and hide what is tested. Once it leaves its parent and the block above has ended, only
        // the touch in progress still holds it.
        a->touchBeganHandler = [](Layer* self, Vec2) -> std::optional<bool> {
            self->removeFromParent();
            return true;
        };
    }
    h.down({10, 10});
    EXPECT_FALSE(weak.expired());
    h.up({10, 10});
    EXPECT_TRUE(weak.expired());
}

// Registration does not own the layer: leaving the parent and the block destroys it, and its entry
// must go as well. With the list empty, the root serves the touch itself.
TEST_F(LayerTest, DestroyedResponderLeavesTheList) {
    {
        auto a = responder("a", {0, 0, 100, 100}, 1);
        a->removeFromParent();
    }
    EXPECT_TRUE(root->getTouchResponders().empty());
    EXPECT_TRUE(h.down({10, 10}));
}

TEST_F(LayerTest, AndroidBackgroundDiscardsEveryEventWithALogLine) {
    G::isAndroid = true;
    G::isBackground = true;
    auto a = responder("a", {0, 0, 100, 100}, 1);
    // The events go straight to the root's onTouch. Both are answered with false before a handler
    // runs or a touch begins, and each writes its own log line, hence the count of 2.
    EXPECT_FALSE(root->onTouch(TouchEventType::Began, {10, 10}));
    EXPECT_FALSE(root->onTouch(TouchEventType::Ended, {10, 10}));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(root->hasTouchBegun());
    EXPECT_EQ(std::count(h.logs().begin(), h.logs().end(),
                         "++++++ discard touch events when application is in background ++++++"), 2);
}

struct BackgroundCase {
    const char* name;
    G::Target target;
    bool background;
};

// Adds a parameter to LayerTest, so the root, the recorder and the helpers work here as in the
// tests above.
class LayerBackgroundTest : public LayerTest, public ::testing::WithParamInterface<BackgroundCase> {};

// Only Android drops the touches that come while the application is in the background.
TEST_P(LayerBackgroundTest, TouchIsServedUnlessAndroidIsInTheBackground) {
    const auto& c = GetParam();
    // Both flags are needed to drop a touch. Each case sets at most one of them: the two in the
    // background are not Android, and the Android one is in the foreground.
    G::isAndroid = c.target == G::Target::Android;
    G::isBackground = c.background;
    auto a = responder("a", {0, 0, 100, 100}, 1);
    EXPECT_TRUE(h.down({10, 10}));
    h.up({10, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"a:began", "a:ended", "a:tap"}));
    EXPECT_FALSE(h.logged("discard touch events"));
}

INSTANTIATE_TEST_SUITE_P(Platforms, LayerBackgroundTest,
                         ::testing::Values(BackgroundCase{"IPhoneInTheBackground", G::Target::IPhone, true},
                                           BackgroundCase{"DesktopInTheBackground", G::Target::DesktopPlayer, true},
                                           BackgroundCase{"AndroidInTheForeground", G::Target::Android, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, LayerTakenOutOfTheRespondersIsNoLongerHit) {
    root->setName("root");
    record(root.get());
    auto a = responder("a", {0, 0, 100, 100}, 1);
    // Removal clears the dispatcher as well as the list entry, although "a" is still a child of
    // the root. That is why setting isTouchEnabled by hand does not bring it back; it has to be
    // registered again.
    root->removeFromTouchResponders(a.get());
    EXPECT_FALSE(a->touchHit({10, 10}));
    EXPECT_EQ(a->getTouchDispatcher(), nullptr);
    h.tap({10, 10});
    // Switched on again by hand, it is still out of the touch tree.
    a->isTouchEnabled = true;
    h.tap({10, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"root:began", "root:ended", "root:tap", "root:began", "root:ended",
                                                "root:tap"}));
}

// A responder that another scene took over (a model handed to the next scene) takes no new
// touch from its old dispatcher, nor the moves of the touch it held; it still hears the end.
TEST_F(LayerTest, AResponderMovedIntoAnotherSceneTakesNoTouchButHearsTheEndOfItsOwn) {
    root->setName("root");
    record(root.get());
    auto a = responder("a", {0, 0, 100, 100}, 1);
    auto next = Scene::create();
    h.down({10, 10});
    // The layer changes scene while it owns a touch. The move is dropped, so no "a:moved" appears,
    // but the end and tap still arrive, which lets the layer finish what it began. The later tap
    // at the same place goes to the root.
    a->removeFromParent(false);
    next->addChild(a);
    h.move({20, 20});
    h.up({20, 20});
    h.tap({10, 10});
    EXPECT_EQ(events,
              (std::vector<std::string>{"a:began", "a:ended", "a:tap", "root:began", "root:ended", "root:tap"}));
}

// onTouch is a replaceable member: the harness reaches whatever is stored there, here a refusal,
// and restoreOnTouch() puts the layer's own dispatching back.
TEST_F(LayerTest, ReplacedOnTouchIsCalledAndCanBePutBack) {
    root->onTouch = [](TouchEventType, Vec2) { return false; };
    EXPECT_FALSE(h.down({10, 10}));
    root->restoreOnTouch();
    EXPECT_TRUE(h.down({10, 10}));
}

TEST_F(LayerTest, RunActionSafeRestoresTheFlagAndReentryKeepsTheFirstSave) {
    auto a = responder("a", {0, 0, 100, 100}, 1);
    a->runActionSafe(DelayTime::create(0.2f));
    // The flag goes off when the action first runs, not at the call, so a step is needed before it
    // can be seen. For the same reason it reads true again right after the second call.
    h.step(0.01f);
    EXPECT_FALSE(a->isTouchEnabled);
    EXPECT_FALSE(a->touchHit({10, 10}));
    a->runActionSafe(DelayTime::create(0.2f));  // stops the first, puts back true, saves true again
    EXPECT_TRUE(a->isTouchEnabled);
    h.step(0.01f);
    EXPECT_FALSE(a->isTouchEnabled);
    h.step(0.3f);
    EXPECT_TRUE(a->isTouchEnabled);
    EXPECT_EQ(a->getSafeAction(), nullptr);
    // A finished safe action is forgotten: a later one does not touch the flag first.
    a->isTouchEnabled = false;
    a->runActionSafe(DelayTime::create(0.1f));
    EXPECT_FALSE(a->isTouchEnabled);
    h.step(0.2f);
    EXPECT_FALSE(a->isTouchEnabled);
}

// The hooks are plain members looked up when they run, so they can be set after create(). The root
// is already on a running scene, so addChild() fires both enter hooks at once, and
// removeFromParent() fires the two exit hooks and then the cleanup.
TEST_F(LayerTest, HooksReplacedAfterCreateAreTheOnesThatRun) {
    auto l = Layer::create();
    std::vector<std::string> got;
    l->onEnter = [&] { got.push_back("enter"); };
    l->onEnterTransitionFinish = [&] { got.push_back("enterDone"); };
    l->onExitTransitionStart = [&] { got.push_back("exitStart"); };
    l->onExit = [&] { got.push_back("exit"); };
    l->onCleanup = [&] { got.push_back("cleanup"); };
    root->addChild(l);
    l->removeFromParent();
    EXPECT_EQ(got, (std::vector<std::string>{"enter", "enterDone", "exitStart", "exit", "cleanup"}));
}

}  // namespace

namespace {

// A responder two dispatchers deep (a tool registered on a bench page) owns its touch
// however far a single move jumps.
TEST_F(LayerTest, NestedOwnerGetsAMoveThatJumpsFarOutsideIt) {
    auto bench = responder("bench", {0, 0, 640, 300}, 3);
    auto page = Layer::create();
    page->setName("page");
    bench->addChild(page);
    page->setTouchPriority(2);
    // The touch travels from the root through bench and page to the tool, each registered on the
    // one before, whatever the drawing tree looks like.
    bench->addToTouchResponders(page.get());
    auto tool = Layer::create();
    tool->setName("tool");
    tool->setContentSize({40, 40});
    tool->setPosition(100, 100);
    bench->addChild(tool);  // drawn by the bench, dispatched by the page
    page->addToTouchResponders(tool.get());
    record(tool.get());
    h.down({110, 110});
    // This point is outside the tool's box, 100 to 140 each way, and above the bench, which is 300
    // high. Each dispatcher on the way must keep its owner without a new hit test, or the tool
    // would miss the move and the end.
    h.move({600, 1000});
    h.up({600, 1000});
    // The bench is recorded too, by responder(), yet it has no events here: a layer that passes a
    // touch on does not run its own handlers.
    EXPECT_EQ(events, (std::vector<std::string>{"tool:began", "tool:moved", "tool:ended", "tool:tap"}));
}

}  // namespace
