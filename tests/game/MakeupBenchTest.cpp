// The makeup bench: its column of category buttons, the hidden category tools, next, reset
// and map, the controls sliding away while a tool is held, and the chooser lying over all.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/ColorLayer.h"
#include "game/benches/BenchCL.h"
#include "game/benches/BenchRoutes.h"
#include "game/benches/BenchTables.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::ButtonLayer;
using game::DressBench;
using game::Layer;
using game::MakeupBenchConfig;
using game::MakeupBenchParts;
using game::MakeupPages;
using game::ToolLayer;
namespace BenchCL = game::BenchCL;

namespace {

// Goes through convertToWorldSpace because the harness taps in world coordinates. The answer holds
// for the moment of the call, so ask again after a node or its parent has moved.
Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Works in the parent's space and takes the node's position to be its centre. A 90 x 70 button at
// (575, 965) gives the corner (530, 930), the form in which config() states the button places.
Vec2 cornerOf(const Node* n) {
    Size s = n->getContentSize();
    return {n->getPositionX() - s.width / 2, n->getPositionY() - s.height / 2};
}

// Builds a bench from small made-up pictures under a running root scene. The three hooks set in
// place() append to calls, so its contents show both which hooks ran and in what order. h is
// declared before root and calls, so it is destroyed after them.
class MakeupBenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes feed the expected numbers below: half of the width 100 gives the 50 added to
        // btn_x, and the three unequal heights show whose height sets the column's step.
        test::picture("m/cat1.png", 100, 80);
        test::picture("m/cat2.png", 100, 60);
        test::picture("m/cat3.png", 100, 120);
        test::picture("m/tool1.png", 40, 200);
        test::picture("m/tool3.png", 50, 150);
        test::picture("m/held.png", 50, 150);
        for (const char* b : {"menu/1.png", "menu/2.png", "menu/4.png"}) test::picture(b, 90, 70);
        root = test::runRootScene(h);
    }
    void TearDown() override {
        // The default sound, the map hook and the texture cache outlive a test object. Left as
        // they are, they would carry over into the next test in the same process.
        ButtonLayer::setClassDefaultTouchSound(std::nullopt);
        game::BenchRoutes::mapScene = nullptr;
        TextureCache::instance().removeAllTextures();
    }

    // Three categories of different heights: tools on 1 and 3, none on 2.
    static MakeupPages onePage() {
        // The two tools differ on purpose. The first states its z and takes touches; the third
        // leaves z out, is not touch-enabled and has a picture for its held state. The build test
        // checks what comes of each choice.
        return {{
            {.image = "m/cat1.png",
             .tool = game::MakeupTool{.image = "m/tool1.png", .toolOptions = {.canPickUp = true, .toolPointLocal = Vec2{7, 190}},
                                      .x = 400, .y = 500, .z = 2, .touchEnable = true}},
            {.image = "m/cat2.png"},
            {.image = "m/cat3.png",
             .tool = game::MakeupTool{.image = "m/tool3.png", .x = 450, .y = 300, .touchEnable = false,
                                      .pickupStateImage = "m/held.png"}},
        }};
    }

    // btn_x is the left edge of the category buttons while btn_y is the centre of the first one.
    // The three bench buttons are given by a corner instead, so their centres lie half a picture
    // further on: 530 + 45 = 575.
    static MakeupBenchConfig config() {
        return {.btn_x = 20, .btn_y = 800, .btnOffset_y = 30, .btn_z = 100,
                .nextBtn = {530, 930, "menu/2.png"}, .resetBtn = {5, 930, "menu/4.png"}, .mapBtn = {530, 820, "menu/1.png"}};
    }

    // As a makeup scene does: the bench at its origin, the chooser hidden, the hooks set.
    MakeupBenchParts place(MakeupBenchParts parts) {
        // The bench has to be in the scene and among the touch responders before taps can reach
        // it. The chooser is hidden here because a visible one takes the touches meant for the
        // buttons beneath.
        root->addChild(parts.bench, 2);
        parts.bench->setTouchPriority(10);
        root->addToTouchResponders(parts.bench.get());
        parts.popup->setVisible(false);
        // Shows the first tool from inside the hook, so that a test can tell hiding before the
        // hook from hiding after it. getTool gives null on a bench without tools, hence the check.
        parts.bench->popHandler = [this](DressBench* b, ButtonLayer* button) {
            calls.push_back("pop " + std::to_string(button->getTag()));
            // The scene shows a tool here; the bench hides them all after.
            if (ToolLayer* t = b->getTool(1, 1)) t->setVisible(true);
        };
        parts.bench->doneHandler = [this](DressBench*) { calls.push_back("done"); };
        // Notes whether the tool is visible while the hook runs, not afterwards. That is how the
        // reset test proves that the hiding comes first.
        parts.bench->resetHandler = [this](DressBench* b) {
            ToolLayer* t = b->getTool(1, 1);
            calls.push_back(std::string("reset, tool shown: ") + (t && t->isVisible() ? "yes" : "no"));
        };
        return parts;
    }
    MakeupBenchParts build(const MakeupPages& pages = onePage()) { return place(BenchCL::createMakeupBench(pages, config())); }

    // The 0.3 s after the tap gives the press time to reach its hook before the caller looks at
    // calls. It is shorter than the 1 s click interval of the bench's own buttons, so two counted
    // presses of one of those need a longer wait between them.
    void tap(const Node* n) {
        h.tap(centreOf(n));
        h.advance(0.3f);
    }

    test::Harness h;
    Ptr<Layer> root;
    std::vector<std::string> calls;
};

