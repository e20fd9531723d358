// The spa scene of folder 113 on the virtual clock: her model with its two views of the hand,
// the treatments of the palm (washing, burns, splinters freed by a shake, the X-ray, splints,
// swellings) and of the back (band-aids, abrasions, the bite, the syringe's plunger), and
// the model handed on at done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Accelerometer.h"
#include "game/113/config_bench113.h"
#include "game/113/config_spa113.h"
#include "game/113/model113.h"
#include "game/113/scene_makeup113.h"
#include "game/113/scene_show113.h"
#include "game/113/scene_spa113.h"
#include "game/benches/BenchRoutes.h"
#include "game/shell/config_preload.h"
#include "game/shell/HandOver.h"
#include "game/stages/ModelPose.h"
#include "game/tools/Marks.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::ScratchLayer;
using game::SpriteLayer;
using game::ToolLayer;
using namespace test::stage;
namespace spa = game::scene_spa113;
namespace cfg = game::config_spa113;
namespace tag = game::config_spa113::tag;
namespace slot = game::scene_spa113::slot;

namespace {

// The lines are told apart by their full path, so the strings must match the sound files letter
// for letter, odd spellings included.
std::string voice(const char* f) { return std::string("sfx/113/spa/") + f; }
const std::string kWash = voice("2 - Let's wash my hands first.mp3");
const std::string kIce = voice("3 - I need an Ice bag in a hurry!.mp3");
const std::string kOintment = voice("4 - Hope the burn ointment quickly take effect.mp3");
const std::string kFingers = voice("6 - Oh no, my fingers.mp3");
const std::string kCool = voice("8 - Cool!.mp3");
const std::string kFantastic = voice("9 - Fantastic!.mp3");
const std::string kPerfect = voice("10 - Perfect.mp3");
const std::string kThanks = voice("11 - Thanks.mp3");
const std::string kAmazing = voice("12 - Amazing.mp3");
const std::string kTweezers = voice("13 - Oh, need sessiors.mp3");
const std::string kOuch = voice("14-Ouch! it hurts!.mp3");
const std::string kSplinterOut = voice("tweezers_arrow_pick_up.mp3");
// The X-ray's sound lies in another folder, so it is written out instead of going through voice().
const std::string kXRay = "sfx/tool/spa/X-ray.mp3";

// A node that carries no marks counts as untreated, so the tests can ask this of any child without
// a null check of their own.
bool isDrop(const Node* n) {
    const game::Marks* m = game::findMarks(n);
    return m && m->isDrop;
}

class Spa113Test : public ::testing::Test {
protected:
    // The order matters: pictures first, then the bench configuration, then the scene, since the
    // places and boxes the tests aim at depend on the picture sizes.
    void SetUp() override {
        // Part of the picture paths: with 1 the eyebrow is expected from 113/model/1/.
        G::characterId = 1;
        // The stand-in pack's sizes: the tools stand on the screen where the bench puts them.
        brushPictures(64);
        // Both views get the same size, so the corner (701, 886) and the middle (350, 443) can be
        // compared between them later.
        for (const char* p : {"113/model/135/3.png", "113/model/135/4.png"}) test::picture(p, 701, 886);
        // Small opaque overlays, so a few passes clear them; the sunburn holds the burn spots.
        for (const char* p : {"113/spa/dirt.png", "113/spa/soap.png", "113/spa/water/5.png", "113/spa/hurt.png"})
            test::picture(p, 16, 16, 0xff804020u);
        // Fully opaque (alpha ff) and large, so that the alpha under each burn spot reads 255
        // before the ointment and 0 after it.
        test::picture("113/spa/hurt/0.png", 260, 180, 0xffe06050u);
        for (int i = 1; i <= 3; ++i) {
            test::picture("113/spa/hurt/" + std::to_string(i) + "-1.png", 50, 50);
            test::picture("113/spa/hurt3/" + std::to_string(i) + ".png", 50, 40);
            }
        for (int i = 1; i <= 4; ++i) test::picture("113/spa/shark/" + std::to_string(i) + ".png", 30, 50);
        for (int i = 1; i <= 2; ++i) {
            test::picture("113/spa/hurt2/" + std::to_string(i) + ".png", 80, 70);
            test::picture("113/spa/hurt4/" + std::to_string(i) + ".png", 90, 60);
        }
        test::picture("113/spa/hurt5.png", 120, 90);
        test::picture("113/spa/xRay-5.png", 60, 160);
        test::picture("113/spa/xRay-6.png", 60, 160);
        test::picture("113/spa/xRay-8.png", 6, 26);
        const std::pair<const char*, Size> tools[] = {
            {"3b", {160, 90}},  {"12a", {220, 360}}, {"2a", {130, 1000}}, {"11a", {100, 190}}, {"10a", {100, 260}},
            {"4a", {90, 200}},  {"16a", {110, 270}}, {"13a", {130, 110}}, {"21a", {120, 110}}, {"15f", {140, 80}},
            {"17a", {80, 80}},  {"18a", {90, 220}},  {"20a", {70, 330}},  {"20b", {70, 330}},  {"20c", {50, 260}},
        };
        // Size holds floats while the picture helper takes whole pixels, hence the casts; the
        // sizes in the table are whole numbers, so nothing is lost.
        for (const auto& [name, size] : tools)
            test::picture(std::string("113/spa/tools/") + name + ".png", static_cast<int>(size.width),
                          static_cast<int>(size.height));
        game::config_bench113::initialize();
        h.run(spa::create());
    }

    // Finds the tool by its page and index, whichever page is showing, so a test can hold on to a
    // tool across page turns.
    ToolLayer* tool(const game::BenchSlot& at) { return spaBench()->getTool(at.page, at.index); }
    SpriteLayer* palm() { return game::model113::palmView(model()); }
    SpriteLayer* back() { return game::model113::backView(model()); }
    // The default type is enough for visibility and position; name ScratchLayer or SpriteLayer
    // when the test needs their own methods. The result is used unchecked by most callers, so the
    // tag must exist in this view.
    template <class T = Node>
    T* inPalm(int t) {
        return palm()->getChildByTag<T>(t);
    }
    template <class T = Node>
    T* inBack(int t) {
        return back()->getChildByTag<T>(t);
    }
    // Gives an empty string for null or for a node that is not a SpriteLayer, so a wrong tag fails
    // the comparison with a path instead of crashing.
    std::string picture(Node* n) {
        auto* layer = dynamic_cast<SpriteLayer*>(n);
        return layer ? texturePath(layer->getSprite()) : std::string();
    }
    // Her mood is read from one part: skin2 shows while she is sad and is hidden once a treatment
    // has cheered her up. She starts sad.
    bool sad() { return part(tag::skin2)->isVisible(); }
    int played(const std::string& file) { return test::stage::played(h, file); }
    // Seconds on the virtual clock. Tests take this at an event and later advance by a target
    // minus the time gone, so the frames a gesture costs do not shift their checks.
    double now() const { return Director::instance().getTotalTime(); }

