// The spa scene of folder 112 on the virtual clock: the massage page and its timeline, the warm
// stones placed in order, the pages that keep the menu away until their task is done, the
// X-ray's run that swallows every other touch, the wax strip's body area, the ointment's marks,
// the washing tools, and the progress bar that fills upwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "game/112/config_bench112.h"
#include "game/112/config_spa112.h"
#include "game/112/scene_spa112.h"
#include "game/benches/BenchCL.h"
#include "game/benches/BenchRoutes.h"
#include "game/tools/Marks.h"
#include "tests/game/Massage112.h"
#include "tests/game/StageProbes.h"
#include "tests/support/Drawn.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::ScratchLayer;
using game::SpaBenchMenuLayer;
using game::SpriteLayer;
using game::ToolLayer;
using namespace test::stage;
namespace spa = game::scene_spa112;
namespace tag = game::config_spa112::tag;
namespace slot = game::scene_spa112::slot;

namespace {

const char* kVoiceBetter = "sfx/112/spa/2 - Looks better!.mp3";
const char* kVoiceBubbles = "sfx/112/spa/3 - I like bubbles.mp3";
const char* kVoiceMask = "sfx/112/spa/4 - Back mask, that's really impressive.mp3";
const char* kVoiceOuch = "sfx/112/spa/5 - Ouch!.mp3";
const char* kVoiceClean = "sfx/112/spa/6 - I feel clean and fresh.mp3";
const char* kVoiceSunburn = "sfx/112/spa/7 - I like sunshine, but not the sunburn!.mp3";
const char* kVoiceBones = "sfx/112/spa/8 - Wow, my bones looks healthy.mp3";
const char* kVoiceMassage = "sfx/112/spa/9 - Massage is the best way to release my stress!.mp3";
const char* kVoiceStones = "sfx/112/spa/10 - Warm stones, feel better!.mp3";
const char* kVoiceCool = "sfx/112/spa/11 - Cool!.mp3";
const char* kVoiceFantastic = "sfx/112/spa/12 - Fantastic!.mp3";
const char* kVoicePimples = "sfx/112/spa/13 - Wow,pimples are gone.mp3";
const char* kClick = "sfx/common/bottom icon click.mp3";

using test::spa112::kSurface;

class Spa112Test : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* p : {"112/spa/dirt.png", "112/spa/soap.png", "112/spa/soap2.png", "112/spa/water/5.png"})
            test::picture(p, 60, 60, 0xff804020u);
        // 20 x 20, so a share of exactly 0.9 can be cleared.
        for (const char* p : {"112/spa/allergy.png", "112/spa/underwear.png"}) test::picture(p, 20, 20, 0xff804020u);
        test::picture("112/spa/bodyhair.png", 100, 100, 0xff402010u);
        test::picture("112/spa/hurt/0.png", 100, 100, 0xffc04040u);
        for (int i = 1; i <= 3; ++i) test::picture("112/spa/hurt/" + std::to_string(i) + "-1.png", 30, 30);
        for (int i = 1; i <= 4; ++i) test::picture("112/spa/acne/" + std::to_string(i) + ".png", 10, 10);
        for (int i = 1; i <= 5; ++i) test::picture("112/spa/stone/" + std::to_string(i) + ".png", 60, 60);
        brushPictures(64);
        for (const char* p : {"112/spa/hand1.png", "112/spa/hand2.png"}) test::picture(p, 80, 80);
        // The X-ray tool is its own frame's picture: big enough to hold the frame's inner box.
        test::picture("112/spa/tools/16a.png", 300, 400);
        test::picture("112/spa/tools/16b.png", 40, 80);
        test::picture("112/spa/xRay.png", 200, 300);
        test::picture("112/spa/tools/15b.png", 40, 40);
        test::picture("112/spa/tools/17a.png", 60, 60);
        for (const char* p : {"112/spa/tools/3b.png", "112/spa/tools/4b.png", "112/spa/tools/12a.png",
                              "112/spa/tools/15f.png", "112/spa/tools/8a.png", "112/spa/tools/10a.png",
                              "112/spa/tools/11a.png", "112/spa/tools/13a.png"})
            test::picture(p, 100, 400);
        test::picture("112/spa/tools/2a.png", 100, 1400);
        // The bar: transparent where it is not drawn, opaque where it is.
        test::picture("112/spa/tools/p1.png", 20, 200, 0x00000000u);
        test::picture("112/spa/tools/p2.png", 20, 200, 0xff20c020u);
        sparkleDescription(dir.path());
        game::config_bench112::initialize();
        G::characterId = 2;
        h.run(spa::create());
        h.advance(7.2f);  // past the story card
    }
    test::TempDir dir;

    game::SpaBench* bench() { return spaBench(); }
    game::SpaBenchMenuLayer* menu() { return spaMenu(); }
    ToolLayer* tool(const game::BenchSlot& at) { return bench()->getTool(at.page, at.index); }
    ScratchLayer* overlay(int t) { return part<ScratchLayer>(t); }
    SpriteLayer* layer(int t) { return part<SpriteLayer>(t); }
    ProgressTimer* bar() { return root()->getChildByTag<ProgressTimer>(tag::progressBar); }
    int count() { return game::marks(bar()).progressNum; }
    ParticleSystem* sparkle() {
        return dynamic_cast<ParticleSystem*>(model()->getParent()->getChildByTag(game::spa_frame::kSparkleTag));
    }
    int played(const std::string& file) { return test::stage::played(h, file); }
    // The marks the ointment left for spot `i`.
    std::vector<SpriteLayer*> ointmentMarks(int i) {
        std::vector<SpriteLayer*> out;
        const std::string picture = "112/spa/hurt/" + std::to_string(i) + "-1.png";
        for (const auto& c : model()->getChildren())
            if (auto* mark = dynamic_cast<SpriteLayer*>(c.get()); mark && texturePath(mark->getSprite()) == picture)
                out.push_back(mark);
        return out;
    }
    // A finger that lands on `from`, moves to `to` and lifts there.
    void swipe(Vec2 from, Vec2 to) {
        h.down(from);
        h.move((from + to) * 0.5f);
        h.step(1.0f / 60);
        h.move(to);
        h.step(1.0f / 60);
        h.up(to);
    }
    bool menuShown() { return menu()->isVisible(); }
    void toPage(int page) { hand.toPage(page); }
    // Holds a finger on the massage surface for `seconds`; `lift` false leaves it down.
    void hold(float seconds, bool lift = true) { test::spa112::hold(h, seconds, lift); }
    // From page 1 through both massage phases of the scene's first massage to page 6.
    void massageThrough() {
        toPage(spa::kMassagePage);
        test::spa112::massage(h);
    }
    // Stone tool `i` (from 1) dragged with its working point onto the spot tagged `spot`.
    void layStone(int i, int spot) { test::spa112::layStone(h, i, spot); }

    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    Hand hand{h};
};

