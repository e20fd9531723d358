// The spa scene of folder 116 on the virtual clock: its enter sequence, her face following
// the tool in hand, treatments done with real drags, the page hook and the way to the makeup.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/render/TextureCache.h"
#include "game/116/config_bench116.h"
#include "game/116/config_spa116.h"
#include "game/116/scene_spa116.h"
#include "game/tools/Marks.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::ScratchLayer;
using game::SpriteLayer;
using game::ToolLayer;
using namespace test::stage;
namespace spa = game::scene_spa116;
namespace cfg = game::config_spa116;
namespace tag = game::config_spa116::tag;

namespace {

std::string voice(const char* line) { return std::string("sfx/116/spa/") + line; }

// Runs the scene for character 1 and works it with presses, moves and page turns. Treatment
// targets and face parts are both direct children of the model, so one lookup by tag serves for
// them all.
class Spa116Test : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* p : {"116/spa/dirt.png", "116/spa/soap.png", "116/spa/blackEye1.png", "116/spa/blackEye2.png",
                              "116/spa/water9.png", "116/spa/speck.png"})
            test::picture(p, 16, 16, 0xff804020u);
        brushPictures(64);
        // Each entry is a prefix to which a number and .png are added: hurt2/ with 1 gives
        // hurt2/1.png, while hurt2/cover with 1 gives hurt2/cover1.png. Eight numbers are made for
        // each prefix.
        for (const char* g : {"pustule/", "hurt2/", "hurt2/cover", "hurt3/", "hurt3/cover", "acne/", "faceHair/",
                              "faceHair/root/", "faceHair/forceps/", "swollen/"})
            for (int i = 1; i <= 8; ++i)
                test::picture("116/spa/" + std::string(g) + std::to_string(i) + ".png", 10, 10);
        // The syringe reaches a pustule only well inside its edge.
        for (int i = 1; i <= 4; ++i) test::picture("116/spa/pustule/" + std::to_string(i) + ".png", 40, 40);
        for (const char* p : {"116/model/white/5-1.png", "116/model/white/5-2.png", "116/model/white/5-3.png",
                              "116/model/white/2.png", "116/model/white/3.png", "116/model/10-1.png",
                              "116/model/10-2.png", "116/model/10-3.png", "116/model/6-1.png", "116/model/6-2.png",
                              "116/model/8-1-1.png", "116/model/8-1-2.png", "116/model/8-1-3.png",
                              "116/model/8-2.png", "116/model/8-3.png", "116/spa/noseBlackhead.png"})
            test::picture(p, 20, 20);
        // Tall tools, so each working point lies on its picture and the tools stand on the screen.
        for (int n = 1; n <= 12; ++n)
            for (const char* v : {"a", "b", "c"})
                test::picture("116/spa/tools/" + std::to_string(n) + v + ".png", 100, n == 2 ? 1000 : 400);
        // The configuration and the character have to be set before the scene is created, which
        // happens last.
        game::config_bench116::initialize();
        G::characterId = 1;
        h.run(spa::create());
    }

    game::SpaBench* bench() { return spaBench(); }
    game::SpaBenchMenuLayer* menu() { return spaMenu(); }
    // Returns a plain Node, because some targets are looked up only for their place or visibility.
    // It hides the helper of the same name in test::stage.
    Node* part(int t) { return model()->getChildByTag(t); }
    ScratchLayer* overlay(int t) { return dynamic_cast<ScratchLayer*>(part(t)); }
    // Compares texture objects instead of names: the cache hands out one texture for one path, so
    // the same pointer means the same file. The check for a null texture keeps two missing
    // pictures from counting as a match.
    bool shows(int t, const std::string& file) {
        auto* layer = dynamic_cast<SpriteLayer*>(part(t));
        Sprite* s = layer ? layer->getSprite() : nullptr;
        return s && s->getTexture() && s->getTexture() == TextureCache::instance().addImage(file).get();
    }
    int played(const std::string& file) { return test::stage::played(h, file); }
    ToolLayer* tool(int page, int index) { return bench()->getTool(page, index); }

    // `grip` is where the finger takes the tool, in its own space (its centre by default).
    void drag(ToolLayer* t, const std::vector<Vec2>& targets, int rubs = 0, bool release = true,
              std::optional<Vec2> grip = std::nullopt) {
        // A given grip is converted from the tool's space to the world at the moment of the call.
        // Without one an empty optional is passed on, which leaves the choice to the hand.
        hand.drag(t, targets, rubs, release, grip ? std::optional<Vec2>(t->convertToWorldSpace(*grip)) : std::nullopt);
    }
    void toPage(int page) { hand.toPage(page); }
    // Waits until the enter sequence is over, so that the tools answer to touches.
    void pastStory() { h.advance(7.2f); }
    // Reads the centres of the group's members, tagged baseTag + 1 to baseTag + cout, as they
    // stand at the call.
    std::vector<Vec2> targets(const game::DropGroup& g) {
        std::vector<Vec2> out;
        for (int i = 1; i <= g.cout; ++i) out.push_back(centreOf(part(g.baseTag + i)));
        return out;
    }

    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    Hand hand{h};
};

