// The hair-dye and head-wear makeup of folder 114: entering, its blinking reaction face and
// eyes that follow the finger, the first-click and praise lines, dyeing with the bench's tool,
// swapping the ornament, clear and reset, the per-character variants, and next.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/114/config_bench114.h"
#include "game/114/config_makeup114.h"
#include "game/114/model114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_show114.h"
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
namespace makeup = game::scene_makeup114;
namespace config = game::config_makeup114;
namespace tag = game::config_makeup114::tag;

namespace {

constexpr int kHairW = 60, kHairH = 40;

class Makeup114Test : public MakeupFixture<makeup::create> {
protected:
    void SetUp() override {
        // The literal paths in the tests belong to character 3: hair pictures under hair/3 and
        // lashes of the black tone. A test that wants another character sets the id again before
        // it enters.
        G::characterId = 3;
        game::config_preload::initialize();
        game::config_bench114::initialize();
        // One test visits six characters, so six folders are filled. The last argument differs in
        // steps of 0x10 per picture, for example 0xff000030 for picture 3 and 0xff000080 for
        // picture 8.
        for (int id = 1; id <= 6; ++id)
            for (int i = 0; i <= 8; ++i)
                test::picture("114/makeup/hair/" + std::to_string(id) + "/" + std::to_string(i) + ".png", kHairW,
                              kHairH, 0xff000000u | (0x10u * i));
        for (int i = 1; i <= 4; ++i) test::picture("114/makeup/wear/" + std::to_string(i) + ".png", 60, 40);
        // The blink shows three lash pictures and three eyeball shadows, and the tests compare
        // their paths, so each frame needs a picture of its own.
        for (const char* p : {"114/model/black/5-1.png", "114/model/black/5-2.png", "114/model/black/5-3.png",
                              "114/model/8-1.png", "114/model/8-2.png", "114/model/8-3.png", "114/model/10-1.png",
                              "114/model/3/4.png"})
            test::picture(p, 30, 20);
        test::picture("114/makeup/1.png", 60, 300);
        brushPictures(40);
        for (const char* b : {"114/5.png", "114/6.png"}) test::picture(b, 100, 80);
    }

    // Looks among the model's direct children on every call, so after another enter() it gives the
    // part of the new scene. T has to match the kind of layer behind the tag.
    template <class T = SpriteLayer>
    T* part(int t) {
        return model()->getChildByTag<T>(t);
    }
    ScratchLayer* dye() { return part<ScratchLayer>(tag::scratchHair); }