    // Near the tool's top: the shower and the towel stand partly below the screen.
    static Vec2 grip(const ToolLayer* t) {
        const Size s = t->getContentSize();
        return t->convertToWorldSpace({s.width / 2, s.height - 30});
    }
    // With release false the finger stays down and the tool stays at the last target, which lets a
    // test look at an effect in mid-gesture; such a drag is followed by lift() when the tool has
    // to go home.
    void drag(ToolLayer* t, const std::vector<Vec2>& targets, int rubs = 0, bool release = true) {
        hand.drag(t, targets, rubs, release, grip(t));
    }
    // Twelve rubs are enough to clear more than half of the small overlays; tests that just need a
    // touch of the tool pass 1 or 2.
    void rub(ToolLayer* t, Vec2 target, int rubs = 12) { hand.lead(t, {target}, rubs, true, grip(t)); }
    // The finger off the tool, and time for it to glide home.
    void lift(ToolLayer* t) {
        h.up(t->convertToWorldSpace({t->getContentSize().width / 2, t->getContentSize().height / 2}));
        h.advance(0.3f);
    }
    // Leads the tool's working point through `route` in ten moves a leg and one more at the
    // end (a tool tests where it stood before the move), the finger kept down, and stops at
    // the first move after which `done()` holds: the time of that move (0: never).
    template <class F>
    double leadUntil(ToolLayer* t, const std::vector<Vec2>& route, F done) {
        Vec2 finger = grip(t);
        h.down(finger);
        h.advance(0.05f);
        // The finger and the tool's working point are apart by a fixed offset. Adding it to each
        // route point puts the working point, not the finger, on the target. The working point is
        // read after the touch has had 0.05 s to take hold.
        const Vec2 offset = finger - *t->toolPoint;
        for (std::size_t leg = 0; leg < route.size(); ++leg) {
            const Vec2 to = route[leg] + offset;
            // The last leg gets an eleventh move that repeats the tenth position. Without it the
            // tool would reach the target but never test it.
            const int moves = leg + 1 == route.size() ? 11 : 10;
            for (int i = 1; i <= moves; ++i) {
                // A leg from y 100 to y 200 moves to 110, 120 and so on up to 200; on the last leg
                // the clamp to 10 keeps the extra move at 200.
                h.move(finger + (to - finger) * (static_cast<float>(std::min(i, 10)) / 10.0f));
                // Asked before the clock steps, so the time returned is that of the move itself
                // and not one frame later.
                if (done()) return now();
                h.step(1.0f / 60);
            }
            finger = to;
        }
        return 0;
    }
    // Past the story card, on `page`.
    void ready(int page = 1) {
        // The bench takes no part in a test until the story card is gone, so each test calls this
        // before its first gesture.
        h.advance(7.2f);
        hand.toPage(page);
    }