TEST_F(Spa112Test, PageFiveIsTheMassageSurfaceWithTheMenuAway) {
    toPage(spa::kMassagePage);
    EXPECT_EQ(played(kVoiceMassage), 1);
    EXPECT_TRUE(tapResponse()->isVisible());
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(layer(tag::hand1)->isVisible());
    EXPECT_TRUE(layer(tag::hand2)->isVisible());
    EXPECT_TRUE(layer(tag::arrow1)->isVisible()) << "the phase-1 arrow blinks";
    EXPECT_FALSE(layer(tag::arrow2)->isVisible());
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(root()->getChildByTag(tag::progressBackground)->isVisible());
    EXPECT_EQ(count(), 0);

    // The map button's place takes no touch while the menu is away: the surface does.
    Node* map = menu()->getChildByTag(SpaBenchMenuLayer::kMapTag);
    hand.tap(map, 1.5f);
    EXPECT_EQ(sceneName(), spa::kName);
    EXPECT_EQ(game::BenchCL::currentSpaPage(), spa::kMassagePage);
}

// The scene's first massage: the first tick only starts the bar, so phase 1 needs 11 ticks
// (5.5 s of holding); the finish comes 2 s after a full bar; phase 2 needs 10 ticks; 2 s after
// its full bar the bench turns to the stones.
TEST_F(Spa112Test, TheFirstMassageTakesElevenTicksThenTen) {
    toPage(spa::kMassagePage);
    ASSERT_TRUE(h.down(kSurface));
    EXPECT_FALSE(layer(tag::arrow1)->isVisible()) << "hidden at the touch";
    h.advance(0.55f);
    EXPECT_EQ(count(), 0) << "the first tick leaves the bar at 0";
    h.advance(0.5f);
    EXPECT_EQ(count(), 10);
    h.advance(4.4f);  // 5.45 s held
    EXPECT_EQ(count(), 90);
    h.advance(0.1f);  // 5.55 s
    EXPECT_EQ(count(), 100);
    h.up(kSurface);
    h.advance(1.9f);
    EXPECT_EQ(played(kVoiceFantastic), 0);
    EXPECT_FALSE(layer(tag::arrow2)->isVisible());
    h.advance(0.15f);
    EXPECT_EQ(played(kVoiceFantastic), 1);
    EXPECT_EQ(played(kClick), 1);
    EXPECT_EQ(count(), 0) << "phase 2 starts on an empty bar";
    EXPECT_TRUE(layer(tag::arrow2)->isVisible());
    EXPECT_TRUE(sparkle()->isActive());
    EXPECT_EQ(game::BenchCL::currentSpaPage(), spa::kMassagePage);

    ASSERT_TRUE(h.down(kSurface));
    EXPECT_FALSE(layer(tag::arrow2)->isVisible());
    h.advance(0.55f);
    EXPECT_EQ(count(), 10) << "every later tick adds to the bar";
    h.advance(4.4f);  // 4.95 s held
    EXPECT_EQ(count(), 90);
    h.advance(0.1f);
    EXPECT_EQ(count(), 100);
    h.advance(1.9f);
    EXPECT_EQ(game::BenchCL::currentSpaPage(), spa::kMassagePage);
    h.advance(0.15f);
    EXPECT_EQ(game::BenchCL::currentSpaPage(), spa::kStonesPage);
    EXPECT_EQ(played(kVoiceFantastic), 2);
    EXPECT_FALSE(tapResponse()->isVisible());
    EXPECT_FALSE(layer(tag::hand1)->isVisible());
    EXPECT_FALSE(menuShown()) << "the stones are still to be laid";
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(layer(tag::circle1)->isVisible()) << "the hint stands on the first spot";
    EXPECT_EQ(layer(tag::circle1)->getPosition(), part(tag::stone1)->getPosition());
    h.up(kSurface);
}

