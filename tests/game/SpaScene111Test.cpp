// The spa scene of folder 111 on the virtual clock: its enter sequence, the glasses intro and
// the zoom to the nose, each treatment done with real drags, and the way on to the makeup.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "game/111/config_bench111.h"
#include "game/111/config_spa111.h"
#include "game/111/scene_spa111.h"
#include "tests/game/StageProbes.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::ScratchLayer;
using game::SpaBenchMenuLayer;
using game::SpriteLayer;
using game::ToolLayer;
using namespace test::stage;
namespace spa = game::scene_spa111;
namespace tag = game::config_spa111::tag;
namespace slot = game::scene_spa111::slot;

namespace {

// These names are matched character by character, so the double dot here and the spelling of the
// scissors' line must stay as they are.
const char* kVoiceSoap = "sfx/111/spa/2 - Please help me clean my nose..mp3";
const char* kVoiceMask = "sfx/111/spa/3 - My nose needs a cooling mask.mp3";
const char* kVoiceThanks = "sfx/111/spa/4 - Thanks.mp3";
const char* kVoiceStrip = "sfx/111/spa/5 - Eww, I really need blackhead removal!.mp3";
// The nose strip and the pore sprayer share this voice, just as the ointment and the puff share
// kVoiceFantastic. A count of either therefore means something only in a test that uses one of its
// two tools.
const char* kVoiceAmazing = "sfx/111/spa/6 - Amazing.mp3";
const char* kVoicePimples = "sfx/111/spa/7 - Wow,pimples are gone.mp3";
const char* kVoiceScissors = "sfx/111/spa/8 - Oh, need sessiors.mp3";
const char* kVoiceCool = "sfx/111/spa/9 - Cool!.mp3";
const char* kVoiceFantastic = "sfx/111/spa/10 - Fantastic!.mp3";

// The tests start behind the story card with the glasses still on. The tools can be reached only
// after passIntro, which boxes the glasses and opens the close-up; toPage then brings up the right
// page of the bench.
class Spa111Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Small overlays and large brushes, so a few passes clear them; tall tools, so they
        // stand on the screen; the pores 20 x 20, so a share of exactly 0.9 can be cleared.
        for (const char* p : {"111/spa/dirt.png", "111/spa/soap.png", "111/spa/soap2.png", "111/spa/water/5.png",
                              "111/spa/noseWater/5.png", "111/spa/glassHurt/0.png", "111/model/3/3-1.png"})
            test::picture(p, 16, 16, 0xff804020u);
        // A 20 x 20 picture has 400 pixels, and 0.9 of them is exactly 360. With the 16 x 16 used
        // for the other overlays it would be 230.4 of 256, and the limit itself could not be hit.
        test::picture("111/spa/pore/3.png", 20, 20, 0xff804020u);
        brushPictures(64);
        // The numbers in the file names run alongside the tags used in the tests: hairs 1 to 6 are
        // parts 1201 to 1206, and pimples 1 to 3 are parts 1301 to 1303.
        for (int i = 1; i <= 6; ++i) test::picture("111/spa/noseHair/" + std::to_string(i) + ".png", 8, 8);
        for (int i = 1; i <= 3; ++i) test::picture("111/spa/acne/" + std::to_string(i) + ".png", 10, 10);
        for (int i = 1; i <= 2; ++i) test::picture("111/spa/glassHurt/" + std::to_string(i) + "-1.png", 12, 12);
        test::picture("111/spa/foil.png", 30, 20);
        test::picture("111/spa/glass/3.png", 60, 30);
        test::picture("111/spa/glass/3-2.png", 60, 30);
        test::picture("111/spa/tools/glassBox.png", 80, 80);
        for (const char* p : {"111/spa/tools/3b.png", "111/spa/tools/4b.png", "111/spa/tools/12a.png",
                              "111/spa/tools/9a.png", "111/spa/tools/8a.png", "111/spa/tools/6a.png",
                              "111/spa/tools/10a.png", "111/spa/tools/11a.png", "111/spa/tools/7c.png",
                              "111/spa/tools/13a.png", "111/spa/tools/14a.png"})
            test::picture(p, 100, 400);
        test::picture("111/spa/tools/2.png", 100, 1400);
        // The sparkle emitter needs a description that loads, or it never starts.
        sparkleDescription(dir.path());
        game::config_bench111::initialize();
        G::characterId = 3;
        h.run(spa::create());
    }
    // Declared above the harness, the folder is destroyed after it, so the files in it outlast the
    // scene that uses them.
    test::TempDir dir;

    game::SpaBench* bench() { return spaBench(); }
    game::SpaBenchMenuLayer* menu() { return spaMenu(); }
    ToolLayer* tool(const game::BenchSlot& at) { return bench()->getTool(at.page, at.index); }
    ScratchLayer* overlay(int t) { return part<ScratchLayer>(t); }
    ToolLayer* glasses() { return part<ToolLayer>(spa::kGlassesTag); }
    ParticleSystem* sparkle() {
        // The emitter hangs beside the model, under the model's parent, so the search starts one
        // level up. The cast gives null if no particle system carries that tag.
        return dynamic_cast<ParticleSystem*>(model()->getParent()->getChildByTag(game::spa_frame::kSparkleTag));
    }
    int played(const std::string& file) { return test::stage::played(h, file); }
    // The tool is led to the targets in the order given. With release false the finger stays down,
    // and the test has to send the matching up itself, as the shower and nose strip tests do.
    void drag(ToolLayer* t, const std::vector<Vec2>& targets, int rubs = 0, bool release = true) {
        hand.drag(t, targets, rubs, release);
    }
    void pickAndDrop(ToolLayer* t) { hand.pickAndDrop(t); }
    void toPage(int page) { hand.toPage(page); }
    void boxGlasses() { drag(glasses(), {centreOf(part(tag::glassBox))}); }
    // Past the story card, the glasses into their box, and the tap that opens the close-up.
    void passIntro() {
        // The order matters: the card takes touches until just before 7.2 s, and a tap made before
        // the glasses are in their box opens nothing.
        h.advance(7.2f);
        boxGlasses();
        h.tap({40, 40});
        // A short wait is enough, since this scene changes to the close-up at once instead of
        // gliding there.
        h.advance(0.1f);
    }
    std::vector<Vec2> targets(int baseTag, int count) {
        std::vector<Vec2> out;
        // Tags count from 1, so a base of 1200 with a count of 6 gives 1201 to 1206. The centres
        // are world points taken at the moment of the call, so call this after passIntro: the
        // close-up moves the model, and earlier points would be out of date.
        for (int i = 1; i <= count; ++i) out.push_back(centreOf(part(baseTag + i)));
        return out;
    }

    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    Hand hand{h};
};

