// The spa scene of folder 114 on the virtual clock: its enter sequence, the treatments done
// with real drags (their sounds, the reaction face, the completions) and the way to makeup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/ParticleSystem.h"
#include "game/114/config_bench114.h"
#include "game/114/config_spa114.h"
#include "game/114/scene_spa114.h"
#include "game/tools/Marks.h"
#include "tests/game/StageProbes.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::ScratchLayer;
using game::SpriteLayer;
using game::ToolLayer;
using namespace test::stage;
namespace spa = game::scene_spa114;
namespace cfg = game::config_spa114;
namespace tag = game::config_spa114::tag;
namespace slot = game::scene_spa114::slot;

namespace {

// Builds the key under which a sound is counted. The constants below must match the played file
// name character for character, punctuation included, or their count stays at 0.
std::string voice(const char* f) { return std::string("sfx/114/spa/") + f; }
const std::string kScissors = voice("2 - Whoops, did you accidentally snip off too much hair.mp3");
const std::string kOintment = voice("3 - Oops, that's disgusting!.mp3");
const std::string kCap = voice("4 - Fantastic!.mp3");
const std::string kTonic = voice("5 - Perfect.mp3");
const std::string kIce = voice("6 - Amazing.mp3");
const std::string kShampoo = voice("7 - Hum, pleasant shampoo!.mp3");
const std::string kCool = voice("9 - Cool!.mp3");
const std::string kFresh = voice("10 - I feel clean and fresh.mp3");
const std::string kBlower = voice("11 - The blower is so hot anyway.mp3");
const std::string kComb = voice("12 - Gorgious!.mp3");
const std::string kPerfume = voice("13 - Smells good.mp3");

// Runs the scene for one character on small generated pictures and works it through touches. The
// tests then read the outcome from visible parts, texture paths, tool marks and the number of
// times a sound was played.
class Spa114Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene is created, because the character number is part of the picture
        // paths, as in 114/model/3/1-4.png, which the comb test expects on the hair.
        G::characterId = 3;
        test::picture("114/model/3/1-1.png", 500, 500);
        for (const char* p : {"114/spa/bald/3.png", "114/spa/swollen/3.png", "114/spa/shampoo/3.png",
                              "114/spa/lice/egg3.png", "114/spa/bathCap.png"})
            test::picture(p, 60, 60);
        // These two parts are scratch canvases whose transparent share the shampoo test measures,
        // so they get an explicit fill colour.
        for (const char* p : {"114/spa/soap/3.png", "114/spa/water/3.png"}) test::picture(p, 16, 16, 0xff804020u);
        brushPictures(64);
        for (int i = 1; i <= 5; ++i) test::picture("114/spa/misHair/3/" + std::to_string(i) + ".png", 10, 10);
        for (int i = 1; i <= 3; ++i) {
            test::picture("114/spa/lice/3/lice" + std::to_string(i) + "-1.png", 10, 10);
            test::picture("114/spa/lice/3/ointment" + std::to_string(i) + ".png", 10, 10);
        }
        for (int n = 100; n <= 111; ++n) test::picture("114/spa/tools/" + std::to_string(n) + "-1.png", 200, 400);
        for (int n : {102, 106}) test::picture("114/spa/tools/" + std::to_string(n) + ".png", 200, 400);
        // Must follow the loop above, which also registers 107-1.png at 200 x 400; the tall size
        // has to be the last one given.
        test::picture("114/spa/tools/107-1.png", 150, 1000);
        sparkleDescription(dir.path());
        // The bench configuration and the pictures have to be in place before the scene is created
        // and run.
        game::config_bench114::initialize();
        h.run(spa::create());
    }

    game::SpaBench* bench() { return spaBench(); }
    game::SpaBenchMenuLayer* menu() { return spaMenu(); }
    ToolLayer* tool(const game::BenchSlot& at) { return bench()->getTool(at.page, at.index); }
    Node* sprite(int t) { return model()->getChildByTag(t); }
    // Returns the path of the texture the part shows now. A part that is missing or is no
    // SpriteLayer gives an empty string, so the comparison fails instead of crashing.
    std::string picture(int t) {
        auto* layer = part<SpriteLayer>(t);
        return layer ? texturePath(layer->getSprite()) : std::string();
    }
    // The namespace is spelled out because this member hides the free function of the same name.
    int played(const std::string& file) { return test::stage::played(h, file); }

    // Takes the tool at its grip and leads it over the targets in turn. With release false the
    // finger stays down, so a test can look at the held state; it then lifts the finger itself
    // with h.up.
    void drag(ToolLayer* t, const std::vector<Vec2>& targets, int rubs = 0, bool release = true) {
        hand.drag(t, targets, rubs, release, grip(t));
    }
    // Near the top of the tool: the shower stands mostly below the screen.
    Vec2 grip(const ToolLayer* tool) {
        // The point is 50 below the top edge on the middle line, in the tool's own space: a
        // content size of 200 x 400 gives (100, 350), and 150 x 1000 gives (75, 950). It moves
        // along with the tool.
        const Size s = tool->getContentSize();
        return tool->convertToWorldSpace({s.width / 2, s.height - 50});
    }
    // For a tool that works without a target: it is picked up and let go on the spot, and 0.3 s
    // pass. Callers that time something from the release must count those 0.3 s.
    void pickAndDrop(ToolLayer* tool) {
        h.tap(grip(tool));
        h.advance(0.3f);
    }
    // The number counts from the page now open, which counts as 1. From the first page toPage(3)
    // opens page 3, and a toPage(2) after that goes on to page 4.
    void toPage(int page) { hand.toPage(page); }
    // Members of a group carry the tags baseTag + 1 to baseTag + count. The centres are read once,
    // at the call, so a sprite that moves afterwards is not followed.
    std::vector<Vec2> targets(int baseTag, int count) {
        std::vector<Vec2> out;
        for (int i = 1; i <= count; ++i) out.push_back(centreOf(sprite(baseTag + i)));
        return out;
    }
    // The second skin serves as the sign of the reaction face: it is hidden while the default face
    // is on.
    bool reactionFace() { return part(tag::skin2)->isVisible(); }

    test::TempDir dir;
    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    // Declared after the harness because it is built from it; members are constructed in the order
    // of their declaration.
    Hand hand{h};
};

