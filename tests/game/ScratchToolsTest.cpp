/*
 * Drives tools, scratch layers, hit targets, progress bars and blinking layers with simulated
 * touches and stepped time, then checks canvas pixels, callbacks, logs and sounds. The fixture
 * registers small pictures, builds a root with a model layer under it, and lets helpers add
 * scratch layers and a tool. A stroke is a press that readies the brush, moves that paint or hit,
 * and a release that reports. After a release the tool glides home, so the clock must advance
 * before it is pressed at {500, 500} again. Root, model and brush are shared within a test, so
 * loops over cases unhook and remove their tool before the next case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "game/tools/Marks.h"
#include "game/tools/config_common.h"
#include "game/tools/config_model.h"
#include "game/tools/config_tools.h"
#include "tests/support/Harness.h"
#include "tests/support/RootScene.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDir.h"

#include <fstream>

#include "engine/render/ParticleSystem.h"

using namespace engine;
using game::Layer;
using game::ScratchLayer;
using game::ToolLayer;
namespace config_model = game::config_model;
namespace config_tools = game::config_tools;

namespace {

// Alpha sits in the top byte: 0xff here is opaque, while 0x1c in the faint pictures further down
// is an alpha of 28.
constexpr std::uint32_t kRed = 0xffff0000u;

// A scene with a model layer holding scratch layers and a sponge tool.
class ScratchToolsTest : public ::testing::Test {
protected:
    // Pictures are registered before anything is created from their names, which is why the brush,
    // made from dot.png, comes last.
    void SetUp() override {
        test::picture("dirt.png", 64, 64, kRed);
        test::picture("bubbles.png", 64, 64, 0xff00ff00u);
        test::picture("sponge.png", 40, 40);
        test::picture("dot.png", 16, 16);
        // A picture with a transparent border of 8 pixels.
        auto framed = test::picture("framed.png", 64, 64, 0);
        // Fills the inner 48 x 48 square, 2304 of the 4096 pixels, and leaves the rest at alpha 0.
        for (int y = 8; y < 56; ++y)
            for (int x = 8; x < 56; ++x) framed->pixels()[y * 64 + x] = kRed;
        // Throughout these tests a direct write to pixels() is followed by markDirty(), so that
        // the change is announced before anything uses the picture or canvas.
        framed->markDirty();

        root = test::runRootScene(h);
        model = Layer::create();
        root->addChild(model);
        brush = Sprite::create("dot.png");
    }
    // The texture cache is a singleton that outlives the fixture. Several tests reuse names such
    // as faint.png or pimple/1.png, so it is emptied to keep one test's pictures out of the next.
    void TearDown() override { TextureCache::instance().removeAllTextures(); }

    // Builds the layer from a one-row table and then fetches it from the model by its tag, so a
    // tag must be free among the model's children. The corner is the bottom-left one of the
    // unscaled picture, not the layer's position: a 64 x 64 picture at {100, 100} ends up centred
    // on (132, 132).
    Ptr<ScratchLayer> scratch(const std::string& image, bool out, int tag, Vec2 corner = {100, 100},
                              std::optional<float> scale = {}) {
        config_model::addScratchLayers({{image, out, corner.x, corner.y, 1, tag, scale}}, model.get(), brush);
        return Ptr<ScratchLayer>(model->getChildByTag<ScratchLayer>(tag));
    }
    // The tool is centred on (500, 500), so a press there grabs it without an offset and its
    // centre then follows the finger exactly. It has to be a touch responder of the root as well
    // as its child to receive touches.
    Ptr<ToolLayer> sponge() {
        auto t = ToolLayer::create("sponge.png");
        t->setPosition(500, 500);
        root->addChild(t, 5, 77);
        root->addToTouchResponders(t.get());
        return t;
    }
    // Back and forth over the layer's box in rows, as a child would scrub.
    void scrub(Vec2 from, Vec2 corner, float size) {
        // The press must land on the tool, so callers pass its resting place. With size 64 the
        // rows lie at 0, 6, up to 60 above the corner: eleven rows of two moves, close enough for
        // the 16-pixel brush to overlap its last row.
        h.down(from);
        for (float y = corner.y; y <= corner.y + size; y += 6) {
            h.move({corner.x, y});
            h.move({corner.x + size, y});
        }
        h.up({corner.x + size, corner.y + size});
    }

    // Members are destroyed in reverse order, so the harness, declared first, outlives the nodes
    // the fixture holds.
    test::Harness h;
    Ptr<Layer> root, model;
    Ptr<Node> brush;
};

// A layer to be scrubbed off starts with its whole picture on the canvas, one to be painted in
// starts empty, hence the shares 0 and 1. The framed picture starts at 1 - 2304 / 4096 = 0.4375.
TEST_F(ScratchToolsTest, ShareAfterResetInBothModes) {
    auto out = scratch("dirt.png", true, 1);
    auto in = scratch("bubbles.png", false, 2);
    auto framed = scratch("framed.png", true, 3);
    EXPECT_FLOAT_EQ(out->getPercentageTransparent(), 0.0f);
    EXPECT_FLOAT_EQ(in->getPercentageTransparent(), 1.0f);
    EXPECT_NEAR(framed->getPercentageTransparent(), 1.0 - 48.0 * 48 / (64 * 64), 1e-6)
        << "a picture with transparent margins starts above 0";
    EXPECT_EQ(framed->getPercentageTransparent(), framed->getPercentageTransparent(0.1f));
    EXPECT_TRUE(out->isTouchEnabled);
    EXPECT_EQ(out->getPosition(), (Vec2{132, 132}));

    // A picture wider than high covers its canvas exactly after a reset.
    test::picture("wide.png", 60, 20, kRed);
    // 60 x 20 would show a canvas made square or with the sides exchanged: either would leave
    // uncovered pixels and a share above 0.
    auto wide = scratch("wide.png", true, 4);
    EXPECT_EQ(wide->getContentSize(), (Size{60, 20}));
    EXPECT_FLOAT_EQ(wide->getPercentageTransparent(), 0.0f);

    // Faint pixels: a tenth of full alpha is the default line between clear and not.
    // Alpha just above a tenth (28 of 255), and in one half just below it (23).
    auto faint = test::picture("faint.png", 64, 64, 0x1c000000u);
    // The first 2048 of 4096 pixels get alpha 23, about 0.090 of full; the others keep 28, about
    // 0.110. The default line of 0.1 falls between them and gives 0.5, a line of 0.05 lies under
    // both and gives 0, and 0.2 lies over both and gives 1.
    std::fill(faint->pixels(), faint->pixels() + 64 * 32, 0x17000000u);
    faint->markDirty();
    auto half = scratch("faint.png", true, 5);
    EXPECT_FLOAT_EQ(half->getPercentageTransparent(), 0.5f);
    EXPECT_FLOAT_EQ(half->getPercentageTransparent(0.05f), 0.0f);
    EXPECT_FLOAT_EQ(half->getPercentageTransparent(0.2f), 1.0f);
}

// The faint picture makes the threshold visible in the report: a line below 0.09 would give 0 and
// one above 0.11 would give 1, so 0.5 can only come from a line between the two alphas.
TEST_F(ScratchToolsTest, StrokeReportsTheShareAtTheDefaultThreshold) {
    // Alpha just above a tenth (28 of 255), and in one half just below it (23).
    auto faint = test::picture("faint.png", 64, 64, 0x1c000000u);
    std::fill(faint->pixels(), faint->pixels() + 64 * 32, 0x17000000u);
    faint->markDirty();
    auto layer = scratch("faint.png", true, 1);
    auto tool = sponge();
    std::vector<float> shares;
    config_tools::performScratch(tool.get(), layer, true, brush, [&](float s) { shares.push_back(s); });
    h.tap({500, 500});  // a release without a move: nothing is painted
    EXPECT_EQ(shares, (std::vector<float>{0.5f}));
}

// A reset needs the picture, which the layer lets go when it leaves the scene. Asked for in that
// state, the reset is kept pending and carried out once when the layer enters again.
TEST_F(ScratchToolsTest, ResetWithoutThePictureShowsItOnceItIsBack) {
    auto layer = scratch("dirt.png", true, 1);
    auto* canvas = layer->renderTexture.get();
    std::fill(canvas->pixels(), canvas->pixels() + 64 * 32, 0u);  // half scrubbed off
    canvas->markDirty();
    // The local pointer keeps the layer alive while it has no parent; its canvas stays with it.
    layer->removeFromParent(false);  // off the scene its picture is let go
    ASSERT_FALSE(layer->scratchSprite);
    layer->reset();
    // The canvas still holds its half-scrubbed state. Had the reset cleared it without a picture
    // to draw, the share would be 1 and look like a finished job.
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 0.5f) << "not reported scrubbed clean meanwhile";
    model->addChild(layer);
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 0.0f) << "the whole picture, once it is back";
    EXPECT_EQ(canvas->pixels()[0], kRed);
    // Done once: what is scrubbed after that stays through the next trip.
    std::fill(canvas->pixels(), canvas->pixels() + 64 * 32, 0u);
    // A second trip off and on without a new reset. If the pending reset were not cleared after
    // its first use, this entry would redraw the picture and give 0 instead of 0.5.
    canvas->markDirty();
    layer->removeFromParent(false);
    model->addChild(layer);
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 0.5f);
}

// Calling setupScratch() again after changing the sprite neither replaces nor repaints the canvas,
// so the player's progress survives. The raw pointer taken beforehand is compared to prove that it
// is the same object.
TEST_F(ScratchToolsTest, SwappedPictureKeepsTheCanvasUntilReset) {
    auto layer = scratch("dirt.png", true, 1);
    RenderTexture* canvas = layer->renderTexture.get();
    layer->scratchSprite = Sprite::create("bubbles.png");
    layer->setupScratch();
    EXPECT_EQ(layer->renderTexture.get(), canvas) << "one canvas for good";
    EXPECT_EQ(canvas->pixels()[0], kRed) << "what is painted stays";
    layer->reset();
    EXPECT_EQ(canvas->pixels()[0], 0xff00ff00u) << "a scratch-out reset shows the new picture";
}

TEST_F(ScratchToolsTest, CanvasSurvivesExitAndEnterAndThePictureIsRebuilt) {
    auto layer = scratch("dirt.png", true, 1);
    // One cleared pixel serves as a marker: if entering the scene repainted the canvas, it would
    // be red again.
    layer->renderTexture->pixels()[5] = 0;
    layer->renderTexture->markDirty();
    h.clearLogs();
    layer->removeFromParent(false);
    // The whole log is compared, so both the order and the absence of further lines count. The log
    // is emptied before each trip to keep the two apart.
    EXPECT_EQ(h.logs(), (std::vector<std::string>{"cleanup the scratch layer (tag 1) on exit",
                                                  "unregister scratch tick callback for layer tag 1"}));
    EXPECT_FALSE(layer->scratchSprite);
    h.clearLogs();
    // The layer comes back under the root instead of the model; the rebuild depends on entering
    // the scene, not on the former parent.
    root->addChild(layer);
    EXPECT_EQ(h.logs(), (std::vector<std::string>{"register scratch tick callback for layer tag 1"}));
    ASSERT_TRUE(layer->scratchSprite);
    EXPECT_EQ(layer->renderTexture->pixels()[5], 0u);
}

// Scaling works about the centre of the unscaled box. From corner (10, 20) the centre is 10 + 32 =
// 42 and 20 + 32 = 52; at scale 2 the box is 128 wide and starts at 42 - 64 = -22 and 52 - 64 =
// -12.
TEST_F(ScratchToolsTest, ScaledRowKeepsItsCentre) {
    auto layer = scratch("dirt.png", true, 1, {10, 20}, 2.0f);
    EXPECT_EQ(layer->getPosition(), (Vec2{42, 52}));
    EXPECT_EQ(layer->getBoundingBox(), (Rect{-22, -12, 128, 128}));
}

// Two registrations share one tool and one stroke. Each reports once at the release, in the order
// of registration, so shares[0] belongs to the dirt and shares[1] to the bubbles.
TEST_F(ScratchToolsTest, SpongeScrubsDirtOffAndPaintsBubblesInWithOnePainter) {
    auto dirt = scratch("dirt.png", true, 1);
    auto bubbles = scratch("bubbles.png", false, 2);
    auto tool = sponge();
    std::vector<float> shares;
    int paintersSeenAtBegin = 0;
    config_tools::performScratch(tool.get(), dirt, true, brush, [&](float s) {
        shares.push_back(s);
        applog("%.2f transparent of mask layer", s);
    });
    config_tools::performScratch(tool.get(), bubbles, false, brush, [&](float s) { shares.push_back(s); });
    // Added after both registrations, so that it runs once they have had their turn at the press
    // and can already see the painter. One stroke means one press, hence the expected count of 1.
    tool->addTouchBeganAction([&](ToolLayer* t, Vec2) { paintersSeenAtBegin += t->scribblePainter ? 1 : 0; });
    scrub({500, 500}, {100, 100}, 64);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_GT(shares[0], 0.9f) << "dirt scrubbed off";
    EXPECT_LT(shares[1], 0.1f) << "bubbles painted in";
    EXPECT_EQ(paintersSeenAtBegin, 1);
    EXPECT_FALSE(tool->scribblePainter) << "the painter lives only during the stroke";
    EXPECT_TRUE(h.logged(" transparent of mask layer"));
}

TEST_F(ScratchToolsTest, AToolAimedAnewPaintsItsNewTargetAndWithoutOneNothing) {
    auto first = scratch("bubbles.png", false, 1, {100, 100});
    auto second = scratch("bubbles.png", false, 2, {300, 100});
    auto tool = sponge();
    ScratchLayer* aim = nullptr;
    std::vector<float> shares;
    // The target is given as a function over a captured variable, so changing aim between strokes
    // redirects the tool without registering it again. While the function returns null, the stroke
    // neither paints nor calls back.
    config_tools::performScratch(tool.get(), [&] { return aim; }, false, brush,
                                 [&](float s) { shares.push_back(s); });
    scrub({500, 500}, {100, 100}, 64);
    EXPECT_TRUE(shares.empty()) << "no target: nothing painted, nothing reported";
    EXPECT_FLOAT_EQ(first->getPercentageTransparent(), 1.0f);
    // The next scrub presses at {500, 500}; without this wait the tool could still be on its way
    // and the press would miss it.
    h.advance(1.0f);  // the tool glides home

    aim = second.get();
    scrub({500, 500}, {300, 100}, 64);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_LT(shares[0], 0.1f) << "painted in";
    h.advance(1.0f);
    aim = first.get();
    scrub({500, 500}, {100, 100}, 64);
    EXPECT_LT(first->getPercentageTransparent(), 0.1f);
    // Two strokes had a target, so there are two reports in all; the first, aimless stroke added
    // none.
    EXPECT_EQ(shares.size(), 2u);
}

// The brush opacity is the strength times 255, rounded: 0.9 gives 229.5 and so 230, 0.99 gives
// 252.45 and so 252, 0.7 gives 178.5 and so 179. Blending is on only when painting in with a
// strength below 1.
TEST_F(ScratchToolsTest, StrokeStrengthIsTheBrushOpacityAndOnlyAWeakPaintInBlends) {
    struct Case {
        bool erase;
        std::optional<float> strength;
        int opacity;
        bool blending;
    };
    const Case cases[] = {
        {true, std::nullopt, 230, false},  // erasing: 0.9 unless told
        {false, std::nullopt, 255, false},  // painting in: 1.0 unless told
        {false, 1.0f, 255, false},
        {false, 0.99f, 252, true},
        {false, 0.7f, 179, true},
        {true, 0.7f, 179, false},  // erasing never blends
    };
    for (const Case& c : cases) {
        // The -1 in the trace stands for a case that passes no strength and so uses the default.
        SCOPED_TRACE(::testing::Message() << (c.erase ? "erase " : "paint in ") << c.strength.value_or(-1));
        auto layer = scratch("bubbles.png", c.erase, 1);
        auto tool = sponge();
        config_tools::performScratch(tool.get(), layer, c.erase, brush, {}, c.strength);
        std::optional<bool> blending;
        // The painter exists only during a stroke, so its mode is read from inside a move. The
        // optional stays empty if no move arrives, which fails the check instead of passing for
        // "not blending".
        tool->addTouchMovedAction([&](ToolLayer* t, Vec2) { blending = t->scribblePainter->isBlending(); });
        h.down({500, 500});
        // Checked between the press and the first move: the opacity must be in place before
        // anything is painted.
        EXPECT_EQ(brush->getOpacity(), c.opacity);
        h.move({120, 120});
        EXPECT_EQ(blending, std::optional<bool>(c.blending));
        h.up({120, 120});
        h.advance(0.3f);
        // The root keeps its touch responders apart from its children, so the tool is taken off
        // both lists. Otherwise the next case's press at the same spot could reach the old tool.
        root->removeFromTouchResponders(tool.get());
        tool->removeFromParent();
        layer->removeFromParent();
    }
}

// The last argument is a check that can refuse the stroke. It holds back the painting but not the
// report at the release, so the callback must cope with a share that has not changed.
TEST_F(ScratchToolsTest, InvalidStrokePaintsNothingButStillReports) {
    auto dirt = scratch("dirt.png", true, 1);
    auto tool = sponge();
    int reports = 0;
    config_tools::performScratch(tool.get(), dirt, true, brush, [&](float s) { ++reports; EXPECT_EQ(s, 0.0f); }, 0.9f,
                                 [] { return false; });
    scrub({500, 500}, {100, 100}, 64);
    EXPECT_EQ(reports, 1);
}

TEST_F(ScratchToolsTest, MoveAfterADropFromCodeWithNoPainterIsSkipped) {
    auto dirt = scratch("dirt.png", true, 1);
    auto tool = sponge();
    config_tools::performScratch(tool.get(), dirt, true, brush);
    tool->onTouchEnded({0, 0});  // dropped from code: no painter any more
    // The point lies inside the dirt's box of 100 to 164, so a move that did paint would raise the
    // share checked next.
    EXPECT_NO_THROW(tool->onTouchMoved({120, 120}));
    EXPECT_FLOAT_EQ(dirt->getPercentageTransparent(), 0.0f);
}

TEST_F(ScratchToolsTest, RenderedFrameShowsTheClearedPath) {
    auto dirt = scratch("dirt.png", true, 1);
    auto tool = sponge();
    tool->setOpacity(0);  // only the scrubbed dirt shows in the frame
    // Full strength instead of the erasing default of 0.9, because the path's pixels are compared
    // for equality with the background and a remaining trace of red would fail.
    config_tools::performScratch(tool.get(), dirt, true, brush, {}, 1.0f);
    // One horizontal stroke across the middle of the dirt.
    h.down({500, 500});
    for (float x = 100; x <= 164; x += 4) h.move({x, 132});
    h.up({164, 132});
    Size win = Director::instance().getWinSize();
    Canvas frame(static_cast<int>(win.width), static_cast<int>(win.height));
    Renderer::drawScene(frame);
    // World points count y from the bottom and canvas rows run from the top, so y is turned over
    // before the pixel is read.
    auto at = [&](float x, float y) { return frame.pixel(static_cast<int>(x), static_cast<int>(win.height - y)); };
    const std::uint32_t background = at(400, 400);
    // If the background were red itself, the checks on the cleared path could not tell clean from
    // dirty.
    EXPECT_NE(background, kRed);
    EXPECT_EQ(at(132, 132), background) << "the finger's path is clear";
    EXPECT_EQ(at(110, 132), background);
    EXPECT_EQ(at(132, 104), kRed) << "dirt away from the path remains";
    // This point is 12 away from the path's centre line at y = 132, more than half the 16-pixel
    // brush, but still within the dirt.
    EXPECT_EQ(at(150, 120), kRed);
}

// Targets are tried in index order, and the scan ends at the first one whose margin holds the tool
// point, even if that one has been hit already. Indices passed to the callback start at 1.
TEST_F(ScratchToolsTest, OneByOneHitsEachTargetOnceStopsAtAHitOneAndReportsAllHitOnce) {
    test::picture("pimple/1.png", 20, 20);
    test::picture("pimple/2.png", 20, 20);
    test::picture("pimple/3.png", 20, 20);
    // The margins of 1 and 2 overlap on x 130..140; 3 stands apart.
    game::DropGroup group{"pimple/%d.png", {{100, 100}, {150, 100}, {300, 100}}, 3, 500, 3};
    // Boxes start at the given corners, so with 20 of margin on each side target 1 reaches over x
    // 80..140, target 2 over 130..190 and target 3 over 280..340.
    config_model::newOneByOneLayers(group, model.get());
    auto tool = sponge();
    std::vector<int> hits;
    int allHit = 0;
    config_tools::performOneByOneDrop(tool.get(), model.get(), group,
                                      {.hitOneCallBack = [&](Node*, int i, Vec2, ToolLayer*) { hits.push_back(i); },
                                       .allHitCallBack = [&](ToolLayer*) { ++allHit; }});
    // The tool point follows the finger one event late, so each point is given twice.
    auto moveTo = [&](Vec2 p) {
        h.move(p);
        h.move(p);
    };
    h.down({500, 500});
    moveTo({105, 110});
    EXPECT_EQ(hits, (std::vector<int>{1}));
    moveTo({135, 110});
    EXPECT_EQ(hits, (std::vector<int>{1})) << "1, already hit, ends the scan before 2";
    // x = 165 is past the margin of 1, so the scan gets on to 2, which 135 could not reach.
    moveTo({165, 110});
    EXPECT_EQ(hits, (std::vector<int>{1, 2}));
    EXPECT_EQ(allHit, 0);
    moveTo({310, 110});
    h.up({310, 110});
    EXPECT_EQ(hits, (std::vector<int>{1, 2, 3}));
    // The all-hit callback waits for the third target and does not run again at the release.
    EXPECT_EQ(allHit, 1);

    // Reset brings them back, faded ones at full opacity, and they can be hit again.
    for (auto& s : config_model::getOneByOneLayers(group, model.get())) s->setOpacity(0);
    // The last argument asks for a reset: the drop mark is cleared and the opacity restored, but
    // the targets stay invisible until something shows them.
    config_model::newOneByOneLayers(group, model.get(), true);
    for (auto& s : config_model::getOneByOneLayers(group, model.get())) {
        EXPECT_FALSE(game::marks(s.get()).isDrop);
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->getOpacity(), 255);
    }
    hits.clear();
    h.advance(0.3f);  // the tool glides home first
    h.down({500, 500});
    moveTo({105, 110});
    EXPECT_EQ(hits, (std::vector<int>{1})) << "hidden targets are hit too";
}

TEST_F(ScratchToolsTest, OneByOneMarginIsTwentyAroundTheTarget) {
    test::picture("pimple/1.png", 20, 20);
    // The target's box is 100..120 on both axes; the tool point comes to each point in turn.
    struct Case {
        Vec2 toolPoint;
        bool hits;
    };
    // The margin includes its edge: 100 - 20 = 80 and 120 + 20 = 140 hit, while 79 and 141 miss.
    // Each axis is tried with the other one inside, and the corner (140, 140) shows that the
    // margin is a box and not a circle.
    const Case cases[] = {{{80, 110}, true},  {{79, 110}, false}, {{140, 110}, true}, {{141, 110}, false},
                          {{110, 80}, true},  {{110, 79}, false}, {{140, 140}, true}, {{141, 141}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.toolPoint.x << ", " << c.toolPoint.y);
        game::DropGroup group{"pimple/%d.png", {{100, 100}}, 3, 500, 1};
        // Called for each case because a target is hit only once: the third case would otherwise
        // find the target used up by the first.
        config_model::newOneByOneLayers(group, model.get());
        auto tool = sponge();
        int hits = 0;
        config_tools::performOneByOneDrop(tool.get(), model.get(), group,
                                          {.hitOneCallBack = [&](Node*, int, Vec2, ToolLayer*) { ++hits; }});
        h.down({500, 500});
        h.move(c.toolPoint);
        h.move(c.toolPoint);
        h.up(c.toolPoint);
        EXPECT_EQ(hits, c.hits ? 1 : 0);
        h.advance(0.3f);
        root->removeFromTouchResponders(tool.get());
        tool->removeFromParent();
    }
}

// The tool point decides whether a target is hit, but the callback is told where the finger is.
// The two differ here because the tool's working point is moved away from its centre.
TEST_F(ScratchToolsTest, HitCallbackGetsTheTouchPointNotTheToolPoint) {
    test::picture("pimple/1.png", 20, 20);
    game::DropGroup group{"pimple/%d.png", {{100, 100}}, 3, 500, 1};
    config_model::newOneByOneLayers(group, model.get());
    auto tool = sponge();
    tool->toolPointLocal = {0, 0};  // the working point is the tool's corner, 20 below-left of the finger
    std::vector<Vec2> points;
    config_tools::performOneByOneDrop(tool.get(), model.get(), group,
                                      {.hitOneCallBack = [&](Node*, int, Vec2 p, ToolLayer*) { points.push_back(p); }});
    h.down({500, 500});
    // After this move the tool point still belongs to the press, (480, 480), and hits nothing; the
    // repeated move brings it to 130 - 20 = 110 on both axes. So there is a single hit.
    h.move({130, 130});
    h.move({130, 130});  // the tool point is now (110, 110), on the target
    ASSERT_EQ(*tool->toolPoint, (Vec2{110, 110}));
    EXPECT_EQ(points, (std::vector<Vec2>{{130, 130}}));
}

// Tags are the group's base plus an index from 1, here 701 to 706. With 703 gone the list closes
// the gap, so its third entry is 704 and a list position can't be used as a target index.
TEST_F(ScratchToolsTest, GetOneByOneSkipsMissingTargets) {
    for (int i = 1; i <= 6; ++i) test::picture("hair/" + std::to_string(i) + ".png", 10, 10);
    game::DropGroup group{"hair/%d.png", {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}}, 1, 700, 6};
    config_model::newOneByOneLayers(group, model.get());
    model->removeChildByTag(703);
    auto list = config_model::getOneByOneLayers(group, model.get());
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[2]->getTag(), 704);
}

TEST_F(ScratchToolsTest, ParticlesRunWhileHeldAndRestartOnTheirInterval) {
    auto tool = sponge();
    int restarts = 0;
    // The particle file does not exist, so the restarts are followed through their sound alone.
    // The press itself adds none: two are counted after 2.5 s, not three.
    config_tools::withParticleAnimation(tool.get(), "particles/missing.plist",
                                        {.particlePosition = Vec2{10, 10}, .repeatTime = 1.2f, .sound = true});
    tool->addTouchBeganAction([&](ToolLayer*, Vec2) { ++restarts; });
    h.down({500, 500});
    h.advance(2.5f);
    auto hairSounds = [&] {
        // Kept in a local so that both iterators given to std::count come from the same list.
        auto played = h.effectsPlayed();
        return std::count(played.begin(), played.end(), "sfx/tool/hair.mp3");
    };
    EXPECT_EQ(hairSounds(), 2) << "restarts at 1.2 and 2.4 s";
    h.up({500, 500});
    h.advance(3);
    EXPECT_EQ(hairSounds(), 2) << "nothing restarts after release";
    // The release must drop the repeating action's handle too, not only silence it, so that the
    // next pick-up starts from a clean state.
    EXPECT_FALSE(tool->resetEmitterActionHandle);
    (void)restarts;
}

TEST_F(ScratchToolsTest, EmitterOnTheToolRunsOnlyWhileHeld) {
    test::TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before it is loaded below. A duration of -1 emits without end, which leaves the
    // release as the only thing that stops it.
    std::ofstream(dir.path() + "spray.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>emitterType</key><real>0</real><key>maxParticles</key><real>100</real>
<key>particleLifespan</key><real>1</real><key>duration</key><real>-1</real>
<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>8</real>
<key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>1</real>
</dict></plist>)";
    auto tool = sponge();
    config_tools::withParticleAnimation(tool.get(), dir.path() + "spray.plist", {.particleZ = 1});
    ParticleSystem* emitter = nullptr;
    // The emitter is added as a child of the tool, so that it travels along, and is found here by
    // its type.
    for (auto& child : tool->getChildren())
        if (auto* e = dynamic_cast<ParticleSystem*>(child.get())) emitter = e;
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getPosition(), tool->toolPointLocal) << "at the working point by default";
    h.advance(0.5f);
    EXPECT_EQ(emitter->getParticleCount(), 0) << "nothing before a pick-up";
    h.down({500, 500});
    h.advance(0.5f);
    EXPECT_TRUE(emitter->isActive());
    // With 100 particles at most and a life of 1 s, about 50 are expected after half a second; 20
    // leaves room for the frame steps.
    EXPECT_GT(emitter->getParticleCount(), 20);
    h.up({500, 500});
    EXPECT_FALSE(emitter->isActive());
    EXPECT_GT(emitter->getParticleCount(), 0) << "emitted particles live out their life";
    // Longer than the particle life of 1 s, so even one emitted just before the release has died.
    h.advance(1.5f);
    EXPECT_EQ(emitter->getParticleCount(), 0);
}

// Each registration has to remember the sound it started. If both shared one handle, the second
// would overwrite the first and loop a would play on after the release.
TEST_F(ScratchToolsTest, TwoSoundRegistrationsEachStopTheirOwnLoop) {
    auto tool = sponge();
    config_tools::playSoundOnPickup(tool.get(), "sfx/a.mp3", true);
    config_tools::playSoundOnPickup(tool.get(), "sfx/b.mp3", true);
    h.down({500, 500});
    EXPECT_EQ(h.audio().activeEffects().size(), 2u);
    h.up({500, 500});
    EXPECT_TRUE(h.audio().activeEffects().empty()) << "no loop left running";
}

// The count in progressNum changes at once while the shown percentage follows over time. A newer
// step replaces the fill under way along with its callback, so of the six callbacks passed for the
// first bar only one runs.
TEST_F(ScratchToolsTest, ProgressStepTimings) {
    test::picture("bar.png", 100, 10);
    auto bar = ProgressTimer::create(Sprite::create("bar.png"));
    root->addChild(bar);
    int finished = 0;
    config_tools::progressStep(0, bar.get());
    h.step(0);
    for (int i = 0; i < 5; ++i) config_tools::progressStep(20, bar.get(), [&] { ++finished; });
    EXPECT_EQ(game::marks(bar.get()).progressNum, 100);
    config_tools::progressStep(20, bar.get(), [&] { ++finished; });
    // The last fill ends at 100 and so lasts 2 s; 1.9 s is just short of it and the next 0.2 s
    // goes past it.
    h.advance(1.9f);
    EXPECT_EQ(finished, 0);
    h.advance(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(bar->getPercentage(), 100, 1e-3);

    auto bar2 = ProgressTimer::create(Sprite::create("bar.png"));
    root->addChild(bar2);
    config_tools::progressStep(0, bar2.get());
    config_tools::progressStep(70, bar2.get());
    // 70 + 50 would be 120; the count is held at 100.
    config_tools::progressStep(50, bar2.get(), [&] { ++finished; });
    EXPECT_EQ(game::marks(bar2.get()).progressNum, 100);
    // Steps below 0 or above 100 are ignored: the running fill goes on and its callback still
    // brings finished to 2.
    config_tools::progressStep(-1, bar2.get());
    config_tools::progressStep(101, bar2.get());
    h.advance(2.1f);
    EXPECT_EQ(finished, 2);
}

TEST_F(ScratchToolsTest, ProgressAnimationLastsTwoSecondsTimesTheNewCount) {
    test::picture("bar.png", 100, 10);
    struct Case {
        int from, step;
        float at;  // seconds after the step
        float percent;
    };
    // 20 to 40 takes 0.8 s, 90 to 100 takes 2 s: the duration follows the new count.
    const Case cases[] = {{20, 20, 0.4f, 30}, {20, 20, 0.8f, 40}, {90, 10, 1.0f, 95}, {90, 10, 2.0f, 100},
                          {0, 50, 0.5f, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " + " << c.step << " at " << c.at);
        auto bar = ProgressTimer::create(Sprite::create("bar.png"));
        root->addChild(bar);
        config_tools::progressStep(0, bar.get());
        // Skipped for 0, since a step of 0 means "empty the bar" and that has just been done.
        if (c.from) config_tools::progressStep(c.from, bar.get());
        // No fill takes longer than 2 s, so the bar is at rest on its starting value before the
        // measured step.
        h.advance(2.5f);
        config_tools::progressStep(c.step, bar.get());
        h.advance(c.at);
        EXPECT_NEAR(bar->getPercentage(), c.percent, 0.5);
        bar->removeFromParent();
    }
}

TEST_F(ScratchToolsTest, ProgressStepZeroEmptiesAFullBar) {
    test::picture("bar.png", 100, 10);
    auto bar = ProgressTimer::create(Sprite::create("bar.png"));
    root->addChild(bar);
    config_tools::progressStep(0, bar.get());
    config_tools::progressStep(100, bar.get());
    h.advance(2.5f);
    // Zero is a command and not an amount: it empties the bar instead of adding nothing to 100.
    // The frame of no length after it lets the change reach the percentage.
    config_tools::progressStep(0, bar.get());
    h.step(0);
    EXPECT_EQ(game::marks(bar.get()).progressNum, 0);
    EXPECT_NEAR(bar->getPercentage(), 0, 1e-3);
    config_tools::progressStep(20, bar.get());
    EXPECT_EQ(game::marks(bar.get()).progressNum, 20) << "it fills again";
}

TEST_F(ScratchToolsTest, FadeInAndWinkOverTime) {
    enum class Helper { FadeIn, Wink };
    struct Mark {
        float at;
        int opacity;
    };
    struct Case {
        Helper helper;
        std::optional<float> t;  // none: the default of 1 s
        std::vector<Mark> marks;
    };
    // For a wink with t = 1 the opacity rises until 1, falls until 2, rests until 2.05, rises
    // until 3.05 and falls again, so 2.55 and 3.55 are both half-way points. With t = 0.5 the
    // second fall ends at 1.55 + 0.5 = 2.05.
    const Case cases[] = {
        {Helper::FadeIn, std::nullopt, {{0.5f, 128}, {1.0f, 255}, {3.0f, 255}}},
        {Helper::FadeIn, 2.0f, {{1.0f, 128}, {2.0f, 255}, {4.0f, 255}}},
        // In over t, then for ever: out over t, 0.05 s still, in over t.
        {Helper::Wink, std::nullopt, {{0.5f, 128}, {1.0f, 255}, {1.5f, 128}, {2.02f, 0}, {2.55f, 128}, {3.05f, 255}, {3.55f, 128}}},
        {Helper::Wink, 0.5f, {{0.25f, 128}, {0.5f, 255}, {0.75f, 128}, {1.02f, 0}, {1.3f, 128}, {1.55f, 255}, {2.05f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.helper == Helper::FadeIn ? "fade in " : "wink ") << c.t.value_or(-1));
        auto layer = game::SpriteLayer::create("dot.png");
        // Hidden beforehand, so the visibility check below proves that the helper itself shows the
        // layer.
        layer->setVisible(false);
        root->addChild(layer);
        if (c.helper == Helper::FadeIn) {
            // The call is written twice because a default argument applies only when the argument
            // is left out.
            if (c.t) config_tools::fadeInLayer(true, layer.get(), *c.t);
            else config_tools::fadeInLayer(true, layer.get());
        } else {
            if (c.t) config_tools::winkLayer(true, layer.get(), *c.t);
            else config_tools::winkLayer(true, layer.get());
        }
        h.step(0);
        EXPECT_TRUE(layer->isVisible());
        float now = 0;
        for (const Mark& m : c.marks) {
            // Marks are absolute times, so only the difference is advanced. Frames are short
            // because a 0.5 s fade changes the opacity by 255 / 60 = 4.25 in each 1/120 s, about
            // the tolerance allowed.
            h.advance(m.at - now, 1.0f / 120);
            now = m.at;
            EXPECT_NEAR(layer->getSprite()->getOpacity(), m.opacity, 4) << "at " << m.at << " s";
        }
        layer->removeFromParent();
    }
}

TEST_F(ScratchToolsTest, WinkFadesInThenBlinksUntilHidden) {
    auto eyes = game::SpriteLayer::create("dot.png");
    root->addChild(eyes);
    config_tools::winkLayer(true, eyes.get(), 1);
    h.step(0);
    h.advance(0.5f);
    EXPECT_NEAR(eyes->getSprite()->getOpacity(), 128, 3);
    h.advance(1.5f);  // t = 2: one second into the first fade out
    EXPECT_LT(eyes->getSprite()->getOpacity(), 10);
    h.advance(1.1f);
    // At 3.1 s the second fade in has ended at 3.05 and the next fade out is only 0.05 s old, so
    // the opacity is still about 242.
    EXPECT_GT(eyes->getSprite()->getOpacity(), 200);
    // The blinking repeats for ever, so hiding must stop the sprite's actions as well; hiding the
    // layer alone would leave them running.
    config_tools::winkLayer(false, eyes.get());
    EXPECT_FALSE(eyes->isVisible());
    EXPECT_EQ(eyes->getSprite()->getNumberOfRunningActions(), 0);
}

TEST_F(ScratchToolsTest, EyesFollowTheFingerAtRadiusFive) {
    auto eyes = Node::create();
    eyes->setPosition(200, 200);
    model->addChild(eyes);
    auto tool = sponge();
    // The eyes listen both to touches on the root and to the tool, since a touch that picks up the
    // tool is a different path from one on the bare scene.
    game::config_common::configMovingEye({eyes, {root}, {tool}});
    game::updateEyesPosition({200, 200});
    EXPECT_EQ(eyes->getPosition(), (Vec2{205, 200})) << "a point at rest moves along +x";
    h.down({200, 100});
    // The direction is taken from the eyes' home at (200, 200), not from where they are. From
    // (205, 200), where the previous call left them, y would come out near 195.006 and fail this
    // tolerance.
    EXPECT_NEAR(eyes->getPositionY(), 195, 1e-4);
    h.up({200, 100});
    EXPECT_EQ(eyes->getPosition(), (Vec2{200, 200}));
    h.down({500, 500});
    h.move({200, 400});
    // The finger is 200 away here and was 100 away before, yet both move the eyes by 5: distance
    // plays no part, only direction.
    EXPECT_NEAR(eyes->getPositionY(), 205, 1e-4) << "a held tool moves them too";
    h.up({200, 400});
    EXPECT_EQ(eyes->getPosition(), (Vec2{200, 200}));
}

TEST(TagTable, GenerateTagNumbersInDeclarationOrderFrom100) {
    game::TagTable tags;
    // With more than ten names, declaration order and alphabetical order differ: sorted, t10 comes
    // before t2, and t26 would get 119 instead of 126.
    for (int i = 0; i < 27; ++i) tags.set('t' + std::to_string(i), -1);
    game::config_common::generateTag(tags, 5);
    std::set<int> values;
    for (const auto& n : tags.names()) values.insert(tags[n]);
    // 27 different values from 100 to 126 leave neither gaps nor repeats, and none of the names
    // keeps its initial -1.
    EXPECT_EQ(values.size(), 27u);
    EXPECT_EQ(*values.begin(), 100);
    EXPECT_EQ(*values.rbegin(), 126);
    EXPECT_EQ(tags["t0"], 100);
    EXPECT_EQ(tags["t26"], 126);
}

}  // namespace