TEST_F(MakeupBenchTest, BuildsTheColumnToolsButtonsAndChooser) {
    auto [bench, popup] = build();
    const Size canvas = *G::canvasSize;
    Layer* page = bench->getPageLayer(1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->getLocalZOrder(), 0);
    EXPECT_EQ(page->getTouchPriority(), 2);
    EXPECT_EQ(page->getTouchDispatcher(), bench.get());
    EXPECT_EQ(page->getPosition(), (Vec2{0, 0}));

    // Button k's centre is btn_y less k - 1 steps of its own height plus the gap.
    struct Cat {
        int tag;
        float height;
        int k;
    };
    // Each button steps by its own height, not by the heights of those above it. With a gap of 30
    // the centres are 800, then 800 - 1 * (60 + 30) = 710, then 800 - 2 * (120 + 30) = 500.
    for (const Cat& c : {Cat{1001, 80, 1}, Cat{1002, 60, 2}, Cat{1003, 120, 3}}) {
        auto* b = page->getChildByTag<ButtonLayer>(c.tag);
        ASSERT_NE(b, nullptr) << c.tag;
        EXPECT_EQ(b->getPosition(), (Vec2{20 + 50, 800 - static_cast<float>(c.k - 1) * (c.height + 30)})) << c.tag;
        EXPECT_EQ(b->getTouchPriority(), 10);
        EXPECT_EQ(b->getTouchDispatcher(), page);
        EXPECT_EQ(b->minClickInterval, 0.0f);
    }

    ToolLayer* t1 = bench->getTool(1, 1);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->getTag(), 10001);
    // Parent and touch dispatcher differ here: the tool hangs on the bench but gets its touches
    // through the page. Moving the page therefore leaves the tool where it is.
    EXPECT_EQ(t1->getParent(), bench.get()) << "tools stay put when the column slides";
    EXPECT_EQ(t1->getPosition(), (Vec2{400, 500})) << "placed by its centre";
    EXPECT_EQ(t1->getLocalZOrder(), 2);
    EXPECT_FALSE(t1->isVisible());
    EXPECT_EQ(t1->getTouchPriority(), 1);
    EXPECT_EQ(t1->getTouchDispatcher(), page);
    // Null is the answer both for a category without a tool, as here, and for a page that does not
    // exist, as with page 2 below. Callers have to check for it.
    EXPECT_EQ(bench->getTool(1, 2), nullptr);
    ToolLayer* t3 = bench->getTool(1, 3);
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->getLocalZOrder(), 1);
    EXPECT_EQ(t3->getTouchDispatcher(), nullptr) << "not touch-enabled";
    EXPECT_EQ(t3->spriteStateOnPickUp, std::optional<std::string>("pickup"));
    EXPECT_EQ(bench->getTool(2, 1), nullptr);

    struct Btn {
        int tag;
        Vec2 corner;
    };
    // These tags repeat those of the category buttons. They do not clash because these buttons are
    // children of the bench and the others are children of the page, so a lookup must start from
    // the right parent.
    for (const Btn& b : {Btn{1001, {530, 930}}, Btn{1002, {5, 930}}, Btn{1003, {530, 820}}}) {
        auto* button = bench->getChildByTag<ButtonLayer>(b.tag);
        ASSERT_NE(button, nullptr) << b.tag;
        EXPECT_EQ(cornerOf(button), b.corner);
        EXPECT_EQ(button->getLocalZOrder(), 100);
        // The touch priorities rise from 1 for a tool through 10 for a category button and 20 for
        // these to 100 for the chooser, which has to win over all of them while it is shown.
        EXPECT_EQ(button->getTouchPriority(), 20);
        EXPECT_EQ(button->minClickInterval, 1.0f);
    }
    // The bench keeps each button's home x as a centre: 530 + 45 = 575 and 5 + 45 = 50. The slide
    // back after a tool is released ends on these values.
    EXPECT_EQ(bench->next.prePositionX, 575);
    EXPECT_EQ(bench->reset.prePositionX, 50);
    EXPECT_EQ(bench->map.prePositionX, 575);

    EXPECT_EQ(bench->getChildByTag(4000), popup.get());
    EXPECT_EQ(popup->getLocalZOrder(), 4000);
    EXPECT_EQ(popup->getTouchPriority(), 100);
    EXPECT_EQ(popup->getTouchDispatcher(), bench.get());
    // Stops the test on an empty list, since front() on an empty container is undefined. The veil
    // has to be the first child.
    ASSERT_FALSE(popup->getChildren().empty());
    auto* veil = dynamic_cast<ColorLayer*>(popup->getChildren().front().get());
    ASSERT_NE(veil, nullptr);
    // 153 of 255 is an opacity of 60 percent, so the bench still shows through.
    EXPECT_EQ(veil->getColor4B().a, 153);
    EXPECT_EQ(veil->getContentSize(), canvas);
    game::ScrollLayer* scroll = popup->getScrollLayer();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(popup->scrollLayerTag, 9999);
    EXPECT_EQ(scroll->getLocalZOrder(), 10);
    EXPECT_EQ(scroll->getContentSize(), canvas);
    EXPECT_EQ(scroll->getPosition(), (Vec2{canvas.width / 2, canvas.height / 2}));
    EXPECT_FALSE(scroll->paginated);
    EXPECT_EQ(scroll->getTouchDispatcher(), popup.get());
}