TEST_F(Spa112Test, LiftingTheFingerKeepsBarAndHandsWhereTheyAre) {
    toPage(spa::kMassagePage);
    SpriteLayer* left = layer(tag::hand1);
    SpriteLayer* right = layer(tag::hand2);
    const Vec2 leftRest = left->getPosition();
    const Vec2 rightRest = right->getPosition();
    hold(1.2f);
    const int kept = count();
    const Vec2 leftAt = left->getPosition();
    EXPECT_EQ(kept, 10);
    EXPECT_EQ(leftAt, leftRest + Vec2(-40, -300)) << "at the bottom of its first stroke";
    EXPECT_GT(right->getPosition().x, rightRest.x);
    h.advance(1.5f);
    EXPECT_EQ(count(), kept);
    EXPECT_EQ(left->getPosition(), leftAt);

    // A new touch moves on from there, and its first tick comes half a second later.
    ASSERT_TRUE(h.down(kSurface));
    h.advance(0.45f);
    EXPECT_EQ(count(), kept);
    EXPECT_NE(left->getPosition(), leftAt);
    h.advance(0.1f);
    EXPECT_EQ(count(), kept + 10);
    h.up(kSurface);
}

TEST_F(Spa112Test, AFingerHeldAcrossTheEndOfPhaseOneDoesNotStartPhaseTwo) {
    toPage(spa::kMassagePage);
    hold(5.6f + 2.1f, false);  // still down at the phase-1 finish
    EXPECT_EQ(played(kVoiceFantastic), 1);
    const Vec2 leftAt = layer(tag::hand1)->getPosition();
    h.advance(2.0f);
    EXPECT_EQ(count(), 0) << "no phase-2 ticks under the old finger";
    EXPECT_EQ(layer(tag::hand1)->getPosition(), leftAt);
    EXPECT_TRUE(layer(tag::arrow2)->isVisible()) << "the arrow asks for a new touch";
    h.up(kSurface);
    h.advance(1.0f);
    EXPECT_EQ(count(), 0);
    // The new touch is a phase-2 touch.
    hold(1.1f);
    EXPECT_EQ(count(), 20);
}

