// The paged spa bench: building from tables, page turns with their hook, tool addressing,
// shadows and tips while a tool is held, the done and map buttons, the click-sound wrap, and
// one drawn frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "game/benches/BenchCL.h"
#include "game/benches/BenchTables.h"
#include "game/framework/SpriteLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::SpaBench;
using game::SpaBenchConfig;
using game::SpaBenchMenuLayer;
using game::SpaBenchPage;
using game::SpaBenchPages;
using game::SpaBenchParts;
using game::ToolLayer;
namespace BenchCL = game::BenchCL;

namespace {

// Each test builds a bench and its menu from the page tables and the config, mounts both under a
// root scene as a spa scene would, and then drives them with simulated touches and hand-advanced
// time. The fixture's callbacks write into two lists, one for page turns and one for the done and
// map calls, so the tests can check order as well as effect. Paging and tips go through state that
// the bench module shares between benches, which is why building a second bench changes what the
// first menu acts on. Tables place tools and buttons by their bottom-left corner while nodes are
// positioned by their centre, so the helpers convert between the two.
constexpr std::uint32_t kRed = 0xffff0000u, kBlue = 0xff0000ffu, kWhite = 0xffffffffu, kGreen = 0xff00ff00u;
// A shadow's tag is this start plus the 1-based index of its tool on the page, so tool 3's shadow
// is kShadow + 3. Scenery uses up an index too, which leaves gaps in the shadow tags.
constexpr int kShadow = SpaBenchPage::_SHADOW_TAG_START;

// The centre is taken in the node's own space and carried through its ancestors' transforms, so
// the result can be given to the harness as a touch point wherever the page or menu sits.
Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// The bottom-left corner of a node placed by its centre, in its parent.
Vec2 cornerOf(const Node* n) {
    // This holds for nodes anchored at their centre, and it uses the unscaled content size. A 100
    // by 50 tool positioned at (150, 45) gives the corner (100, 20), the same numbers its table
    // row has.
    Size s = n->getContentSize();
    return {n->getPositionX() - s.width / 2, n->getPositionY() - s.height / 2};
}

// Config callbacks and the page hook capture the fixture itself, so benches must not be used after
// the test ends. The tests keep them in locals and in the root, which both go before the harness
// does.
class SpaBenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes and colours matter to the checks. The blue shadow is 20 wider and 10 higher
        // than the red tool, so with a shared corner a strip of it stays visible, and the white
        // background shows wherever neither covers it.
        test::picture("t/bg.png", 640, 300, kWhite);
        test::picture("t/a.png", 100, 50, kRed);
        test::picture("t/b.png", 80, 40, kRed);
        test::picture("t/c.png", 60, 60, kGreen);
        test::picture("t/shadow.png", 120, 60, kBlue);
        test::picture("t/tip1.png", 50, 50);
        test::picture("t/tip2.png", 50, 50);
        for (const char* b : {"menu/1.png", "menu/2.png", "menu/3.png"}) test::picture(b, 90, 70);
        root = test::runRootScene(h);
    }
    void TearDown() override {
        // The default touch sound belongs to the button class and not to an instance, so a value
        // left by one test would reach the buttons of the next. The pictures are dropped for the
        // same reason, as they are registered under fixed names.
        ButtonLayer::setClassDefaultTouchSound(std::nullopt);
        TextureCache::instance().removeAllTextures();
    }

    // Page 1: a tool with a shadow and tip 1, scenery, a tool with its own sound, a shadow
    // of its own corner and an out-of-range tip, and a tool with tip 2 and a pick-up picture.
    // Page 2 is empty; page 3 holds one tool.
    static SpaBenchPages pages() {
        // x and y give the bottom-left corner, so the first tool covers 100 to 200 across and 20
        // to 70 up. Tip numbers count from 1 into the config's tip pictures; there are two of
        // these, which makes tip 5 out of range. Rows leave out fields to exercise the defaults,
        // such as the z order of the scenery.
        return {
            {
                {.image = "t/a.png", .x = 100, .y = 20, .z = 3, .shadow = "t/shadow.png", .tip = 1, .touchEnable = true},
                {.image = "t/b.png", .toolOptions = {.canPickUp = false}, .x = 300, .y = 20},
                {.image = "t/c.png", .toolOptions = {.touchSound = "sfx/own.mp3"}, .x = 400, .y = 200,
                 .shadow = "t/shadow.png", .shadowX = 380, .shadowY = 190, .tip = 5, .touchEnable = true},
                {.image = "t/a.png", .x = 500, .y = 400, .tip = 2, .touchEnable = true, .pickupStateImage = "t/c.png"},
            },
            {},
            {{.image = "t/a.png", .x = 50, .y = 50, .touchEnable = true}},
        };
    }

    // Next and done are given the same corner because only one of them shows at a time. The map
    // button has a place of its own and shows from the start.
    SpaBenchConfig config() {
        return SpaBenchConfig{
            .bg = "t/bg.png",
            .btn_z = 100000,
            .preBtn = {5, 930, "menu/3.png"},
            .nextBtn = {530, 930, "menu/2.png"},
            .doneBtn = {530, 930, "menu/2.png"},
            .mapBtn = {530, 820, "menu/1.png"},
            .doneCallBack = [this] { calls.push_back("doneCallBack"); },
            .mapCallBack = [this] { calls.push_back("mapCallBack"); },
            .tip = {.x = 75, .y = 860, .z = 100, .img = {"t/tip1.png", "t/tip2.png"}},
            .pageLayer_z = 10,
            .showPage = 1,
        };
    }

    // As a spa scene does: bench at the canvas origin, the menu above it, both touch-through.
    SpaBenchParts place(SpaBenchParts parts) {
        // The canvas origin is an optional that is read without a check, so the harness and root
        // scene must be up before a bench is placed.
        parts.bench->setPosition(*G::canvasOrigin);
        parts.bench->touchThroughTransparent = true;
        parts.menu->touchThroughTransparent = true;
        root->addChild(parts.bench, 2);
        parts.bench->setTouchPriority(5);
        root->addToTouchResponders(parts.bench.get());
        root->addChild(parts.menu, 3);
        parts.menu->setTouchPriority(6);
        root->addToTouchResponders(parts.menu.get());
        // The hook is attached after the bench has been created, so the list holds only turns made
        // from here on. It receives the page number as the bench reports it, counted from 1.
        parts.bench->switchHandle = [this](SpaBench*, int page) { turns.push_back(page); };
        return parts;
    }

    // createSpaBench takes the tables and returns a factory, and the second pair of parentheses
    // runs it. Both arguments are moved in, so a test that needs the same tables twice calls
    // pages() and config() again.
    SpaBenchParts build(SpaBenchPages p, SpaBenchConfig c) { return place(BenchCL::createSpaBench(std::move(p), std::move(c))()); }
    SpaBenchParts build() { return build(pages(), config()); }

    bool shown(const SpaBenchParts& parts, int tag) { return parts.menu->getChildByTag(tag)->isVisible(); }
    // The 0.3 seconds after the tap count towards the button's one-second click interval. Two
    // calls in a row on the same button therefore land inside it, and the second does nothing
    // unless the test advances further first.
    void tapButton(const SpaBenchParts& parts, int tag) {
        h.tap(centreOf(parts.menu->getChildByTag(tag)));
        h.advance(0.3f);
    }

    test::Harness h;
    Ptr<Layer> root;
    std::vector<std::string> calls;
    std::vector<int> turns;
};

