#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/ScrollLayer.h"
#include "game/framework/SpriteLayer.h"
#include "tests/support/Harness.h"

using namespace engine;
using game::Layer;
using game::ScrollLayer;

namespace {

constexpr float kViewWidth = 300, kViewHeight = 400;

// A running scene whose root holds one scroll layer, 300 x 400, in the middle of the screen.
// Items are placed in the container by their bottom-left corner and record what they get.
struct ListRig {
    explicit ListRig(G::DeviceClass device = G::DeviceClass::TallPhone) : h(test::DeviceSetup{.device = device}) {
        scene = Scene::create();
        root = Layer::create();
        scene->addChild(root);
        root->enableTouchDispatching(true);
        Size win = Director::instance().getWinSize();
        scroll = ScrollLayer::create();
        scroll->setContentSize({kViewWidth, kViewHeight});
        scroll->paginated = false;
        scroll->direction = game::SCROLL_DIRECTION_VERTICAL;
        scroll->setupScroll();
        scroll->setPosition(win.width / 2, win.height / 2);
        root->addChild(scroll);
        root->addToTouchResponders(scroll.get());
        viewOrigin = {win.width / 2 - kViewWidth / 2, win.height / 2 - kViewHeight / 2};
        h.run(scene);
    }

    // A list of the given height with its top at the top of the view.
    void fill(float height) {
        scroll->container->setContentSize({kViewWidth, height});
        scroll->scrollView->setContentOffset({0, kViewHeight - height});
    }

    template <class T = Layer>
    Ptr<T> item(const std::string& name, Rect box, int priority = 0) {
        Ptr<T> l;
        if constexpr (std::is_same_v<T, game::SpriteLayer>) {
            l = game::SpriteLayer::create(box.size.width, box.size.height);
            l->setPosition(box.midX(), box.midY());
        } else {
            l = Layer::create();
            l->setContentSize(box.size);
            l->setPosition(box.origin);
        }
        scroll->container->addChild(l);
        l->setTouchPriority(priority);
        scroll->container->addToTouchResponders(l.get());
        l->touchBeganHandler = [this, name](Layer*, Vec2 p) -> std::optional<bool> {
            events.push_back(name + ":began@" + at(p));
            return std::nullopt;
        };
        l->touchMovedHandler = [this, name](Layer*, Vec2 p) { events.push_back(name + ":moved@" + at(p)); };
        l->touchEndedHandler = [this, name](Layer*, Vec2 p) { events.push_back(name + ":ended@" + at(p)); };
        return l;
    }

    static std::string at(Vec2 p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f,%.1f", p.x, p.y);
        return buf;
    }
    // A point of the container in world points, at the current offset.
    Vec2 world(Vec2 inContainer) const { return viewOrigin + offsetVec() + inContainer; }
    Vec2 offsetVec() const { return scroll->scrollView->getContentOffset(); }
    float offset() const { return offsetVec().y; }