TEST_F(Spa116Test, EnterBuildsTheFaceAndItsTargets) {
    EXPECT_FLOAT_EQ(model()->getScale(), 0.78f);
    for (int hidden : {tag::water, tag::waterAnimate, tag::noseBlackheadAnimate, tag::finger, tag::skin2})
        EXPECT_FALSE(part(hidden)->isVisible()) << hidden;
    // The covers and the forceps hairs belong to later steps of a treatment, so they start hidden;
    // the first member stands for its group.
    for (const game::DropGroup* g : {&cfg::hurt2CoverData(), &cfg::hurt3CoverData(), &cfg::forcepsData()})
        EXPECT_FALSE(part(g->baseTag + 1)->isVisible()) << g->image;
    // The last member is looked up, at baseTag + cout, which also shows that the group was built
    // up to its full count.
    for (const game::DropGroup* g : {&cfg::pustuleData(), &cfg::hurt2Data(), &cfg::hurt3Data(), &cfg::acneData(),
                                     &cfg::faceHairData(), &cfg::faceHairRootData(), &cfg::swollenData()})
        EXPECT_TRUE(part(g->baseTag + g->cout)->isVisible()) << g->image;
    EXPECT_TRUE(shows(tag::eyebrow, "116/model/10-3.png"));
}

// Steps through one blink from the moment the scene runs: open until after 2.5 s, the second lash
// picture at 2.52 s, the third at 2.60 s, and open again at 2.75 s. The eyeball shadow has to
// change along with the lashes.
TEST_F(Spa116Test, DefaultFaceBlinksOnItsCycle) {
    EXPECT_TRUE(shows(tag::eyelash, "116/model/white/5-1.png"));
    h.advance(2.52f);
    EXPECT_TRUE(shows(tag::eyelash, "116/model/white/5-2.png"));
    EXPECT_TRUE(shows(tag::eyeBallShadow, "116/model/8-1-2.png"));
    h.advance(0.08f);
    EXPECT_TRUE(shows(tag::eyelash, "116/model/white/5-3.png"));
    h.advance(0.15f);
    EXPECT_TRUE(shows(tag::eyelash, "116/model/white/5-1.png"));
    EXPECT_TRUE(shows(tag::eyeBallShadow, "116/model/8-1-1.png"));
}