TEST_F(SpaBenchTest, BuildsBackgroundPagesAndMenuInThePageOneState) {
    auto parts = build();
    const Size canvas = *G::canvasSize;

    auto* bg = parts.bench->getChildByTag<game::SpriteLayer>(SpaBench::kBackgroundTag);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(cornerOf(bg), (Vec2{0, 0}));
    EXPECT_EQ(bg->getLocalZOrder(), 1);
    EXPECT_FALSE(bg->isTouchEnabled);

    for (int p = 1; p <= 3; ++p) {
        SpaBenchPage* page = parts.bench->getPage(p);
        ASSERT_NE(page, nullptr) << p;
        EXPECT_EQ(page->getLocalZOrder(), 10);
        // A page is as large as the window and is positioned by its centre, so its resting place
        // is the middle of the canvas. The page-turn test measures slides against this same point.
        EXPECT_EQ(page->getPosition(), (Vec2{canvas.width / 2, canvas.height / 2}));
        EXPECT_EQ(page->getContentSize(), Director::instance().getWinSize());
        EXPECT_EQ(page->isVisible(), p == 1);
        EXPECT_EQ(page->getTouchDispatcher(), parts.bench.get());
        EXPECT_EQ(page->getTouchPriority(), 0);
    }

    struct Expect {
        int tag;
        Vec2 corner;
        bool visible;
    };
    // Tags 100 to 103 are previous, next, done and map. On page 1 of several, previous has nowhere
    // to go and done waits for the last page, so only next and map are visible.
    for (const Expect& e : {Expect{100, {5, 930}, false}, Expect{101, {530, 930}, true}, Expect{102, {530, 930}, false},
                            Expect{103, {530, 820}, true}}) {
        auto* b = parts.menu->getChildByTag<ButtonLayer>(e.tag);
        ASSERT_NE(b, nullptr) << e.tag;
        EXPECT_EQ(cornerOf(b), e.corner) << e.tag;
        EXPECT_EQ(b->isVisible(), e.visible) << e.tag;
        EXPECT_EQ(b->getLocalZOrder(), 100000);
        EXPECT_EQ(b->getTouchPriority(), 1);
        EXPECT_EQ(b->getTouchDispatcher(), parts.menu.get());
        EXPECT_EQ(b->minClickInterval, 1.0f);
    }
    ASSERT_EQ(parts.menu->tips.size(), 2u);
    // There is one tip node for each configured picture. The tip's x and y are its position
    // itself, unlike the buttons, whose configured point is a corner.
    for (auto& tip : parts.menu->tips) {
        EXPECT_FALSE(tip->isVisible());
        EXPECT_EQ(tip->getPosition(), (Vec2{75, 860}));
        EXPECT_EQ(tip->getLocalZOrder(), 100);
    }
    EXPECT_TRUE(turns.empty()) << "no page hook at build time";
}