    test::Harness h;
    Ptr<Scene> scene;
    Ptr<Layer> root;
    Ptr<ScrollLayer> scroll;
    Vec2 viewOrigin;
    std::vector<std::string> events;
};

bool isDimmed(Layer* l) { return !(l->getColor() == Color3B{}); }

// --- tap or scroll --------------------------------------------------------------------------

TEST(ScrollLayerTest, ShortTouchOnAnItemTapsItAtTheReleasePoint) {
    struct Case {
        G::DeviceClass device;
        float travel;  // downwards, along the axis
        bool taps;
        float back = 0;  // then upwards again
    };
    const Case cases[] = {
        {G::DeviceClass::TallPhone, 15, true},
        {G::DeviceClass::TallPhone, 25, false},
        {G::DeviceClass::SmallPhone, 20, true},
        {G::DeviceClass::Tablet, 25, true},
        {G::DeviceClass::Tablet, 30, true},
        {G::DeviceClass::Tablet, 35, false},
        // The travel is summed over the moves: back where it began, it has still scrolled 30.
        {G::DeviceClass::TallPhone, 15, false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "device " << static_cast<int>(c.device) << ", travel " << c.travel
                                          << ", back " << c.back);
        ListRig r(c.device);
        r.fill(1000);
        auto a = r.item("a", {0, 800, 300, 100});
        Vec2 start = r.world({150, 850});
        Vec2 end = start + Vec2{3, c.back - c.travel};
        r.h.down(start);
        EXPECT_TRUE(isDimmed(a.get()));
        // In five steps, sideways a little: travel across does not matter.
        for (int i = 1; i <= 5; ++i) r.h.move(start + Vec2{3.0f * i / 5, -c.travel * i / 5});
        for (int i = 1; i <= 5; ++i) r.h.move(start + Vec2{3, c.back * i / 5 - c.travel});
        EXPECT_NEAR(r.offset(), -600 - c.travel + c.back, 0.01);  // the list followed
        r.h.up(end);
        EXPECT_FALSE(isDimmed(a.get()));
        std::vector<std::string> expected;
        if (c.taps) expected = {"a:began@" + ListRig::at(end), "a:ended@" + ListRig::at(end)};
        EXPECT_EQ(r.events, expected);
        r.h.advance(0.3f);
        EXPECT_NEAR(r.offset(), -600, 0.01);
    }
}

TEST(ScrollLayerTest, ThresholdsFollowTheDeviceClass) {
    {
        ListRig phone(G::DeviceClass::TallPhone);
        EXPECT_EQ(game::SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD(), 20);
    }
    {
        ListRig tablet(G::DeviceClass::Tablet);
        EXPECT_EQ(game::SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD(), 30);
    }
    {
        ListRig android(G::DeviceClass::Tablet);
        G::isAndroid = true;  // Android always takes the phone value
        EXPECT_EQ(game::SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD(), 20);
    }
}

TEST(ScrollLayerTest, FirstMoveNeedsMoreThanFivePoints) {
    struct Case {
        std::vector<float> moves;  // finger y relative to the start, one move each
        std::vector<float> offsets;  // offset relative to the start after each move
    };
    const Case cases[] = {
        {{4, 6}, {0, 6}},
        {{4, 2}, {0, 0}},
        {{6, 2, -3}, {6, 2, -3}},  // once moving, every move scrolls
        {{-5, -6}, {0, -6}},
    };
    for (const Case& c : cases) {
        ListRig r;
        r.fill(1000);
        r.scroll->scrollView->setContentOffset({0, -300});
        Vec2 start = r.viewOrigin + Vec2{150, 200};
        r.h.down(start);
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            r.h.move(start + Vec2{0, c.moves[i]});
            EXPECT_NEAR(r.offset(), -300 + c.offsets[i], 0.01) << "move " << i;
        }
        r.h.up(start + Vec2{0, c.moves.back()});
    }
}

// --- ends of the list -----------------------------------------------------------------------

TEST(ScrollLayerTest, PullIsLimitedAndSpringsBack) {
    struct Case {
        const char* name;
        float listHeight;
        float startOffset;
        std::vector<float> moves;    // finger y relative to the start
        std::vector<float> offsets;  // absolute offset after each move
        float restsAt;
        float halfway;  // offset 0.1 s after the release (the bounce is steady)
    };
    const Case cases[] = {
        // Down past the top end: follows to 300 points past it, then stays.
        {"down past top", 1000, -600, {-100, -200, -300, -350, -400}, {-700, -800, -900, -900, -900}, -600, -750},
        // Up past the bottom end: follows to 300 points past offset 0.
        {"up past bottom", 1000, -600, {300, 600, 900, 950}, {-300, 0, 300, 300}, 0, 150},
        // A list shorter than the view comes back with its top at the top of the view.
        {"short list up", 200, 200, {50, 100, 150}, {250, 300, 300}, 200, 250},
        {"short list down", 200, 200, {-100, -300, -400}, {100, -100, -100}, 200, 50},
        // Within the ends nothing springs back.
        {"inside", 1000, -300, {-100, 100}, {-400, -200}, -200, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListRig r;
        r.fill(c.listHeight);
        r.scroll->scrollView->setContentOffset({0, c.startOffset});
        Vec2 start = r.viewOrigin + Vec2{150, 200};
        r.h.down(start);
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            r.h.move(start + Vec2{0, c.moves[i]});
            EXPECT_NEAR(r.offset(), c.offsets[i], 0.01) << "move " << i;
        }
        r.h.up(start + Vec2{0, c.moves.back()});
        r.h.advance(0.1f);
        EXPECT_NEAR(r.offset(), c.halfway, 1.0);
        r.h.advance(0.1f);
        EXPECT_NEAR(r.offset(), c.restsAt, 0.01);
        r.h.advance(0.5f);
        EXPECT_NEAR(r.offset(), c.restsAt, 0.01);
    }
}

