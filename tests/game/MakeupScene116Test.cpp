// The face makeup of folder 116: entering without a voice, four categories painted in with
// their own tools (the lip tool taking the chosen colour), praise, clear and reset, the z
// order of paint and lashes, the eyes following the finger and next handing the model on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/116/config_bench116.h"
#include "game/116/config_makeup116.h"
#include "game/116/model116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_show116.h"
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
namespace makeup = game::scene_makeup116;
namespace config = game::config_makeup116;
namespace tag = game::config_makeup116::tag;

namespace {

// Exercises the face makeup of folder 116, where four categories each pair a tool with a paint
// layer on the model. A test enters, picks a picture for a category, sweeps that category's tool
// along its layer and reads how much is still transparent. Categories are numbered from 1 and
// reach their folder and layer through two parallel tables. The remaining tests check the skin
// tone rows, the stacking order, the irises that lean toward the finger and the handing of the
// painted model to the show scene.
constexpr int kPaintW = 120, kPaintH = 40;
const char* const kFolders[] = {"eyeshadow", "eyeliner", "blush", "lip"};
// Has to keep the order of kFolders: the entry at category - 1 in both tables speaks of the same
// category, so category 3 is blush in each.
const int kTargets[] = {tag::eyeshadow, tag::eyeliner, tag::blush, tag::lip};

class Makeup116Test : public MakeupFixture<makeup::create> {
protected:
    void SetUp() override {
        G::characterId = 1;
        game::config_preload::initialize();
        game::config_bench116::initialize();
        // The pictures of every folder share size and colour; the tests tell them apart by path,
        // not by what is painted.
        for (const char* folder : kFolders)
            for (int i = 1; i <= 10; ++i)
                test::picture(std::string("116/makeup/") + folder + "/" + std::to_string(i) + ".png", kPaintW,
                              kPaintH, 0xffff0000u);
        for (const char* t : {"116/makeup/1.png", "116/makeup/2.png", "116/makeup/3.png"}) test::picture(t, 40, 300);
        // The first three tools have one picture each. The fourth needs ten, because the lip tool
        // changes its look with the colour picked.
        for (int i = 1; i <= 10; ++i) test::picture("116/makeup/4/" + std::to_string(i) + ".png", 40, 300);
        brushPictures(40);
        for (const char* b : {"116/201.png", "116/202.png", "116/203.png", "116/204.png"}) test::picture(b, 100, 80);
        // The eye picture of character 1, the one whom most tests use; its folder is chosen by id,
        // not by tone.
        test::picture("116/model/1/4.png", 60, 20);
    }

    // Takes a category from 1 to 4. The index is not checked, so 0 or 5 would read outside the
    // table.
    ScratchLayer* layer(int category) { return model()->getChildByTag<ScratchLayer>(kTargets[category - 1]); }