TEST_F(Spa114Test, EnterBuildsHerWithTheProblemsOnAndTheDefaultFace) {
    // A set drops duplicates and sorts, so the size counts different tags and the first element is
    // the lowest. Parts are looked up by tag, and two parts sharing one would be confused.
    std::set<int> tags(std::begin(tag::all), std::end(tag::all));
    EXPECT_EQ(tags.size(), 21u);
    EXPECT_EQ(*tags.begin(), 100);
    EXPECT_FLOAT_EQ(model()->getScale(), 0.86f);
    for (int hidden : {tag::water, tag::shampoo, tag::bathCap, tag::hairAnimate, tag::waterAnimate})
        EXPECT_FALSE(part(hidden)->isVisible()) << hidden;
    for (int shown : {tag::soap, tag::bald, tag::swollen, tag::liceEgg, tag::hair})
        EXPECT_TRUE(part(shown)->isVisible()) << shown;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(sprite(cfg::kLiceBase + i)->isVisible());
        EXPECT_FALSE(sprite(cfg::kOintmentBase + i)->isVisible()) << "the blobs start hidden";
    }
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(sprite(cfg::kMisHairBase + i)->isVisible());
    EXPECT_FALSE(reactionFace());
    EXPECT_EQ(picture(tag::eyebrow), "114/model/10-2.png");
}