    // Splint finger `finger` (tag xRay5 or xRay6) and let its wait run out.
    void splintFinger(int finger) {
        // The wait ends within 5.5 s of the take; 5.6 s leaves a little room, and the tool is free
        // again for the next finger.
        drag(tool(slot::splint), {centreOf(inPalm(finger))});
        h.advance(5.6f);
    }
    // The X-ray tool brought onto the plate and let go; the run then plays out.
    void xRay() { drag(tool(slot::xRay), {centreOf(inPalm(tag::xRay1))}); }

    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    // Declared after the harness because it is built from it, and members are initialised in the
    // order of their declaration.
    Hand hand{h};
};

// ---- the model -----------------------------------------------------------------------------

TEST_F(Spa113Test, HerFaceCarriesBothViewsOfTheHandAtItsOwnOriginWithThePalmShown) {
    const game::ModelPose pose = cfg::model();
    EXPECT_FLOAT_EQ(model()->getScale(), 0.86f);
    EXPECT_EQ(model()->getPosition(), game::poseCentre(pose));
    // The two views share one z order, which does no harm because one of them is hidden at any
    // time. The tag is printed on failure to tell which part is off.
    for (auto [t, zOrder] : {std::pair{tag::hair, 40}, {tag::eyebrow, 39}, {tag::eyelash, 38}, {tag::skin2, 37},
                             {tag::skin, 36}, {tag::eyeShadow, 35}, {tag::eye, 34}, {tag::eyeBall, 33},
                             {tag::palmView, 40}, {tag::backView, 40}}) {
        ASSERT_NE(part(t), nullptr) << t;
        EXPECT_EQ(part(t)->getLocalZOrder(), zOrder) << t;
    }
    EXPECT_TRUE(palm()->isVisible());
    EXPECT_FALSE(back()->isVisible());
    EXPECT_EQ(back()->getContentSize(), game::model113::kBackViewSize);
    // Origin, middle and far corner: if all three land on the same world points as the model's
    // own, the views have neither an offset nor a scale of their own.
    for (Vec2 p : {Vec2{0, 0}, Vec2{350, 443}, Vec2{701, 886}}) {
        EXPECT_EQ(palm()->convertToWorldSpace(p), model()->convertToWorldSpace(p));
        EXPECT_EQ(back()->convertToWorldSpace(p), model()->convertToWorldSpace(p));
    }
    for (int t : {tag::hand1, tag::scratchDirt, tag::scratchSoap, tag::scratchWater, tag::scratchHurt1, tag::scratchHurt,
                  tag::xRay1, tag::xRay8, tag::shark4, tag::deviceShake2})
        EXPECT_NE(inPalm(t), nullptr) << t;
    for (int t : {tag::hand2, tag::hurt5, tag::hurt3Animate, tag::arrow2}) EXPECT_NE(inBack(t), nullptr) << t;
    // Where each treatment starts from: the burn spots wait hidden under the sunburn, while
    // splinters, swellings, wounds and abrasions are in plain sight.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(inPalm(cfg::kHurtBase + i)->isVisible()) << "burn spots start hidden";
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(inPalm(cfg::kSharkBase + i)->isVisible());
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(inPalm(cfg::kHurt2Base + i)->isVisible());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(inBack(cfg::kHurt3Base + i)->isVisible());
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(inBack(cfg::kHurt4Base + i)->isVisible());
    EXPECT_FALSE(inPalm(tag::water)->isVisible());
    EXPECT_FALSE(inPalm(tag::scratchWater)->isVisible());
    EXPECT_TRUE(sad());
    EXPECT_EQ(picture(part(tag::eyebrow)), "113/model/1/2-1.png");
    auto* hand = inPalm<SpriteLayer>(tag::xRay8);
    EXPECT_EQ(hand->getSprite()->getAnchorPoint(), (Vec2{0, 1})) << "the clock hand turns about its top-left corner";
    // The place a tool glides back to has to equal the place where it stands at the start, or the
    // first release would shift it.
    EXPECT_EQ(tool(slot::splint)->originalPosition, tool(slot::splint)->getPosition());
}

TEST_F(Spa113Test, PagesFourAndFiveShowTheBackOfTheHandAndTheOthersThePalm) {
    ready();
    // Indexed by page minus one: pages 1 to 3 show the palm, 4 and 5 the back.
    const bool backOn[] = {false, false, false, true, true};
    for (int page = 2; page <= 5; ++page) {
        spaMenu()->nextCall();
        h.advance(0.6f);
        EXPECT_EQ(back()->isVisible(), backOn[page - 1]) << "page " << page;
        // Exactly one view shows; both on or both off fails here.
        EXPECT_NE(palm()->isVisible(), back()->isVisible()) << "page " << page;
    }
    // Two turns back, from page 5 to 4 and on to 3, to see the switch work in the other direction
    // as well.
    spaMenu()->preCall();
    h.advance(0.6f);
    spaMenu()->preCall();
    h.advance(0.6f);
    EXPECT_TRUE(palm()->isVisible()) << "page 3 again";
    EXPECT_FALSE(back()->isVisible());
}

TEST_F(Spa113Test, DoneStoresTheModelWithTheBackViewShownAndOneHoldMore) {
    ready(5);
    SpriteLayer* face = model();
    // Counted before the tap, so the test does not depend on how many owners the model has by
    // then; the handed-on pointer must add exactly one.
    const int holds = face->referenceCount();
    hand.tap(spaMenu()->getChildByTag(game::SpaBenchMenuLayer::kDoneTag));
    EXPECT_EQ(G::spa2makeupLayer.get(), face);
    EXPECT_EQ(face->referenceCount(), holds + 1);
    EXPECT_TRUE(game::model113::backView(face)->isVisible());
    EXPECT_FALSE(game::model113::palmView(face)->isVisible());
    // With no makeup route set for this folder the bench logs the fact and stays, which is why the
    // model can still be examined here.
    EXPECT_TRUE(h.logged("bench: no makeup scene is wired for folder 113, staying"));
}

// Done while three effects still run: the splint's clock turns, a band-aid is inside its 2.3 s
// and the syringe stands fixed on the bite with its arrow bobbing. Each ends as the model goes:
// the makeup stage, the show and its palm view show none of them, and none moves there.
TEST_F(Spa113Test, EffectsRunningAtDoneEndThereAndNeverShowLater) {
    G::characterId = 1;
    game::config_preload::initialize();
    // With this route set, done really leaves the spa, so the test can follow the same model into
    // the next scenes.
    game::BenchRoutes::makeupScene = [](int) { return game::scene_makeup113::create(); };
    ready(3);
    // A weak pointer, so the test itself does not keep the model alive; that it is still there
    // afterwards proves that the scenes handed it on.
    Weak<SpriteLayer> face(model());
    drag(tool(slot::splint), {centreOf(inPalm(tag::xRay5))});
    ASSERT_TRUE(inPalm(tag::xRay7)->isVisible()) << "the clock turns";
    spaMenu()->nextCall();
    h.advance(0.6f);
    spaMenu()->nextCall();
    h.advance(0.6f);
    drag(tool(slot::syringe), {centreOf(inBack(tag::hurt5))});
    ASSERT_TRUE(inBack(tag::arrow2)->isVisible()) << "fixed, its arrow bobs";
    // Back one page for the band-aid last: it has the shortest effect, 2.3 s, while the splint's
    // clock runs for over 4 s and the syringe stays fixed until it is used.
    spaMenu()->preCall();
    h.advance(0.6f);
    drag(tool(slot::bandAid), {centreOf(inBack(cfg::kHurt3Base + 1))}, 0, false);
    ASSERT_TRUE(inBack(tag::hurt3Animate)->isVisible()) << "the band-aid is on";
    lift(tool(slot::bandAid));
    spaMenu()->nextCall();
    h.advance(0.6f);
    // No time passes after the tap, so the effects are still under way when the scene begins to
    // leave.
    hand.tap(spaMenu()->getChildByTag(game::SpaBenchMenuLayer::kDoneTag), 0);
    ASSERT_TRUE(reaches(h, game::scene_makeup113::kName));
    // Longer than the band-aid's 2.3 s, so an effect that had survived the change would have had
    // time to show or to finish by itself.
    h.advance(3.0f);

    SpriteLayer* hand = face.get();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(model(), hand);
    SpriteLayer* palmView = game::model113::palmView(hand);
    SpriteLayer* backView = game::model113::backView(hand);
    // Looks at the node and its direct children, since an effect may run on the sprite inside a
    // layer rather than on the layer, as the turning clock hand does.
    auto still = [](const Node* n) {
        int running = n->getNumberOfRunningActions();
        for (const auto& c : n->getChildren()) running += c->getNumberOfRunningActions();
        return running == 0;
    };
    for (Node* n : {backView->getChildByTag(tag::arrow2), backView->getChildByTag(tag::hurt3Animate)}) {
        EXPECT_FALSE(n->isVisible()) << n->getTag();
        EXPECT_TRUE(still(n)) << n->getTag();
    }
    EXPECT_FALSE(backView->getChildByTag(cfg::kHurt3Base + 1)->isVisible()) << "the wound stays bandaged";
    for (int t : {tag::xRay5, tag::xRay7, tag::xRay8}) {
        EXPECT_FALSE(palmView->getChildByTag(t)->isVisible()) << t;
        EXPECT_TRUE(still(palmView->getChildByTag(t))) << t;
    }
    // Ending the effect must not undo the treatment: the splint picture goes, the mark on the
    // finger stays.
    EXPECT_TRUE(isDrop(palmView->getChildByTag(tag::xRay5))) << "the finger stays splinted";

    // The local variable hand hides the fixture's member of that name, so a fresh Hand is made on
    // the same harness.
    Hand{h}.pressNext(game::scene_show113::kName);
    h.advance(2.0f);
    // The show opens on the other view; the button turns to the palm, where a splint or clock left
    // visible would appear.
    Hand{h}.tap(button("switch"), 0.6f);
    ASSERT_TRUE(palmView->isVisible());
    for (int t : {tag::xRay5, tag::xRay7, tag::xRay8}) EXPECT_FALSE(palmView->getChildByTag(t)->isVisible()) << t;
    EXPECT_FALSE(backView->getChildByTag(tag::arrow2)->isVisible());
}

TEST_F(Spa113Test, HerEyesFollowTheWashingToolsButNotTheXRay) {
    ready();
    Node* eye = part(tag::eye);
    const Vec2 rest = eye->getPosition();
    drag(tool(slot::soap), {centreOf(inPalm(tag::scratchDirt))}, 0, false);
    const Vec2 leaning = eye->getPosition();
    // The length of the lean is tested, not its direction: an offset of (6, 8) would pass as well
    // as (10, 0).
    EXPECT_NEAR(std::hypot(leaning.x - rest.x, leaning.y - rest.y), 10.0f, 1e-3f);
    lift(tool(slot::soap));
    EXPECT_EQ(eye->getPosition(), rest);
    hand.toPage(3);
    // Held away from the plate, so no run starts and the eyes could follow the tool if it were one
    // they follow.
    drag(tool(slot::xRay), {Vec2{600, 800}}, 0, false);
    EXPECT_EQ(eye->getPosition(), rest);
}

// ---- pages 1 and 2 -------------------------------------------------------------------------

TEST_F(Spa113Test, SoapFoamsAndCleansTheShowerRinsesOnlyTheFoamAndBringsFreshDrops) {
    ready();
    auto* dirt = inPalm<ScratchLayer>(tag::scratchDirt);
    auto* foam = inPalm<ScratchLayer>(tag::scratchSoap);
    auto* drops = inPalm<ScratchLayer>(tag::scratchWater);
    const Vec2 spot = centreOf(dirt);

    rub(tool(slot::shower), spot, 2);
    EXPECT_EQ(played(kCool), 1);
    EXPECT_TRUE(inPalm(tag::water)->isVisible()) << "the drops fall";
    // The falling drops are a short effect of their own; when it ends, the layer of standing drops
    // that the towel can wipe takes its place.
    h.advance(0.35f);
    EXPECT_FALSE(inPalm(tag::water)->isVisible());
    EXPECT_TRUE(drops->isVisible());
    EXPECT_FALSE(sad()) << "happy after the shower";

    const float dirtBefore = dirt->getPercentageTransparent();
    rub(tool(slot::soap), spot);
    EXPECT_EQ(played(kWash), 1);
    EXPECT_FALSE(drops->isVisible()) << "picking up the soap hides the drops";
    EXPECT_GT(dirt->getPercentageTransparent(), dirtBefore + 0.5f);
    const float foamAfterSoap = foam->getPercentageTransparent();
    EXPECT_LT(foamAfterSoap, 0.5f) << "the soap painted the foam in";

    const float dirtAfterSoap = dirt->getPercentageTransparent();
    rub(tool(slot::shower), spot);
    EXPECT_GT(foam->getPercentageTransparent(), foamAfterSoap + 0.3f);
    // Compared as equal to the value before the shower, since even a slight wipe of the dirt by
    // the water would be wrong.
    EXPECT_FLOAT_EQ(dirt->getPercentageTransparent(), dirtAfterSoap) << "only the soap takes the dirt";
    h.advance(0.35f);
    EXPECT_FLOAT_EQ(drops->getPercentageTransparent(), 0.0f) << "a full set of drops";

    rub(tool(slot::towel), centreOf(drops));
    EXPECT_GT(drops->getPercentageTransparent(), 0.5f);
    EXPECT_EQ(played(kAmazing), 1);
    // One rub is enough, because the drops come back whole when the fall ends and are not painted
    // in stroke by stroke.
    rub(tool(slot::shower), centreOf(drops), 1);
    h.advance(0.35f);
    EXPECT_FLOAT_EQ(drops->getPercentageTransparent(), 0.0f) << "the shower brings the wiped drops back";
}

// The canvas's alpha under a world point.
std::uint8_t alphaAt(ScratchLayer* layer, Vec2 world) {
    auto* canvas = layer->renderTexture.get();
    const Vec2 p = canvas->convertToNodeSpace(world);
    auto view = canvas->pixelView();
    const Size s = canvas->getContentSize();
    const int x = static_cast<int>(p.x * static_cast<float>(view.width) / s.width);
    const int y = static_cast<int>((s.height - p.y) * static_cast<float>(view.height) / s.height);
    // The alpha is the top byte of the pixel: 0xff804020 gives 255.
    return static_cast<std::uint8_t>(view.at(x, y) >> 24);
}

TEST_F(Spa113Test, TheBurnOintmentClearsTheSunburnUnderEachHiddenSpotOnce) {
    ready(2);
    auto* sunburn = inPalm<ScratchLayer>(tag::scratchHurt1);
    std::vector<Vec2> spots;
    // The spots are hidden, but their places still count: they are what the ointment tests
    // against.
    for (int i = 1; i <= 3; ++i) spots.push_back(centreOf(inPalm(cfg::kHurtBase + i)));
    // The ointment marks are added as children of the palm, so the growth of this count is the
    // number of marks stamped.
    const std::size_t children = palm()->getChildren().size();
    for (Vec2 s : spots) EXPECT_EQ(alphaAt(sunburn, s), 255);

    drag(tool(slot::burnOintment), {spots[0], spots[1]});
    EXPECT_EQ(played(kOintment), 1);
    EXPECT_EQ(alphaAt(sunburn, spots[0]), 0);
    EXPECT_EQ(alphaAt(sunburn, spots[1]), 0);
    EXPECT_EQ(alphaAt(sunburn, spots[2]), 255);
    EXPECT_EQ(palm()->getChildren().size(), children + 2) << "one ointment mark per spot";
    EXPECT_EQ(played(kFantastic), 0);

    // Passes over the first spot again on purpose. A second stamp there would make the count grow
    // by 4 in all instead of 3.
    drag(tool(slot::burnOintment), {spots[0], spots[2]});
    EXPECT_EQ(alphaAt(sunburn, spots[2]), 0);
    EXPECT_EQ(palm()->getChildren().size(), children + 3) << "a treated spot is never stamped again";
    EXPECT_EQ(played(kFantastic), 1);
    EXPECT_FALSE(sad());
    // The marks are the palm's children with a negative tag; the fixed parts looked up in these
    // tests have tags of their own and are left out.
    auto marksShown = [this] {
        int n = 0;
        for (const auto& c : palm()->getChildren()) n += c->getTag() < 0 && c->isVisible();
        return n;
    };
    EXPECT_EQ(marksShown(), 3);
    h.advance(2.0f);
    EXPECT_EQ(marksShown(), 0) << "each mark goes 2 s after its spot";
}

// ---- splinters -----------------------------------------------------------------------------

class Spa113Splinter : public Spa113Test {
protected:
    // Up the screen's left edge, along its top and down onto the splinter, so the tweezers
    // pass over no other splinter.
    std::vector<Vec2> routeTo(int splinter) {
        const Vec2 target = centreOf(inPalm(cfg::kSharkBase + splinter));
        return {{20, 900}, {target.x, 900}, target};
    }
    // The finger stays down, as the grab happens during the move and not at the release.
    void grab(int splinter = 1) { drag(tool(slot::tweezers), routeTo(splinter), 0, false); }
    // The tap-response layer shows for as long as a splinter waits for its shake. It also shows
    // during an X-ray run, so this reading holds for the splinter tests.
    bool waiting() { return tapResponse()->isVisible(); }
    // The sample carries the present time and the frame after it lets the scene receive it.
    void sample(float x, float y, float z) {
        Accelerometer::instance().inject(x, y, z, now());
        h.step(1.0f / 60);
    }
    // Each sample the scene receives writes a log line beginning with "x: "; rfind with position 0
    // matches at the start of the line and nowhere else.
    int samplesLogged() {
        int n = 0;
        for (const std::string& line : h.logs()) n += line.rfind("x: ", 0) == 0;
        return n;
    }
};

TEST_F(Spa113Splinter, AGrabHoldsTheTweezersHiddenAndSwallowsEveryNewTouch) {
    ready(3);
    ToolLayer* tweezers = tool(slot::tweezers);
    const float hintAt = inPalm(tag::deviceShake1)->getPositionY();
    const double grabbed = leadUntil(tweezers, routeTo(2), [this] { return waiting(); });
    ASSERT_GT(grabbed, 0);
    EXPECT_EQ(played(kTweezers), 1);
    EXPECT_FALSE(tweezers->isVisible());
    EXPECT_FALSE(tweezers->moveOnTouch);
    EXPECT_TRUE(waiting());
    EXPECT_TRUE(inPalm(tag::shark2)->isVisible()) << "its hold image";
    EXPECT_TRUE(inPalm(tag::deviceShake1)->isVisible());
    EXPECT_TRUE(inPalm(tag::deviceShake2)->isVisible());
    EXPECT_TRUE(Accelerometer::instance().isEnabled(root()));
    lift(tweezers);
    EXPECT_FALSE(tweezers->isVisible()) << "the tweezers stay where they are";
    // Half a second after the grab, whatever the lift has used up: if 0.35 s are gone, this
    // advances by 0.15 s.
    h.advance(static_cast<float>(0.5 - (now() - grabbed)));
    EXPECT_NEAR(inPalm(tag::deviceShake1)->getPositionY(), hintAt - 100, 1.0f) << "hint 1 bobs";
    ToolLayer* ice = tool(slot::icePack);
    const Vec2 icePlace = ice->getPosition();
    // Driven by the bare finger at the place of the ice pack, so the touch has to pass the
    // tap-response layer first; an unmoved tool and an unplayed line show that it did not.
    h.drag(grip(ice), {320, 600}, 0.3f);
    EXPECT_EQ(ice->getPosition(), icePlace);
    EXPECT_EQ(played(kIce), 0) << "the tap-response layer took the touch";
}

struct ShakeCase {
    float x, y, z;
    bool frees;
};

// googletest finds this by the argument's type and prints the values in place of raw bytes when a
// case fails.
void PrintTo(const ShakeCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ", " << c.z << ")"; }

class Spa113ShakeSample : public Spa113Splinter, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(Spa113ShakeSample, OnlyAnUpAndDownOfOneGFreesTheSplinter) {
    const ShakeCase c = GetParam();
    ready(3);
    grab();
    sample(c.x, c.y, c.z);
    EXPECT_EQ(samplesLogged(), 1);
    // A splinter goes one second after the sample that frees it; 1.05 s is just past that, and
    // equally long enough to see that the others free nothing.
    h.advance(1.05f);
    EXPECT_EQ(!inPalm(cfg::kSharkBase + 1)->isVisible(), c.frees);
    EXPECT_EQ(!waiting(), c.frees);
    EXPECT_EQ(tool(slot::tweezers)->isVisible(), c.frees);
}

// The limit is 1 on the y axis in either direction, the limit itself included: -1.0 frees and
// -0.99 does not. A reading of 4 on x or z frees nothing, so it is the axis that counts and not
// the strength of the shake.
INSTANTIATE_TEST_SUITE_P(Samples, Spa113ShakeSample,
                         ::testing::Values(ShakeCase{0, -1.0f, 0, true}, ShakeCase{0, 1.0f, 0, true},
                                           ShakeCase{0, -0.99f, 0, false}, ShakeCase{0, 0.99f, 0, false},
                                           ShakeCase{4, 0, 0, false}, ShakeCase{0, 0, -4, false}));

TEST_F(Spa113Splinter, ABurstFreesTheSplinterOnceASecondAfterItsFirstSample) {
    ready(3);
    ToolLayer* tweezers = tool(slot::tweezers);
    grab();
    lift(tweezers);
    Accelerometer::instance().shakeBurst(now());
    h.step(1.0f / 60);
    EXPECT_EQ(samplesLogged(), Accelerometer::kShakeSamples) << "every sample is logged";
    // With the frame stepped before it this makes about 0.97 s since the burst, still short of the
    // second; the 0.05 s below bring it to about 1.02 s. Later samples of the burst must not put
    // the release off or repeat it.
    h.advance(0.95f);
    EXPECT_TRUE(waiting());
    EXPECT_TRUE(inPalm(cfg::kSharkBase + 1)->isVisible());
    h.advance(0.05f);
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(inPalm(cfg::kSharkBase + 1)->isVisible());
    EXPECT_FALSE(inPalm(tag::shark1)->isVisible());
    EXPECT_FALSE(inPalm(tag::deviceShake1)->isVisible());
    EXPECT_EQ(played(kSplinterOut), 1);
    EXPECT_TRUE(tweezers->isVisible());
    EXPECT_TRUE(tweezers->moveOnTouch);
    // Listening lasts as long as the wait. The second burst below therefore reaches nobody: no new
    // log lines and no second pick-up sound.
    EXPECT_FALSE(Accelerometer::instance().isEnabled(root()));
    Accelerometer::instance().shakeBurst(now());
    h.advance(1.5f);
    EXPECT_EQ(samplesLogged(), Accelerometer::kShakeSamples) << "no samples once the splinter is out";
    EXPECT_EQ(played(kSplinterOut), 1);
}

TEST_F(Spa113Splinter, TheLastGrabPraisesHerBeforeAnyShake) {
    ready(3);
    for (int i = 1; i <= 4; ++i) {
        grab(i);
        lift(tool(slot::tweezers));
        // The first three are freed, since a new grab needs the tweezers back. The fourth is left
        // waiting to show that her praise comes with the grab and not with the release.
        if (i < 4) {
            EXPECT_EQ(played(kAmazing), 0);
            sample(0, -1.5f, 0);
            // One second for the release and 0.3 s more for the tweezers to get home before the
            // next grab.
            h.advance(1.3f);
        }
    }
    EXPECT_EQ(played(kAmazing), 1);
    EXPECT_FALSE(sad());
    EXPECT_TRUE(waiting()) << "the fourth still waits for its shake";
}

// Each release stops the bob wherever it has got to; the next grab's bob still starts from the
// card's home, so the card never creeps down the screen.
TEST_F(Spa113Splinter, EveryGrabBobsTheShakeHintFromItsHome) {
    ready(3);
    Node* hint = inPalm(tag::deviceShake1);
    const Vec2 home = hint->getPosition();
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const double grabbed = leadUntil(tool(slot::tweezers), routeTo(i), [this] { return waiting(); });
        ASSERT_GT(grabbed, 0);
        // A few points of room, because the bob may already have moved a little in the frame of
        // the grab.
        EXPECT_NEAR(hint->getPositionY(), home.y, 4.0f) << "the bob starts at home";
        lift(tool(slot::tweezers));
        h.advance(static_cast<float>(0.5 - (now() - grabbed)));
        EXPECT_NEAR(hint->getPositionY(), home.y - 100, 1.0f) << "its lowest point, 100 points below home";
        // Freed a second after this sample: mid-way down the next move.
        h.advance(0.3f);
        sample(0, -1.5f, 0);
        h.advance(1.2f);
        EXPECT_FALSE(waiting());
        EXPECT_FALSE(hint->isVisible());
        // An exact match: hiding the card is not enough, it has to be put back as well, or the
        // next bob would start from wherever this one was stopped.
        EXPECT_EQ(hint->getPosition(), home) << "it waits for the next grab at home";
    }
}