TEST_F(Spa111Test, TheIntroWaitsForTheGlassesWithTheBenchHidden) {
    EXPECT_FALSE(bench()->isVisible());
    EXPECT_FALSE(menu()->getChildByTag(SpaBenchMenuLayer::kNextTag)->isVisible());
    EXPECT_FALSE(menu()->getChildByTag(SpaBenchMenuLayer::kMapTag)->isVisible());
    EXPECT_FALSE(part(tag::water)->isVisible());
    EXPECT_FALSE(part(tag::scratchWater)->isVisible());
    EXPECT_FALSE(part(tag::model2)->isVisible());
    EXPECT_FALSE(part(1401)->isVisible()) << "the glasses marks start hidden";
    EXPECT_TRUE(part(1201)->isVisible());
    EXPECT_FLOAT_EQ(model()->getScale(), 0.94f);
    // The finger hint travels to the box and back.
    Node* finger = root()->getChildByTag(tag::winkFinger);
    const Vec2 start = finger->getPosition();
    // Half a second catches the hint under way. At the end of a full round trip it would stand at
    // its start again and the comparison would fail.
    h.advance(0.5f);
    EXPECT_NE(finger->getPosition(), start);
}

TEST_F(Spa111Test, GlassesIntoTheBoxThenOneTapOpensTheCloseUp) {
    h.advance(7.2f);
    h.tap({40, 40});
    h.advance(0.1f);
    EXPECT_FALSE(part(tag::model2)->isVisible()) << "a tap before the glasses are boxed opens nothing";
    // Dropped beside the box, the glasses glide back and the finger hint stays off.
    drag(glasses(), {centreOf(part(tag::glassBox)) + Vec2{200, 200}});
    EXPECT_FALSE(root()->getChildByTag(tag::winkFinger)->isVisible());
    EXPECT_TRUE(glasses()->isVisible());
    EXPECT_FALSE(root()->getChildByTag(tag::winkTapHere)->isVisible());

    boxGlasses();
    EXPECT_FALSE(glasses()->isVisible());
    EXPECT_FALSE(part(tag::glassBox)->isVisible());
    EXPECT_TRUE(root()->getChildByTag(tag::winkTapHere)->isVisible());
    EXPECT_TRUE(tapResponse()->isVisible());
    EXPECT_FALSE(bench()->isVisible());

    // This point lies far from the one in passIntro and works as well. No time passes before the
    // checks, so everything below must change within the tap itself.
    h.tap({600, 900});
    EXPECT_FALSE(tapResponse()->isVisible());
    EXPECT_FALSE(root()->getChildByTag(tag::winkTapHere)->isVisible());
    EXPECT_TRUE(bench()->isVisible());
    EXPECT_TRUE(menu()->getChildByTag(SpaBenchMenuLayer::kNextTag)->isVisible());
    EXPECT_TRUE(menu()->getChildByTag(SpaBenchMenuLayer::kMapTag)->isVisible());
    EXPECT_TRUE(part(tag::model2)->isVisible());
    for (int t : {tag::model1, tag::closeEye, tag::hair}) EXPECT_FALSE(part(t)->isVisible()) << t;
    EXPECT_TRUE(root()->getChildByTag(tag::board)->isVisible());
    EXPECT_TRUE(root()->getChildByTag(tag::board2)->isVisible());
    EXPECT_FLOAT_EQ(model()->getScale(), 0.94f) << "zoom scale of the small phone, at once";
    // The scale was already 0.94 before the tap, so the position is the better sign of the
    // close-up. With no canvas origin set and a canvas 1000 high, y is 0 + 500 - 40 = 460.
    EXPECT_FLOAT_EQ(model()->getPosition().y, G::canvasOrigin.value_or(Vec2{}).y + G::canvasSize->height / 2 - 40);
}