TEST_F(SpaBenchTest, ToolsAreAddressedByPageAndIndexAndPlacedByTheirCorner) {
    auto parts = build();
    SpaBenchPage* page1 = parts.bench->getPage(1);

    // Page and index both count from 1, and the index is also the tool's tag within its page. The
    // tool is a child of the page and takes its touches from it, not from the bench.
    ToolLayer* a = parts.bench->getTool(1, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTag(), 1);
    EXPECT_EQ(a->getParent(), page1);
    EXPECT_EQ(cornerOf(a), (Vec2{100, 20}));
    EXPECT_EQ(a->getLocalZOrder(), 3);
    EXPECT_EQ(a->getTouchPriority(), 1);
    EXPECT_EQ(a->getTouchDispatcher(), page1);
    EXPECT_EQ(a->benchParent.get(), page1);

    // A shadow without its own corner shares the tool's, so a larger one sticks out.
    Node* shadowA = page1->getChildByTag(kShadow + 1);
    ASSERT_NE(shadowA, nullptr);
    // Equal corners mean different centres: the 120 by 60 shadow sits at (160, 50) while its 100
    // by 50 tool sits at (150, 45). The z order of -1 keeps shadows beneath the page's tools.
    EXPECT_EQ(cornerOf(shadowA), (Vec2{100, 20}));
    EXPECT_EQ(shadowA->getLocalZOrder(), -1);
    EXPECT_EQ(cornerOf(page1->getChildByTag(kShadow + 3)), (Vec2{380, 190}));
    EXPECT_EQ(page1->getChildByTag(kShadow + 2), nullptr);

    // Scenery counts in the index but is no responder.
    ToolLayer* b = parts.bench->getTool(1, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(cornerOf(b), (Vec2{300, 20}));
    EXPECT_EQ(b->getLocalZOrder(), 1);
    // A row without touchEnable still gets the usual touch priority of 1, but it is never
    // registered with the page, so it has no dispatcher.
    EXPECT_EQ(b->getTouchDispatcher(), nullptr);
    EXPECT_EQ(b->getTouchPriority(), 1);

    // Page 1 has four tools, so 5 is one past the end and 0 is one before the start. Lookups
    // outside the tables answer null instead of failing, for pages as well as for tools.
    EXPECT_EQ(parts.bench->getTool(1, 5), nullptr);
    EXPECT_EQ(parts.bench->getTool(1, 0), nullptr);
    EXPECT_EQ(parts.bench->getTool(2, 1), nullptr) << "an empty page";
    EXPECT_EQ(parts.bench->getTool(4, 1), nullptr) << "no such page";
    ASSERT_NE(parts.bench->getTool(3, 1), nullptr);
    EXPECT_EQ(parts.bench->getTool(3, 1)->getParent(), parts.bench->getPage(3));
    // A pickupStateImage in the table is what makes the tool switch to its "pickup" sprite state
    // while held.
    EXPECT_EQ(parts.bench->getTool(1, 4)->spriteStateOnPickUp, std::optional<std::string>("pickup"));
}

TEST_F(SpaBenchTest, PagesTurnBothWaysAndTheHookFollowsEveryTurn) {
    auto parts = build();
    // A page at rest has its centre at w / 2. At 1.5 w its left edge lies exactly on the canvas's
    // right edge, so it is just out of sight.
    const float w = G::canvasSize->width, y = G::canvasSize->height / 2;
    SpaBenchPage *p1 = parts.bench->getPage(1), *p2 = parts.bench->getPage(2), *p3 = parts.bench->getPage(3);

    parts.menu->nextCall();
    EXPECT_EQ(turns, (std::vector<int>{2})) << "called at once, while the slide runs";
    // The incoming page is moved to its start beyond the right edge and shown within the call
    // itself; the slide then brings it to the middle within half a second.
    EXPECT_EQ(p2->getPosition(), (Vec2{1.5f * w, y}));
    EXPECT_TRUE(p2->isVisible());
    h.advance(0.5f);
    EXPECT_EQ(p2->getPosition(), (Vec2{w / 2, y}));
    EXPECT_EQ(p1->getPosition(), (Vec2{1.5f * w, y}));
    EXPECT_TRUE(p1->isVisible()) << "a page slid out stays shown, beyond the right edge";
    EXPECT_TRUE(shown(parts, 100));
    EXPECT_TRUE(shown(parts, 101));
    EXPECT_FALSE(shown(parts, 102));

    tapButton(parts, SpaBenchMenuLayer::kNextTag);
    h.advance(0.5f);
    EXPECT_EQ(turns, (std::vector<int>{2, 3}));
    EXPECT_EQ(p3->getPosition(), (Vec2{w / 2, y}));
    EXPECT_FALSE(shown(parts, 101));
    EXPECT_TRUE(shown(parts, 102)) << "done stands in for next on the last page";

    // Past the last page nothing slides; the hook still hears the last page.
    parts.menu->nextCall();
    EXPECT_EQ(turns.back(), 3);
    EXPECT_EQ(BenchCL::currentSpaPage(), 3);
    EXPECT_EQ(p3->getNumberOfRunningActions(), 0);

    // Back: the page shown comes in from the right and the one left goes out to the right.
    h.advance(1.0f);
    tapButton(parts, SpaBenchMenuLayer::kPreTag);
    EXPECT_EQ(turns.back(), 2);
    h.advance(0.5f);
    EXPECT_EQ(p2->getPosition(), (Vec2{w / 2, y}));
    EXPECT_EQ(p3->getPosition(), (Vec2{1.5f * w, y}));
    EXPECT_TRUE(shown(parts, 100));
    EXPECT_TRUE(shown(parts, 101));
    EXPECT_FALSE(shown(parts, 102));

    parts.menu->preCall();
    h.advance(0.5f);
    // There are five reports for four real turns: forward to 2 and 3, the refused step that
    // reports 3 again, then back to 2 and 1.
    EXPECT_EQ(turns, (std::vector<int>{2, 3, 3, 2, 1}));
    EXPECT_EQ(p1->getPosition(), (Vec2{w / 2, y}));
    EXPECT_FALSE(shown(parts, 100)) << "previous is hidden on page 1";
}

TEST_F(SpaBenchTest, SinglePageBenchFinishesOnTheFirstNext) {
    auto parts = build({{{.image = "t/a.png", .x = 10, .y = 10, .touchEnable = true}}}, config());
    // Page 1 is also the last page here, yet the build still shows next and hides done. The
    // buttons swap only when nextCall finds no further page, and the hook then hears page 1 again.
    EXPECT_TRUE(shown(parts, 101));
    EXPECT_FALSE(shown(parts, 102));
    const Vec2 at = parts.bench->getPage(1)->getPosition();
    parts.menu->nextCall();
    EXPECT_EQ(turns, (std::vector<int>{1}));
    EXPECT_FALSE(shown(parts, 101));
    EXPECT_TRUE(shown(parts, 102));
    EXPECT_FALSE(shown(parts, 100));
    h.advance(0.5f);
    EXPECT_EQ(parts.bench->getPage(1)->getPosition(), at) << "nothing slides";
}

TEST_F(SpaBenchTest, DoneRunsTheBenchHookBeforeTheCallbackAndMapRunsItsCallback) {
    auto parts = build();
    // The second call comes while the first slide is still running, and the page count advances
    // all the same. The half second afterwards lets page 3 settle before its button is tapped.
    parts.menu->nextCall();
    parts.menu->nextCall();
    h.advance(0.5f);
    ASSERT_TRUE(shown(parts, 102));

    // Without a doneHandle only the callback runs.
    tapButton(parts, SpaBenchMenuLayer::kDoneTag);
    EXPECT_EQ(calls, (std::vector<std::string>{"doneCallBack"}));

    // The hook is set after the done button has already been used once, so it must be looked up at
    // each click and not captured when the menu is built.
    parts.bench->doneHandle = [this] { calls.push_back("doneHandle"); };
    // Done was pressed only 0.3 seconds ago, so without this wait the click interval would swallow
    // the next tap.
    h.advance(1.0f);
    tapButton(parts, SpaBenchMenuLayer::kDoneTag);
    EXPECT_EQ(calls, (std::vector<std::string>{"doneCallBack", "doneHandle", "doneCallBack"}));

    calls.clear();
    // The interval is kept by each button separately, so map answers although done was pressed
    // only 0.3 seconds earlier.
    tapButton(parts, SpaBenchMenuLayer::kMapTag);
    EXPECT_EQ(calls, (std::vector<std::string>{"mapCallBack"}));
    // A pressed button ignores touches for a second.
    tapButton(parts, SpaBenchMenuLayer::kMapTag);
    EXPECT_EQ(calls.size(), 1u);
    // The refused tap came about 0.3 seconds after the accepted one. With this second added, the
    // next tap is about 1.6 seconds after it and counts.
    h.advance(1.0f);
    tapButton(parts, SpaBenchMenuLayer::kMapTag);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SpaBenchTest, HeldToolHidesOnlyItsShadowAndGrowsItsTip) {
    auto parts = build();
    SpaBenchPage* page = parts.bench->getPage(1);
    Node* tip1 = parts.menu->tips[0].get();
    Node* tip2 = parts.menu->tips[1].get();

    std::vector<float> tipScaleSeenByScene;
    // This action is added after the build has attached its own for shadow and tip. Reading the
    // scale inside it shows the order: the tip has already been set to 0 and started when the
    // scene's action runs.
    parts.bench->getTool(1, 1)->addTouchBeganAction(
        [&](ToolLayer*, Vec2) { tipScaleSeenByScene.push_back(tip1->getScale()); });

    const Vec2 at = centreOf(parts.bench->getTool(1, 1));
    h.down(at);
    EXPECT_FALSE(page->getChildByTag(kShadow + 1)->isVisible());
    EXPECT_TRUE(page->getChildByTag(kShadow + 3)->isVisible()) << "other shadows stay";
    EXPECT_TRUE(tip1->isVisible());
    EXPECT_EQ(tipScaleSeenByScene, (std::vector<float>{0.0f})) << "the tip actions run before the scene's";
    h.advance(0.5f);
    EXPECT_FLOAT_EQ(tip1->getScale(), 1.0f);
    EXPECT_FALSE(tip2->isVisible());
    h.up(at);
    EXPECT_TRUE(page->getChildByTag(kShadow + 1)->isVisible());
    h.advance(0.5f);
    EXPECT_FLOAT_EQ(tip1->getScale(), 0.0f);
    EXPECT_TRUE(tip1->isVisible()) << "a shrunk tip stays shown at scale 0";

    // Picked up again while shrinking, the tip starts again from 0 and ends grown.
    h.down(at);
    h.up(at);
    h.advance(0.2f);
    h.down(at);
    EXPECT_FLOAT_EQ(tip1->getScale(), 0.0f);
    h.advance(0.6f);
    EXPECT_FLOAT_EQ(tip1->getScale(), 1.0f);
    h.up(at);
    h.advance(0.6f);

    // An out-of-range tip shows nothing.
    h.down(centreOf(parts.bench->getTool(1, 3)));
    // The shadow is hidden independently of the tip, so a tip number with no picture does not stop
    // it. Tip 1 is checked by scale because its visible flag is still set from the earlier
    // pick-ups.
    EXPECT_FALSE(page->getChildByTag(kShadow + 3)->isVisible());
    EXPECT_FLOAT_EQ(tip1->getScale(), 0.0f);
    EXPECT_FALSE(tip2->isVisible());
    h.up(centreOf(parts.bench->getTool(1, 3)));

    // The pick-up picture shows while held.
    ToolLayer* d = parts.bench->getTool(1, 4);
    h.down(centreOf(d));
    EXPECT_TRUE(d->pickupSprite()->isVisible());
    EXPECT_FALSE(d->normalSprite()->isVisible());
    EXPECT_TRUE(tip2->isVisible());
    h.up(centreOf(d));
    EXPECT_TRUE(d->normalSprite()->isVisible());
}

TEST_F(SpaBenchTest, SceneryNeverAnswersAndThePageKeepsTheTouch) {
    auto parts = build();
    ToolLayer* b = parts.bench->getTool(1, 2);
    const Vec2 corner = cornerOf(b);
    bool pageTouched = false;
    parts.bench->getPage(1)->touchBeganHandler = [&](Layer*, Vec2) -> std::optional<bool> {
        pageTouched = true;
        return std::nullopt;
    };
    // The drag would move a tool that could be picked up by (100, 100). The scenery's corner
    // staying where it was, together with the page's handler running, shows the touch passed it
    // by.
    h.drag(centreOf(b), centreOf(b) + Vec2{100, 100}, 0.2f);
    EXPECT_TRUE(pageTouched);
    EXPECT_EQ(cornerOf(b), corner);
}

TEST_F(SpaBenchTest, TheBenchClickSoundIsTheDefaultOnlyDuringTheBuild) {
    // A different default is set beforehand so the check after the build can tell clearing from
    // restoring: a build that put the old value back would leave this path here and not an empty
    // optional.
    ButtonLayer::setClassDefaultTouchSound(std::string("sfx/common/menu-item-click.mp3"));
    auto parts = place(game::BenchTables::buildSpaBench({.spaBench = pages(), .spaBenchConfig = config()}));
    EXPECT_EQ(ButtonLayer::classDefaultTouchSound(), std::nullopt) << "cleared, not put back";
    // Each button keeps the sound that was the class default when it was made, so clearing the
    // default afterwards does not silence the bench's own buttons.
    for (int tag : {100, 101, 102, 103})
        EXPECT_EQ(parts.menu->getChildByTag<ButtonLayer>(tag)->defaultTouchSound,
                  std::optional<std::string>(game::BenchTables::kBenchClickSound));

    // Tool 1 has no sound of its own and plays the bench click, while tool 3's touchSound option
    // takes precedence over that default.
    h.tap(centreOf(parts.bench->getTool(1, 1)));
    h.tap(centreOf(parts.bench->getTool(1, 3)));
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{game::BenchTables::kBenchClickSound, "sfx/own.mp3"}));

    // A button made after the build carries no bench sound.
    EXPECT_EQ(ButtonLayer::create("menu/1.png")->defaultTouchSound, std::nullopt);
}

