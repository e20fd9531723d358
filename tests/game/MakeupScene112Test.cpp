// The dress-up makeup of folder 112: entering, the first-click and praise lines, swapping
// headwear, dress and shoes, the dress covering the underwear, clear and reset, and next
// handing the dressed model to the show scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/112/config_bench112.h"
#include "game/112/config_makeup112.h"
#include "game/112/scene_makeup112.h"
#include "game/112/scene_show112.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/HandOver.h"
#include "game/shell/config_preload.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::ButtonLayer;
using game::DressBench;
using game::Layer;
using game::PopItemsLayer;
using game::SpriteLayer;
using namespace test::stage;
namespace makeup = game::scene_makeup112;
namespace tag = game::config_makeup112::tag;

namespace {

// These are the category numbers that openCategory and pick take in the tests below.
enum Category { kHeadwear = 1, kCloth = 2, kShoes = 3 };

// The dress line is kept apart from the common pool, so a praised dress pick may play either; both
// count as praise here.
bool isPraise(const std::string& e) {
    return e == makeup::kClothPraiseVoice || inPool(makeup::kPraiseVoices, e);
}

class Makeup112Test : public MakeupFixture<makeup::create> {
protected:
    void SetUp() override {
        G::characterId = 2;
        game::config_preload::initialize();
        game::config_bench112::initialize();
        // Items 1 to 6 of each category get a picture, e.g. 112/makeup/cloth/5.png. A test that
        // picks an item outside that range would name a picture not set up here.
        for (const char* kind : {"headwear", "cloth", "shoes"})
            for (int i = 1; i <= 6; ++i)
                test::picture(std::string("112/makeup/") + kind + "/" + std::to_string(i) + ".png", 60, 40);
        test::picture("112/makeup/underwear.png", 60, 40);
        for (const char* p : {"112/model/2/2-1.png", "112/model/2/2-2.png"}) test::picture(p, 80, 30);
        for (const char* b : {"112/5.png", "112/6.png", "112/7.png"}) test::picture(b, 100, 80);
    }

    // Null when the model has no child with that tag. shown() dereferences the result unchecked,
    // so a test must first be sure the part exists.
    SpriteLayer* part(int t) { return model()->getChildByTag<SpriteLayer>(t); }
    bool shown(int t) { return part(t)->isVisible(); }

    // The first cell of a category's pop-up takes the part off; it does not choose item 1.
    void clear(int category) {
        openCategory(category);
        chooseCell(1);
    }

    std::vector<std::string> voices() { return effectsUnder(h, "sfx/112/"); }
    // A running total over both kinds of praise, so the tests compare totals and not the last
    // sound.
    int praises() { return played(h, makeup::kClothPraiseVoice) + playedFrom(h, makeup::kPraiseVoices); }
};

TEST_F(Makeup112Test, EnterGreetsBlinksLocksTouchesAndShowsHerInUnderwear) {
    // Run directly with no time advanced, so the checks below see the scene as first built and the
    // later tap still falls inside the touch lockout.
    h.run(makeup::create());
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{makeup::kEnterVoice}));
    ASSERT_FALSE(h.audio().events().empty());
    // Stopping all sound has to come before the greeting, or it would cut the greeting off.
    EXPECT_EQ(h.audio().events().front().op, AudioEvent::Op::StopAll);

    // The z values decide what covers what: the dress at 31 lies over the hair at 30 and the
    // underwear at 20, while headwear at 23 sits beneath the hair.
    struct Row { int tag, z; bool shown; };
    for (Row r : {Row{tag::model1, 1, true}, Row{tag::hair, 30, true}, Row{tag::closeEye, 2, true},
                  Row{tag::underwear, 20, true}, Row{tag::headwear, 23, false}, Row{tag::cloth, 31, false},
                  Row{tag::shoes, 21, false}}) {
        ASSERT_NE(part(r.tag), nullptr) << r.tag;
        EXPECT_EQ(part(r.tag)->getLocalZOrder(), r.z) << r.tag;
        EXPECT_EQ(shown(r.tag), r.shown) << r.tag;
    }
    EXPECT_FALSE(pop()->isVisible());
    EXPECT_EQ(bench()->getTool(1, 1), nullptr) << "a dress-up has no tools";

    // The model stands 50 left of and 10 below the canvas centre. With an origin of (0, 0) and a
    // canvas of 1000 by 600 that is (450, 290).
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const Size canvas = G::canvasSize.value_or(Size{});
    EXPECT_FLOAT_EQ(model()->getScale(), 1.f);
    EXPECT_FLOAT_EQ(model()->getPositionX(), origin.x + canvas.width / 2 - 50);
    EXPECT_FLOAT_EQ(model()->getPositionY(), origin.y + canvas.height / 2 - 10);

    // The tap comes one second in; the further 0.2 s gives a click time to take effect before the
    // pop-up is checked.
    h.advance(1.0f);
    h.tap(centreOf(bench()->getPageLayer(1)->getChildByTag(1001)));
    h.advance(0.2f);
    EXPECT_FALSE(pop()->isVisible()) << "touches inside the lockout are ignored";

    // The eye layer is visible from the start, so a blink shows as a change of its texture, not of
    // its visibility.
    const bool shut = comesToShow(h, part(tag::closeEye), "112/model/2/2-2.png");
    EXPECT_TRUE(shut) << "the eyes blink";

    openCategory(kHeadwear);
    EXPECT_TRUE(pop()->isVisible());
    EXPECT_TRUE(h.hostCalled("hideBannerAd"));
}