TEST_F(Spa112Test, StonesGoOnlyInOrderAndTheLineComesWithExactlyTwoPlaced) {
    massageThrough();
    ASSERT_EQ(game::BenchCL::currentSpaPage(), spa::kStonesPage);
    // Dragged onto the third spot first: nothing is placed and the stone goes back.
    ToolLayer* first = tool(slot::stones[0]);
    const Vec2 home = first->getPosition();
    layStone(1, tag::stone3);
    EXPECT_FALSE(part(tag::stone3)->isVisible());
    EXPECT_FALSE(part(tag::stone1)->isVisible());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getPosition(), home);
    EXPECT_EQ(count(), 0);

    // Any stone tool lays the next free spot; the line plays at each pick-up with two placed.
    struct Lay {
        int tool, spot, linesAfter;
    };
    for (Lay lay : {Lay{3, tag::stone1, 0}, Lay{1, tag::stone2, 0}, Lay{5, tag::stone3, 1}, Lay{2, tag::stone4, 1},
                    Lay{4, tag::stone5, 1}}) {
        SCOPED_TRACE(lay.tool);
        layStone(lay.tool, lay.spot);
        EXPECT_TRUE(part(lay.spot)->isVisible());
        EXPECT_FALSE(tool(slot::stones[lay.tool - 1])->isVisible()) << "a laid stone's tool is gone for good";
        EXPECT_EQ(played(kVoiceStones), lay.linesAfter);
    }
    EXPECT_EQ(count(), 100);
    EXPECT_FALSE(layer(tag::circle1)->isVisible()) << "no spot left to hint at";
    EXPECT_FALSE(layer(tag::circle2)->isVisible());
}

TEST_F(Spa112Test, TheFifthStoneShowsTheMenuTwoSecondsLater) {
    massageThrough();
    for (int i = 1; i <= 4; ++i) layStone(i, tag::stone1 + i - 1);
    EXPECT_EQ(layer(tag::circle1)->getPosition(), part(tag::stone5)->getPosition());
    const int clicks = played(kClick);
    sparkle()->stopSystem();
    layStone(5, tag::stone5);
    h.advance(1.35f);  // 1.65 s after the stone
    EXPECT_FALSE(menuShown());
    h.advance(0.4f);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(played(kClick), clicks + 1);
    EXPECT_TRUE(sparkle()->isActive());
    EXPECT_TRUE(menu()->getChildByTag(SpaBenchMenuLayer::kDoneTag)->isVisible()) << "the last page leads on";
}

TEST_F(Spa112Test, BackToTheMassageItStartsOverAndItsEndShowsTheMenuAtOnce) {
    massageThrough();
    test::spa112::layStones(h);
    h.advance(2.1f);
    ASSERT_TRUE(menuShown());
    menu()->preCall();
    h.advance(0.6f);
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(played(kVoiceMassage), 2);
    // No longer the scene's first massage: ten ticks fill the bar.
    hold(5.05f);
    EXPECT_EQ(count(), 100);
    h.advance(2.0f);
    hold(5.05f);
    h.advance(2.0f);
    EXPECT_EQ(game::BenchCL::currentSpaPage(), spa::kStonesPage);
    EXPECT_TRUE(menuShown()) << "every stone still lies";
    EXPECT_EQ(count(), 100);
    h.advance(2.0f);
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 100.0f);
}