TEST_F(SpaBenchTest, TheLastBuildOwnsTipsAndPagesAndAMissingHookIsLogged) {
    auto first = build();
    auto secondConfig = config();
    // The second bench has one tip and the first has two. Asking for tip 2 can then only show
    // something if the call wrongly reaches the older bench.
    secondConfig.tip.img = {"t/tip2.png"};
    auto second = build(pages(), secondConfig);

    BenchCL::tipAnimate(true, 1);
    EXPECT_TRUE(second.menu->tips[0]->isVisible());
    EXPECT_FALSE(first.menu->tips[0]->isVisible());
    BenchCL::tipAnimate(true, 2);  // beyond the last bench's tips
    EXPECT_FALSE(first.menu->tips[1]->isVisible());

    // The first menu's paging turns the second bench's pages, and reports to its own bench.
    std::vector<int> firstTurns;
    first.bench->switchHandle = [&](SpaBench*, int page) { firstTurns.push_back(page); };
    turns.clear();
    // One call is split between the two benches: the pages that slide are the second's, while the
    // hook that is called and the buttons that are updated belong to the first.
    first.menu->nextCall();
    h.advance(0.5f);
    EXPECT_EQ(firstTurns, (std::vector<int>{2}));
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(second.bench->getPage(2)->getPositionX(), G::canvasSize->width / 2);
    EXPECT_FALSE(first.bench->getPage(2)->isVisible());
    EXPECT_TRUE(first.menu->getChildByTag(100)->isVisible());

    // A bench with no page hook can still be turned; the missing hook is written to the log and
    // not called.
    second.bench->switchHandle = nullptr;
    second.menu->nextCall();
    EXPECT_TRUE(h.logged("no switchHandle is set"));
}