    // One drag of the dye tool, its point led above the dye layer and then down onto each of
    // the given points of its canvas in turn, then released and left to glide home.
    void stroke(const std::vector<Vec2>& points) { hand.paint(tool(), dye(), points, kHairH + 40.0f); }
    // Every point along the middle line of the left or right half of the dye canvas.
    std::vector<Vec2> half(bool left) {
        std::vector<Vec2> points;
        // The points keep 10 clear of the centre on either side. With a width of 60 the left half
        // runs 0, 3, ... 18 and the right half 40, 43, ... 58, both at y = 20, so the second
        // stroke covers hair that the first one did not.
        for (float x = left ? 0 : kHairW / 2.0f + 10; x <= (left ? kHairW / 2.0f - 10 : kHairW); x += 3)
            points.push_back({x, kHairH / 2.0f});
        return points;
    }
    std::vector<std::string> voices() { return effectsUnder(h, "sfx/114/"); }
    // Counts plays rather than testing one name, because the praise may be any entry of the list.
    int praises() { return playedFrom(h, makeup::kPraiseVoices); }
};

TEST_F(Makeup114Test, EnterGreetsLaysTheDyeExactlyOverTheHairAndLocksTouchesForAMoment) {
    h.run(makeup::create());
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    EXPECT_EQ(voices(), (std::vector<std::string>{config::sounds.enterEffect}));
    // front() on an empty list is undefined, so the test stops here if no sound event was
    // recorded.
    ASSERT_FALSE(h.audio().events().empty());
    // The silencing comes before anything else, since a stop placed after the greeting would cut
    // the greeting off.
    EXPECT_EQ(h.audio().events().front().op, AudioEvent::Op::StopAll);

    ASSERT_NE(dye(), nullptr);
    SpriteLayer* hair = part(tag::hair);
    // The dye is a separate layer one step above the hair, 41 against 40. With equal position and
    // scale, a painted point falls exactly on the hair beneath it.
    EXPECT_EQ(dye()->getLocalZOrder(), 41);
    EXPECT_EQ(hair->getLocalZOrder(), 40);
    EXPECT_EQ(dye()->getPosition(), hair->getPosition());
    EXPECT_FLOAT_EQ(dye()->getScale(), 2.f);
    EXPECT_FLOAT_EQ(hair->getScale(), 2.f);
    EXPECT_FALSE(dye()->scratchOut);
    // The value is a fraction, not a percentage: 1.0 means nothing is painted yet, and strokes
    // lower it.
    EXPECT_FLOAT_EQ(dye()->getPercentageTransparent(), 1.0f);
    // A dye picture is already loaded before the first pick; it stays unseen because the canvas is
    // fully transparent.
    EXPECT_EQ(texturePath(dye()->scratchSprite.get()), "114/makeup/hair/3/1.png");
    SpriteLayer* wear = part(tag::wear);
    EXPECT_FALSE(wear->isVisible());
    EXPECT_EQ(wear->getLocalZOrder(), 50);
    EXPECT_FALSE(tool()->isVisible());
    EXPECT_EQ(bench()->getTool(1, 2), nullptr);
    EXPECT_FALSE(pop()->isVisible());
    EXPECT_TRUE(bench()->touchThroughTransparent);

    // Pose of the tall phone.
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const Size canvas = G::canvasSize.value_or(Size{});
    EXPECT_FLOAT_EQ(model()->getScale(), 1.15f);
    // The model stands 80 left of the canvas centre and 86 above it. The origin is added because
    // the canvas need not start at zero.
    EXPECT_FLOAT_EQ(model()->getPositionX(), origin.x + canvas.width / 2 - 80);
    EXPECT_FLOAT_EQ(model()->getPositionY(), origin.y + canvas.height / 2 + 86);

    h.advance(1.0f);
    h.tap(centreOf(bench()->getPageLayer(1)->getChildByTag(1001)));
    // The wait gives the pop-up time to appear had the tap been accepted, so a hidden pop-up here
    // means that the tap was ignored.
    h.advance(0.2f);
    EXPECT_FALSE(pop()->isVisible()) << "inside the lockout";
    h.advance(0.6f);
    openCategory(1);
    EXPECT_TRUE(pop()->isVisible());
    EXPECT_TRUE(h.hostCalled("hideBannerAd"));
}

TEST_F(Makeup114Test, TheFaceIsTheBlinkingReactionFace) {
    enter(0.1f);
    EXPECT_EQ(texturePath(part(tag::eyebrow)->getSprite()), "114/model/10-1.png");
    EXPECT_TRUE(part(tag::skin2)->isVisible());
    // Each eyelash picture comes with its own eyeball shadow.
    std::set<std::string> pairs;
    // Samples 8 seconds in steps of 0.02, long enough to catch the blink's three frames. Joining
    // both paths into one string makes a lash shown with the wrong shadow turn up as an extra
    // entry.
    for (int i = 0; i < 400; ++i) {
        h.advance(0.02f);
        pairs.insert(texturePath(part(tag::eyelash)->getSprite()) + "|" +
                     texturePath(part(tag::eyeBallShadow)->getSprite()));
    }
    // Lash and shadow run in opposite order, their numbers adding up to 4: lash 1 with shadow 3, 2
    // with 2, 3 with 1. Equality of the sets demands that all three pairs appear and no other.
    EXPECT_EQ(pairs, (std::set<std::string>{"114/model/black/5-1.png|114/model/8-3.png",
                                            "114/model/black/5-2.png|114/model/8-2.png",
                                            "114/model/black/5-3.png|114/model/8-1.png"}));
}

TEST_F(Makeup114Test, TheEyesFollowARootTouchAndTheToolAndComeBackOnRelease) {
    enter();
    Node* eye = part<Node>(tag::eye);
    const Vec2 rest = eye->getPosition();
    auto offset = [&] { return std::hypot(eye->getPositionX() - rest.x, eye->getPositionY() - rest.y); };
    // A point of the canvas where none of the bench's responders lies: the root's own touch.
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const Size canvas = G::canvasSize.value_or(Size{});
    std::optional<Vec2> free;
    // Walks a grid with a spacing of 40, starting 10 inside the canvas. Both loop conditions test
    // free, so the search ends at the first point that no responder claims.
    for (float y = origin.y + 10; y < origin.y + canvas.height && !free; y += 40)
        for (float x = origin.x + 10; x < origin.x + canvas.width && !free; x += 40)
            if (!bench()->touchHit({x, y})) free = Vec2{x, y};
    ASSERT_TRUE(free);
    h.down(*free);
    h.step(1.0f / 60);
    // Only the length of the shift is compared, as the free point may lie in any direction from
    // the eyes.
    EXPECT_NEAR(offset(), makeup::kEyeRadius, 1e-3);
    h.up(*free);
    h.step(1.0f / 60);
    EXPECT_EQ(eye->getPosition(), rest);

    pick(1, 2);
    ToolLayer* t = tool();
    const Vec2 start = centreOf(t);
    h.down(start);
    h.step(1.0f / 60);
    h.move({start.x - 30, start.y + 30});
    h.step(1.0f / 60);
    EXPECT_NEAR(offset(), makeup::kEyeRadius, 1e-3);
    h.up({start.x - 30, start.y + 30});
    // A released tool still glides home, so a whole second passes here, where the touch on the
    // root needed a single frame.
    h.advance(1.0f);
    EXPECT_EQ(eye->getPosition(), rest);
}

TEST_F(Makeup114Test, FirstPressLinesOncePerVisitAndPraiseAtTheFirstAndFifthPick) {
    enter();
    const int stops = stopAlls();
    openCategory(1);
    EXPECT_EQ(voices().back(), makeup::kFirstClickVoices[0]);
    EXPECT_EQ(stopAlls(), stops + 1);
    closePop();  // no pick: the line is used up all the same
    openCategory(1);
    closePop();
    openCategory(2);
    EXPECT_EQ(voices().back(), makeup::kFirstClickVoices[1]);
    chooseCell(1);  // clear: not a pick
    // Kept in a variable because voices() returns a new vector on each call; begin and end taken
    // from two calls would not belong together.
    const std::vector<std::string> said = voices();
    EXPECT_EQ(std::count(said.begin(), said.end(), makeup::kFirstClickVoices[0]), 1);

    pick(2, 2);
    EXPECT_EQ(praises(), 1);
    // These are picks two to four and stay without praise. Had the clear cell above counted as a
    // pick, the last of them would be the fifth and praise would sound too early.
    for (int item : {3, 4, 2}) pick(2, item);
    EXPECT_EQ(praises(), 1);
    tapNode(bench()->getChildByTag(DressBench::kResetTag));  // does not restart the cycle
    // The fifth pick, from the other category and after a reset: the count is shared by both
    // categories and survives the reset.
    pick(1, 3);
    EXPECT_EQ(praises(), 2);

    enter();
    openCategory(2);
    EXPECT_EQ(voices().back(), makeup::kFirstClickVoices[1]) << "a new visit has the lines again";
}

TEST_F(Makeup114Test, DyeKeepsEarlierStrokesAcrossPicksAndClearOrResetUndoesEverything) {
    enter();
    pick(1, 3);
    EXPECT_TRUE(tool()->isVisible());
    EXPECT_EQ(texturePath(dye()->scratchSprite.get()), "114/makeup/hair/3/3.png");
    stroke(half(true));
    const float afterFirst = dye()->getPercentageTransparent();
    EXPECT_LT(afterFirst, 1.0f);
    EXPECT_TRUE(h.logged("p:"));

    pick(1, 7);
    EXPECT_EQ(texturePath(dye()->scratchSprite.get()), "114/makeup/hair/3/7.png");
    // A pick exchanges the picture that later strokes paint with, but leaves the canvas alone, so
    // the amount painted stays the same to the last digit.
    EXPECT_FLOAT_EQ(dye()->getPercentageTransparent(), afterFirst) << "the first strokes stay";
    stroke(half(false));
    EXPECT_LT(dye()->getPercentageTransparent(), afterFirst);

    // The ornament lies above hair and dye; picking it hides the dye tool.
    pick(2, 4);
    EXPECT_FALSE(tool()->isVisible());
    EXPECT_TRUE(part(tag::wear)->isVisible());
    EXPECT_EQ(texturePath(part(tag::wear)->getSprite()), "114/makeup/wear/4.png");
    EXPECT_GT(part(tag::wear)->getLocalZOrder(), dye()->getLocalZOrder());
    openCategory(2);
    chooseCell(1);
    EXPECT_FALSE(part(tag::wear)->isVisible());
    // The ornament's clear cell takes off the ornament alone; the dye from both strokes is still
    // there.
    EXPECT_LT(dye()->getPercentageTransparent(), 1.0f);

    openCategory(1);
    chooseCell(1);
    EXPECT_FLOAT_EQ(dye()->getPercentageTransparent(), 1.0f) << "the clear cell empties the whole dye";
    EXPECT_FALSE(tool()->isVisible());

    pick(1, 2);
    stroke(half(true));
    pick(2, 3);
    tapNode(bench()->getChildByTag(DressBench::kResetTag));
    EXPECT_FLOAT_EQ(dye()->getPercentageTransparent(), 1.0f);
    EXPECT_FALSE(part(tag::wear)->isVisible());
    EXPECT_FALSE(tool()->isVisible());
}

TEST_F(Makeup114Test, EachCharacterHasHerToneHerItemCountAndHerFolders) {
    struct Case {
        int id;
        const char* tone;
        int items;
    };
    // The tone chooses the skin folder and the id chooses the hair folder, so characters 2, 4 and
    // 5 share gray skin but have hair of their own. The first three have 12 dyes, the others 10.
    for (Case c : {Case{1, "white", 12}, Case{2, "gray", 12}, Case{3, "black", 12}, Case{4, "gray", 10},
                   Case{5, "gray", 10}, Case{6, "white", 10}}) {
        SCOPED_TRACE(c.id);
        G::characterId = c.id;
        // Registered before enter(), since the scene loads the skin picture of the current tone
        // while it is being built.
        test::picture(std::string("114/model/") + c.tone + "/1.png", 200, 300);
        enter();
        EXPECT_EQ(makeup::dyeItemCount(), c.items);
        EXPECT_EQ(game::model114::skinTone(), c.tone);
        EXPECT_EQ(texturePath(part(tag::skin)->getSprite()), std::string("114/model/") + c.tone + "/1.png");
        EXPECT_EQ(texturePath(dye()->scratchSprite.get()), "114/makeup/hair/" + std::to_string(c.id) + "/1.png");
        pick(1, 5);
        EXPECT_EQ(texturePath(dye()->scratchSprite.get()), "114/makeup/hair/" + std::to_string(c.id) + "/5.png");
    }
}

TEST_F(Makeup114Test, NextHandsTheModelToTheShowSceneWithoutTouchingTheShowId) {
    enter();
    pick(1, 2);
    stroke(half(true));
    pick(2, 3);
    // A weak reference does not keep the model alive, so finding it later proves that the
    // hand-over and the new scene hold it.
    Weak<SpriteLayer> painted(model());
    h.tap(centreOf(bench()->getChildByTag(DressBench::kNextTag)));
    // Waits at most 60 frames, one second. If the change of scene never begins, the loop still
    // ends and the expectations below fail.
    for (int i = 0; i < 60 && !Director::instance().isInTransition(); ++i) h.step(1.0f / 60);
    EXPECT_EQ(G::makeup2showLayer.get(), painted.get());
    EXPECT_EQ(G::showId, 0);
    EXPECT_TRUE(Director::instance().isInTransition());
    h.advance(0.3f);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_show114::kName);
    // By now the makeup scene has been replaced. The model has to be alive before its dye and
    // ornament can be examined.
    ASSERT_TRUE(painted.get());
    EXPECT_LT(painted.get()->getChildByTag<ScratchLayer>(tag::scratchHair)->getPercentageTransparent(),
              1.0f);
    EXPECT_TRUE(painted.get()->getChildByTag(tag::wear)->isVisible());
}

}  // namespace