TEST_F(Spa112Test, TheBarFillsFromTheBottomUp) {
    toPage(spa::kMassagePage);
    hold(3.1f);  // five ticks
    h.advance(2.0f);
    ASSERT_EQ(count(), 50);
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 50.0f);
    const Canvas c = test::drawn(bar());
    const Vec2 at = bar()->getPosition();
    auto alphaAt = [&](float dy) {
        return c.pixel(static_cast<int>(at.x), static_cast<int>(960 - (at.y + dy))) >> 24;
    };
    EXPECT_GT(alphaAt(-80), 0u) << "the lower half is filled";
    EXPECT_EQ(alphaAt(80), 0u) << "the upper half is still empty";
}

TEST_F(Spa112Test, PagesOneToFourKeepTheMassageAndTheBarAway) {
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        if (page > 1) toPage(2);  // one page on
        EXPECT_TRUE(menuShown());
        EXPECT_FALSE(bar()->isVisible());
        EXPECT_FALSE(tapResponse()->isVisible());
        EXPECT_FALSE(layer(tag::hand1)->isVisible());
    }
}

// During the 4 s of a run the tap-response layer takes every touch: no page turns, no other
// tool comes up; afterwards the tool is back at scale 1 and can run again.
TEST_F(Spa112Test, AnXRayRunSwallowsEveryOtherTouch) {
    toPage(4);
    ToolLayer* xRay = tool(slot::xRay);
    const Vec2 grip{600, 300};  // the part of the tool that lies on the screen
    const Vec2 frame = centreOf(part(tag::xRay1));
    hand.drag(xRay, {frame}, 0, false, grip);
    EXPECT_TRUE(tapResponse()->isVisible());
    EXPECT_FLOAT_EQ(xRay->getScale(), 0.9f) << "the model's scale on a small phone";
    const auto& children = xRay->getChildren();
    EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](const auto& c) {
        return texturePath(dynamic_cast<Sprite*>(c.get())) == "112/spa/tools/16b.png";
    })) << "the spring is fixed to the tool";
    h.up(frame);
    h.advance(0.25f);
    EXPECT_TRUE(xRay->isVisible());
    h.advance(0.55f);  // 0.8 s
    EXPECT_FALSE(xRay->isVisible());
    EXPECT_NEAR(xRay->convertToWorldSpace({150, 200}).x, frame.x, 0.5f) << "it settled on the frame";
    EXPECT_NEAR(xRay->convertToWorldSpace({150, 200}).y, frame.y, 0.5f);
    EXPECT_TRUE(part(tag::xRay1)->isVisible());
    EXPECT_TRUE(part(tag::xRay1Animate)->isVisible());
    EXPECT_EQ(played(kVoiceBones), 0);
    h.advance(0.35f);  // 1.15 s
    EXPECT_FALSE(part(tag::xRay1)->isVisible());
    EXPECT_TRUE(part(tag::xRay2)->isVisible());
    EXPECT_EQ(played(kVoiceBones), 1);

    ToolLayer* ointment = tool(slot::ointment);
    const Vec2 ointmentHome = ointment->getPosition();
    swipe(centreOf(ointment), centreOf(part(1401)));
    EXPECT_EQ(played(kVoiceSunburn), 0);
    EXPECT_EQ(ointment->getPosition(), ointmentHome);
    hand.tap(menu()->getChildByTag(SpaBenchMenuLayer::kNextTag), 1.1f);
    EXPECT_EQ(game::BenchCL::currentSpaPage(), 4);
    h.advance(1.5f);  // 3.8 s
    EXPECT_TRUE(tapResponse()->isVisible());

    h.advance(0.3f);  // 4.1 s
    EXPECT_FALSE(tapResponse()->isVisible());
    EXPECT_FALSE(part(tag::xRay2)->isVisible());
    EXPECT_FALSE(part(tag::xRay1Animate)->isVisible());
    EXPECT_TRUE(xRay->isVisible());
    EXPECT_FLOAT_EQ(xRay->getScale(), 1.0f);
    h.advance(0.3f);
    hand.drag(ointment, {centreOf(part(1401))});
    EXPECT_EQ(played(kVoiceSunburn), 1) << "touches reach the bench again";

    hand.drag(xRay, {frame}, 0, true, grip);
    EXPECT_TRUE(tapResponse()->isVisible()) << "a later drag runs it again";
    h.advance(1.1f);
    EXPECT_EQ(played(kVoiceBones), 2);
}