// Each treatment here is checked on two overlays, the one it wipes and the one it paints in: soap
// turns dirt into foam, the mask replaces the foam, the shower rinses the mask and leaves drops,
// and the towel takes the drops away. The steps depend on each other and cannot be reordered.
TEST_F(Spa111Test, SoapMaskAndShowerUndoEachOther) {
    passIntro();
    ToolLayer* soap = tool(slot::soap);
    drag(soap, {centreOf(overlay(tag::scratchDirt))}, 12);
    EXPECT_EQ(played(kVoiceSoap), 1);
    EXPECT_GT(overlay(tag::scratchDirt)->getPercentageTransparent(), 0.5f);
    // The foam starts out transparent, so a low share means that much of it has been painted.
    EXPECT_LT(overlay(tag::scratchSoap)->getPercentageTransparent(), 0.5f) << "the foam was painted in";
    EXPECT_TRUE(h.logged("transparent of mask layer"));

    toPage(2);
    ToolLayer* mask = tool(slot::mask);
    drag(mask, {centreOf(overlay(tag::scratchSoap))}, 12);
    EXPECT_EQ(played(kVoiceMask), 1);
    EXPECT_LT(overlay(tag::scratchSoap2)->getPercentageTransparent(), 0.5f);
    EXPECT_GT(overlay(tag::scratchSoap)->getPercentageTransparent(), 0.5f) << "the mask wiped the foam";

    ToolLayer* shower = tool(slot::shower2);
    // The finger stays down, so the start of the loop is counted while the shower is still held;
    // its voice comes with the release below.
    drag(shower, {centreOf(overlay(tag::scratchSoap2))}, 12, false);
    EXPECT_EQ(played("sfx/tool/power.mp3"), 1);
    h.up(centreOf(shower));
    // One frame lets the release take effect and the drop animation appear before the checks. The
    // 0.35 s further down then outlast that animation.
    h.step(1.0f / 60);
    EXPECT_EQ(played(kVoiceCool), 1);
    EXPECT_GT(overlay(tag::scratchSoap2)->getPercentageTransparent(), 0.5f);
    EXPECT_TRUE(part(tag::water)->isVisible()) << "the drop animation runs";
    h.advance(0.35f);
    EXPECT_FALSE(part(tag::water)->isVisible());
    EXPECT_TRUE(overlay(tag::scratchWater)->isVisible());
    EXPECT_FLOAT_EQ(overlay(tag::scratchWater)->getPercentageTransparent(), 0.0f);
    EXPECT_TRUE(std::none_of(h.audio().activeEffects().begin(), h.audio().activeEffects().end(),
                             [](auto& e) { return e.second == "sfx/tool/power.mp3"; }))
        << "the loop stops at release";

    // The towel wipes the drops; the next shower brings them back whole.
    ToolLayer* towel = tool(slot::towel2);
    drag(towel, {centreOf(overlay(tag::scratchWater))}, 12);
    EXPECT_GT(overlay(tag::scratchWater)->getPercentageTransparent(), 0.5f);
    // The shower is not taken to the face this time. Its release alone runs the drops again and
    // makes the wiped overlay whole.
    pickAndDrop(shower);
    h.advance(0.4f);
    EXPECT_FLOAT_EQ(overlay(tag::scratchWater)->getPercentageTransparent(), 0.0f);
    EXPECT_EQ(played(kVoiceCool), 2);
}

