// The spa scene of folder 108 on the virtual clock: its enter sequence, the intro tap, each
// treatment done with real drags, and the way on to the makeup scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/108/config_bench108.h"
#include "game/108/scene_spa108.h"
#include "game/benches/BenchRoutes.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::ScratchLayer;
using game::SpaBenchMenuLayer;
using game::SpriteLayer;
using game::ToolLayer;
using namespace test::stage;
namespace spa = game::scene_spa108;
namespace slot = game::scene_spa108::slot;

namespace {

// The tests match these paths as whole strings, so the uneven spacing and punctuation in them must
// stay as they are. A single changed character would turn an expected count into 0, and would let
// a check that a voice stayed silent pass without proving anything.
const char* kVoiceIntro = "sfx/108/spa/9-Oh,my lips! Please help me clean them up.mp3";
const char* kVoiceShower = "sfx/108/spa/10-Cool, I feel clean and fresh!.mp3";
const char* kVoiceTooth = "sfx/108/spa/11 Where's my tooth!.mp3";
const char* kVoiceOuch = "sfx/108/spa/12-Ouch! it hurts!.mp3";
const char* kVoiceMole = "sfx/108/spa/13-Great!.mp3";
const char* kVoicePimples = "sfx/108/spa/15-Wow! The pimples are gone!.mp3";
const char* kVoiceSponge = "sfx/108/spa/16-Fantastic!.mp3";
const char* kVoiceSpray = "sfx/108/spa/17 Humm,smells good now!.mp3";

// Every test starts with the scene freshly running and the story card still up. A test that needs
// the bench calls passIntro first, and then works the tools through the Hand helper. The accessors
// look their node up at each call instead of keeping pointers, so they go on working after a test
// runs a second scene.
class Spa108Test : public ::testing::Test {
protected:
    // The pictures are put in place before the bench is configured and the scene is created, so
    // the sizes chosen here are there when the scene is built.
    void SetUp() override {
        // Pictures of known sizes: small overlays and a large brush, so a few passes clear them;
        // tall tools, so they stand on the screen; three eye pictures told apart by width.
        for (const char* p : {"108/spa/dirt.png", "108/spa/dirt2.png", "108/spa/acne.png", "108/spa/brow.png",
                              "108/spa/mole.png", "108/spa/tooth.png"})
            test::picture(p, 16, 16, 0xff804020u);
        test::picture("108/spa/tooth1.png", 20, 20);
        test::picture("108/spa/braces.png", 40, 20);
        test::picture("dot-small.png", 64, 64);
        // The widths stand for the states the tests read back: 30 is open, 31 half shut and 32
        // shut.
        test::picture("108/spa/closeeye/2-1.png", 30, 10);
        test::picture("108/spa/closeeye/2-2.png", 31, 10);
        test::picture("108/spa/closeeye/2-3.png", 32, 10);
        for (const char* p : {"108/spa/tools/3d.png", "108/spa/tools/4c.png", "108/spa/tools/5a.png",
                              "108/spa/tools/10a.png", "108/spa/tools/6a.png",
                              "108/spa/tools/9a.png", "108/spa/tools/7a.png", "108/spa/tools/11a.png"})
            test::picture(p, 100, 400);
        // The shower stands far below the bench's edge, its nozzle at the top.
        test::picture("108/spa/tools/2.png", 100, 1400);
        test::picture("108/spa/tools/8a.png", 30, 30);
        test::picture("108/spa/tools/8f.png", 30, 30);
        game::config_bench108::initialize();
        G::characterId = 2;
        // The replaced route notes the folder it is asked for and answers with an empty scene. The
        // leaving test can then check where the way on leads without building the real makeup
        // scene.
        game::BenchRoutes::makeupScene = [this](int folder) {
            makeupFolder = folder;
            return Scene::create();
        };
        h.run(spa::create());
    }

    game::SpaBench* bench() { return spaBench(); }
    game::SpaBenchMenuLayer* menu() { return spaMenu(); }
    ToolLayer* tool(const game::BenchSlot& at) { return bench()->getTool(at.page, at.index); }
    SpriteLayer* eyes() { return part<SpriteLayer>(spa::kEyesTag); }
    ScratchLayer* overlay(int tag) { return part<ScratchLayer>(tag); }
    // The width of the picture now on the eye sprite is the tests' only way to tell an open eye
    // from a shut one.
    float eyesWidth() { return eyes()->getSprite()->getContentSize().width; }
    int played(const std::string& file) { return test::stage::played(h, file); }