TEST_F(Spa112Test, AnXRayDroppedBesideTheFrameKeepsTheModelsScaleUntilARunEnds) {
    toPage(4);
    ToolLayer* xRay = tool(slot::xRay);
    hand.drag(xRay, {Vec2{560, 700}}, 0, true, Vec2{600, 300});
    EXPECT_FALSE(tapResponse()->isVisible());
    EXPECT_FLOAT_EQ(xRay->getScale(), 0.9f);
    hand.drag(xRay, {centreOf(part(tag::xRay1))}, 0, true, Vec2{600, 300});
    h.advance(4.0f);
    EXPECT_FLOAT_EQ(xRay->getScale(), 1.0f);
}

TEST_F(Spa112Test, AWaxStripOnlyWorksOnHerBody) {
    toPage(3);
    ToolLayer* strip = tool(slot::waxStrip);
    ScratchLayer* hair = overlay(tag::scratchBodyHair);
    auto* pull = model()->getParent()->getChildByTag<SpriteLayer>(tag::shavingCreamAnimate);
    ASSERT_NE(pull, nullptr);

    // Released beside her body, left of the area's edge at x 160: nothing happens.
    swipe(centreOf(strip), {120, 400});
    EXPECT_FLOAT_EQ(hair->getPercentageTransparent(), 0.0f);
    EXPECT_FALSE(pull->isVisible());
    EXPECT_EQ(texturePath(strip->getSprite()), "112/spa/tools/15b.png") << "it goes back as it was picked up";
    h.advance(1.5f);
    EXPECT_EQ(played(kVoiceOuch), 0);

    // Released on the body hair: a strip-shaped patch clears at once, "Ouch!" a second later.
    swipe(centreOf(strip), centreOf(hair));
    const float cleared = hair->getPercentageTransparent();
    EXPECT_GT(cleared, 0.2f);
    EXPECT_LT(cleared, 1.0f) << "only under the strip";
    EXPECT_EQ(texturePath(strip->getSprite()), "112/spa/tools/15f.png");
    EXPECT_TRUE(pull->isVisible());
    EXPECT_EQ(pull->getPosition(), centreOf(hair)) << "where the strip lay";
    EXPECT_FLOAT_EQ(pull->getScale(), 1.5f) << "the strip's pick-up scale";
    h.advance(0.95f);
    EXPECT_EQ(played(kVoiceOuch), 0);
    h.advance(0.1f);
    EXPECT_EQ(played(kVoiceOuch), 1);
    h.advance(0.2f);  // 1.25 s
    EXPECT_TRUE(pull->isVisible());
    EXPECT_EQ(texturePath(pull->getSprite()), "112/spa/shavingcream/4.png");
    h.advance(0.1f);
    EXPECT_FALSE(pull->isVisible());
    EXPECT_EQ(texturePath(pull->getSprite()), "112/spa/shavingcream/1.png");
}