TEST_F(Spa114Test, ScissorsOintmentAndBathCapClearTheScalp) {
    // The treatment tests start with this wait, which takes them past the enter sequence; a press
    // in its first moments would pick nothing up.
    h.advance(7.2f);
    ToolLayer* scissors = tool(slot::scissors);
    // One pass rubs over the five hairs while the finger stays down. The cutting sound must still
    // count 5, one for each hair, and the face must not react before the release.
    drag(scissors, targets(cfg::kMisHairBase, 5), 1, false);
    EXPECT_EQ(played(kScissors), 1);
    EXPECT_EQ(played("sfx/tool/scissors.mp3"), 5) << "each hair is cut once";
    EXPECT_FALSE(reactionFace());
    h.up(centreOf(scissors));
    h.step(1.0f / 60);
    EXPECT_TRUE(reactionFace()) << "every release shows the reaction face";
    EXPECT_EQ(picture(tag::eyebrow), "114/model/10-1.png");
    // With the single frame stepped above, about 1.77 s have passed since the release, just over
    // the 1.7 s the reaction lasts.
    h.advance(1.75f);
    EXPECT_FALSE(reactionFace()) << "and the default face is back 1.7 s later";
    EXPECT_EQ(picture(tag::eyebrow), "114/model/10-2.png");

    ToolLayer* ointment = tool(slot::liceOintment);
    // Only two of the three lice are treated, so that the third can show what an untreated one
    // looks like, both here and after the cap.
    drag(ointment, {centreOf(sprite(cfg::kLiceBase + 1)), centreOf(sprite(cfg::kLiceBase + 2))});
    EXPECT_EQ(played(kOintment), 1);
    EXPECT_TRUE(sprite(cfg::kOintmentBase + 1)->isVisible());
    EXPECT_TRUE(sprite(cfg::kOintmentBase + 2)->isVisible());
    EXPECT_FALSE(sprite(cfg::kOintmentBase + 3)->isVisible());
    EXPECT_TRUE(game::marks(sprite(cfg::kLiceBase + 1)).isCatch);
    EXPECT_FALSE(game::marks(sprite(cfg::kLiceBase + 3)).isCatch);

    // The cap takes the nits and the caught lice with it after 5.5 s; louse 3 stays.
    ToolLayer* cap = tool(slot::bathCap);
    // Reaching the target swaps the pictures while the finger is still down: the cap on her head
    // appears and the tool in hand is hidden until the treatment ends.
    drag(cap, {centreOf(part(tag::bathCap))}, 0, false);
    EXPECT_TRUE(part(tag::bathCap)->isVisible());
    EXPECT_FALSE(cap->isVisible());
    h.up(centreOf(cap));
    // The two waits bracket the end of the treatment: at 5.0 s the voice has not been heard, at
    // 5.6 s it has.
    h.advance(5.0f);
    EXPECT_EQ(played(kCap), 0);
    h.advance(0.6f);
    EXPECT_EQ(played(kCap), 1);
    EXPECT_TRUE(cap->isVisible());
    EXPECT_FALSE(part(tag::bathCap)->isVisible());
    EXPECT_FALSE(part(tag::liceEgg)->isVisible());
    EXPECT_TRUE(reactionFace());
    EXPECT_TRUE(sprite(cfg::kLiceBase + 3)->isVisible());
}

TEST_F(Spa114Test, TonicAndIcePackFadeThePatchAndSwellingOnce) {
    h.advance(7.2f);
    toPage(2);
    // Holds one tool, the part it treats and its voice line. The line is a pointer to a constant
    // of this file, which outlives the test.
    struct Case {
        game::BenchSlot at;
        int target;
        const std::string* line;
    };
    for (const Case& c : {Case{slot::hairTonic, tag::bald, &kTonic}, Case{slot::icePack, tag::swollen, &kIce}}) {
        SCOPED_TRACE(c.target);
        // The local variable hides the member function of the same name from its own initialiser
        // on, hence this->.
        ToolLayer* tool = this->tool(c.at);
        drag(tool, {centreOf(part(c.target))});
        EXPECT_EQ(played(*c.line), 1);
        EXPECT_TRUE(reactionFace());
        h.advance(2.1f);
        EXPECT_FALSE(part(c.target)->isVisible());
        // The part is hidden by now but keeps its position, so the tool can be led over the same
        // spot again. The voice count has to stay at 1.
        drag(tool, {centreOf(part(c.target))});
        EXPECT_EQ(played(*c.line), 1) << "no second reaction";
    }
}

TEST_F(Spa114Test, ShampooSpongeShowerAndTowel) {
    h.advance(7.2f);
    toPage(3);
    ToolLayer* shampoo = tool(slot::shampoo);
    // The shampoo part is still hidden at this point and only lends its position; the drag is what
    // makes it visible.
    drag(shampoo, {centreOf(part(tag::shampoo))});
    EXPECT_EQ(played(kShampoo), 1);
    EXPECT_TRUE(part(tag::shampoo)->isVisible());
    h.advance(2.0f);
    auto* soap = part<ScratchLayer>(tag::soap);
    // The value is the transparent share of the canvas, from 0 to 1. The sponge paints and lowers
    // it; the shower wipes and raises it again.
    const float before = soap->getPercentageTransparent();
    drag(tool(slot::sponge), {centreOf(soap)}, 12);
    EXPECT_EQ(played(voice("8 - I like bubbles.mp3")), 1);
    EXPECT_LT(soap->getPercentageTransparent(), before) << "bubbles painted in";

    toPage(2);  // one page on, to page 4
    // Rinsing: the bubbles go, then the voice, the drip animation and the drops, full.
    ToolLayer* shower = tool(slot::shower);
    drag(shower, {centreOf(soap)}, 20);
    EXPECT_GE(soap->getPercentageTransparent(), 0.9f);
    EXPECT_EQ(played(kCool), 1);
    h.advance(0.6f);
    // This canvas was hidden when the scene opened. It now has to appear with a share of 0, that
    // is with nothing wiped away, so that the towel has drops to remove.
    auto* water = part<ScratchLayer>(tag::water);
    EXPECT_TRUE(water->isVisible());
    EXPECT_FLOAT_EQ(water->getPercentageTransparent(), 0.0f);

    h.advance(1.8f);  // the shower's reaction has run its course
    ToolLayer* towel = tool(slot::towel);
    drag(towel, {centreOf(water)}, 20);
    EXPECT_GE(water->getPercentageTransparent(), 0.9f);
    EXPECT_EQ(played(kFresh), 1);
    EXPECT_TRUE(reactionFace());
}