TEST_F(Spa116Test, FaceFollowsTheToolInHandAndTheChinSinksWhenSurprised) {
    pastStory();
    toPage(2);
    // These members sit on the chin, which moves with the surprised face. The hair and its root
    // must sink by the same 35 points, or they would come apart.
    Node* hair6 = part(cfg::faceHairData().baseTag + 6);
    Node* root6 = part(cfg::faceHairRootData().baseTag + 6);
    Node* wound5 = part(cfg::hurt3Data().baseTag + 5);
    Node* cover5 = part(cfg::hurt3CoverData().baseTag + 5);
    // The resting heights are saved so that the checks compare shifts and do not depend on the
    // layout: a hair resting at 400 would be expected at 365.
    const float hairY = hair6->getPosition().y, rootY = root6->getPosition().y;
    const float woundY = wound5->getPosition().y, coverY = cover5->getPosition().y;

    ToolLayer* laser = tool(2, 3);
    const Vec2 at = centreOf(laser);
    // Asserted, because if the press reached no tool the checks that follow would say nothing
    // about the face.
    ASSERT_TRUE(h.down(at));
    h.advance(0.05f);
    EXPECT_EQ(played(voice("7 - Woops.mp3")), 1);
    EXPECT_TRUE(part(tag::skin2)->isVisible());
    EXPECT_TRUE(shows(tag::skin2, "116/model/white/3.png"));
    EXPECT_TRUE(shows(tag::eyebrow, "116/model/10-1.png"));
    EXPECT_TRUE(shows(tag::eyelash, "116/model/6-2.png"));
    EXPECT_FLOAT_EQ(hair6->getPosition().y, hairY - 35);
    EXPECT_FLOAT_EQ(root6->getPosition().y, rootY - 35);
    EXPECT_FLOAT_EQ(wound5->getPosition().y, woundY - 19);
    EXPECT_FLOAT_EQ(cover5->getPosition().y, coverY) << "the band-aid cover keeps its place";

    h.up(at);
    h.advance(0.3f);
    // The release brings a third face, neither surprised nor default, and the parts on the chin
    // are back at their saved heights under it.
    EXPECT_TRUE(shows(tag::skin2, "116/model/white/2.png")) << "a smile at the release";
    EXPECT_TRUE(shows(tag::eyebrow, "116/model/10-2.png"));
    EXPECT_FLOAT_EQ(hair6->getPosition().y, hairY);
    EXPECT_FLOAT_EQ(wound5->getPosition().y, woundY);

    // Picked up again within the second: the surprise holds past the pending return.
    ASSERT_TRUE(h.down(centreOf(laser)));
    // The first release is now about 1.3 s old, past the second after which its smile would have
    // ended. The surprised eyebrow shows that this pending return did not cut into the new
    // pick-up.
    h.advance(1.0f);
    EXPECT_TRUE(shows(tag::eyebrow, "116/model/10-1.png"));
    h.up(centreOf(laser));
    h.advance(0.3f);
    EXPECT_TRUE(part(tag::skin2)->isVisible());
    // Together with the 0.3 s above this is 1.05 s after the second release, just past the one
    // second a smile lasts.
    h.advance(0.75f);
    EXPECT_FALSE(part(tag::skin2)->isVisible()) << "back to the default face one second after the smile";
    EXPECT_TRUE(shows(tag::eyebrow, "116/model/10-3.png"));
}

// Unlike the laser, picking this tool up again leaves the first return running. The second smile
// comes at about 0.5 s, is still there at 0.8 s and ends by 1.05 s, when it is itself only some
// 0.55 s old.
TEST_F(Spa116Test, TwoSmilesWithinASecondReturnOnTheFirstOnesTimer) {
    pastStory();
    ToolLayer* needle = nullptr;
    toPage(3);
    needle = tool(3, 3);
    h.tap(centreOf(needle));
    h.advance(0.5f);
    h.tap(centreOf(needle));
    h.advance(0.3f);
    EXPECT_TRUE(part(tag::skin2)->isVisible());
    h.advance(0.25f);
    EXPECT_FALSE(part(tag::skin2)->isVisible());
}