TEST_F(Spa112Test, TheOintmentStampsEachSpotOnceAndLeavesAMarkForTwoSeconds) {
    toPage(4);
    ToolLayer* ointment = tool(slot::ointment);
    ScratchLayer* sunburn = overlay(tag::scratchHurt1);
    hand.drag(ointment, {centreOf(part(1401))});
    EXPECT_EQ(played(kVoiceSunburn), 1);
    const float first = sunburn->getPercentageTransparent();
    EXPECT_GT(first, 0.02f) << "cleared under the spot's picture";
    EXPECT_FALSE(part(1401)->isVisible()) << "the spot itself stays hidden";
    ASSERT_EQ(ointmentMarks(1).size(), 1u);
    EXPECT_TRUE(ointmentMarks(2).empty()) << "each spot is treated on its own";
    SpriteLayer* mark = ointmentMarks(1).front();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getPosition(), part(1401)->getPosition());
    EXPECT_EQ(mark->getLocalZOrder(), 30);

    hand.drag(ointment, {centreOf(part(1401))});
    EXPECT_FLOAT_EQ(sunburn->getPercentageTransparent(), first) << "a treated spot is not stamped again";
    EXPECT_EQ(ointmentMarks(1).size(), 1u);
    h.advance(1.2f);
    EXPECT_FALSE(mark->isVisible()) << "gone 2 s after the stamp";

    EXPECT_EQ(played(kVoiceBetter), 0);
    hand.drag(ointment, {centreOf(part(1402)), centreOf(part(1403))});
    EXPECT_EQ(played(kVoiceBetter), 1);
    hand.drag(ointment, {centreOf(part(1403))});
    EXPECT_EQ(played(kVoiceBetter), 1);
    EXPECT_EQ(texturePath(ointment->getSprite()), "112/spa/tools/11a.png");
}

TEST_F(Spa112Test, SoapAndMaskHideTheDropsTheShowerBringsThemBackWhole) {
    ToolLayer* soap = tool(slot::soap);
    hand.drag(soap, {centreOf(overlay(tag::scratchDirt))}, 12);
    EXPECT_EQ(played(kVoiceBubbles), 1);
    EXPECT_GT(overlay(tag::scratchDirt)->getPercentageTransparent(), 0.5f);
    EXPECT_LT(overlay(tag::scratchSoap)->getPercentageTransparent(), 0.5f) << "the foam is painted in";

    toPage(2);
    ToolLayer* shower = tool(slot::shower2);
    const Vec2 showerGrip{530, 300};  // its centre lies below the screen
    hand.drag(shower, {centreOf(overlay(tag::scratchSoap))}, 12, false, showerGrip);
    EXPECT_EQ(played("sfx/tool/power.mp3"), 1);
    h.up(showerGrip);
    h.advance(0.35f);
    EXPECT_EQ(played(kVoiceCool), 1);
    EXPECT_GT(overlay(tag::scratchSoap)->getPercentageTransparent(), 0.5f) << "the shower rinsed the foam";
    EXPECT_TRUE(overlay(tag::scratchWater)->isVisible());
    EXPECT_FLOAT_EQ(overlay(tag::scratchWater)->getPercentageTransparent(), 0.0f);

    // The mask hides the drops without wiping them; the towel wipes them.
    ToolLayer* mask = tool(slot::mask);
    hand.pickAndDrop(mask);
    EXPECT_EQ(played(kVoiceMask), 1);
    EXPECT_FALSE(overlay(tag::scratchWater)->isVisible());
    EXPECT_FLOAT_EQ(overlay(tag::scratchWater)->getPercentageTransparent(), 0.0f);
    EXPECT_EQ(texturePath(mask->getSprite()), "112/spa/tools/4b.png");
    h.tap(showerGrip);
    h.advance(0.65f);
    ToolLayer* towel = tool(slot::towel2);
    hand.drag(towel, {centreOf(overlay(tag::scratchWater))}, 12);
    EXPECT_GT(overlay(tag::scratchWater)->getPercentageTransparent(), 0.5f);
    EXPECT_EQ(played(kVoiceClean), 1);
    h.tap(showerGrip);
    h.advance(0.65f);
    EXPECT_FLOAT_EQ(overlay(tag::scratchWater)->getPercentageTransparent(), 0.0f) << "back whole";
}

// Each of the two tools speaks at every release once more than 0.9 of its layer is clear.
struct ClearCase {
    game::BenchSlot tool;
    int overlay;
};