TEST_F(MakeupBenchTest, CategoryPressReachesTheSceneThenHidesEveryTool) {
    auto [bench, popup] = build();
    // Tool 3 is made visible by hand and tool 1 by the hook, so both a tool shown earlier and one
    // shown during the press are covered. The pressed category has no tool of its own.
    bench->getTool(1, 3)->setVisible(true);
    tap(bench->getPageLayer(1)->getChildByTag(1002));
    EXPECT_EQ(calls, (std::vector<std::string>{"pop 1002"}));
    EXPECT_FALSE(bench->getTool(1, 1)->isVisible()) << "the tool popHandler showed is hidden after";
    EXPECT_FALSE(bench->getTool(1, 3)->isVisible());
}

TEST_F(MakeupBenchTest, NextFinishesOnTheLastPageAndResetHidesToolsFirst) {
    auto [bench, popup] = build();
    bench->getTool(1, 1)->setVisible(true);
    tap(bench->getChildByTag(DressBench::kResetTag));
    EXPECT_EQ(calls, (std::vector<std::string>{"reset, tool shown: no"}));

    bench->getTool(1, 1)->setVisible(true);
    tap(bench->getChildByTag(DressBench::kNextTag));
    EXPECT_FALSE(bench->getTool(1, 1)->isVisible());
    // Next ignores a second press within its 1 s click interval. Without this wait the second
    // "done" might not come.
    h.advance(1.0f);
    tap(bench->getChildByTag(DressBench::kNextTag));
    EXPECT_EQ(calls, (std::vector<std::string>{"reset, tool shown: no", "done", "done"})) << "one page: next is finish";
    EXPECT_EQ(BenchCL::currentMakeupPage(), 1);
}

