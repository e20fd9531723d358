// The sidebar list (stacking, scroll into view, tap against scroll) and the More Games list
// popup built on it (cells, Get, "Coming Soon...").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/Popup.h"
#include "game/shell/config_popup.h"
#include "game/shell/config_sidebar.h"
#include "tests/game/MoreGamesFeed.h"
#include "tests/support/Harness.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::SidebarList;
using game::SpriteLayer;
namespace popups = game::config_popup;

namespace {

// The point is worked out in the node's own space and then converted, so a tap lands on the node
// wherever its parents have put it.
Vec2 centreOf(Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// --- the sidebar list ---------------------------------------------------------------------

class SidebarTest : public ::testing::Test {
protected:
    // The root scene comes before any list, since list() adds to root and registers its touches
    // there.
    void SetUp() override { root = test::runRootScene(h); }

    // A 400 x 400 list centred at (320, 500): the view spans y 300..700 in the world.
    Ptr<SidebarList> list(float padding = 30) {
        // The third argument shifts the items sideways from the list's centre line and the fourth
        // is the padding above each item, as the first test shows with 15 and 30.
        auto l = game::config_sidebar::createSidebar(400, 400, 0, padding);
        l->setPosition(320, 500);
        root->addChild(l);
        root->addToTouchResponders(l.get());
        return l;
    }
    // The width of 200 is half that of the list, so a centred item spans x 100..300 of it.
    Ptr<SpriteLayer> item(float height) { return SpriteLayer::create(200, height); }
    float offsetY(SidebarList* l) const { return l->scrollView->getContentOffset().y; }

    test::Harness h;
    Ptr<Layer> root;
    std::vector<int> clicked;
};

// Positions are item centres. The first item stands on the container's floor, so its centre is 100
// / 2 = 50. The second begins above it and one padding, at 130, which puts its centre at 130 + 120
// / 2 = 190. Padding also follows the last item, so the total is 100 + 30 + 120 + 30 = 280 and the
// offset that brings the container's top to the view's top is 400 - 280 = 120.
TEST_F(SidebarTest, ItemsStackUpwardWithPaddingAndTheTopShows) {
    auto l = list();
    auto a = item(100), b = item(120);
    l->addSubLayer(a, 1, {});
    l->addSubLayer(b, 2, {});
    EXPECT_FLOAT_EQ(a->getPositionY(), 50);
    EXPECT_FLOAT_EQ(b->getPositionY(), 190);
    EXPECT_FLOAT_EQ(a->getPositionX(), 200) << "centred across the list";
    EXPECT_FLOAT_EQ(l->totalItemHeight, 280);
    EXPECT_EQ(l->container->getContentSize(), (Size{400, 280}));
    // Lower than the view: it hangs from the top, 30 points above the top item.
    EXPECT_FLOAT_EQ(offsetY(l.get()), 120);
    EXPECT_EQ(l->container->getChildByTag(2), b.get());
    EXPECT_EQ(b->getLocalZOrder(), 1);
    // A second list with a sideways shift of 15 and no padding: the item's centre moves from 200
    // to 215.
    auto offset = game::config_sidebar::createSidebar(400, 400, 15, 0);
    auto c = item(50);
    offset->addSubLayer(c, 1, {}, [](Layer& l) { l.setTag(99); });
    EXPECT_FLOAT_EQ(c->getPositionX(), 215);
    EXPECT_EQ(c->getTag(), 1) << "attrs run before the list adds it under its tag";
}

// With a content offset of o, the 400 high view shows container y from -o to 400 - o. An offset of
// -40 therefore shows 40..440.
struct IntoViewCase {
    const char* name;
    float startOffset;  // content offset before the tap
    int tapped;         // tag of the tapped item
    float endOffset;
};

// Takes the list helpers from the fixture and the row from the parameter interface, so each row
// runs on a fresh root and an empty clicked.
class SidebarIntoViewTest : public SidebarTest, public ::testing::WithParamInterface<IntoViewCase> {};

// Five items of 100 with 30 between: centres at 50, 180, 310, 440, 570; container 650.
TEST_P(SidebarIntoViewTest, ATappedItemScrollsIntoViewWithItsPadding) {
    const IntoViewCase& c = GetParam();
    auto l = list();
    for (int i = 1; i <= 5; ++i)
        l->addSubLayer(item(100), i, [this](Layer* it, Vec2) { clicked.push_back(it->getTag()); });
    // The list begins at its top: 400 - 650 = -250. The row's own offset is set after this check.
    EXPECT_FLOAT_EQ(offsetY(l.get()), -250);
    l->scrollView->setContentOffset({0, c.startOffset});
    Node* target = l->container->getChildByTag(c.tapped);
    // The middle of a 200 x 100 item. In the "below" row, item 1 has its centre at container y 50,
    // which is world 300 - 40 + 50 = 310, just 10 points inside the view's lower edge.
    Vec2 p = target->convertToWorldSpace({100, 50});
    // Tap the part of the item that is in view.
    p.y = std::clamp(p.y, 310.0f, 690.0f);
    h.tap(p);
    EXPECT_EQ(clicked, (std::vector<int>{c.tapped}));
    EXPECT_EQ(l->lastItemSelected.get(), target);
    h.advance(0.05f);
    // The row where nothing moves begins at its end offset, so the check for being under way would
    // fail there.
    if (c.startOffset != c.endOffset) {
        EXPECT_NE(offsetY(l.get()), c.endOffset) << "moving, not there at once";
    }
    // 0.11 s have now passed since the tap, and the scroll must have come to rest by then.
    h.advance(0.06f);
    EXPECT_NEAR(offsetY(l.get()), c.endOffset, 0.01);
}

// End offsets follow from the padding of 30. For item 1 the view's lower edge must lie at
// container y -30, so the offset is 30, past the 0 at which the container's floor meets the
// view's. For item 5 the view's upper edge must lie at 620 + 30 = 650, so the offset is 400 - 650
// = -250.
INSTANTIATE_TEST_SUITE_P(
    Cases, SidebarIntoViewTest,
    ::testing::Values(
        // Item 1 (0..100) with the view showing 40..440: its lower edge comes to 30 above the view's.
        IntoViewCase{"below", -40, 1, 30},
        // Item 5 (520..620) with the view showing 200..600: its upper edge 30 below the view's.
        IntoViewCase{"above", -200, 5, -250},
        // Item 3 (260..360) in the middle of 100..500: nothing moves.
        IntoViewCase{"inView", -100, 3, -100}),
    [](const auto& info) { return std::string(info.param.name); });

// The two drags lie on either side of the travel limit, 25 points and 15, and differ in nothing
// else but their order.
TEST_F(SidebarTest, ADragAlongTheListScrollsAndTapsNothingAShortOneTaps) {
    auto l = list();
    for (int i = 1; i <= 5; ++i)
        l->addSubLayer(item(100), i, [this](Layer* it, Vec2) { clicked.push_back(it->getTag()); });
    // Item 3 is centred at container y 310, world 310 - 250 + 300 = 360.
    h.drag({320, 360}, {320, 385}, 0.2f);
    EXPECT_TRUE(clicked.empty()) << "25 points on a phone is a scroll";
    h.advance(0.5f);
    // Item 3 covers world y 310..410 at first, so a shift of 25 still leaves it under both ends of
    // this second drag.
    h.drag({320, 360}, {320, 375}, 0.2f);
    EXPECT_EQ(clicked, (std::vector<int>{3})) << "15 points is a tap";
}

// Touches go straight to the item here, past the list, so the item alone has to tell a tap from a
// scroll.
TEST_F(SidebarTest, AnItemsOwnTravelLimitDecidesAHandedOverTouch) {
    auto l = list();
    auto a = item(100);
    l->addSubLayer(a, 1, [this](Layer* it, Vec2) { clicked.push_back(it->getTag()); });
    // Handed over, the item sees the moves itself: 30 points of them is no tap.
    a->onTouch(TouchEventType::Began, {320, 650});
    // The finger goes up 15 and back down 15, ending where it began. The click is refused although
    // the distance from the start is 0, so it is the length of the path that counts.
    a->onTouch(TouchEventType::Moved, {320, 665});
    a->onTouch(TouchEventType::Moved, {320, 650});
    a->onTouch(TouchEventType::Ended, {320, 650});
    EXPECT_TRUE(clicked.empty());
    // A new touch starts counting from nothing: its 10 points make a tap, though 30 were travelled
    // before it.
    a->onTouch(TouchEventType::Began, {320, 650});
    a->onTouch(TouchEventType::Moved, {320, 660});
    a->onTouch(TouchEventType::Ended, {320, 660});
    EXPECT_EQ(clicked, (std::vector<int>{1}));
}

// --- the More Games list popup ------------------------------------------------------------

constexpr float kCellW = 480, kCellH = 200, kGetW = 120, kGetH = 60;

// Runs the popup against a loopback feed. A test calls feed.serve() first and then open(), and
// after that reaches the parts through the accessors.
class MoreGamesListTest : public ::testing::Test {
protected:
    explicit MoreGamesListTest(test::DeviceSetup setup = {}) : h(setup) {}
    void SetUp() override {
        // Picture sizes decide the layout, so they are set before a popup is built. The 560 x 900
        // background, for instance, has its middle at (280, 450), from which the list and the
        // "Coming Soon..." label are placed.
        test::picture("moregames/i5/bg.png", 560, 900);
        test::picture("moregames/i5/2.png", 60, 60);
        test::picture("moregames/i5/1.png", static_cast<int>(kCellW), static_cast<int>(kCellH));
        test::picture("moregames/i5/3.png", static_cast<int>(kGetW), static_cast<int>(kGetH));
        test::picture("moregames/6.png", 100, 100);
        root = test::runRootScene(h);
    }
    // The texture cache is shared by the whole process, so it is emptied to keep one test's
    // pictures out of the next.
    void TearDown() override { TextureCache::instance().removeAllTextures(); }

    // A failed ASSERT leaves only this helper and not the test that called it, so tests check
    // list() or another part before they use it.
    void open() {
        ASSERT_TRUE(feed.fetch());
        ASSERT_TRUE(feed.feed->isReady());
        Ptr<game::MoreGamesData> data = feed.feed;
        // The popup is built inside the callback because the close callback exists only there. The
        // weak pointer is taken at the same moment, for the accessors.
        G::showPopup(
            [this, data](game::CloseCallback close) {
                auto p = popups::createMoreGames(close, data);
                popup = Weak<SpriteLayer>(p.get());
                return p;
            },
            root.get(), false);
        h.advance(0.2f);
    }
    SpriteLayer* background() const { return popup.get()->getChildByTag<SpriteLayer>(popups::kMoreGamesBackgroundTag); }
    // Null when the feed has no apps, so cell() and get(), which go through it, are for feeds with
    // at least one.
    SidebarList* list() const { return background()->getChildByTag<SidebarList>(popups::kMoreGamesListTag); }
    SpriteLayer* cell(int tag) const { return list()->container->getChildByTag<SpriteLayer>(tag); }
    ButtonLayer* get(int tag) const { return cell(tag)->getChildByTag<ButtonLayer>(popups::kCellGetTag); }
    // First arguments of the host calls with this name, in the order they were made. For "httpGet"
    // this includes the fetch of the list itself.
    std::vector<std::string> hosted(const std::string& name) const {
        std::vector<std::string> out;
        for (auto& c : h.hostCalls())
            if (c.call == name) out.push_back(c.args.at(0));
        return out;
    }

    // Must stay above feed. Members are destroyed in reverse order, and the feed's destructor
    // still steps the Director while it waits for a request to come back.
    test::Harness h;
    test::MoreGamesFeed feed;
    Ptr<Layer> root;
    // Weak, so that the test does not keep a dismissed popup alive.
    Weak<SpriteLayer> popup;
};

TEST_F(MoreGamesListTest, ThreeAppsStackWithTheFirstOnTopAndInView) {
    feed.serve({{.name = "One", .icon = "one.png"}, {.name = "Two", .icon = "two.png"}, {.name = "Three", .icon = "three.png"}});
    open();
    ASSERT_TRUE(list());
    EXPECT_EQ(list()->getContentSize(), (Size{522, 828}));
    EXPECT_EQ(list()->getPosition(), (Vec2{280 - 7, 450 + 25}));
    EXPECT_TRUE(cell(1) && cell(2) && cell(3));
    // The sidebar stacks upward in the order of adding, so the first app is on top only if it is
    // added last.
    EXPECT_GT(cell(1)->getPositionY(), cell(2)->getPositionY());
    EXPECT_GT(cell(2)->getPositionY(), cell(3)->getPositionY());
    EXPECT_FLOAT_EQ(list()->totalItemHeight, 3 * (kCellH + 30));
    // 690 of stack in an 828 view: the top shows.
    EXPECT_FLOAT_EQ(list()->scrollView->getContentOffset().y, 828 - 690);
    EXPECT_TRUE(background()->getChildByTag<Layer>(popups::kMoreGamesListTag)->isTouchEnabled);
}

TEST_F(MoreGamesListTest, ACellShowsIconShadowNameAndGet) {
    feed.serve({{.name = "Caf\\u00e9 Games", .icon = "one.png", .iconWidth = 100, .iconHeight = 120}});
    open();
    SpriteLayer* c = cell(1);
    auto* icon = c->getChildByTag<Sprite>(popups::kCellIconTag);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getTexture(), TextureCache::instance().getTextureForKey(feed.iconPath("one.png")).get());
    // 20 from the left and 20 below the cell's top: 200 - 120 - 20 = 60 for the lower edge.
    EXPECT_EQ(icon->getBoundingBox().origin, (Vec2{20, kCellH - 120 - 20}));
    ASSERT_EQ(icon->getChildren().size(), 1u) << "the icon shadow";
    EXPECT_EQ(icon->getChildren().front()->getPosition(), (Vec2{50, 60}));
    auto* name = c->getChildByTag<Label>(popups::kCellNameTag);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getString(), "Caf\xc3\xa9 Games");
    EXPECT_EQ(name->getFontName(), "Helvetica");
    EXPECT_EQ(name->getFontSize(), 32);
    EXPECT_EQ(name->getColor(), (Color3B{0, 0, 0}));
    // The name begins 20 to the right of the icon, 20 + 100 + 20 = 140, and is 480 - 100 - 60 =
    // 320 wide, so it ends at 460, 20 short of the cell's edge.
    EXPECT_EQ(name->getBoundingBox(), (Rect{140, kCellH - 20 - 96, kCellW - 100 - 60, 96}));
    ButtonLayer* g = get(1);
    EXPECT_EQ(g->getBoundingBox().origin, (Vec2{kCellW - kGetW - 20, 20}));
    EXPECT_FALSE(g->isTouchEnabled) << "a plain child, no responder";
    // The one responder is the cell, so a touch on Get has to come through it.
    EXPECT_TRUE(list()->container->getTouchResponders().size() == 1);
}