TEST(ScrollLayerTest, EmptyListOnlyFollowsAndSpringsBack) {
    ListRig r;
    EXPECT_FALSE(r.scroll->hasContainerItemTouched());
    EXPECT_NEAR(r.offset(), 0, 0.01);  // the container has the view's size
    Vec2 start = r.viewOrigin + Vec2{150, 200};
    r.h.down(start);
    r.h.move(start + Vec2{40, -3});  // sideways: nothing to hand over to
    r.h.move(start + Vec2{60, -50});
    EXPECT_NEAR(r.offset(), -50, 0.01);
    EXPECT_FALSE(r.scroll->containerTouched);
    EXPECT_FALSE(r.scroll->container->hasTouchBegun());
    r.h.up(start + Vec2{60, -50});
    r.h.advance(0.25f);
    EXPECT_NEAR(r.offset(), 0, 0.01);
    EXPECT_FALSE(r.scroll->hasContainerItemTouched());
}

// --- hand-over ------------------------------------------------------------------------------

TEST(ScrollLayerTest, SidewaysDragIsHandedToTheFirstItemOnItsWay) {
    // The drag goes 40 points right and 3 up in one move; its samples lie at 0, 1/3, 2/3 and
    // the whole way. The item's left edge decides which sample meets it first.
    struct Case {
        float itemLeft;                 // relative to the start of the drag
        std::optional<float> sampleAt;  // share of the way where the item gets "began"
    };
    const Case cases[] = {{10, 1.0f / 3}, {20, 2.0f / 3}, {30, 1.0f}, {45, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "item left edge at +" << c.itemLeft);
        ListRig r;
        r.fill(1000);
        Vec2 start = r.world({50, 850});
        auto b = r.item("b", {50 + c.itemLeft, 800, 100, 100}, 3);
        const Vec2 move{40, 3};
        r.h.down(start);
        r.h.move(start + move);
        if (!c.sampleAt) {
            EXPECT_TRUE(r.events.empty());
            EXPECT_FALSE(r.scroll->hasContainerItemTouched());
            r.h.up(start + move);
            EXPECT_TRUE(r.events.empty());
            continue;
        }
        Vec2 sample = start + move * *c.sampleAt;
        EXPECT_EQ(r.events, (std::vector<std::string>{"b:began@" + ListRig::at(sample),
                                                      "b:moved@" + ListRig::at(start + move)}));
        EXPECT_TRUE(r.scroll->hasContainerItemTouched());
        EXPECT_EQ(b->getTouchPriority(), Layer::MAX_TOUCH_PRIORITY);
        // The item now follows the finger; the list does not.
        r.h.move(start + Vec2{80, -60});
        EXPECT_NEAR(r.offset(), -600, 0.01);
        r.h.up(start + Vec2{90, -60});
        EXPECT_EQ(r.events.size(), 4u);
        EXPECT_EQ(r.events[2], "b:moved@" + ListRig::at(start + Vec2{80, -60}));
        EXPECT_EQ(r.events[3], "b:ended@" + ListRig::at(start + Vec2{90, -60}));
        EXPECT_EQ(b->getTouchPriority(), 3);
        EXPECT_FALSE(r.scroll->container->hasTouchBegun());
        EXPECT_FALSE(r.scroll->containerTouched);
        r.h.advance(0.3f);
        EXPECT_NEAR(r.offset(), -600, 0.01);
    }
}