    // Past the story card, then the intro tap on the background; the zoom has ended.
    void passIntro() {
        // At 7.0 s the card still takes the touch and by 7.2 s it has gone. With a shorter wait
        // the tap would be swallowed and the bench would stay hidden for the rest of the test.
        h.advance(7.2f);
        h.tap({20, 600});
        h.advance(0.6f);
    }
    void toPage(int page) { hand.toPage(page); }
    // Twelve strokes are enough to clear a 16 x 16 overlay with the 64 x 64 brush. Targets that
    // react to the first contact, such as the tooth, get by with fewer.
    void rub(ToolLayer* t, Vec2 target, int rubs = 12) { hand.rub(t, target, rubs); }
    void pickAndDrop(ToolLayer* t) { hand.pickAndDrop(t); }

    // The harness must stay declared above hand, because members are initialised in the order of
    // their declaration and hand is built from h.
    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    Hand hand{h};
    // Zero means that the makeup route was never asked, so a later 108 can come from the replaced
    // route alone.
    int makeupFolder = 0;
};

TEST_F(Spa108Test, TheIntroWaitsWithTheBenchAndTheWaysOnHidden) {
    EXPECT_FALSE(bench()->isVisible());
    EXPECT_FALSE(menu()->getChildByTag(SpaBenchMenuLayer::kNextTag)->isVisible());
    EXPECT_FALSE(menu()->getChildByTag(SpaBenchMenuLayer::kMapTag)->isVisible());
    EXPECT_TRUE(root()->getChildByTag<SpriteLayer>(spa::kTapHereTag)->getSprite()->isVisible());
    EXPECT_TRUE(h.logged("register scratch tick callback for layer tag 12"));
    // The card takes every touch while it is shown, so the intro tap cannot come before it goes.
    h.advance(2.0f);
    // The tap falls at 2.0 s and the check at 5.8 s, both while the card is up. The 3.8 s between
    // them leave a wrongly accepted tap time to start the voice.
    h.tap({20, 600});
    h.advance(3.8f);
    EXPECT_FALSE(played(kVoiceIntro));
}

// The two taps at 7.0 s and 7.2 s enclose the moment the card leaves. The single intro voice
// counted at the end also proves that the refused first tap was not kept and run later.
TEST_F(Spa108Test, StoryCardLeavesByItselfAndTheIntroTapRunsOnce) {
    h.advance(7.0f);
    h.tap({20, 600});
    EXPECT_FALSE(bench()->isVisible()) << "the card still covers the screen at 7.0 s";
    h.advance(0.2f);
    const float before = model()->getScale();
    EXPECT_FLOAT_EQ(before, 0.9f);
    h.tap({20, 600});
    h.advance(0.6f);
    EXPECT_TRUE(bench()->isVisible());
    EXPECT_TRUE(menu()->getChildByTag(SpaBenchMenuLayer::kNextTag)->isVisible());
    EXPECT_TRUE(menu()->getChildByTag(SpaBenchMenuLayer::kMapTag)->isVisible());
    EXPECT_FLOAT_EQ(model()->getScale(), 1.5f);
    EXPECT_FALSE(root()->getChildByTag<SpriteLayer>(spa::kTapHereTag)->getSprite()->isVisible());
    // The position is kept after the zoom has ended, so a third tap that started the zoom again
    // would show up as a moved model as well as a second voice.
    const Vec2 zoomed = model()->getPosition();
    h.tap({20, 600});
    h.advance(0.6f);
    EXPECT_EQ(played(kVoiceIntro), 1);
    EXPECT_EQ(model()->getPosition(), zoomed);
}

TEST_F(Spa108Test, ShowerRinsesTheMouthCornersWithEyesShut) {
    passIntro();
    ToolLayer* shower = tool(slot::shower);
    const Vec2 target = centreOf(overlay(spa::kMouthDirtTag));
    EXPECT_EQ(eyesWidth(), 30);
    const Vec2 finger = centreOf(shower);
    ASSERT_TRUE(h.down(finger));
    EXPECT_EQ(eyesWidth(), 32) << "eyes shut at the pick-up";
    EXPECT_EQ(played("sfx/tool/p1_p2_p4_shower.mp3"), 1);
    // Released where it was picked up, the shower has rinsed nothing. The eyes open again, but the
    // voice stays silent because the overlay is still below its threshold.
    h.up(finger);
    h.advance(0.3f);
    EXPECT_EQ(eyesWidth(), 30);
    EXPECT_EQ(played(kVoiceShower), 0);

    rub(shower, target);
    EXPECT_TRUE(h.logged("1.00 transparent of mask layer"));
    EXPECT_EQ(played(kVoiceShower), 1);
    EXPECT_TRUE(h.audio().activeEffects().empty() ||
                std::none_of(h.audio().activeEffects().begin(), h.audio().activeEffects().end(),
                             [](auto& e) { return e.second == "sfx/tool/p1_p2_p4_shower.mp3"; }))
        << "the loop stops at release";
    // Nothing is rubbed this time. The overlay is still clear from the strokes before, and the
    // share is judged anew at each release, so the count goes from 1 to 2.
    pickAndDrop(shower);
    EXPECT_EQ(played(kVoiceShower), 2) << "every later release speaks again";
}

// The shower's loop plays while it is held; a touch whose end never comes must still let it go.
bool showerLoops(const engine::RecordingAudio& audio) {
    return std::any_of(audio.activeEffects().begin(), audio.activeEffects().end(),
                       [](auto& e) { return e.second == "sfx/tool/p1_p2_p4_shower.mp3"; });
}

TEST_F(Spa108Test, ShowerWhoseEndWasLostIsLetGoByTheNextTouch) {
    passIntro();
    ToolLayer* shower = tool(slot::shower);
    const Vec2 rest = shower->getPosition();
    ASSERT_TRUE(h.down(centreOf(shower)));
    // The shower is moved off its place first. Otherwise the later comparison with rest would hold
    // even if the tool never glided back.
    h.move(centreOf(shower) + Vec2{0, 40});
    h.advance(0.5f);
    ASSERT_TRUE(showerLoops(h.audio()));
    // The platform dropped the "ended": the same finger comes down again.
    EXPECT_TRUE(h.down({20, 600})) << "the scene takes the new touch";
    EXPECT_FALSE(showerLoops(h.audio())) << "the lost touch was cancelled to the shower";
    EXPECT_EQ(eyesWidth(), 30) << "the release opened the eyes again";
    h.up({20, 600});
    h.advance(0.5f);
    EXPECT_EQ(shower->getPosition(), rest) << "back on the bench";
    pickAndDrop(shower);
    // One start belongs to the touch whose end was lost and one to the new pick-up. A tool still
    // bound to the lost touch would leave the count at 1.
    EXPECT_EQ(played("sfx/tool/p1_p2_p4_shower.mp3"), 2) << "and it can be picked up again";
}

// No touch end is ever sent here, so the loop can stop only because the scene goes away.
TEST_F(Spa108Test, ShowerHeldWhileTheSceneIsReplacedStopsItsLoop) {
    passIntro();
    ASSERT_TRUE(h.down(centreOf(tool(slot::shower))));
    h.advance(0.2f);
    ASSERT_TRUE(showerLoops(h.audio()));
    Director::instance().replaceScene(Scene::create());
    // A step of zero time lets the director carry out the swap, while no timer gets the chance to
    // end the loop instead.
    h.step(0);
    EXPECT_FALSE(showerLoops(h.audio()));
}

TEST_F(Spa108Test, BlinkingResumesAfterTheShowerAndTissueLeavesItAlone) {
    passIntro();
    ToolLayer* shower = tool(slot::shower);
    h.down(centreOf(shower));
    h.advance(1.0f);
    EXPECT_EQ(eyesWidth(), 32);
    h.up(centreOf(shower));
    EXPECT_EQ(eyesWidth(), 30);
    // The steps add up from the release: 2.45 s is just before the blink, 2.52 s shows the
    // half-shut picture, 2.60 s the shut one, and at 3.00 s the eyes are open again.
    h.step(2.45f);
    EXPECT_EQ(eyesWidth(), 30);
    h.step(0.07f);
    EXPECT_EQ(eyesWidth(), 31) << "the first blink 2.5 s after the release";
    h.step(0.08f);
    EXPECT_EQ(eyesWidth(), 32);
    h.step(0.4f);
    EXPECT_EQ(eyesWidth(), 30);

    h.down(centreOf(tool(slot::tissue)));
    EXPECT_EQ(eyesWidth(), 30) << "the tissue does not shut them";
    // This is 5.47 s after the shower's release. A loop started afresh when the tissue was picked
    // up would still show width 30 at 2.47 s, as its first blink comes 2.5 s in; width 31
    // therefore proves that the old loop kept running.
    h.step(2.47f);
    EXPECT_EQ(eyesWidth(), 31) << "and the loop runs on while it is held";
    h.up(centreOf(tool(slot::tissue)));
}

// One row of the threshold test: page and index choose the tool, tag chooses the overlay it works
// on, and cleared is the share erased before the tool is picked up and dropped.
struct ThresholdCase {
    int page, index, tag;
    float cleared;
    const char* voice;  // null: silent
};

TEST_F(Spa108Test, EachErasingToolSpeaksFromItsThreshold) {
    passIntro();
    // Each speaking tool has two rows that enclose its threshold. The mole's tool, for example,
    // speaks with 0.81 cleared and is silent with 0.75, so its limit lies between the two.
    const ThresholdCase cases[] = {
        {1, 5, spa::kMouthDirtTag, 0.95f, kVoiceShower}, {1, 5, spa::kMouthDirtTag, 0.85f, nullptr},
        {2, 1, spa::kPimplesTag, 0.91f, kVoicePimples},  {2, 1, spa::kPimplesTag, 0.85f, nullptr},
        {2, 4, spa::kMoleTag, 0.81f, kVoiceMole},        {2, 4, spa::kMoleTag, 0.75f, nullptr},
        {3, 1, spa::kBrowsTag, 0.91f, kVoiceSponge},     {3, 1, spa::kBrowsTag, 0.85f, nullptr},
        {1, 2, spa::kDirtTag, 1.0f, nullptr},
    };
    int page = 1;
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.page << "," << c.index << " cleared " << c.cleared);
        while (page < c.page) {
            menu()->nextCall();
            h.advance(0.6f);
            ++page;
        }
        ScratchLayer* layer = overlay(c.tag);
        // Two rows share one overlay, so it is made whole first. Without this the 0.85 row would
        // start from the 0.95 cleared by the row before it and would speak.
        layer->reset();
        clearShare(layer, c.cleared);
        const auto before = h.effectsPlayed();
        pickAndDrop(bench()->getTool(c.page, c.index));
        auto after = h.effectsPlayed();
        // The recorded list holds everything played since the start, so the entries already there
        // before the pick-up are cut off. With 7 before and 9 after, the last 2 are what this tool
        // played.
        after.erase(after.begin(), after.begin() + static_cast<long>(before.size()));
        // The null test has to come first, because comparing a string with a null pointer is
        // undefined.
        const bool spoke = c.voice && std::find(after.begin(), after.end(), c.voice) != after.end();
        EXPECT_EQ(spoke, c.voice != nullptr);
        // A silent row must play no voice of the scene at all, whichever it might be. The tools'
        // own sounds lie under sfx/tool/ and are let through.
        if (!c.voice) {
            for (const auto& e : after) EXPECT_EQ(e.find("sfx/108/spa/"), std::string::npos) << e;
        }
    }
}