TEST_F(SpaBenchTest, DrawnPageShowsToolOverItsShadowAndTurnsAway) {
    auto parts = build();
    const Size win = Director::instance().getWinSize();
    Canvas frame(static_cast<int>(win.width), static_cast<int>(win.height));
    // The scene is drawn afresh for each sample, so a change made since the last one is seen.
    // Scene y runs upwards and frame rows run downwards, hence the subtraction: in a window 960
    // high, y = 45 is row 915. A y of 0 would fall one row outside the frame.
    auto pixelAt = [&](float x, float y) {
        Renderer::drawScene(frame);
        return frame.pixel(static_cast<int>(x), static_cast<int>(win.height - y));
    };
    EXPECT_EQ(pixelAt(150, 45), kRed) << "the tool over its shadow";
    // With the shared corner (100, 20) the tool ends at (200, 70) and the shadow at (220, 80). The
    // point (212, 75) lies in the shadow's margin only, while (150, 45) is covered by both.
    EXPECT_EQ(pixelAt(212, 75), kBlue) << "the larger shadow sticks out up and to the right";
    EXPECT_EQ(pixelAt(50, 150), kWhite) << "the bench background";

    h.down({150, 45});
    EXPECT_EQ(pixelAt(212, 75), kWhite) << "the shadow hides while its tool is held";
    h.up({150, 45});
    h.advance(0.3f);
    EXPECT_EQ(pixelAt(212, 75), kBlue);

    parts.menu->nextCall();
    h.advance(0.5f);
    EXPECT_EQ(pixelAt(150, 45), kWhite) << "page 1 has slid out; the empty page 2 shows";
}

}  // namespace
