// The show scene of folder 108 beyond its row of the show table: only a model her makeup
// scene handed over is taken, it lands and then settles beside the canvas centre, and the lip
// paint and the blink come along.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/108/config_bench108.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_show108.h"
#include "game/shell/HandOver.h"
#include "game/shell/config_preload.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::Layer;
using game::ScratchLayer;
using game::SpriteLayer;
using namespace test::stage;
namespace show = game::scene_show108;
namespace makeup = game::scene_makeup108;

namespace {

class Show108Test : public ::testing::Test {
protected:
    explicit Show108Test(test::DeviceSetup setup = {}) : h(setup) {}

    void SetUp() override {
        G::characterId = 2;
        game::config_preload::initialize();
        game::config_bench108::initialize();
        test::picture("108/makeup/lip1/1.png", 120, 40, 0xffff0000u);
    }
    // The makeup scene entered and left by next; its model once the show scene runs.
    SpriteLayer* makeupThenNext() {
        h.run(makeup::create());
        h.advance(2.0f);
        SpriteLayer* made = model();
        h.clearLogs();
        hand.pressNext(show::kName);
        return made;
    }

    test::Harness h;
    Hand hand{h};
};

TEST_F(Show108Test, TheLipPaintAndTheBlinkComeAlong) {
    Weak<SpriteLayer> made(makeupThenNext());
    h.step(0);
    ASSERT_TRUE(made.get());
    // The lip layer let its picture go on leaving and made it again on arriving.
    ScratchLayer* lip = made.get()->getChildByTag<ScratchLayer>(makeup::kLipTag);
    ASSERT_NE(lip, nullptr);
    EXPECT_TRUE(h.logged("cleanup the scratch layer (tag 210) on exit"));
    EXPECT_NE(lip->scratchSprite, nullptr);

    h.advance(1.0f);
    auto* eyes = made.get()->getChildByTag<SpriteLayer>(makeup::kEyesTag);
    const std::set<std::string> seen = picturesSeen(h, eyes);
    EXPECT_TRUE(seen.count("108/spa/closeeye/2-3.png"));
    EXPECT_TRUE(seen.count("108/spa/closeeye/2-1.png"));
}

TEST_F(Show108Test, OnlyAModelHerMakeupSceneHandedOverIsTaken) {
    // A model in the slot but not from a makeup scene that says so stays where it is.
    auto stray = Layer::create();
    G::makeup2showLayer = stray;
    G::showId = 0;
    h.run(show::create());
    h.advance(0.1f);
    EXPECT_EQ(stray->getParent(), nullptr);
    G::showId = 2;
    h.run(show::create());
    h.advance(0.1f);
    EXPECT_NE(stray->getParent(), nullptr);
}

// The model's place on each device class: where it lands at the take-over, and where it
// settles (and at what scale) half a second after the show scene entered.
struct PoseCase {
    G::DeviceClass device;
    Vec2 landing, settled;
    float scale;
};

class Show108Pose : public Show108Test, public ::testing::WithParamInterface<PoseCase> {
protected:
    Show108Pose() : Show108Test({.device = GetParam().device}) {}
};

TEST_P(Show108Pose, LandsThenSettlesBesideTheCanvasCentre) {
    const PoseCase& c = GetParam();
    Weak<SpriteLayer> made(makeupThenNext());
    h.step(0);
    ASSERT_TRUE(made.get());
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const Size canvas = G::canvasSize.value_or(Size{});
    const Vec2 centre{origin.x + canvas.width / 2, origin.y + canvas.height / 2};
    EXPECT_FLOAT_EQ(made.get()->getPositionX(), centre.x + c.landing.x);
    EXPECT_FLOAT_EQ(made.get()->getPositionY(), centre.y + c.landing.y);
    h.advance(1.2f);
    EXPECT_FLOAT_EQ(made.get()->getPositionX(), centre.x + c.settled.x);
    EXPECT_FLOAT_EQ(made.get()->getPositionY(), centre.y + c.settled.y);
    EXPECT_FLOAT_EQ(made.get()->getScale(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Devices, Show108Pose,
                         ::testing::Values(PoseCase{G::DeviceClass::SmallPhone, {0, -100}, {0, -80}, 0.9f},
                                           PoseCase{G::DeviceClass::TallPhone, {0, 0}, {0, 0}, 1.0f},
                                           PoseCase{G::DeviceClass::Tablet, {60, -100}, {80, -20}, 0.98f}));

}  // namespace