class Spa112ClearTest : public Spa112Test, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(Spa112ClearTest, SpeaksAtEveryReleaseAboveNineTenths) {
    toPage(GetParam().tool.page);
    ToolLayer* t = tool(GetParam().tool);
    ScratchLayer* layer = overlay(GetParam().overlay);
    int expected = 0;
    for (auto [share, speaks] : {std::pair{0.9f, false}, std::pair{0.95f, true}, std::pair{0.95f, true},
                                 std::pair{0.5f, false}}) {
        SCOPED_TRACE(share);
        layer->reset();
        clearShare(layer, share);
        hand.pickAndDrop(t);
        expected += speaks;
        EXPECT_EQ(played(kVoiceFantastic), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, Spa112ClearTest,
                         ::testing::Values(ClearCase{slot::allergySpray, tag::scratchAllergy},
                                           ClearCase{slot::strapCleaner, tag::scratchUnderwear}),
                         [](const auto& info) { return std::string(info.index == 0 ? "allergySpray" : "strapCleaner"); });

TEST_F(Spa112Test, EachPimpleCountsOnceAndTheFourthSpeaks) {
    toPage(3);
    ToolLayer* needle = tool(slot::pimpleTool);
    std::vector<Vec2> pimples;
    for (int i = 1; i <= 4; ++i) pimples.push_back(centreOf(part(1300 + i)));
    hand.drag(needle, {pimples[2], pimples[0], pimples[1]});  // a path that keeps off the fourth
    EXPECT_EQ(played(kVoicePimples), 0);
    hand.drag(needle, pimples);
    EXPECT_EQ(played(kVoicePimples), 1);
    hand.drag(needle, pimples);
    EXPECT_EQ(played(kVoicePimples), 1);
    h.advance(1.0f);
    EXPECT_EQ(part(1304)->getOpacity(), 0);
}

// Random fingers on every page the menu leads to, with its page turns between: nothing escapes a
// delivery, no touch is left stuck, and the scene still leads on to makeup.
TEST_F(Spa112Test, RandomPlayOnEveryPageEndsClean) {
    std::mt19937 rng(112);
    std::uniform_real_distribution<float> x(0, 640), y(0, 960);
    std::uniform_int_distribution<int> kind(0, 99);
    bool down = false;
    for (int i = 0; i < 20000; ++i) {
        const Vec2 p{x(rng), y(rng)};
        const int k = kind(rng);
        if (!down && k < 25) {
            down = h.down(p);
        } else if (down && k < 80) {
            h.move(p);
        } else if (down && k < 90) {
            h.up(p);
            down = false;
        } else if (!down && k == 99 && menuShown()) {
            // A press of next or previous, where the menu offers it.
            const bool back = kind(rng) < 30;
            Node* button = menu()->getChildByTag(back ? SpaBenchMenuLayer::kPreTag : SpaBenchMenuLayer::kNextTag);
            if (button->isVisible()) back ? menu()->preCall() : menu()->nextCall();
        }
        h.step(k < 95 ? 1.0f / 60 : 0.5f);
    }
    if (down) h.up({0, 0});
    h.advance(5);
    EXPECT_FALSE(h.logged("SCRIPT ERROR"));
    EXPECT_FALSE(root()->hasTouchBegun()) << "no touch left stuck on the root";

    // Then the way on, from wherever the play left the bench: the pages up to the massage, the
    // massage (started over on its page), the stones still to lay.
    if (game::BenchCL::currentSpaPage() < spa::kStonesPage) {
        toPage(spa::kMassagePage - game::BenchCL::currentSpaPage() + 1);
        test::spa112::massage(h);
    }
    ASSERT_EQ(game::BenchCL::currentSpaPage(), spa::kStonesPage);
    for (int spot = tag::stone1; spot <= tag::stone5; ++spot) {
        if (part(spot)->isVisible()) continue;
        for (const game::BenchSlot& stone : slot::stones)
            if (tool(stone)->isVisible()) {
                hand.drag(tool(stone), {centreOf(part(spot))});
                break;
            }
    }
    h.advance(2.1f);
    ASSERT_TRUE(menuShown());
    int makeupFolder = 0;
    game::BenchRoutes::makeupScene = [&makeupFolder](int folder) {
        makeupFolder = folder;
        return Scene::create();
    };
    hand.tap(menu()->getChildByTag(SpaBenchMenuLayer::kDoneTag));
    h.advance(3.0f);
    EXPECT_EQ(makeupFolder, 112);
}

}  // namespace