    // One pick-up of the category's tool, its point led in small steps onto the middle line of
    // its layer and along it, then released and left to glide home.
    void sweep(int category) {
        std::vector<Vec2> line;
        // Gives 25 points from x = 0 to x = 120 in steps of 5, all at y = 20, so the whole width
        // is crossed.
        for (float x = 0; x <= kPaintW; x += 5) line.push_back({x, kPaintH / 2.0f});
        hand.paint(tool(category), layer(category), line);
    }
    int praises() { return playedFrom(h, makeup::kPraiseVoices); }
    std::vector<std::string> voices() { return effectsUnder(h, "sfx/116/"); }
};

TEST_F(Makeup116Test, EnterIsSilentBuildsFourEmptyPaintLayersAndLocksTouchesForAMoment) {
    h.run(makeup::create());
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    EXPECT_TRUE(voices().empty()) << "no music and no enter line";
    for (int c = 1; c <= makeup::kCategories; ++c) {
        SCOPED_TRACE(c);
        ASSERT_NE(layer(c), nullptr);
        // With scratchOut false a stroke adds paint instead of rubbing it away, which is why an
        // untouched layer starts at 1.0, fully transparent.
        EXPECT_FALSE(layer(c)->scratchOut);
        EXPECT_FLOAT_EQ(layer(c)->getPercentageTransparent(), 1.0f);
        ASSERT_NE(tool(c), nullptr);
        EXPECT_FALSE(tool(c)->isVisible());
    }
    ASSERT_NE(model()->getChildByTag(tag::skin2), nullptr);
    EXPECT_TRUE(model()->getChildByTag(tag::skin2)->isVisible());
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const Size canvas = G::canvasSize.value_or(Size{});
    EXPECT_FLOAT_EQ(model()->getScale(), 0.88f);
    // The pose is measured from the centre of the canvas: 32 to the left and 12 down, at 0.88 of
    // full size.
    EXPECT_FLOAT_EQ(model()->getPositionX(), origin.x + canvas.width / 2 - 32);
    EXPECT_FLOAT_EQ(model()->getPositionY(), origin.y + canvas.height / 2 - 12);

    h.advance(1.0f);
    h.tap(centreOf(bench()->getPageLayer(1)->getChildByTag(1001)));
    // Long enough for the pop-up to show if the tap had counted. The next attempt comes more than
    // a second later, when touches are accepted again.
    h.advance(0.2f);
    EXPECT_FALSE(pop()->isVisible()) << "still locked";
    h.advance(1.0f);
    openCategory(1);
    EXPECT_TRUE(pop()->isVisible());
    EXPECT_TRUE(voices().empty()) << "no first-click lines";
}

TEST_F(Makeup116Test, ModelRowsFollowTheCharacterAndHerSkinTone) {
    struct Case {
        int id;
        const char* tone;
    };
    // This folder has its own table of tones: character 4 is black here, but gray in folder 114.
    for (Case c : {Case{1, "white"}, Case{2, "gray"}, Case{3, "black"}, Case{4, "black"}, Case{5, "white"},
                   Case{6, "gray"}}) {
        SCOPED_TRACE(c.id);
        G::characterId = c.id;
        // The rows carry finished paths for the character that was current when they were built,
        // so they have to be rebuilt after the id changes and before they are read.
        config::reloadConfig();
        const auto& rows = config::modelData();
        ASSERT_EQ(rows.size(), 11u);
        // Returns the image of the first row with the tag, or an empty string if there is none, so
        // a missing row shows up as a failed comparison.
        auto image = [&](int t) {
            for (const auto& r : rows)
                if (r.tag == t) return r.image;
            return std::string();
        };
        // Skin goes by tone, eyes and hair by id. Character 6 thus gets 116/model/gray/1.png
        // together with 116/model/6/4.png.
        EXPECT_EQ(image(tag::skin), std::string("116/model/") + c.tone + "/1.png");
        EXPECT_EQ(image(tag::eye), "116/model/" + std::to_string(c.id) + "/4.png");
        EXPECT_EQ(image(tag::hair), "116/model/" + std::to_string(c.id) + "/1-1.png");
    }
    G::characterId = 0;
    EXPECT_EQ(game::model116::skinTone(), "white") << "an unknown id falls back to the first";
}

TEST_F(Makeup116Test, EveryToolPaintsOnlyItsOwnLayerWithThePickedPicture) {
    enter();
    for (int c = 1; c <= makeup::kCategories; ++c) {
        SCOPED_TRACE(c);
        pick(c, 3);
        EXPECT_TRUE(tool(c)->isVisible());
        EXPECT_EQ(texturePath(layer(c)->scratchSprite.get()),
                  std::string("116/makeup/") + kFolders[c - 1] + "/3.png");
        sweep(c);
        // Below 0.9 means that more than a tenth of the layer is covered, so a stray dab at the
        // edge would not pass.
        EXPECT_LT(layer(c)->getPercentageTransparent(), 0.9f);
        // Looks at later categories only, because the earlier ones were painted in previous
        // rounds. After category 2, layers 3 and 4 must still be empty.
        for (int other = c + 1; other <= makeup::kCategories; ++other)
            EXPECT_FLOAT_EQ(layer(other)->getPercentageTransparent(), 1.0f);
    }
    EXPECT_TRUE(h.logged("p:"));
}

TEST_F(Makeup116Test, TheLipToolTakesThePickedColourAndKeepsItUntilTheNextLipPick) {
    enter();
    pick(4, 9);
    EXPECT_TRUE(tool(4)->isVisible());
    // One pick sets two pictures with the same number: the tool's from 116/makeup/4 and the
    // paint's from 116/makeup/lip.
    EXPECT_EQ(texturePath(tool(4)->normalSprite()), "116/makeup/4/9.png");
    EXPECT_EQ(texturePath(layer(4)->scratchSprite.get()), "116/makeup/lip/9.png");
    pick(1, 2);
    EXPECT_FALSE(tool(4)->isVisible()) << "the bench hides the other tools";
    // Hiding the tool does not put its first picture back; the colour changes only with another
    // lip pick.
    EXPECT_EQ(texturePath(tool(4)->normalSprite()), "116/makeup/4/9.png");
    pick(4, 5);
    EXPECT_EQ(texturePath(tool(4)->normalSprite()), "116/makeup/4/5.png");
}

TEST_F(Makeup116Test, ClearEmptiesOnlyItsLayerAndResetEmptiesAllButKeepsThePictures) {
    enter();
    for (int c = 1; c <= makeup::kCategories; ++c) {
        // Each category gets a different picture, 2 to 5, so the path checked after the reset,
        // eyeliner/3.png, can only come from the pick for category 2.
        pick(c, c + 1);
        sweep(c);
    }
    openCategory(3);
    chooseCell(1);
    EXPECT_FLOAT_EQ(layer(3)->getPercentageTransparent(), 1.0f);
    EXPECT_FALSE(tool(3)->isVisible());
    // The clear cell acts on the open category alone, and the other three keep the paint from
    // their sweeps.
    for (int c : {1, 2, 4}) EXPECT_LT(layer(c)->getPercentageTransparent(), 0.9f) << c;

    reset();
    for (int c = 1; c <= makeup::kCategories; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FLOAT_EQ(layer(c)->getPercentageTransparent(), 1.0f);
    }
    EXPECT_EQ(texturePath(layer(2)->scratchSprite.get()), "116/makeup/eyeliner/3.png") << "the pick stays";
}

TEST_F(Makeup116Test, PaintAndLashesAndHairAreStackedInTheirOrder) {
    enter();
    const int lashes = model()->getChildByTag(tag::eyelash)->getLocalZOrder();
    // Eyeshadow lies under the lashes and eyeliner over them, while the hair covers all four
    // paints. Changing one z value can break this without any other test noticing.
    EXPECT_LT(layer(1)->getLocalZOrder(), lashes);
    EXPECT_GT(layer(2)->getLocalZOrder(), lashes);
    const int hair = model()->getChildByTag(tag::hair)->getLocalZOrder();
    for (int c = 1; c <= makeup::kCategories; ++c) EXPECT_LT(layer(c)->getLocalZOrder(), hair) << c;
}

TEST_F(Makeup116Test, TheIrisesLeanFivePointsTowardTheFingerAndComeBackAtTheEnd) {
    enter();
    Node* eyes = model()->getChildByTag(tag::eye);
    const Vec2 rest = eyes->getPosition();
    // A touch on the bare root, well to the right of the eyes as they stand on the screen.
    const Vec2 far = model()->convertToWorldSpace(rest) + Vec2{2000, 0};
    h.down(far);
    h.step(1.0f / 60);
    EXPECT_NEAR(eyes->getPosition().x, rest.x + 5, 1e-3);
    EXPECT_NEAR(eyes->getPosition().y, rest.y, 1e-3);
    h.up(far);
    h.step(1.0f / 60);
    EXPECT_EQ(eyes->getPosition(), rest);

    // Holding a tool moves them too, until it is let go.
    pick(3, 2);
    const Vec2 held = centreOf(tool(3));
    h.down(held);
    h.step(1.0f / 60);
    h.move({held.x + 30, held.y + 30});
    h.step(1.0f / 60);
    const Vec2 leaning = eyes->getPosition();
    // The direction depends on where the tool stands relative to the eyes, so only the length of
    // the lean is compared.
    EXPECT_NEAR(std::hypot(leaning.x - rest.x, leaning.y - rest.y), 5.0f, 1e-3);
    h.up({held.x + 30, held.y + 30});
    h.advance(1.0f);
    EXPECT_EQ(eyes->getPosition(), rest);
}

TEST_F(Makeup116Test, ATouchOnTheScreenBesideTheButtonsMovesTheIrises) {
    enter();
    Node* eyes = model()->getChildByTag(tag::eye);
    const Vec2 rest = eyes->getPosition();
    // On her face, where no button or tool of the bench stands.
    const Vec2 face = centreOf(eyes);
    // down() reports whether the touch was taken. Without this check, a touch that nobody accepted
    // would look like eyes that fail to move.
    ASSERT_TRUE(h.down(face));
    h.step(1.0f / 60);
    // The lean is the full 5 points even for a finger right on the eyes; it does not shrink with
    // the distance.
    EXPECT_NEAR(std::hypot(eyes->getPosition().x - rest.x, eyes->getPosition().y - rest.y), 5.0f, 1e-3);
    h.up(face);
    h.step(1.0f / 60);
    EXPECT_EQ(eyes->getPosition(), rest);
}

TEST_F(Makeup116Test, NextHandsThePaintedModelToTheShowSceneWithoutTouchingTheShowId) {
    enter();
    pick(3, 2);
    sweep(3);
    Weak<SpriteLayer> painted(model());
    // Set to a known value so that the check after the hand-over shows that the scene did not
    // write to it.
    G::showId = 0;
    h.tap(centreOf(bench()->getChildByTag(DressBench::kNextTag)));
    // Two waits of at most 60 frames follow each other, because the model is looked for first and
    // the change of scene may begin on a later frame.
    for (int i = 0; i < 60 && !G::makeup2showLayer; ++i) h.step(1.0f / 60);
    EXPECT_EQ(G::makeup2showLayer.get(), painted.get());
    EXPECT_EQ(G::showId, 0);
    for (int i = 0; i < 60 && !Director::instance().isInTransition(); ++i) h.step(1.0f / 60);
    h.advance(0.3f);
    ASSERT_NE(Director::instance().getRunningScene(), nullptr);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_show116::kName);
    ASSERT_TRUE(painted.get());
    // The paint travels with the model: the blush swept in the makeup scene is still on the layer
    // in the show scene.
    EXPECT_LT(painted.get()->getChildByTag<ScratchLayer>(tag::blush)->getPercentageTransparent(), 0.9f);
}

}  // namespace