TEST_F(Spa111Test, NoseStripSticksAndComesOffOnItsOwn) {
    passIntro();
    toPage(3);
    ToolLayer* strip = tool(slot::noseStrip);
    // The second round proves that everything was put back after the first: the strip can be
    // picked up, and the foil can be covered again. Each voice is therefore expected once per
    // round.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The finger is kept down on purpose, since the strip has to work and come back while the
        // touch is still going on.
        drag(strip, {centreOf(part(tag::foil))}, 0, false);
        EXPECT_EQ(played(kVoiceStrip), round);
        EXPECT_FALSE(strip->isVisible());
        EXPECT_TRUE(part(tag::foilCover)->isVisible());
        EXPECT_FALSE(part(tag::foil)->isVisible());
        const Vec2 stood = strip->getPosition();
        h.move(stood + Vec2{100, 100});
        h.step(0.1f);
        EXPECT_EQ(strip->getPosition(), stood) << "frozen while the strip works";
        // With the 0.1 s step above, 1.7 s have passed since the drag and the second voice is
        // still to come. At 1.9 s it has been spoken, so the strip comes off between the two.
        h.advance(1.6f);
        EXPECT_EQ(played(kVoiceAmazing), round - 1);
        h.advance(0.2f);
        EXPECT_EQ(played(kVoiceAmazing), round);
        EXPECT_TRUE(strip->isVisible());
        EXPECT_FALSE(part(tag::foilCover)->isVisible());
        // The touch ends only now, after the strip has come back. Without this the next round
        // would begin with the finger still down.
        h.up(stood);
        h.advance(0.3f);
    }
}

TEST_F(Spa111Test, ScissorsSnipEachHairOnceAndThankAfterTheSixth) {
    passIntro();
    toPage(3);
    ToolLayer* scissors = tool(slot::scissors);
    // Cut hairs fall before they vanish. Comparing the number of the model's children at the end
    // shows that none of the falling ones was left behind.
    const auto childrenBefore = model()->getChildren().size();
    auto hairs = targets(1200, 6);
    // On its way to the sixth hair the tool may pass over others and cut them too. The number cut
    // here is therefore read, not assumed, and thanks are expected at this point only if it is
    // already six.
    drag(scissors, {hairs[5]});
    EXPECT_EQ(played(kVoiceScissors), 1);
    EXPECT_FALSE(part(1206)->isVisible());
    const int first = played("sfx/tool/forcep.mp3");
    EXPECT_GE(first, 1);
    EXPECT_EQ(played(kVoiceThanks), first == 6 ? 1 : 0);
    // The first pass cuts whatever is left and the second goes over hidden hairs. A total of 6
    // after both shows that a hidden hair no longer reacts.
    drag(scissors, hairs);
    drag(scissors, hairs);
    EXPECT_EQ(played("sfx/tool/forcep.mp3"), 6) << "a cut hair is not cut again";
    EXPECT_EQ(played(kVoiceThanks), 1);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(part(1200 + i)->isVisible());
    h.advance(2.5f);
    EXPECT_EQ(model()->getChildren().size(), childrenBefore) << "the falling hairs are gone";
}

