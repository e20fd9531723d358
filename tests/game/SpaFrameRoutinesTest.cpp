// The shared spa routines on their own: the blink loop, the eraser stamp, the X-ray tool's way
// onto its frame and back, and the lockout.
#include <gtest/gtest.h>

#include <string>

#include "game/stages/SpaRoutines.h"
#include "game/tools/Marks.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::ScratchLayer;
using game::SpriteLayer;
namespace routines = game::spa_routines;

namespace {

class SpaRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Told apart by width: open 30, half 31, shut 32.
        test::picture("eyes/open.png", 30, 10);
        test::picture("eyes/half.png", 31, 10);
        test::picture("eyes/shut.png", 32, 10);
        root = test::runRootScene(h);
        auto layer = SpriteLayer::create("eyes/open.png");
        root->addChild(layer);
        loop.layer = layer.get();
        loop.pictures = {.open = "eyes/open.png", .half = "eyes/half.png", .shut = "eyes/shut.png",
                         .halfTime = 0.05f, .shutTime = 0.4f};
        eyes = layer.get();
    }
    void TearDown() override {
        for (const char* p : {"eyes/open.png", "eyes/half.png", "eyes/shut.png", "overlay.png", "stamp.png"})
            TextureCache::instance().removeTextureForKey(p);
    }
    float width() { return eyes->getSprite()->getContentSize().width; }

    test::Harness h;
    Ptr<game::Layer> root;
    routines::BlinkLoop loop;
    SpriteLayer* eyes = nullptr;
};

TEST_F(SpaRoutinesTest, BlinkCycleTakesItsThreeSteps) {
    routines::winkEyes(loop, true);
    const struct { float at; float width; } marks[] = {{2.45f, 30}, {2.52f, 31}, {2.60f, 32}, {2.96f, 30}, {5.47f, 31}};
    float now = 0;
    for (auto m : marks) {
        h.step(m.at - now);
        now = m.at;
        EXPECT_EQ(width(), m.width) << "at " << m.at;
    }
}

TEST_F(SpaRoutinesTest, ShutEyesStayShutUntilTheNextTrue) {
    routines::winkEyes(loop, true);
    h.step(1.0f);
    routines::winkEyes(loop, false);
    EXPECT_EQ(width(), 32);
    h.step(10.0f);
    EXPECT_EQ(width(), 32);
    routines::winkEyes(loop, true);
    EXPECT_EQ(width(), 30);
    h.step(2.52f);
    EXPECT_EQ(width(), 31) << "the first blink 2.5 s after the true";
}

TEST_F(SpaRoutinesTest, RepeatedTrueLeavesOneLoopThatFalseStops) {
    routines::winkEyes(loop, true);
    h.step(1.0f);
    routines::winkEyes(loop, true);
    routines::winkEyes(loop, false);
    h.step(5.0f);
    EXPECT_EQ(width(), 32) << "no earlier loop opens the eyes again";
}

TEST_F(SpaRoutinesTest, LoopOnAGoneLayerIsIgnored) {
    routines::winkEyes(loop, true);
    eyes->removeFromParent();
    eyes = nullptr;
    routines::winkEyes(loop, false);
    routines::winkEyes(loop, true);
    h.step(3.0f);
}

TEST_F(SpaRoutinesTest, EraserStampClearsThePicturesFootprint) {
    test::picture("overlay.png", 40, 40, 0xff00ff00u);
    test::picture("stamp.png", 10, 10, 0x01000000u);  // nearly transparent: the whole rectangle goes all the same
    auto overlay = ScratchLayer::create();
    overlay->scratchSprite = Sprite::create("overlay.png");
    overlay->setupScratch();
    overlay->reset();
    overlay->setPosition(100, 100);  // centred: the canvas spans 80..120
    root->addChild(overlay);
    EXPECT_FLOAT_EQ(overlay->getPercentageTransparent(), 0.0f);
    routines::eraserStamp(overlay.get(), "stamp.png", 1.0f, {100, 100});
    EXPECT_NEAR(overlay->getPercentageTransparent(), 100.0f / 1600.0f, 0.01f);
    routines::eraserStamp(overlay.get(), "stamp.png", 2.0f, {90, 90});
    EXPECT_GT(overlay->getPercentageTransparent(), 300.0f / 1600.0f) << "the stamp scale widens the footprint";

    auto empty = ScratchLayer::create();
    routines::eraserStamp(empty.get(), "stamp.png", 1.0f, {0, 0});  // no picture, no canvas: nothing happens
    routines::eraserStamp(nullptr, "stamp.png", 1.0f, {0, 0});
}