// Goes straight to page 5 with no treatment done, to show that combing alone settles what the
// earlier pages would have treated.
TEST_F(Spa114Test, CombAndDryerEndEveryProblemAndPerfumeSparkles) {
    h.advance(7.2f);
    toPage(5);
    ToolLayer* comb = tool(slot::comb);
    drag(comb, {centreOf(part(tag::hair))});
    EXPECT_EQ(played(kComb), 1);
    h.advance(2.6f);
    EXPECT_EQ(picture(tag::hair), "114/model/3/1-4.png");
    for (int gone : {tag::bald, tag::swollen, tag::liceEgg, tag::shampoo, tag::soap}) {
        EXPECT_FALSE(part(gone)->isVisible()) << gone;
    }
    // Visibility alone would not show that the treatments count as done, so the marks are checked
    // as well: isDone on the shampoo and isDrop on each louse.
    EXPECT_TRUE(game::marks(part(tag::shampoo)).isDone);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(sprite(cfg::kMisHairBase + i)->isVisible());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(game::marks(sprite(cfg::kLiceBase + i)).isDrop);

    ToolLayer* dryer = tool(slot::hairDryer);
    drag(dryer, {centreOf(part(tag::hair))});
    EXPECT_EQ(played(kBlower), 1);
    h.advance(2.6f);
    // The hair picture depends on which tool came last: the comb left 1-4.png, and the dryer
    // changes it to 1-3.png.
    EXPECT_EQ(picture(tag::hair), "114/model/3/1-3.png") << "drying after combing turns it back";

    auto* emitter = part<ParticleSystem>(tag::emitter);
    // The second round shows that the emitter starts again after a stop and that the voice is
    // heard at each use, so its count equals the round.
    for (int round = 1; round <= 2; ++round) {
        pickAndDrop(tool(slot::perfume));
        EXPECT_TRUE(emitter->isActive());
        EXPECT_EQ(played(kPerfume), round);
        EXPECT_TRUE(reactionFace());
        // With the 0.3 s already spent in pickAndDrop this makes 1.3 s since the release, past the
        // 1.2 s at which the emitter stops.
        h.advance(1.0f);
        EXPECT_FALSE(emitter->isActive()) << "stopped 1.2 s after the release";
    }
}

TEST_F(Spa114Test, LockoutThenTheEyesFollowAHeldTool) {
    // A finger down during the first 1.7 s picks nothing up, even once it moves later.
    ToolLayer* scissors = tool(slot::scissors);
    // The press comes at 1.0 s, inside the lockout, and the move at 2.0 s, after it. The touch
    // must stay without effect because it began too early.
    h.advance(1.0f);
    h.down(grip(scissors));
    h.advance(1.0f);
    h.move(grip(scissors) + Vec2{50, 50});
    h.up(grip(scissors) + Vec2{50, 50});
    EXPECT_EQ(played(kScissors), 0);

    h.advance(6.0f);
    Node* eye = part(tag::eye);
    const Vec2 rest = eye->getPosition();
    drag(scissors, {centreOf(part(tag::bald))}, 0, false);
    EXPECT_EQ(played(kScissors), 1);
    // Only the length of the shift is checked, since its direction depends on where the finger is:
    // a shift of (6, 8) would pass, as its length is 10.
    const Vec2 off = eye->getPosition() - rest;
    EXPECT_NEAR(std::hypot(off.x, off.y), 10.0f, 0.01f) << "the eyes lean 10 points toward the finger";
    h.up(grip(scissors));
    h.step(1.0f / 60);
    // Compared exactly, so the eyes must be set back to their resting place and not merely close
    // to it.
    EXPECT_EQ(eye->getPosition(), rest);
}

}  // namespace