TEST_F(Makeup112Test, PicksSwapPartsAndTheDressCoversTheUnderwear) {
    enter();
    pick(kHeadwear, 3);
    pick(kShoes, 4);
    EXPECT_TRUE(shown(tag::headwear));
    EXPECT_TRUE(shown(tag::shoes));
    EXPECT_EQ(texturePath(part(tag::headwear)->getSprite()), "112/makeup/headwear/3.png");
    EXPECT_TRUE(shown(tag::underwear)) << "headwear and shoes leave the underwear";
    pick(kCloth, 5);
    EXPECT_TRUE(shown(tag::cloth));
    EXPECT_EQ(texturePath(part(tag::cloth)->getSprite()), "112/makeup/cloth/5.png");
    EXPECT_FALSE(shown(tag::underwear));

    // Clearing another category while the dress is on must not bring the underwear back; only
    // clearing the dress or a reset does.
    clear(kShoes);
    EXPECT_FALSE(shown(tag::shoes));
    EXPECT_FALSE(shown(tag::underwear));
    pick(kShoes, 2);
    EXPECT_TRUE(shown(tag::shoes));
    EXPECT_EQ(texturePath(part(tag::shoes)->getSprite()), "112/makeup/shoes/2.png");

    clear(kCloth);
    EXPECT_FALSE(shown(tag::cloth));
    EXPECT_TRUE(shown(tag::underwear));

    pick(kCloth, 2);
    // Reset hides the parts but leaves their textures, so the dress layer still holds item 2 while
    // invisible.
    reset();
    for (int t : {tag::headwear, tag::cloth, tag::shoes}) EXPECT_FALSE(shown(t)) << t;
    EXPECT_TRUE(shown(tag::underwear));
    EXPECT_EQ(texturePath(part(tag::cloth)->getSprite()), "112/makeup/cloth/2.png") << "the pick stays";
}

TEST_F(Makeup112Test, PraiseComesAtTheFirstAndFifthPickAndOnlyADressDrawsTheFashionLine) {
    enter();
    pick(kHeadwear, 2);
    EXPECT_EQ(praises(), 1);
    EXPECT_NE(voices().back(), makeup::kClothPraiseVoice);
    clear(kCloth);  // not a pick
    // These are picks 2, 3 and 4. Had the clear above counted, the last of them would be the fifth
    // and the total would already be 2.
    for (int item : {3, 4, 5}) pick(kShoes, item);
    EXPECT_EQ(praises(), 1);
    pick(kCloth, 6);
    EXPECT_EQ(praises(), 2);
    // Headwear and shoe picks never draw the dress line, praised or not.
    const std::vector<std::string> v = voices();
    // The praised dress pick may draw from the pool instead, so zero is as valid as one.
    const auto fashion = std::count(v.begin(), v.end(), std::string(makeup::kClothPraiseVoice));
    EXPECT_LE(fashion, 1) << "at most the one praised dress pick";
    // The pick count starts afresh with each visit, so the single pick is praised every time.
    // Visits 0 and 2 pick shoes, visit 1 headwear.
    for (int visit = 0; visit < 3; ++visit) {
        enter();
        pick(visit % 2 ? kHeadwear : kShoes, 2);
        EXPECT_TRUE(isPraise(voices().back()));
        EXPECT_NE(voices().back(), makeup::kClothPraiseVoice);
    }
}

TEST_F(Makeup112Test, NextHandsTheDressedModelToTheShowScene) {
    enter();
    pick(kCloth, 3);
    // A weak reference does not keep the model alive, so finding it again in the show scene proves
    // that the handover held on to it.
    Weak<SpriteLayer> dressed(model());
    h.tap(centreOf(bench()->getChildByTag(DressBench::kNextTag)));
    // Steps frame by frame for at most one second and stops as the transition begins, so the slot
    // is checked before the show scene has fully taken over.
    for (int i = 0; i < 60 && !Director::instance().isInTransition(); ++i) h.step(1.0f / 60);
    EXPECT_EQ(G::makeup2showLayer.get(), dressed.get());
    EXPECT_EQ(G::showId, 2);
    h.advance(0.4f);
    ASSERT_NE(Director::instance().getRunningScene(), nullptr);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_show112::kName);
    ASSERT_TRUE(dressed.get());
    // The visibility set by the dress pick has to survive the change of scene.
    EXPECT_TRUE(dressed.get()->getChildByTag(tag::cloth)->isVisible());
    EXPECT_FALSE(dressed.get()->getChildByTag(tag::underwear)->isVisible());
}

}  // namespace