TEST_F(MakeupBenchTest, WithSeveralPagesNextTurnsUntilTheLast) {
    MakeupPages pages = onePage();
    // The second page has a single category, whose tag 2001 starts with the page number as 1001
    // does on page one.
    pages.push_back({{.image = "m/cat1.png"}});
    auto [bench, popup] = build(pages);
    EXPECT_FALSE(bench->getPageLayer(2)->isVisible());
    EXPECT_EQ(bench->getPageLayer(2)->getChildByTag(2001)->getTag(), 2001);

    tap(bench->getChildByTag(DressBench::kNextTag));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(bench->getPageLayer(1)->isVisible());
    EXPECT_TRUE(bench->getPageLayer(2)->isVisible());
    h.advance(1.0f);
    tap(bench->getChildByTag(DressBench::kNextTag));
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
    EXPECT_TRUE(bench->getPageLayer(2)->isVisible());
}

TEST_F(MakeupBenchTest, MapGoesThroughTheLoadingSceneToTheMap) {
    auto [bench, popup] = build();
    auto map = Scene::create();
    map->setName("map");
    // The lambda holds its own reference to the scene, which keeps it alive until TearDown clears
    // the hook. Handing back the same object lets the last check compare pointers.
    game::BenchRoutes::mapScene = [map] { return map; };
    bench->getTool(1, 1)->setVisible(true);
    tap(bench->getChildByTag(DressBench::kMapTag));
    EXPECT_FALSE(bench->getTool(1, 1)->isVisible());
    // A step of no length lets the director put the new scene in place without using up any of the
    // loading time.
    h.step(0);
    ASSERT_NE(Director::instance().getRunningScene(), nullptr);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_loadingTAVRIK::kSceneName);
    h.advance(3.0f);
    EXPECT_EQ(Director::instance().getRunningScene(), map.get());
}