TEST(ScrollLayerTest, DraggableItemUnderTheFingerIsPickedUpAtOnce) {
    ListRig r;
    r.fill(1000);
    auto tool = r.item<game::SpriteLayer>("tool", {100, 800, 100, 100});
    tool->moveOnTouch = true;
    Vec2 start = r.world({150, 850});
    r.h.down(start);
    EXPECT_TRUE(isDimmed(tool.get()));
    r.h.move(start + Vec2{30, 2});
    EXPECT_EQ(r.events, (std::vector<std::string>{"tool:began@" + ListRig::at(start),
                                                  "tool:moved@" + ListRig::at(start + Vec2{30, 2})}));
    EXPECT_FALSE(isDimmed(tool.get()));  // its colour is back once it is picked up
    EXPECT_NEAR(tool->getPositionX(), 180, 0.01);  // it keeps its offset to the finger
    r.h.move(start + Vec2{30, -100});
    EXPECT_NEAR(tool->getPositionY(), 750, 0.01);
    EXPECT_NEAR(r.offset(), -600, 0.01);
    r.h.up(start + Vec2{30, -100});
    EXPECT_EQ(r.events.back(), "tool:ended@" + ListRig::at(start + Vec2{30, -100}));
    EXPECT_EQ(r.events.size(), 4u);  // picked up, never tapped
}

TEST(ScrollLayerTest, ItemThatIsNotDraggableIsNeverHandedOver) {
    ListRig r;
    r.fill(1000);
    auto a = r.item("a", {0, 800, 300, 100});
    auto b = r.item("b", {0, 700, 300, 100}, 5);
    Vec2 start = r.world({50, 850});
    r.h.down(start);
    r.h.move(start + Vec2{40, -3});
    r.h.move(start + Vec2{120, -10});
    EXPECT_TRUE(r.events.empty());
    EXPECT_FALSE(r.scroll->containerTouched);
    r.h.up(start + Vec2{120, -10});
    // Ten points along the axis: still a tap of the item it started on.
    Vec2 end = start + Vec2{120, -10};
    EXPECT_EQ(r.events, (std::vector<std::string>{"a:began@" + ListRig::at(end), "a:ended@" + ListRig::at(end)}));
}

