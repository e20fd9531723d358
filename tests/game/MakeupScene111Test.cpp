// The blush and nose-decoration makeup of folder 111: entering, the first-click and praise
// lines, painting blush with the bench's tool and its paint-progress lines, swapping the nose
// decoration, clear and reset, and next handing the model to the show scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/111/config_bench111.h"
#include "game/111/config_makeup111.h"
#include "game/111/scene_makeup111.h"
#include "game/111/scene_show111.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/HandOver.h"
#include "game/shell/config_preload.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::ButtonLayer;
using game::DressBench;
using game::Layer;
using game::PopItemsLayer;
using game::ScratchLayer;
using game::SpriteLayer;
using game::ToolLayer;
using namespace test::stage;
namespace makeup = game::scene_makeup111;
namespace tag = game::config_makeup111::tag;

namespace {

// Size of the blush canvas. Stroke points are given in its own coordinates, so x runs from 0 to
// 120 and the middle line lies at y = 20.
constexpr int kBlushW = 120, kBlushH = 40;

// Named for their files, not for their turn: this one belongs to the second stroke of a round of
// ten, the next to the fourth and the last to the seventh.
const char* kLine19 = "sfx/111/makeup/19 I like it.mp3";
const char* kLine20 = "sfx/111/makeup/20 Dreaming color.mp3";
const char* kLine23 = "sfx/111/makeup/23 Try more!.mp3";

// A test picture that also answers to its path.

class Makeup111Test : public MakeupFixture<makeup::create> {
protected:
    void SetUp() override {
        G::characterId = 3;
        game::config_preload::initialize();
        game::config_bench111::initialize();
        // A brush as tall as the blush, so a sweep covers it.
        for (int i = 1; i <= 6; ++i) {
            // Six blush pictures share one tool picture, so a pick changes the canvas's paint
            // while the tool keeps its look. The paint is opaque red.
            test::picture("111/makeup/blush/" + std::to_string(i) + ".png", kBlushW, kBlushH, 0xffff0000u);
            test::picture("111/makeup/accessories/" + std::to_string(i) + ".png", 60, 40);
        }
        test::picture("111/makeup/tool/0.png", 40, 300);
        brushPictures(40);
        for (const char* b : {"111/5.png", "111/6.png"}) test::picture(b, 100, 80);
    }

    // Looked up by tag under the current model on each call and not stored, since several tests
    // enter the scene more than once or hand the model on.
    ScratchLayer* blush() { return model()->getChildByTag<ScratchLayer>(tag::scratchBlush); }
    SpriteLayer* decoration() { return model()->getChildByTag<SpriteLayer>(tag::accessories); }


    // One pick-up of the blush tool, its point led in small steps above the blush and then
    // down onto each of the given points of its canvas in turn (none: picked up and put
    // down without moving), then released and left to glide home.
    void stroke(const std::vector<Vec2>& points) { hand.paint(tool(), blush(), points, kBlushH + 60.0f); }
    // A sweep along the blush's middle line: most of the canvas painted.
    std::vector<Vec2> sweep() {
        std::vector<Vec2> points;
        // Gives 25 points, x = 0, 5, ... 120. With the brush 40 high, one pass along y = 20 is
        // enough to bring the bare share below 0.6.
        for (float x = 0; x <= kBlushW; x += 5) points.push_back({x, kBlushH / 2.0f});
        return points;
    }
    // The left third only: most of the canvas still bare.
    std::vector<Vec2> dab() { return {{20, kBlushH / 2.0f}}; }