TEST_F(MakeupBenchTest, HoldingAToolSlidesTheControlsOutAndBack) {
    auto [bench, popup] = build();
    const float w = G::canvasSize->width;
    Layer* page = bench->getPageLayer(1);
    auto* next = bench->getChildByTag<ButtonLayer>(DressBench::kNextTag);
    auto* reset = bench->getChildByTag<ButtonLayer>(DressBench::kResetTag);
    auto* map = bench->getChildByTag<ButtonLayer>(DressBench::kMapTag);
    const float nextY = next->getPositionY(), pageY = page->getPositionY();
    ToolLayer* tool = bench->getTool(1, 1);
    tool->setVisible(true);

    const Vec2 at = centreOf(tool);
    h.down(at);
    h.advance(0.4f);
    // The controls leave sideways and keep their y. Next and map end with their centre half a
    // button (45) past the right edge, and reset the same distance past the left, so they are just
    // out of view.
    EXPECT_FLOAT_EQ(page->getPositionX(), -page->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(page->getPositionY(), pageY);
    EXPECT_FLOAT_EQ(next->getPositionX(), w + 45);
    EXPECT_FLOAT_EQ(next->getPositionY(), nextY);
    EXPECT_FLOAT_EQ(map->getPositionX(), w + 45);
    EXPECT_FLOAT_EQ(reset->getPositionX(), -45);

    h.up(at);
    h.advance(0.2f);
    // Taken in the middle of the return, when the page is neither out nor home. The next pick-up
    // has to start from this value.
    const float halfway = page->getPositionX();
    EXPECT_GT(halfway, -page->getContentSize().width / 2);
    EXPECT_LT(halfway, 0);
    // Picked up again on the way back: out again from where they are.
    h.down(centreOf(tool));
    // One frame is enough to see the direction turn: x is already below halfway, so the page did
    // not jump home before going out again.
    h.advance(1.0f / 60);
    EXPECT_LT(page->getPositionX(), halfway);
    h.advance(0.4f);
    EXPECT_FLOAT_EQ(page->getPositionX(), -page->getContentSize().width / 2);
    h.up(centreOf(tool));
    h.advance(0.4f);
    EXPECT_FLOAT_EQ(page->getPositionX(), 0);
    // Home is still the place from the build. Had the second pick-up stored the position it found
    // on the way back, the buttons would come to rest there instead.
    EXPECT_FLOAT_EQ(next->getPositionX(), bench->next.prePositionX);
    EXPECT_FLOAT_EQ(reset->getPositionX(), bench->reset.prePositionX);
    EXPECT_FLOAT_EQ(map->getPositionX(), bench->map.prePositionX);
}

TEST_F(MakeupBenchTest, ShownChooserTakesTheTouchesOfTheBenchButtons) {
    auto [bench, popup] = build();
    popup->setVisible(true);
    tap(bench->getChildByTag(DressBench::kNextTag));
    tap(bench->getPageLayer(1)->getChildByTag(1001));
    EXPECT_TRUE(calls.empty());
    popup->setVisible(false);
    // No wait for next's click interval is needed. The earlier tap ended at the chooser and never
    // counted as a press of this button.
    tap(bench->getChildByTag(DressBench::kNextTag));
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

TEST_F(MakeupBenchTest, BenchClickSoundOnEveryBuiltButtonAndToolAndMissingHooksAreLogged) {
    ButtonLayer::setClassDefaultTouchSound(std::string("sfx/other.mp3"));
    auto parts = game::BenchTables::buildMakeupBench({.makeupData = onePage(), .makeupBenchConfig = config()});
    // Building leaves the class default empty; it does not put back the sound that was set before.
    // Code that needs its own default must set it again after this call.
    EXPECT_EQ(ButtonLayer::classDefaultTouchSound(), std::nullopt);
    root->addChild(parts.bench);
    root->addToTouchResponders(parts.bench.get());
    parts.popup->setVisible(false);
    const std::optional<std::string> click(game::BenchTables::kBenchClickSound);
    for (int tag : {1001, 1002, 1003}) {
        EXPECT_EQ(parts.bench->getChildByTag<ButtonLayer>(tag)->defaultTouchSound, click);
        EXPECT_EQ(parts.bench->getPageLayer(1)->getChildByTag<ButtonLayer>(tag)->defaultTouchSound, click);
    }
    ToolLayer* tool = parts.bench->getTool(1, 1);
    tool->setVisible(true);
    h.tap(centreOf(tool));
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{game::BenchTables::kBenchClickSound}));

    // Hooks the scene must set but did not: the presses are logged, nothing breaks.
    h.advance(0.5f);
    tap(parts.bench->getChildByTag(DressBench::kNextTag));
    tap(parts.bench->getChildByTag(DressBench::kResetTag));
    EXPECT_TRUE(h.logged("no doneHandler is set"));
    EXPECT_TRUE(h.logged("no resetHandler is set"));
}

TEST_F(MakeupBenchTest, BenchWithoutToolsBuilds) {
    // The braces nest as one page holding three categories. Reset must cope with having no tool to
    // hide, and its hook must still run once.
    auto [bench, popup] = build({{{.image = "m/cat1.png"}, {.image = "m/cat2.png"}, {.image = "m/cat3.png"}}});
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(bench->getTool(1, k), nullptr);
        EXPECT_NE(bench->getPageLayer(1)->getChildByTag(1000 + k), nullptr);
    }
    tap(bench->getChildByTag(DressBench::kResetTag));
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