TEST_F(Spa108Test, ToothClipPutsTheToothInOnce) {
    passIntro();
    ToolLayer* clip = tool(slot::toothClip);
    auto* tooth = part(spa::kFilledToothTag);
    EXPECT_FALSE(tooth->isVisible());
    // The clip is dropped without going near the mouth. This separates the voice, which belongs to
    // the pick-up, from the tooth, which appears only when the clip reaches its place.
    pickAndDrop(clip);
    EXPECT_EQ(played(kVoiceTooth), 1);
    EXPECT_FALSE(tooth->isVisible()) << "a tooth not placed stays out";
    rub(clip, centreOf(tooth), 2);
    EXPECT_TRUE(tooth->isVisible());
    EXPECT_EQ(played(kVoiceTooth), 2);
    rub(clip, centreOf(tooth), 2);
    EXPECT_EQ(played(kVoiceTooth), 3) << "the voice comes at every pick-up";
    EXPECT_TRUE(tooth->isVisible());
}

TEST_F(Spa108Test, BracesClipTakesTheBracesOffForGood) {
    passIntro();
    ToolLayer* clip = tool(slot::bracesClip);
    auto* braces = part(spa::kBracesTag);
    const Vec2 finger = centreOf(clip);
    h.down(finger);
    h.advance(0.05f);
    // The finger does not hold the clip at its working point, so it travels the distance from that
    // point to the braces. With the point at (100, 300) and the braces at (160, 500), the finger
    // moves by (60, 200).
    const Vec2 to = finger + (centreOf(braces) - *clip->toolPoint);
    h.move(to);  // the tool arrives; the next move tests its working point there
    h.move(to + Vec2{1, 0});
    h.step(1.0f / 60);
    EXPECT_FALSE(braces->isVisible());
    EXPECT_EQ(played(kVoiceOuch), 1);
    ASSERT_NE(clip->getChildByTag(spa::kClipBracesTag), nullptr);
    EXPECT_TRUE(clip->getChildByTag(spa::kClipBracesTag)->isVisible()) << "the clip shows what it took";
    h.up(to);
    h.advance(0.3f);
    EXPECT_FALSE(clip->getChildByTag(spa::kClipBracesTag)->isVisible());

    // The braces are already hidden, but their place can still be stroked. Neither the voice nor
    // the picture on the clip may come a second time.
    rub(clip, centreOf(braces), 3);
    EXPECT_EQ(played(kVoiceOuch), 1) << "a second stroke does nothing";
    EXPECT_FALSE(clip->getChildByTag(spa::kClipBracesTag)->isVisible());
}

