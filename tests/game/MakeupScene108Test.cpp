// The lip makeup of folder 108: entering, opening a colour set, picking a colour, painting it
// in with the set's tool, the paint-progress lines, clear and reset, and next handing the
// model to the show scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/108/config_bench108.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_show108.h"
#include "game/benches/BenchRoutes.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/HandOver.h"
#include "game/shell/config_preload.h"
#include "game/stages/MakeupFrame.h"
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
namespace makeup = game::scene_makeup108;

namespace {

constexpr std::uint32_t kRed = 0xffff0000u;
constexpr std::uint32_t kBlue = 0xff0000ffu;
constexpr int kLipW = 120, kLipH = 40;

const char* kLine19 = "sfx/108/makeup/19 I like it.mp3";
const char* kLine20 = "sfx/108/makeup/20 Dreaming color.mp3";
const char* kLine21 = "sfx/108/makeup/21 I like shiny color.mp3";
const char* kLine23 = "sfx/108/makeup/23 Try more!.mp3";

// A test picture that also answers to its path.

class Makeup108Test : public MakeupFixture<makeup::create> {
protected:
    void SetUp() override {
        G::characterId = 2;
        game::config_preload::initialize();
        game::config_bench108::initialize();
        // Lip colours: set 1 red, set 2 blue; a brush as tall as the lips, so a sweep covers them.
        for (int i = 1; i <= 6; ++i) {
            test::picture("108/makeup/lip1/" + std::to_string(i) + ".png", kLipW, kLipH, kRed);
            test::picture("108/makeup/lip2/" + std::to_string(i) + ".png", kLipW, kLipH, kBlue);
            test::picture("108/makeup/tool/lip1/" + std::to_string(i) + ".png", 40, 300);
            test::picture("108/makeup/tool/lip2/" + std::to_string(i) + ".png", 40, 300);
        }
        brushPictures(40);
        for (const char* b : {"108/5.png", "108/6.png"}) test::picture(b, 100, 80);
    }

    ScratchLayer* lip() { return model()->getChildByTag<ScratchLayer>(makeup::kLipTag); }


    // One pick-up of the tool, its point led in small steps (a finger's drag) above the lips
    // and then down onto each of the given points of the lip canvas in turn (none: picked up
    // and put down without moving), then released and left to glide home.
    void stroke(int category, const std::vector<Vec2>& lipPoints) {
        hand.paint(tool(category), lip(), lipPoints, kLipH + 60.0f);
    }
    // A sweep along the lips' middle line: most of the canvas painted.
    std::vector<Vec2> sweep() {
        std::vector<Vec2> points;
        for (float x = 0; x <= kLipW; x += 5) points.push_back({x, kLipH / 2.0f});
        return points;
    }
    std::uint32_t lipPixel(int x, int y) {
        auto* rt = lip()->renderTexture.get();
        return rt->pixels()[(rt->height() - 1 - y) * rt->stride() + x];
    }
    std::vector<std::string> linesPlayed() {
        std::vector<std::string> lines;
        for (const std::string& e : h.effectsPlayed())
            if (e.rfind("sfx/108/makeup/", 0) == 0 && e != makeup::kEnterVoice) lines.push_back(e);
        return lines;
    }
};

int alphaOf(std::uint32_t p) { return static_cast<int>(p >> 24); }
bool redDominates(std::uint32_t p) { return ((p >> 16) & 0xff) > (p & 0xff); }

TEST_F(Makeup108Test, EnterGreetsBlinksZoomsAndLocksTouchesForAMoment) {
    h.run(makeup::create());
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{makeup::kEnterVoice}));
    for (const AudioEvent& e : h.audio().events()) EXPECT_NE(e.op, AudioEvent::Op::StopAll) << "no effect is stopped";

    ASSERT_NE(lip(), nullptr);
    EXPECT_EQ(lip()->getLocalZOrder(), 12);
    EXPECT_FALSE(lip()->scratchOut);
    EXPECT_FLOAT_EQ(lip()->getPercentageTransparent(), 1.0f);
    EXPECT_FALSE(tool(1)->isVisible());
    EXPECT_FALSE(tool(2)->isVisible());
    EXPECT_FALSE(pop()->isVisible());
    EXPECT_FLOAT_EQ(model()->getScale(), 1.0f) << "rest pose of the tall phone";

    // Inside the lockout a category press opens nothing.
    h.advance(1.0f);
    h.tap(centreOf(bench()->getPageLayer(1)->getChildByTag(1001)));
    h.advance(0.2f);
    EXPECT_FALSE(pop()->isVisible());

    h.advance(1.0f);
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const Size canvas = G::canvasSize.value_or(Size{});
    EXPECT_FLOAT_EQ(model()->getScale(), 1.7f);
    EXPECT_FLOAT_EQ(model()->getPositionY(), origin.y + canvas.height / 2 + 260);

    // The eyes blink: the shut picture shows within one loop.
    auto* eyes = model()->getChildByTag<SpriteLayer>(makeup::kEyesTag);
    const bool shut = comesToShow(h, eyes, "108/spa/closeeye/2-3.png");
    EXPECT_TRUE(shut);

    openCategory(1);
    EXPECT_TRUE(pop()->isVisible());
    EXPECT_TRUE(h.hostCalled("hideBannerAd"));
}