TEST(ScrollLayerTest, TouchedItemIsTheHighestPriorityOneUnderTheFinger) {
    struct Case {
        int low, high;  // priorities of the wide item added first and the narrow one added after
    };
    // With equal priorities the one met first in list order wins: the later added.
    for (const Case& c : {Case{1, 4}, Case{3, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.low << " and " << c.high);
        ListRig r;
        r.fill(1000);
        auto low = r.item("low", {0, 800, 300, 100}, c.low);
        auto high = r.item("high", {100, 800, 100, 100}, c.high);
        Vec2 p = r.world({150, 850});
        r.h.down(p);
        EXPECT_TRUE(isDimmed(high.get()));
        EXPECT_FALSE(isDimmed(low.get()));
        r.h.up(p);
        EXPECT_EQ(r.events, (std::vector<std::string>{"high:began@" + ListRig::at(p), "high:ended@" + ListRig::at(p)}));
    }
}

TEST(ScrollLayerTest, SidewaysDragTooFarAlongTheAxisIsNotHandedOver) {
    // A hand-over needs the travel along the axis within an eighth of the view (50 points).
    ListRig r;
    r.fill(1000);
    r.item("b", {100, 800, 100, 100});
    Vec2 start = r.world({50, 850});
    r.h.down(start);
    r.h.move(start + Vec2{90, -55});
    EXPECT_TRUE(r.events.empty());
    EXPECT_NEAR(r.offset(), -655, 0.01);
    r.h.up(start + Vec2{90, -55});
}

TEST(ScrollLayerTest, HandOverLimitsAlongAndAcrossTheAxis) {
    // Handed over when the travel across exceeds the travel along, and the travel along is
    // within an eighth of the view (50 points), that limit included.
    struct Case {
        Vec2 move;
        bool handedOver;
    };
    for (const Case& c : {Case{{90, -50}, true}, Case{{51, -50}, true}, Case{{50, -50}, false}}) {
        SCOPED_TRACE(::testing::Message() << c.move.x << ", " << c.move.y);
        ListRig r;
        r.fill(1000);
        auto b = r.item("b", {60, 700, 100, 160});
        Vec2 start = r.world({50, 850});
        r.h.down(start);
        r.h.move(start + c.move);
        EXPECT_EQ(r.scroll->hasContainerItemTouched(), c.handedOver);
        EXPECT_NEAR(r.offset(), c.handedOver ? -600 : -600 + c.move.y, 0.01);
        r.h.up(start + c.move);
    }
}

TEST(ScrollLayerTest, HandOverAfterAPullSpringsTheListBack) {
    ListRig r;
    r.fill(1000);
    auto b = r.item("b", {100, 800, 100, 100}, 2);
    Vec2 start = r.world({50, 850});
    r.h.down(start);
    r.h.move(start + Vec2{0, -40});  // pulled 40 past its top end
    ASSERT_NEAR(r.offset(), -640, 0.01);
    r.h.move(start + Vec2{60, -40});  // then sideways onto the item
    ASSERT_TRUE(r.scroll->hasContainerItemTouched());
    r.h.advance(0.25f);
    EXPECT_NEAR(r.offset(), -600, 0.01) << "back within its ends while the item is held";
    r.h.move(start + Vec2{100, -100});
    EXPECT_NEAR(r.offset(), -600, 0.01);
    r.h.up(start + Vec2{100, -100});
    EXPECT_EQ(r.events.back(), "b:ended@" + ListRig::at(start + Vec2{100, -100}));
    r.h.advance(0.25f);
    EXPECT_NEAR(r.offset(), -600, 0.01);
}

// --- cancelled touches ----------------------------------------------------------------------

TEST(ScrollLayerTest, CancelledTouchEndsTheHandOver) {
    ListRig r;
    r.fill(1000);
    auto b = r.item("b", {100, 800, 100, 100}, 2);
    Vec2 start = r.world({50, 850});
    r.h.down(start);
    r.h.move(start + Vec2{60, 1});
    ASSERT_TRUE(r.scroll->hasContainerItemTouched());
    r.h.touch(TouchEventType::Cancelled, start + Vec2{70, 1});
    // The item gets its end and its priority back; the container is idle again.
    EXPECT_EQ(r.events.back(), "b:ended@" + ListRig::at(start + Vec2{70, 1}));
    EXPECT_EQ(b->getTouchPriority(), 2);
    EXPECT_FALSE(r.scroll->hasContainerItemTouched());
    EXPECT_FALSE(r.scroll->container->hasTouchBegun());
    EXPECT_FALSE(r.scroll->containerTouched);

    // The next touch is the list's own: it scrolls, and the item hears nothing of it.
    r.events.clear();
    Vec2 next = r.world({250, 650});
    r.h.down(next);
    r.h.move(next + Vec2{0, -100});
    EXPECT_NEAR(r.offset(), -700, 0.01);
    r.h.up(next + Vec2{0, -100});
    EXPECT_TRUE(r.events.empty());
}

TEST(ScrollLayerTest, CancelledTouchTapsNothingAndGivesTheColourBack) {
    ListRig r;
    r.fill(1000);
    auto a = r.item("a", {0, 800, 300, 100});
    Vec2 p = r.world({150, 850});
    r.h.down(p);
    r.h.move(p + Vec2{0, -40});
    ASSERT_TRUE(isDimmed(a.get()));
    r.h.touch(TouchEventType::Cancelled, p + Vec2{0, -40});
    EXPECT_FALSE(isDimmed(a.get()));
    EXPECT_TRUE(r.events.empty());
    EXPECT_FALSE(r.scroll->isScrollMoving);
    r.h.advance(0.25f);
    EXPECT_NEAR(r.offset(), -600, 0.01);  // pulled past its top end, it comes back
}

}  // namespace

namespace {

TEST(ScrollLayerClassTouch, PuttingOnTouchBackRestoresTheScrollHandling) {
    test::Harness h;
    auto scroll = game::ScrollLayer::create();
    scroll->setContentSize({200, 200});
    scroll->setupScroll();
    scroll->onTouch = [](engine::TouchEventType, engine::Vec2) { return false; };
    EXPECT_FALSE(scroll->onTouch(engine::TouchEventType::Began, {0, 0}));
    scroll->restoreOnTouch();
    EXPECT_TRUE(scroll->onTouch(engine::TouchEventType::Began, {10, 20}));
    EXPECT_EQ(scroll->touchPoint, (engine::Vec2{10, 20})) << "the scroll handling, not the plain dispatcher";
    EXPECT_FALSE(scroll->hasTouchBegun());
}

}  // namespace