TEST_F(Spa108Test, WaxStripPullsOnlyNearTheOverlaysCorner) {
    passIntro();
    toPage(2);
    ToolLayer* strip = tool(slot::waxStrip);
    ScratchLayer* brows = overlay(spa::kBrowsTag);
    const Vec2 corner = brows->convertToWorldSpace({0, 0});
    // The margin is 8 + 20 = 28 overlay points either way of the corner; 40 is outside.
    rub(strip, brows->convertToWorldSpace({40, 0}), 0);
    EXPECT_FLOAT_EQ(brows->getPercentageTransparent(), 0.0f);
    // The voice follows a pull after a delay, so a full second must pass before silence proves
    // that nothing was pulled.
    h.advance(1.0f);
    EXPECT_EQ(played(kVoiceOuch), 0);

    rub(strip, corner, 0);
    EXPECT_GT(brows->getPercentageTransparent(), 0.0f) << "the stamp erased its picture's rectangle";
    h.advance(0.3f);  // 0.6 s after the release (rub lets 0.3 s pass)
    EXPECT_EQ(played(kVoiceOuch), 0);
    // Now 0.75 s have passed since the release. Together with the silence at 0.6 s this holds the
    // delay to a narrow span around 0.7 s.
    h.advance(0.15f);
    EXPECT_EQ(played(kVoiceOuch), 1) << "0.7 s after the pull";
}