TEST_F(Spa111Test, PimplesFadeAndTheThirdSpeaks) {
    passIntro();
    toPage(4);
    ToolLayer* needle = tool(slot::pimpleTool);
    // One drag crosses all three pimples. The single voice shows that it comes when the last one
    // is treated, not once for each.
    drag(needle, targets(1300, 3));
    EXPECT_EQ(played(kVoicePimples), 1);
    h.advance(1.0f);
    EXPECT_EQ(part(1301)->getOpacity(), 0);
}

TEST_F(Spa111Test, OintmentTreatsTheInvisibleGlassesMarks) {
    passIntro();
    toPage(4);
    ToolLayer* ointment = tool(slot::ointment);
    ScratchLayer* marks = overlay(tag::scratchGlassHurt1);
    // The marks start hidden, so the ointment must find them by their place. One mark of the two
    // clears some of the overlay but does not bring the voice yet.
    drag(ointment, {centreOf(part(1401))});
    EXPECT_GT(marks->getPercentageTransparent(), 0.0f) << "the stamp cleared the overlay under the mark";
    EXPECT_EQ(played(kVoiceFantastic), 0);
    // The second mark completes the pair. Going back over the first, which is already treated,
    // must not bring the voice again.
    drag(ointment, {centreOf(part(1402)), centreOf(part(1401))});
    EXPECT_EQ(played(kVoiceFantastic), 1);
    EXPECT_FALSE(part(1401)->isVisible());
}

// One release of the sprayer: the share of the pores cleared beforehand, and whether a voice is
// due for it.
struct PoreCase {
    float cleared;
    bool speaks;
};

TEST_F(Spa111Test, PoreSprayerSpeaksAtEveryReleaseAboveTheThreshold) {
    passIntro();
    toPage(3);
    ToolLayer* sprayer = tool(slot::poreSprayer);
    int expected = 0;
    // The limit is strict: exactly 0.9 stays silent. The expected total runs 0, 1, 2, 2, and the
    // repeated 0.95 shows that the voice is not saved for the first success.
    for (PoreCase c : {PoreCase{0.9f, false}, PoreCase{0.95f, true}, PoreCase{0.95f, true}, PoreCase{0.5f, false}}) {
        SCOPED_TRACE(c.cleared);
        // The pores are made whole before each row, or the last one would start from 0.95 cleared
        // and speak although it asks for 0.5.
        overlay(tag::scratchPore)->reset();
        clearShare(overlay(tag::scratchPore), c.cleared);
        pickAndDrop(sprayer);
        expected += c.speaks;
        EXPECT_EQ(played(kVoiceAmazing), expected);
    }
}

TEST_F(Spa111Test, PuffAndPerfumeSparkle) {
    passIntro();
    toPage(5);
    ToolLayer* puff = tool(slot::puff);
    EXPECT_FALSE(sparkle()->isActive());
    pickAndDrop(puff);
    EXPECT_EQ(played(kVoiceFantastic), 1);
    EXPECT_TRUE(sparkle()->isActive());
    h.advance(1.5f);
    EXPECT_FALSE(sparkle()->isActive()) << "stopped 1.7 s after the release";
    pickAndDrop(tool(slot::perfume));
    EXPECT_TRUE(sparkle()->isActive());
    // The count is still the one from the puff, so the perfume's sparkle came without a voice of
    // its own.
    EXPECT_EQ(played(kVoiceFantastic), 1) << "the perfume has no voice";
}

}  // namespace