TEST_F(Spa113Splinter, WithoutAShakeATapLetsTheSplinterGoOnceTheWaitHasLasted) {
    ready(3);
    grab();
    lift(tool(slot::tweezers));
    h.tap({320, 600});
    h.advance(1.5f);
    EXPECT_TRUE(waiting()) << "an early tap does nothing";
    // With the 1.5 s above this makes up the full wait, and the time spent on the lift comes on
    // top, so the next tap is surely late enough.
    h.advance(spa::kTapFreesSplinterAfter - 1.5f);
    h.tap({320, 600});
    // 0.9 s and then 0.2 s bracket one second: a tap that counts frees the splinter after the same
    // delay as a shake does.
    h.advance(0.9f);
    EXPECT_TRUE(waiting());
    h.advance(0.2f);
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(inPalm(cfg::kSharkBase + 1)->isVisible());
    EXPECT_TRUE(tool(slot::tweezers)->isVisible());
}

// ---- X-ray and splints -----------------------------------------------------------------------

TEST_F(Spa113Test, TheXRayRunShowsThePlateThenTheBonesAndSwallowsTouchesUntilItEnds) {
    ready(3);
    ToolLayer* xray = tool(slot::xRay);
    const Vec2 home = xray->getPosition();
    // The moment the run starts. All later times in this test are counted from it, so the lift and
    // the tap in between do not matter.
    const double hit = leadUntil(xray, {centreOf(inPalm(tag::xRay1))}, [this] { return tapResponse()->isVisible(); });
    ASSERT_GT(hit, 0);
    EXPECT_EQ(played(kXRay), 1);
    EXPECT_TRUE(tapResponse()->isVisible());
    // The tool takes the model's scale, so that its picture fits the plate it is laid on.
    EXPECT_FLOAT_EQ(xray->getScale(), 0.86f);
    lift(xray);
    // 0.69 s and then 0.71 s after the start bracket the moment at 0.7 s when the tool hides over
    // the plate.
    h.advance(static_cast<float>(0.69 - (now() - hit)));
    EXPECT_TRUE(xray->isVisible());
    h.advance(0.02f);
    EXPECT_FALSE(xray->isVisible());
    EXPECT_TRUE(inPalm(tag::xRay1)->isVisible());
    EXPECT_LT((centreOf(xray) - centreOf(inPalm(tag::xRay1))).length(), 0.5f) << "the tool came to rest on the plate";
    // About 1.01 s after the start: the plate has given way to the bones. With no finger splinted
    // they show as broken, with the matching voice line.
    h.advance(0.3f);
    EXPECT_FALSE(inPalm(tag::xRay1)->isVisible());
    EXPECT_TRUE(inPalm(tag::xRay2)->isVisible());
    EXPECT_TRUE(inPalm(tag::xRay3)->isVisible());
    EXPECT_EQ(picture(inPalm(tag::xRay3)), "113/spa/xRay-1.png");
    EXPECT_EQ(played(kFingers), 1);
    ToolLayer* ice = tool(slot::icePack);
    hand.tap(ice);
    EXPECT_EQ(played(kIce), 0) << "touches during the run are swallowed";
    // Just past 2.5 s, the end of the run: the pictures go, touches pass again and the tool is
    // back at full size, though it still has to glide home.
    h.advance(static_cast<float>(2.51 - (now() - hit)));
    EXPECT_FALSE(tapResponse()->isVisible());
    for (int t : {tag::xRay2, tag::xRay3, tag::xRay4}) EXPECT_FALSE(inPalm(t)->isVisible()) << t;
    EXPECT_TRUE(xray->isVisible());
    EXPECT_FLOAT_EQ(xray->getScale(), 1.0f);
    EXPECT_FALSE(sad());
    h.advance(0.3f);
    EXPECT_EQ(xray->getPosition(), home);
    // Her thanks belong to whole bones, and here neither finger has been splinted.
    EXPECT_EQ(played(kThanks), 0);
}