TEST_F(MoreGamesListTest, GetPingsThenOpensTheAppsPageAFifthLater) {
    feed.serve({{.name = "One", .icon = "one.png", .url = "https://store.example.com/one",
                 .clickCallback = "http://127.0.0.1:1/click/one"}});
    open();
    h.tap(centreOf(get(1)));
    // The sound comes with the tap itself, while the click is acted on only when the bounce has
    // ended.
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"sfx/common/bottom icon click.m4a"}));
    EXPECT_FALSE(h.logged("button 1 clicked"));
    h.advance(0.19f);
    EXPECT_TRUE(hosted("httpGet").size() == 1) << "only the list so far";
    h.advance(0.03f);  // 0.2 s after the touch ended: the end of the bounce
    EXPECT_TRUE(h.logged("button 1 clicked"));
    EXPECT_EQ(hosted("httpGet").back(), "http://127.0.0.1:1/click/one");
    EXPECT_TRUE(hosted("openURL").empty());
    // 0.35 s after the tap. The ping went out at about 0.2 s, so the page is due at about 0.4 s,
    // which the next step passes.
    h.advance(0.13f);
    EXPECT_TRUE(hosted("openURL").empty()) << "not before 0.2 s after the ping";
    h.advance(0.1f);
    EXPECT_EQ(hosted("openURL"), (std::vector<std::string>{"https://store.example.com/one"}));
    EXPECT_TRUE(popup.get() && popup.get()->getParent()) << "the popup stays open";
    // The ping's answer only lets its request go.
    EXPECT_TRUE(test::MoreGamesFeed::pump([] { return true; }));
}