TEST_F(Makeup108Test, PickingAColourReskinsItsToolWhichPaintsThatColour) {
    enter();
    pick(1, 3);
    EXPECT_FALSE(pop()->isVisible());
    EXPECT_TRUE(tool(1)->isVisible());
    EXPECT_FALSE(tool(2)->isVisible());
    EXPECT_EQ(texturePath(tool(1)->normalSprite()), "108/makeup/tool/lip1/3.png");
    EXPECT_EQ(texturePath(lip()->scratchSprite.get()), "108/makeup/lip1/3.png");
    EXPECT_FLOAT_EQ(lip()->getPercentageTransparent(), 1.0f) << "picking paints nothing";

    // Paint the left end red.
    stroke(1, {{20, 20}});
    EXPECT_EQ(texturePath(tool(1)->normalSprite()), "108/makeup/tool/lip1/3.png") << "the look stays after release";
    EXPECT_GT(alphaOf(lipPixel(20, 20)), 100);
    EXPECT_LT(alphaOf(lipPixel(20, 20)), 255) << "strokes blend at 0.7";
    EXPECT_EQ(alphaOf(lipPixel(100, 20)), 0);

    // The other set's colour: the tool of set 2 alone shows, and its strokes paint blue while
    // the red stays.
    pick(2, 5);
    EXPECT_FALSE(tool(1)->isVisible());
    EXPECT_TRUE(tool(2)->isVisible());
    EXPECT_EQ(texturePath(tool(2)->normalSprite()), "108/makeup/tool/lip2/5.png");
    stroke(2, {{100, 20}});
    EXPECT_TRUE(redDominates(lipPixel(20, 20)));
    EXPECT_GT(alphaOf(lipPixel(100, 20)), 100);
    EXPECT_FALSE(redDominates(lipPixel(100, 20)));
    EXPECT_TRUE(h.logged("p:"));
}

TEST_F(Makeup108Test, ProgressLinesComeAtTheSecondFourthAndSeventhStrokeOfEachTen) {
    enter();
    pick(1, 2);
    for (int i = 1; i <= 17; ++i) stroke(1, sweep());
    EXPECT_EQ(linesPlayed(), (std::vector<std::string>{kLine19, kLine20, kLine23, kLine19, kLine20, kLine23}));
}

TEST_F(Makeup108Test, ALineWhoseStrokeLeavesTheLipsMostlyBareIsSkippedForGood) {
    enter();
    pick(1, 2);
    stroke(1, {});          // 1: nothing painted
    stroke(1, {});          // 2: p = 1.0, no line
    stroke(1, sweep());     // 3
    stroke(1, sweep());     // 4: the count-4 line
    EXPECT_EQ(linesPlayed(), (std::vector<std::string>{kLine20}));
}

TEST_F(Makeup108Test, TheTwoToolsCountTheirStrokesApart) {
    enter();
    pick(1, 2);
    stroke(1, sweep());
    stroke(1, sweep());
    pick(2, 2);
    stroke(2, sweep());
    EXPECT_EQ(linesPlayed(), (std::vector<std::string>{kLine19}));
    stroke(2, sweep());
    EXPECT_EQ(linesPlayed(), (std::vector<std::string>{kLine19, kLine21}));
}

TEST_F(Makeup108Test, ClearCellOfEitherSetWipesAllPaintAndLeavesItemOne) {
    for (int clearing : {1, 2}) {
        SCOPED_TRACE(clearing);
        enter();
        pick(1, 4);
        stroke(1, {{20, 20}});
        pick(2, 4);
        stroke(2, {{100, 20}});
        openCategory(clearing);
        chooseCell(1);
        EXPECT_FLOAT_EQ(lip()->getPercentageTransparent(), 1.0f);
        EXPECT_EQ(texturePath(lip()->scratchSprite.get()),
                  "108/makeup/lip" + std::to_string(clearing) + "/1.png");
        EXPECT_FALSE(tool(1)->isVisible());
        EXPECT_FALSE(tool(2)->isVisible());
        EXPECT_FALSE(pop()->isVisible());
    }
}

TEST_F(Makeup108Test, ResetWipesTheLipsAndHidesTheTool) {
    enter();
    pick(1, 6);
    stroke(1, sweep());
    ASSERT_LT(lip()->getPercentageTransparent(), 0.6f);
    tapNode(bench()->getChildByTag(DressBench::kResetTag));
    EXPECT_FLOAT_EQ(lip()->getPercentageTransparent(), 1.0f);
    EXPECT_FALSE(tool(1)->isVisible());
    EXPECT_EQ(texturePath(lip()->scratchSprite.get()), "108/makeup/lip1/6.png") << "the pick stays";
}