TEST_F(Spa113Test, AnXRayDroppedBesideThePlateKeepsTheModelsScaleUntilARunEnds) {
    ready(3);
    ToolLayer* xray = tool(slot::xRay);
    // Beside the plate no run starts, so nothing sets the scale back at the release; the next
    // completed run does.
    drag(xray, {Vec2{600, 850}});
    EXPECT_FLOAT_EQ(xray->getScale(), 0.86f);
    EXPECT_FALSE(tapResponse()->isVisible());
    xRay();
    h.advance(2.6f);
    EXPECT_FLOAT_EQ(xray->getScale(), 1.0f);
}

// The two flags say which fingers get a splint before the X-ray: first is xRay5, second is xRay6.
struct BoneCase {
    bool first, second;
    const char* picture;  // of the broken-bone layer; null: the whole bones show
};

void PrintTo(const BoneCase& c, std::ostream* os) { *os << "fingers " << c.first << c.second; }

class Spa113Bones : public Spa113Test, public ::testing::WithParamInterface<BoneCase> {};

TEST_P(Spa113Bones, TheBonesShowWhichFingersAreSplintedSoFar) {
    const BoneCase c = GetParam();
    ready(3);
    if (c.first) splintFinger(tag::xRay5);
    if (c.second) splintFinger(tag::xRay6);
    xRay();
    // Late enough for the bones to show and early enough for the run not to have ended; the 1.6 s
    // further down carry the test to its closing line.
    h.advance(0.8f);
    EXPECT_TRUE(inPalm(tag::xRay2)->isVisible());
    // Whole bones (xRay4) and broken bones (xRay3) exclude each other; the broken layer also
    // changes its picture with the finger already splinted.
    EXPECT_EQ(inPalm(tag::xRay4)->isVisible(), c.picture == nullptr);
    EXPECT_EQ(inPalm(tag::xRay3)->isVisible(), c.picture != nullptr);
    if (c.picture) {
        EXPECT_EQ(picture(inPalm(tag::xRay3)), c.picture);
    }
    EXPECT_EQ(played(kFingers), c.picture ? 1 : 0);
    h.advance(1.6f);
    EXPECT_EQ(played(kThanks), c.picture ? 0 : 1) << "her thanks when her fingers show whole";
}