// What the feed says about one app, and how many pings and opened pages a tap on Get must then
// cause.
struct GetCase {
    const char* name;
    bool withUrl, withClickCallback;
    std::string url;
    int pings, opens;
};

class MoreGamesGetTest : public MoreGamesListTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(MoreGamesGetTest, WhatGetDoesWithTheAppsAddresses) {
    const GetCase& c = GetParam();
    feed.serve({{.name = "One", .icon = "one.png", .url = c.url, .withUrl = c.withUrl, .withClickCallback = c.withClickCallback}});
    open();
    // The list's own fetch is already among the calls, so only the difference is the tap's doing.
    const std::size_t before = hosted("httpGet").size();
    h.tap(centreOf(get(1)));
    // Longer than the bounce and the wait after the ping together, 0.2 + 0.2 s, so a count of 0
    // means not at all and not merely not yet.
    h.advance(0.6f);
    EXPECT_EQ(static_cast<int>(hosted("httpGet").size() - before), c.pings);
    EXPECT_EQ(static_cast<int>(hosted("openURL").size()), c.opens);
}

// Ping and page are decided apart: a file address is not opened but its ping still goes out, and a
// missing callback does not hold back the page. The store's own scheme counts as a page to open.
INSTANTIATE_TEST_SUITE_P(
    Addresses, MoreGamesGetTest,
    ::testing::Values(GetCase{"both", true, true, "https://store.example.com/a", 1, 1},
                      GetCase{"noUrl", false, true, "", 1, 0},
                      GetCase{"noClickCallback", true, false, "https://store.example.com/a", 0, 1},
                      GetCase{"storeScheme", true, false, "itms-apps://store.example.com/a", 0, 1},
                      GetCase{"fileAddress", true, true, "file:///etc/passwd", 1, 0},
                      GetCase{"script", true, false, "javascript:alert(1)", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoreGamesListTest, AnAddressThatIsNoWebOrStorePageIsLoggedAndSkipped) {
    feed.serve({{.name = "One", .icon = "one.png", .url = "file:///etc/passwd", .withClickCallback = false}});
    open();
    h.tap(centreOf(get(1)));
    h.advance(0.6f);
    EXPECT_TRUE(h.logged("More Games: app 1 has no web or store address to open (file:///etc/passwd)"));
    EXPECT_FALSE(h.hostCalled("openURL"));
}

TEST_F(MoreGamesListTest, ATapBesideGetDoesNothing) {
    feed.serve({{.name = "One", .icon = "one.png"}});
    open();
    const std::size_t gets = hosted("httpGet").size();
    // The cell's middle is (240, 100), while Get covers x 340..460 and y 20..80.
    Vec2 beside = cell(1)->convertToWorldSpace({kCellW / 2, kCellH / 2});
    h.tap(beside);
    h.advance(0.6f);
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_FLOAT_EQ(get(1)->getScale(), 1.0f);
    EXPECT_EQ(hosted("httpGet").size(), gets);
    // The tap did reach the cell, so the checks above show that the cell ignored it, not that it
    // missed.
    EXPECT_EQ(list()->lastItemSelected.get(), cell(1));
}

// An empty list is a good answer and not a failure: open() requires the feed to be ready.
TEST_F(MoreGamesListTest, AnEmptyFeedShowsComingSoonOnly) {
    feed.serve({});
    open();
    EXPECT_FALSE(list());
    auto* soon = background()->getChildByTag<Label>(popups::kMoreGamesComingSoonTag);
    ASSERT_TRUE(soon);
    EXPECT_EQ(soon->getString(), "Coming Soon...");
    EXPECT_EQ(soon->getFontName(), "Marker Felt");
    EXPECT_EQ(soon->getFontSize(), 70);
    EXPECT_EQ(soon->getColor(), (Color3B{255, 255, 255}));
    EXPECT_EQ(soon->getPosition(), (Vec2{280, 450}));
    // Background and close button only.
    EXPECT_EQ(popup.get()->getTouchResponders().size(), 2u);
}

TEST_F(MoreGamesListTest, CloseSoundsAndDismisses) {
    feed.serve({});
    open();
    auto* close = popup.get()->getChildByTag<ButtonLayer>(popups::kMoreGamesCloseTag);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->getTouchPriority(), 10);
    // The same place as in the TallPhone upright row further down, where the background has
    // another size, so the button does not depend on that picture.
    EXPECT_EQ(close->getBoundingBox().origin, (Vec2{9, 978}));
    h.tap(centreOf(close));
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"sfx/common/share close.m4a"}));
    h.advance(0.4f);
    // Holds whether the popup is already freed or only taken off its parent.
    EXPECT_FALSE(popup.get() && popup.get()->getParent());
}