TEST_F(Makeup108Test, NextHandsTheModelToTheShowSceneInAShortFade) {
    enter();
    pick(1, 2);
    stroke(1, sweep());
    Weak<SpriteLayer> painted(model());
    h.tap(centreOf(bench()->getChildByTag(DressBench::kNextTag)));
    for (int i = 0; i < 60 && !Director::instance().isInTransition(); ++i) h.step(1.0f / 60);
    EXPECT_EQ(G::makeup2showLayer.get(), painted.get());
    EXPECT_EQ(G::showId, 2);
    EXPECT_TRUE(Director::instance().isInTransition());
    h.advance(0.1f);
    ASSERT_NE(Director::instance().getRunningScene(), nullptr);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_show108::kName);
    h.advance(0.2f);
    EXPECT_FALSE(Director::instance().isInTransition());
    ASSERT_TRUE(painted.get());
    EXPECT_LT(painted.get()->getChildByTag<ScratchLayer>(makeup::kLipTag)->getPercentageTransparent(), 0.6f)
        << "the paint travels with the model";
    EXPECT_TRUE(h.logged("cleanup the scratch layer (tag 210) on exit"));
}

// Next, then map a moment later: before next's click has come (the press bounce) and
// within the fade to the show scene. The scene that asked first is leaving; its map button
// does nothing, and the show scene stays.
class Makeup108LeavingTest : public Makeup108Test, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        Makeup108Test::SetUp();
        game::BenchRoutes::mapScene = [] {
            auto map = Scene::create();
            map->setName("map");
            return map;
        };
    }
};

TEST_P(Makeup108LeavingTest, MapPressedAfterNextLeavesTheShowSceneRunning) {
    enter();
    Node* map = bench()->getChildByTag(DressBench::kMapTag);
    h.tap(centreOf(bench()->getChildByTag(DressBench::kNextTag)));
    h.advance(GetParam());
    h.tap(centreOf(map));
    h.advance(3);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_show108::kName);
    EXPECT_FALSE(Director::instance().isInTransition());
}

INSTANTIATE_TEST_SUITE_P(Delays, Makeup108LeavingTest, ::testing::Values(0.05f, 0.15f, 0.25f));

// A tool picked up while next's press bounces, brought over her lips only once the fade to the
// show has begun (her model handed over): the stroke paints nothing there.
TEST_F(Makeup108Test, AStrokeInTheFadeToTheShowPaintsNothing) {
    enter();
    pick(1, 2);
    ToolLayer* t = tool(1);
    Ptr<ScratchLayer> lips(lip());
    const float bare = lips->getPercentageTransparent();
    ASSERT_FLOAT_EQ(bare, 1.0f);
    h.tap(centreOf(bench()->getChildByTag(DressBench::kNextTag)));
    const Vec2 start = centreOf(t);
    ASSERT_TRUE(h.down(start));
    h.step(1.0f / 60);
    ASSERT_TRUE(t->toolPoint);
    const Vec2 grip = start - *t->toolPoint;
    for (int i = 0; i < 60 && !Director::instance().isInTransition(); ++i) {
        h.move(start + Vec2{0, static_cast<float>(i % 2)});
        h.step(1.0f / 60);
    }
    ASSERT_TRUE(Director::instance().isInTransition());
    for (float x = 0; x <= kLipW; x += 6) {
        h.move(lips->convertToWorldSpace({x, kLipH / 2.0f}) + grip);
        h.step(1.0f / 60);
    }
    h.up(lips->convertToWorldSpace({kLipW, kLipH / 2.0f}) + grip);
    h.advance(1);
    EXPECT_EQ(sceneName(), game::scene_show108::kName);
    EXPECT_FLOAT_EQ(lips->getPercentageTransparent(), bare);
}

TEST_F(Makeup108Test, NextGivesUpAnEarlierVisitsModelOnceAndAnEmptySlotIsLeftAlone) {
    // First visit: next with an empty slot.
    enter();
    tapNode(bench()->getChildByTag(DressBench::kNextTag), 0.5f);
    Weak<Layer> first(G::makeup2showLayer.get());
    ASSERT_TRUE(first.get());
    EXPECT_EQ(first.get()->getParent() ? first.get()->getParent()->getParent() : nullptr, root()) << "in the show scene";

    // Leaving the show scene by the map keeps the hold; the next visit's next gives it up.
    Director::instance().replaceScene(Scene::create());
    h.step(0);
    ASSERT_TRUE(first.get()) << "the slot still holds the earlier model";
    enter();
    tapNode(bench()->getChildByTag(DressBench::kNextTag), 0.5f);
    EXPECT_FALSE(first.get()) << "the earlier model is gone";
    EXPECT_NE(G::makeup2showLayer.get(), nullptr);
}

}  // namespace