    std::vector<std::string> progressLines() {
        std::vector<std::string> lines;
        // Compares whole paths, so praise lines and button clicks drop out and the order of
        // playing stays.
        for (const std::string& e : h.effectsPlayed())
            if (e == kLine19 || e == kLine20 || e == kLine23) lines.push_back(e);
        return lines;
    }
    // The voice lines played, without the button clicks.
    std::vector<std::string> voices() { return effectsUnder(h, "sfx/111/"); }
    int praises() { return playedFrom(h, makeup::kPraiseVoices); }
};

TEST_F(Makeup111Test, EnterStopsEffectsGreetsBlinksAndLocksTouchesForAMoment) {
    h.run(makeup::create());
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{makeup::kEnterVoice}));
    // Guards front() below, which needs at least one event.
    ASSERT_FALSE(h.audio().events().empty());
    // The order matters: a stop that came after the greeting would cut it off.
    EXPECT_EQ(h.audio().events().front().op, AudioEvent::Op::StopAll) << "effects stopped before the greeting";

    ASSERT_NE(blush(), nullptr);
    EXPECT_EQ(blush()->getLocalZOrder(), 20);
    EXPECT_FALSE(blush()->scratchOut);
    // A fraction, not a percentage: 1.0 is a canvas without paint, and painting lowers it.
    EXPECT_FLOAT_EQ(blush()->getPercentageTransparent(), 1.0f);
    ASSERT_NE(decoration(), nullptr);
    EXPECT_FALSE(decoration()->isVisible());
    EXPECT_FALSE(tool()->isVisible());
    EXPECT_EQ(bench()->getTool(1, 2), nullptr) << "the nose decoration has no tool";
    EXPECT_FALSE(pop()->isVisible());

    // Rest pose of the tall phone.
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const Size canvas = G::canvasSize.value_or(Size{});
    EXPECT_FLOAT_EQ(model()->getScale(), 0.98f);
    EXPECT_FLOAT_EQ(model()->getPositionX(), origin.x + canvas.width / 2 - 50);
    EXPECT_FLOAT_EQ(model()->getPositionY(), origin.y + canvas.height / 2 - 20);

    // Inside the lockout a category press opens nothing.
    h.advance(1.0f);
    // One second after entering, touches are still locked, so the chooser must stay shut after
    // this tap.
    h.tap(centreOf(bench()->getPageLayer(1)->getChildByTag(1001)));
    h.advance(0.2f);
    EXPECT_FALSE(pop()->isVisible());

    // The eyes blink.
    auto* eyes = model()->getChildByTag<SpriteLayer>(tag::closeEye);
    const bool shut = comesToShow(h, eyes, "111/model/3/1-3.png");
    EXPECT_TRUE(shut);

    openCategory(1);
    EXPECT_TRUE(pop()->isVisible());
    EXPECT_TRUE(h.hostCalled("hideBannerAd"));
}

TEST_F(Makeup111Test, BlushPickShowsTheToolAndDecorationPickSwapsTheNose) {
    enter();
    pick(1, 3);
    EXPECT_FALSE(pop()->isVisible());
    EXPECT_TRUE(tool()->isVisible());
    EXPECT_EQ(texturePath(blush()->scratchSprite.get()), "111/makeup/blush/3.png");
    EXPECT_FLOAT_EQ(blush()->getPercentageTransparent(), 1.0f) << "picking paints nothing";
    stroke(sweep());
    EXPECT_LT(blush()->getPercentageTransparent(), 0.6f);
    EXPECT_TRUE(h.logged("p:"));

    pick(2, 4);
    EXPECT_FALSE(tool()->isVisible()) << "the decoration has no tool; the bench hid the blush tool";
    EXPECT_TRUE(decoration()->isVisible());
    EXPECT_EQ(texturePath(decoration()->getSprite()), "111/makeup/accessories/4.png");
    const int hairZ = model()->getChildByTag(tag::hair)->getLocalZOrder();
    // The nose decoration has to lie above the blush, which is at z 20, and below the hair. A new
    // z for any of the three must keep that order.
    EXPECT_GT(decoration()->getLocalZOrder(), blush()->getLocalZOrder());
    EXPECT_LT(decoration()->getLocalZOrder(), hairZ);

    // Its clear cell hides it again; the blush stays.
    openCategory(2);
    // Cell 1 is the clear cell in both choosers, and each clears its own category alone. That is
    // why the blush is still painted after this one.
    chooseCell(1);
    EXPECT_FALSE(decoration()->isVisible());
    EXPECT_LT(blush()->getPercentageTransparent(), 0.6f);
    // The blush's clear cell empties its canvas.
    openCategory(1);
    chooseCell(1);
    EXPECT_FLOAT_EQ(blush()->getPercentageTransparent(), 1.0f);
    EXPECT_FALSE(tool()->isVisible());
}

TEST_F(Makeup111Test, ProgressLinesComeAtTheSecondFourthAndSeventhStrokeOfEachTen) {
    enter();
    pick(1, 2);
    // Seventeen strokes run through one full round and into the next. The lines come at 2, 4 and
    // 7, then at 12, 14 and 17, because the count starts over after ten. The blush stays well
    // covered throughout, so no line is held back.
    for (int i = 1; i <= 17; ++i) stroke(sweep());
    EXPECT_EQ(progressLines(), (std::vector<std::string>{kLine19, kLine20, kLine23, kLine19, kLine20, kLine23}));
}

TEST_F(Makeup111Test, AStrokeLeavingTheBlushMostlyBareSaysNothing) {
    enter();
    pick(1, 2);
    // Picking the tool up and putting it down counts as a stroke even when nothing is painted,
    // which makes the dab the second one.
    stroke({});     // 1
    stroke(dab());  // 2: a little painted, p above 0.6
    // Makes sure the dab really left more than 0.6 bare; otherwise the silence checked next would
    // prove nothing.
    ASSERT_GT(blush()->getPercentageTransparent(), 0.6f);
    EXPECT_TRUE(progressLines().empty());
    stroke(sweep());  // 3
    stroke(sweep());  // 4
    // The line missed at stroke 2 is not made up for at stroke 3. The next to sound is the one for
    // stroke 4.
    EXPECT_EQ(progressLines(), (std::vector<std::string>{kLine20}));
}