// One device and orientation with the picture it must use. The two points are lower left corners
// in the popup's space.
struct LookCase {
    G::DeviceClass device;
    bool landscape;
    const char* background;
    Vec2 backgroundAt, closeAt;
    Size list;
};

// Has no shared fixture, because the harness needs the row's device and orientation and is
// therefore made in the test body.
class MoreGamesLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(MoreGamesLookTest, PicturesAndPlacesByOrientationAndDevice) {
    const LookCase& c = GetParam();
    test::Harness h({.device = c.device, .landscape = c.landscape});
    test::MoreGamesFeed feed;
    feed.serve({{.name = "One", .icon = "one.png"}});
    ASSERT_TRUE(feed.fetch());
    // Only this row's path gets a 500 x 400 picture, so the background's size tells whether the
    // popup chose the right one.
    test::picture(c.background, 500, 400);
    // Built directly without being shown. The close callback can be empty, since nothing here taps
    // the button.
    auto popup = popups::createMoreGames({}, feed.feed);
    auto* bg = popup->getChildByTag<SpriteLayer>(popups::kMoreGamesBackgroundTag);
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getContentSize(), (Size{500, 400})) << c.background;
    EXPECT_EQ(bg->getBoundingBox().origin, c.backgroundAt);
    EXPECT_EQ(popup->getChildByTag(popups::kMoreGamesCloseTag)->getBoundingBox().origin, c.closeAt);
    auto* list = bg->getChildByTag<SidebarList>(popups::kMoreGamesListTag);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getContentSize(), c.list);
    TextureCache::instance().removeAllTextures();
}

using G::DeviceClass;
// In landscape the two phones differ only across: background and close button both move 43.5 to
// the right on the tall one and its list is 80 wider, while heights stay the same.
INSTANTIATE_TEST_SUITE_P(
    Looks, MoreGamesLookTest,
    ::testing::Values(
        LookCase{DeviceClass::SmallPhone, false, "moregames/i4/bg.png", {37, 32}, {24, 819}, {505, 690}},
        LookCase{DeviceClass::TallPhone, false, "moregames/i5/bg.png", {20, 38}, {9, 978}, {522, 828}},
        LookCase{DeviceClass::Tablet, false, "moregames/ipad/bg.png", {55, 5}, {45, 915}, {588, 850}},
        LookCase{DeviceClass::SmallPhone, true, "moregames/landscape/i4/bg.png", {126, 80}, {95, 510}, {639, 430}},
        LookCase{DeviceClass::TallPhone, true, "moregames/landscape/i5/bg.png", {169.5f, 80}, {138.5f, 510}, {719, 430}},
        LookCase{DeviceClass::Tablet, true, "moregames/landscape/ipad/bg.png", {115, 115}, {92, 613}, {717, 500}}));

}  // namespace