TEST_F(Spa116Test, OneByOneTreatmentsAnnounceTheLastTarget) {
    pastStory();
    toPage(3);
    // Pairs a tool's place on page 3 with the group it treats and the voice that marks the group
    // as finished.
    struct Case {
        int index;
        const game::DropGroup* group;
        const char* doneVoice;
    };
    const Case cases[] = {{1, &cfg::swollenData(), "8 - Gorgious!.mp3"},
                          {2, &cfg::hurt2Data(), "9 - Looks better!.mp3"},
                          {3, &cfg::acneData(), "10 - wow, the pimples are gone.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doneVoice);
        std::vector<Vec2> all = targets(*c.group);
        // Leaves out the last target, so the group needs at least one member. With five members
        // the first drag treats four, and the voice may not be heard yet.
        std::vector<Vec2> allButLast(all.begin(), all.end() - 1);
        drag(tool(3, c.index), allButLast);
        EXPECT_EQ(played(voice(c.doneVoice)), 0);
        // This is a new pick-up, so the count of treated targets has to survive the release in
        // between for the voice to come now.
        drag(tool(3, c.index), {all.back()});
        EXPECT_EQ(played(voice(c.doneVoice)), 1);
        // The treated targets take time to go; they are checked as hidden only after 2.1 s.
        h.advance(2.1f);
        for (int i = 1; i <= c.group->cout; ++i) EXPECT_FALSE(part(c.group->baseTag + i)->isVisible()) << i;
    }
}

TEST_F(Spa116Test, PageHookHidesFoamAndDropsAndShowsTheFoamAgain) {
    pastStory();
    drag(tool(1, 2), {centreOf(part(tag::dirt))}, 4);
    EXPECT_EQ(played(voice("2 - I like bubbles.mp3")), 1);
    EXPECT_TRUE(part(tag::soap)->isVisible());
    // Shown by hand instead of with the shower, just to give the page change something to hide.
    part(tag::water)->setVisible(true);
    toPage(2);
    EXPECT_FALSE(part(tag::soap)->isVisible());
    EXPECT_FALSE(part(tag::water)->isVisible());
    // Turns back to page 1; the 0.6 s that follow cover the turn. The foam returns because it was
    // showing when the page was left, while the drops stay hidden.
    menu()->preCall();
    h.advance(0.6f);
    EXPECT_TRUE(part(tag::soap)->isVisible());
    EXPECT_FALSE(part(tag::water)->isVisible());
}

// No foam is put on beforehand and the drag has no rubs, so a single pass and release must be
// enough for the voice and the drops. The grip (50, 950) lies 50 below the top of a tool 1000
// high.
TEST_F(Spa116Test, FirstShowerReleaseCountsAsRinsed) {
    pastStory();
    ToolLayer* shower = tool(1, 3);
    // The shower head stands mostly below the screen; it is taken by its top.
    drag(shower, {centreOf(part(tag::dirt))}, 0, true, Vec2{50, 950});
    EXPECT_EQ(played(voice("3 - Cool!.mp3")), 1);
    h.advance(0.6f);
    EXPECT_TRUE(part(tag::water)->isVisible()) << "the drops show after the drip animation";
}

TEST_F(Spa116Test, LeavingPageTwoMidDrainPutsTheSyringeAndThePustuleBack) {
    pastStory();
    toPage(2);
    ToolLayer* syringe = tool(2, 2);
    // Saved before the press, since leaving the page has to bring the tool back to exactly this
    // place.
    const Vec2 rest = syringe->getPosition();
    Node* pustule = part(cfg::pustuleData().baseTag + 1);
    Vec2 finger = centreOf(syringe);
    ASSERT_TRUE(h.down(finger));
    h.advance(0.3f);  // the quarter turn of the pick-up is over
    EXPECT_FLOAT_EQ(syringe->getRotation(), 90.0f);
    ASSERT_TRUE(syringe->toolPoint);
    // Moves the finger by the gap between working point and pustule. With the finger at (100,
    // 100), the point at (130, 100) and the pustule at (300, 400), the finger has to go to (270,
    // 400).
    const Vec2 to = finger + (centreOf(pustule) - *syringe->toolPoint);
    // Ten moves of a tenth each, with a frame after every one, so the tool travels there like a
    // real drag instead of jumping.
    for (int i = 1; i <= 10; ++i) {
        h.move(finger + (to - finger) * (i / 10.0f));
        h.step(1.0f / 60);
    }
    // The working point turns with the tool; a few corrections bring it onto the pustule.
    Vec2 at = to;
    // Each round adds the gap that is left and stops once doIndex is set, which means a pustule
    // has been reached. Four rounds are the limit; if none succeeds, the assertion on doIndex
    // below fails.
    for (int k = 0; k < 4 && game::marks(syringe).doIndex == std::nullopt; ++k) {
        at = at + (centreOf(pustule) - *syringe->toolPoint);
        h.move(at);
        h.step(1.0f / 60);
    }
    h.up(at);
    h.advance(0.3f);
    EXPECT_EQ(played(voice("6 - Ugh ! That is disgusting !!!.mp3")), 1);
    ASSERT_TRUE(game::marks(syringe).doIndex);
    // The index counts from 1 like the tags, so it names the pustule at baseTag + 1 that was aimed
    // at.
    EXPECT_EQ(*game::marks(syringe).doIndex, 1);

    // The page is left while the treatment is still running. What it had changed on the tool and
    // on the pustule must be undone, or the syringe could not be used again on return.
    menu()->preCall();
    h.advance(0.6f);
    EXPECT_TRUE(syringe->isVisible());
    EXPECT_FLOAT_EQ(syringe->getRotation(), 0.0f) << "upright again";
    EXPECT_EQ(syringe->getPosition(), rest) << "back on the bench";
    EXPECT_TRUE(syringe->isTouchEnabled);
    EXPECT_FALSE(game::marks(syringe).hitLock);
    EXPECT_TRUE(pustule->isVisible());
    EXPECT_FALSE(game::marks(pustule).isDrop) << "the pustule is untreated again";
    // The mark may hold no node, in which case there is nothing to check; a temporary tool that
    // does exist must not stay on the screen.
    if (Node* temporary = game::marks(syringe).newTool.get()) {
        EXPECT_FALSE(temporary->isVisible());
    }
}

}  // namespace