INSTANTIATE_TEST_SUITE_P(Fingers, Spa113Bones,
                         ::testing::Values(BoneCase{false, false, "113/spa/xRay-1.png"},
                                           BoneCase{true, false, "113/spa/xRay-2.png"},
                                           BoneCase{false, true, "113/spa/xRay-3.png"}, BoneCase{true, true, nullptr}));

TEST_F(Spa113Test, ASplintHoldsTheToolWhileTheClockTurnsThenGoesHome) {
    ready(3);
    ToolLayer* splint = tool(slot::splint);
    const Vec2 home = splint->getPosition();
    Node* finger = inPalm(tag::xRay5);
    drag(splint, {centreOf(finger)});
    EXPECT_FALSE(splint->isVisible());
    EXPECT_TRUE(finger->isVisible());
    EXPECT_TRUE(isDrop(finger));
    EXPECT_TRUE(inPalm(tag::xRay7)->isVisible());
    auto* clockHand = inPalm<SpriteLayer>(tag::xRay8)->getSprite();
    h.advance(1.5f);
    // Half a second into the turn, so any angle above zero will do; the speed is not fixed here.
    EXPECT_GT(clockHand->getRotation(), 0.0f) << "the hand turns from 1 s on";
    // 5.5 s in all since the take, by which time the wait has ended and the tool is shown and
    // movable again.
    h.advance(4.0f);
    EXPECT_TRUE(splint->isVisible());
    EXPECT_TRUE(splint->moveOnTouch);
    EXPECT_FALSE(finger->isVisible()) << "the splint hides, the finger stays splinted";
    EXPECT_TRUE(isDrop(finger));
    EXPECT_FALSE(inPalm(tag::xRay7)->isVisible());
    h.advance(0.3f);
    EXPECT_EQ(splint->getPosition(), home);

    // The finger's mark, not the visibility of its splint, decides: the splint is hidden again by
    // now, and the tool must still be refused.
    drag(splint, {centreOf(finger)});
    EXPECT_TRUE(splint->isVisible()) << "a splinted finger takes no second splint";
    EXPECT_FALSE(inPalm(tag::xRay7)->isVisible());
}

// The splint takes a finger whose splint box, grown by 10 points, holds its working point: 5
// points beside the box on any side it takes, 15 points beside it nothing. The tool is led
// there in one move, so no other point of its way is tested.
struct SplintReach {
    const char* side;
    Vec2 outward;
    float by;
    bool takes;
};

void PrintTo(const SplintReach& r, std::ostream* os) { *os << r.by << " points " << r.side; }

class Spa113SplintReach : public Spa113Test, public ::testing::WithParamInterface<SplintReach> {};