TEST_F(Makeup111Test, ClearAndResetWipeTheModelButNotTheStrokeCount) {
    enter();
    pick(1, 2);
    stroke(sweep());  // 1
    openCategory(1);
    chooseCell(1);
    EXPECT_FLOAT_EQ(blush()->getPercentageTransparent(), 1.0f);
    // Gives reset a visible decoration to hide. The blush pick that follows brings the tool back,
    // so reset has that to hide as well.
    pick(2, 5);
    pick(1, 2);
    tapNode(bench()->getChildByTag(DressBench::kResetTag));
    EXPECT_FLOAT_EQ(blush()->getPercentageTransparent(), 1.0f);
    EXPECT_FALSE(decoration()->isVisible());
    EXPECT_FALSE(tool()->isVisible());
    EXPECT_EQ(texturePath(blush()->scratchSprite.get()), "111/makeup/blush/2.png") << "the pick stays";
    // Reset hid the tool, so it must be picked again before it can paint. Had clear or reset set
    // the count to zero, the next stroke would be the first and no line would sound.
    pick(1, 2);
    stroke(sweep());  // 2: the count went on
    EXPECT_EQ(progressLines(), (std::vector<std::string>{kLine19}));
}

TEST_F(Makeup111Test, APraiseAndAProgressLineMaySoundTogetherAndAFirstClickStopsBoth) {
    enter();
    pick(1, 2);
    stroke(sweep());
    // Counted after the first stroke, so stops from entering and from opening category 1 are
    // already in the number.
    const std::size_t stops = stopAlls();
    stroke(sweep());
    EXPECT_EQ(progressLines().size(), 1u);
    EXPECT_EQ(static_cast<std::size_t>(stopAlls()), stops) << "praise and progress lines stop nothing";
    // Category 2 has not been opened before in this test, so this is its first click and adds
    // exactly one stop.
    openCategory(2);
    EXPECT_EQ(static_cast<std::size_t>(stopAlls()), stops + 1);
}

TEST_F(Makeup111Test, NextHandsTheModelToTheShowSceneInAShortFade) {
    enter();
    pick(1, 2);
    stroke(sweep());
    pick(2, 3);
    // A weak reference keeps nothing alive, so finding the model later proves that the hand-over
    // itself holds on to it.
    Weak<SpriteLayer> painted(model());
    h.tap(centreOf(bench()->getChildByTag(DressBench::kNextTag)));
    // Goes frame by frame until the fade starts, so the slot is checked right at the hand-over.
    // The limit of 60 frames, one second, ends the loop even if no fade comes.
    for (int i = 0; i < 60 && !Director::instance().isInTransition(); ++i) h.step(1.0f / 60);
    EXPECT_EQ(G::makeup2showLayer.get(), painted.get());
    EXPECT_EQ(G::showId, 2);
    EXPECT_TRUE(Director::instance().isInTransition());
    h.advance(0.1f);
    ASSERT_NE(Director::instance().getRunningScene(), nullptr);
    // The show scene is already the running one while the fade goes on. By 0.3 s in all, the fade
    // has to be over.
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_show111::kName);
    h.advance(0.2f);
    EXPECT_FALSE(Director::instance().isInTransition());
    ASSERT_TRUE(painted.get());
    EXPECT_LT(painted.get()->getChildByTag<ScratchLayer>(tag::scratchBlush)->getPercentageTransparent(), 0.6f)
        << "the paint travels with the model";
    EXPECT_TRUE(painted.get()->getChildByTag(tag::accessories)->isVisible());
    EXPECT_TRUE(h.logged("cleanup the scratch layer (tag 104) on exit"));
}

TEST_F(Makeup111Test, NextLetsGoOfAModelAnEarlierShowSceneLeftInTheSlot) {
    enter();
    tapNode(bench()->getChildByTag(DressBench::kNextTag), 0.5f);
    // Held weakly so that the test does not itself keep the model alive; the checks below depend
    // on who else still holds it.
    Weak<Layer> first(G::makeup2showLayer.get());
    ASSERT_TRUE(first.get());
    Director::instance().replaceScene(Scene::create());
    // Completes the change to the empty scene. The show scene is gone after it, and the slot is
    // what still keeps the first model.
    h.step(0);
    ASSERT_TRUE(first.get()) << "the slot still holds the earlier model";
    enter();
    tapNode(bench()->getChildByTag(DressBench::kNextTag), 0.5f);
    EXPECT_FALSE(first.get()) << "overwriting the slot gave the earlier hold up";
    EXPECT_NE(G::makeup2showLayer.get(), nullptr);
}

}  // namespace