TEST_F(Spa108Test, ToothbrushAndSprayShutTheEyesAndSpeak) {
    passIntro();
    toPage(3);
    ToolLayer* brush = tool(slot::toothbrush);
    // The clean teeth start fully transparent and the brush paints them in, so success here is a
    // falling share, the reverse of the erasing tools.
    rub(brush, centreOf(overlay(spa::kCleanTeethTag)));
    EXPECT_EQ(played("sfx/108/spa/14-Oops, that's disgusting!.mp3"), 1);
    EXPECT_LT(overlay(spa::kCleanTeethTag)->getPercentageTransparent(), 1.0f) << "the teeth were painted in";
    ToolLayer* spray = tool(slot::spray);
    // The spray is pressed and released on the bench itself, so both the shut eyes and the voice
    // come without touching the face.
    h.down(centreOf(spray));
    EXPECT_EQ(eyesWidth(), 32);
    h.up(centreOf(spray));
    EXPECT_EQ(played(kVoiceSpray), 1) << "wherever the spray was used";
    EXPECT_EQ(eyesWidth(), 30);
}

TEST_F(Spa108Test, LeavingForTheMakeupSceneLetsTheOverlaysPicturesGo) {
    passIntro();
    toPage(3);
    auto* done = menu()->getChildByTag(SpaBenchMenuLayer::kDoneTag);
    ASSERT_TRUE(done->isVisible());
    h.tap(centreOf(done));  // the press bounces for 0.2 s, then it clicks
    h.advance(0.3f);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_loadingTAVRIK::kSceneName);
    EXPECT_TRUE(h.logged("cleanup the scratch layer (tag 19) on exit"));
    // The click leads to the loading scene first. The makeup route is asked for its scene later,
    // so the folder can be checked only after this wait.
    h.advance(3.0f);
    EXPECT_EQ(makeupFolder, 108);
}

// One overlay is changed on the first visit, and then a second scene is created and run. The
// checks would fail if erased shares, the zoom or the bench's visibility were carried over from
// one visit to the next.
TEST_F(Spa108Test, AnotherVisitStartsWhole) {
    passIntro();
    clearShare(overlay(spa::kDirtTag), 1.0f);
    h.run(spa::create());
    EXPECT_FLOAT_EQ(overlay(spa::kDirtTag)->getPercentageTransparent(), 0.0f);
    // Whole means the reverse for the clean teeth: they begin invisible, so an untouched overlay
    // reads 1.0 where the dirt reads 0.0.
    EXPECT_FLOAT_EQ(overlay(spa::kCleanTeethTag)->getPercentageTransparent(), 1.0f);
    EXPECT_FALSE(bench()->isVisible());
    EXPECT_FLOAT_EQ(model()->getScale(), 0.9f);
    EXPECT_TRUE(part(spa::kBracesTag)->isVisible());
}

}  // namespace