// Where on its frame the X-ray tool's working point starts the run: 100 points inside the
// frame's edges, or, for a frame too small to keep anything inside that, its middle half.
struct FrameCase {
    int width, height;
    float inside;  // how far inside the frame's left edge the working point comes
    bool hits;
};

class XRayFrameTest : public SpaRoutinesTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(XRayFrameTest, TheRunStartsOnlyInsideTheFramesInset) {
    const FrameCase c = GetParam();
    test::picture("frame.png", c.width, c.height);
    test::picture("xray.png", 40, 40);
    auto frame = SpriteLayer::create("frame.png");
    frame->setPosition(400, 500);
    root->addChild(frame);
    auto tool = game::ToolLayer::create("xray.png");  // its working point is its centre
    tool->setPosition(100, 100);
    root->addChild(tool);
    int hits = 0;
    routines::configXRay(tool.get(), {.frame = Weak<engine::Node>(frame.get()),
                                      .modelScale = 0.9f,
                                      .hit = [&](game::ToolLayer*, Vec2) { ++hits; }});
    tool->onTouchBegan({100, 100});
    EXPECT_FLOAT_EQ(tool->getScale(), 0.9f) << "picked up at the model's scale";
    const Vec2 target{400 - c.width / 2.0f + c.inside, 500};
    // The tool works its point out before it follows the finger: the second move is there.
    for (int i = 0; i < 2; ++i) tool->onTouchMoved(target);
    EXPECT_EQ(hits, c.hits ? 1 : 0);
    EXPECT_EQ(game::marks(tool.get()).isHold, c.hits) << "held at the frame";
    tool->onTouchMoved(target + Vec2{5, 0});
    EXPECT_LE(hits, 1) << "once a pick-up";
    tool->onTouchEnded(target);
    TextureCache::instance().removeTextureForKey("frame.png");
    TextureCache::instance().removeTextureForKey("xray.png");
}

INSTANTIATE_TEST_SUITE_P(Frames, XRayFrameTest,
                         ::testing::Values(FrameCase{300, 400, 95, false}, FrameCase{300, 400, 105, true},
                                           FrameCase{120, 120, 25, false}, FrameCase{120, 120, 35, true}));

// A release that takes the X-ray off the scene drops the tool's last hold while the release
// still runs: ending the run keeps the tool and its release until the release is over.
TEST_F(SpaRoutinesTest, AnXRayWhoseReleaseTakesItOffTheSceneEndsSafely) {
    test::picture("xray.png", 40, 40);
    game::ToolLayer* tool = nullptr;
    {
        auto made = game::ToolLayer::create("xray.png");
        root->addChild(made);
        tool = made.get();
    }
    Weak<game::ToolLayer> gone(tool);
    tool->addTouchEndedAction([](game::ToolLayer* t, Vec2) { t->removeFromParent(); });
    const std::string kept(64, 'k');  // long enough to live on the heap
    std::string seen;
    // A scene's own release around the tool's, reading what it keeps once the tool's is over.
    tool->onTouchEnded = [tool, kept, &seen](Vec2 p) {
        tool->touchEnded(p);
        seen = kept;
    };
    routines::endXRay(tool, {100, 100});
    EXPECT_EQ(seen, kept);
    EXPECT_EQ(gone.get(), nullptr) << "the release held the tool last";
    TextureCache::instance().removeTextureForKey("xray.png");
}

TEST_F(SpaRoutinesTest, LockoutRefusesTouchesThatBeginInIt) {
    int began = 0;
    root->touchBeganHandler = [&](game::Layer*, Vec2) -> std::optional<bool> {
        ++began;
        return true;
    };
    routines::touchLockout(root.get(), 1.7f);
    h.advance(1.0f);
    EXPECT_FALSE(h.down({100, 100}));
    h.advance(1.0f);
    h.move({120, 120});
    h.up({120, 120});
    EXPECT_EQ(began, 0);
    EXPECT_TRUE(h.down({100, 100})) << "after the lockout the standard dispatcher is back";
    h.up({100, 100});
    EXPECT_EQ(began, 1);
}

}  // namespace