TEST_P(Spa113SplintReach, TheFingerSplintsBoxGrownByTenPointsTakesTheSplint) {
    const SplintReach r = GetParam();
    ready(3);
    ToolLayer* splint = tool(slot::splint);
    Node* finger = inPalm(tag::xRay5);
    const Size box = finger->getContentSize();
    // Beside the middle of the side, in the finger splint's own points.
    const Vec2 local{box.width / 2 + r.outward.x * (box.width / 2 + r.by),
                     box.height / 2 + r.outward.y * (box.height / 2 + r.by)};
    const Vec2 target = finger->convertToWorldSpace(local);
    const Vec2 finger0 = grip(splint);
    h.down(finger0);
    h.advance(0.05f);
    ASSERT_TRUE(splint->toolPoint);
    // The finger moves by as much as the working point has to travel, which keeps the distance
    // between them.
    const Vec2 to = finger0 + (target - *splint->toolPoint);
    h.move(to);
    h.step(1.0f / 60);
    // The same move once more: the first brings the tool there, the second makes it test that
    // place.
    h.move(to);
    h.step(1.0f / 60);
    EXPECT_EQ(isDrop(finger), r.takes);
    EXPECT_EQ(inPalm(tag::xRay7)->isVisible(), r.takes) << "the clock";
    EXPECT_FALSE(isDrop(inPalm(tag::xRay6))) << "the other finger is far";
    h.up(to);
    h.advance(0.3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, Spa113SplintReach,
                         ::testing::Values(SplintReach{"left", {-1, 0}, 5, true},
                                           SplintReach{"left", {-1, 0}, 15, false},
                                           SplintReach{"below", {0, -1}, 5, true},
                                           SplintReach{"below", {0, -1}, 15, false},
                                           SplintReach{"above", {0, 1}, 5, true},
                                           SplintReach{"above", {0, 1}, 15, false}));

// Two waits overlap here. The X-ray cuts the first short, but its timer may still fire while the
// tool is held by the second take; it must not release the tool then.
TEST_F(Spa113Test, AnXRayEndsASplintsWaitAndThatWaitsOwnEndLeavesALaterTakeAlone) {
    ready(3);
    ToolLayer* splint = tool(slot::splint);
    const Vec2 home = splint->getPosition();
    drag(splint, {centreOf(inPalm(tag::xRay5))});
    const double firstTake = now();
    xRay();
    EXPECT_TRUE(splint->isVisible()) << "the X-ray ended the wait at once";
    EXPECT_TRUE(splint->moveOnTouch);
    EXPECT_TRUE(isDrop(inPalm(tag::xRay5)));
    EXPECT_FALSE(inPalm(tag::xRay5)->isVisible());
    EXPECT_FALSE(inPalm(tag::xRay7)->isVisible());
    h.advance(0.3f);
    EXPECT_EQ(splint->getPosition(), home);

    // Together with the 0.3 s above 2.6 s have passed, more than the 2.5 s of a run, so touches
    // reach the tools again.
    h.advance(2.3f);
    ASSERT_FALSE(tapResponse()->isVisible()) << "the run is over";
    drag(splint, {centreOf(inPalm(tag::xRay6))});
    const double secondTake = now();
    // Guards the test itself: if the second take came later, the first wait would already be over
    // and the overlap would not be tested.
    ASSERT_LT(secondTake - firstTake, 4.5);
    // 5.6 s after the first take the first wait has run out in any case, while the second still
    // has time to go.
    h.advance(static_cast<float>(5.6 - (now() - firstTake)));
    EXPECT_FALSE(splint->isVisible()) << "the first wait's end lets the second take be";
    EXPECT_FALSE(splint->moveOnTouch);
    EXPECT_TRUE(inPalm(tag::xRay6)->isVisible());
    EXPECT_TRUE(inPalm(tag::xRay7)->isVisible());
    h.advance(static_cast<float>(5.6 - (now() - secondTake)));
    EXPECT_TRUE(splint->isVisible()) << "the second take ends at its own time";
    EXPECT_FALSE(inPalm(tag::xRay6)->isVisible());
}

TEST_F(Spa113Test, TheIcePackCoolsEachSwellingThroughItsFrames) {
    ready(3);
    // The second swelling is treated first, which also shows that the order is free. Its cover and
    // its frames carry the same number.
    Node* swelling = inPalm(cfg::kHurt2Base + 2);
    auto* cover = inPalm<SpriteLayer>(tag::hurt2Animate2);
    drag(tool(slot::icePack), {centreOf(swelling)}, 0, false);
    EXPECT_EQ(played(kIce), 1);
    EXPECT_FALSE(swelling->isVisible());
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(picture(cover), "113/spa/hurt2/2/2.png");
    // Frames change as time goes on: picture 2 at once, 4 after 0.45 s and 5 after 0.65 s. By 1.7
    // s the last one has faded to nothing.
    h.advance(0.45f);
    EXPECT_EQ(picture(cover), "113/spa/hurt2/2/4.png");
    h.advance(0.2f);
    EXPECT_EQ(picture(cover), "113/spa/hurt2/2/5.png");
    h.advance(1.05f);
    EXPECT_EQ(cover->getSprite()->getOpacity(), 0);
    // One of two swellings is cooled so far; the praise waits for the other, whichever comes last.
    EXPECT_EQ(played(kAmazing), 0);
    lift(tool(slot::icePack));
    drag(tool(slot::icePack), {centreOf(inPalm(cfg::kHurt2Base + 1))});
    EXPECT_EQ(played(kAmazing), 1);
    EXPECT_FALSE(sad());
}

// ---- pages 4 and 5 -------------------------------------------------------------------------

TEST_F(Spa113Test, EachBandAidGoesOnItsWoundAndItsFifthPictureNeverShows) {
    ready(4);
    ToolLayer* bandAid = tool(slot::bandAid);
    auto* aid = inBack<SpriteLayer>(tag::hurt3Animate);
    const Vec2 home = bandAid->getPosition();
    Node* wound = inBack(cfg::kHurt3Base + 2);
    drag(bandAid, {centreOf(wound)}, 0, false);
    // The band-aid tool stays movable, unlike the splint, which is held and hidden during its
    // effect.
    EXPECT_TRUE(bandAid->moveOnTouch);
    EXPECT_TRUE(aid->isVisible());
    EXPECT_FALSE(wound->isVisible());
    EXPECT_EQ(picture(aid), "113/spa/hurt3/2/1.png");
    const Size aidSize = aid->getContentSize();
    // A layer's position is its centre, so half its size is taken off to get the lower left
    // corner. It must lie 5 points to the left of the second wound's place, which has index 1.
    EXPECT_EQ(aid->getPosition() - Vec2(aidSize.width / 2, aidSize.height / 2), cfg::hurt3Data().xy[1] + Vec2(-5, 0))
        << "its corner by the wound's";
    lift(bandAid);
    // 180 frames are 3 s, longer than the effect. Each frame is looked at because a picture shown
    // for just one of them would slip past a single check at the end.
    for (int frame = 0; frame < 180; ++frame) {
        h.step(1.0f / 60);
        if (aid->isVisible()) {
            ASSERT_NE(picture(aid), "113/spa/hurt3/2/5.png") << "frame " << frame;
        }
    }
    EXPECT_FALSE(aid->isVisible());
    // The fifth picture is set in the end, but the layer is hidden by then.
    EXPECT_EQ(picture(aid), "113/spa/hurt3/2/5.png");
    EXPECT_EQ(bandAid->getPosition(), home);
    EXPECT_EQ(played(kPerfect), 0);
    drag(bandAid, {centreOf(inBack(cfg::kHurt3Base + 1))});
    drag(bandAid, {centreOf(inBack(cfg::kHurt3Base + 3))});
    EXPECT_EQ(played(kPerfect), 1);
    EXPECT_FALSE(sad());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(isDrop(inBack(cfg::kHurt3Base + i)));
}

TEST_F(Spa113Test, TheCottonBallWipesTheAbrasionsToNothingWithoutTheHappyFace) {
    ready(4);
    ToolLayer* cotton = tool(slot::cottonBall);
    drag(cotton, {centreOf(inBack(cfg::kHurt4Base + 1)), centreOf(inBack(cfg::kHurt4Base + 2))});
    EXPECT_EQ(played(kOuch), 1);
    EXPECT_EQ(played(kAmazing), 1);
    EXPECT_TRUE(sad());
    h.advance(1.0f);
    for (int i = 1; i <= 2; ++i) {
        Node* abrasion = inBack(cfg::kHurt4Base + i);
        // The abrasions fade and are not hidden: the node stays visible with opacity 0, so a test
        // of visibility alone would miss the treatment.
        EXPECT_TRUE(abrasion->isVisible());
        EXPECT_EQ(abrasion->getOpacity(), 0);
    }
}

class Spa113Syringe : public Spa113Test {
protected:
    ToolLayer* syringe() { return tool(slot::syringe); }
    Node* bite() { return inBack(tag::hurt5); }
    // The fade runs on the sprite inside the layer, so the opacity is read there and not on the
    // layer.
    std::uint8_t biteOpacity() { return inBack<SpriteLayer>(tag::hurt5)->getSprite()->getOpacity(); }
    Node* liquid() { return syringe()->getChildByTag(spa::kSyringeLiquidTag); }
    // Releases the syringe with its working point on the bite mark.
    void fix() { drag(syringe(), {centreOf(bite())}); }
    // A finger on the fixed syringe, then moves of `dy` points each.
    Vec2 pressSyringe() {
        const Vec2 p = centreOf(syringe());
        h.down(p);
        h.step(1.0f / 60);
        return p;
    }
    // Positive dy is up the screen. Raising the syringe is what empties it.
    void moveBy(Vec2& finger, float dy) {
        finger.y += dy;
        h.move(finger);
        h.step(1.0f / 60);
    }
};

TEST_F(Spa113Syringe, ReleasedBesideTheBiteItGlidesBackAndNothingChanges) {
    ready(5);
    const Vec2 home = syringe()->getPosition();
    drag(syringe(), {centreOf(bite()) + Vec2{0, 90}});
    EXPECT_TRUE(syringe()->moveOnTouch);
    EXPECT_EQ(syringe()->getPosition(), home);
    EXPECT_FALSE(inBack(tag::arrow2)->isVisible());
}

TEST_F(Spa113Syringe, ThePlungerPushTravelsFiftyPointsAndEndsBelowAQuarterOfTheDose) {
    ready(5);
    fix();
    ASSERT_FALSE(syringe()->moveOnTouch) << "fixed on the bite";
    EXPECT_TRUE(inBack(tag::arrow2)->isVisible());
    // The height at which it was fixed is the lower limit for all pushes, and the travel is
    // counted from it.
    const float minY = syringe()->getPositionY();
    Node* tube = syringe()->getChildByTag(spa::kSyringeTubeTag);
    const float tubeOnScreen = tube->convertToWorldSpace({}).y;

    Vec2 finger = pressSyringe();
    moveBy(finger, -10);
    EXPECT_FLOAT_EQ(syringe()->getPositionY(), minY) << "never below where it was fixed";
    // The finger is back where it started, yet the syringe rises by 10: the move down that was
    // held at the limit is not owed. 10 of 50 points leave a dose of 0.8.
    moveBy(finger, 10);
    EXPECT_FLOAT_EQ(syringe()->getPositionY(), minY + 10) << "each move counts from the one before";
    EXPECT_NEAR(liquid()->getScaleY(), 0.8f, 1e-4f);
    // Four moves of half a point make 2 points of finger travel, and none of it adds up, because
    // each is judged by itself.
    for (int i = 0; i < 4; ++i) moveBy(finger, 0.5f);
    EXPECT_FLOAT_EQ(syringe()->getPositionY(), minY + 10) << "moves under a point are lost";

    struct Step {
        float dy;
        float dose;
        bool shown;
    };
    // Travel goes 20, 37.5, 27.5 and 37.5 points, and the dose is 1 minus travel over 50: 0.6,
    // 0.25, 0.45 and 0.25. Pushing back down refills the liquid, and exactly a quarter does not
    // end it yet.
    const Step steps[] = {{10, 0.6f, true}, {17.5f, 0.25f, true}, {-10, 0.45f, true}, {10, 0.25f, true}};
    for (const Step& s : steps) {
        moveBy(finger, s.dy);
        SCOPED_TRACE(s.dy);
        EXPECT_NEAR(liquid()->getScaleY(), s.dose, 1e-4f);
        EXPECT_EQ(liquid()->isVisible(), s.shown);
        // The syringe rises while the tube is shifted down inside it by the same amount, so on the
        // screen the tube keeps its height.
        EXPECT_NEAR(tube->convertToWorldSpace({}).y, tubeOnScreen, 1e-3f) << "the plunger holds still";
    }
    EXPECT_EQ(played(kFantastic), 0);
    EXPECT_EQ(biteOpacity(), 255);
    // 38.5 points leave 0.23, below a quarter: the liquid goes, the syringe is freed, and the bite
    // begins to fade, having kept its full opacity until now.
    moveBy(finger, 1);
    EXPECT_FALSE(liquid()->isVisible());
    EXPECT_EQ(played(kFantastic), 1);
    EXPECT_TRUE(syringe()->moveOnTouch);
    EXPECT_FALSE(inBack(tag::arrow2)->isVisible());
    h.up(finger);
    h.advance(0.6f);
    EXPECT_EQ(biteOpacity(), 0);
}

TEST_F(Spa113Syringe, TheSprayDimsTheBiteOnceAndNothingAfterTheInjection) {
    ready(5);
    ToolLayer* spray = tool(slot::spray);
    drag(spray, {centreOf(bite())});
    EXPECT_EQ(played(kCool), 1);
    h.advance(0.5f);
    // Half of 255, rounded up; the spray soothes the bite and leaves the rest to the injection.
    EXPECT_EQ(biteOpacity(), 128);
    fix();
    Vec2 finger = pressSyringe();
    // One move of 45 points leaves a dose of 0.1, so the injection is finished at once, without
    // intermediate steps.
    moveBy(finger, 45);
    h.up(finger);
    h.advance(0.6f);
    EXPECT_EQ(biteOpacity(), 0);
    drag(spray, {centreOf(bite())});
    // Long enough for a fade to half strength to show, had the spray started one on the bite that
    // is gone.
    h.advance(0.6f);
    EXPECT_EQ(biteOpacity(), 0);
    EXPECT_EQ(played(kCool), 2) << "the release line plays on or off the mark";
}

}  // namespace// An injection with no spray before it: a spray after it leaves the gone bite mark as it is.
TEST_F(Spa113Syringe, TheSprayAfterAnInjectionLeavesTheBiteGone) {
    ready(5);
    fix();
    Vec2 finger = pressSyringe();
    moveBy(finger, 45);
    h.up(finger);
    h.advance(0.6f);
    ASSERT_EQ(biteOpacity(), 0);
    // Six rubs lead the spray over the mark again and again, so it has every chance to bring the
    // bite back to half strength.
    drag(tool(slot::spray), {centreOf(bite())}, 6);
    h.advance(0.6f);
    EXPECT_EQ(biteOpacity(), 0);
    EXPECT_EQ(played(kCool), 1) << "its release line";
}


