// The tattoo and nail-by-nail polish of folder 113 on the hand her spa stage handed over: the
// model taken from the slot, the hand view and each nail's close-up, the one polish button,
// painting a nail in its close-up and after the close-up closed under the pop-up, praise, and
// the round trip through her show scene that brings the same hand back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "game/113/config_bench113.h"
#include "game/113/config_makeup113.h"
#include "game/113/config_spa113.h"
#include "game/113/scene_makeup113.h"
#include "game/113/scene_show113.h"
#include "game/base/PathFormat.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "game/shell/HandOver.h"
#include "game/shell/config_preload.h"
#include "game/stages/ShowScene.h"
#include "tests/game/HandModel113.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::ScratchLayer;
using game::SpriteLayer;
using game::ToolLayer;
using namespace test::stage;
namespace makeup = game::scene_makeup113;
namespace config = game::config_makeup113;
namespace tag = game::config_makeup113::tag;
namespace face = game::config_spa113::tag;

namespace {

// The heights return in the close-up test, which adds each one to its picture's corner y and
// expects the same sum, so the finger's corner must lie 160 below the nail's.
constexpr int kPolishW = 200, kPolishH = 240;
constexpr int kFingerW = 120, kFingerH = 400;
constexpr int kNails = config::kNails;

// Looks at direct children and counts them all. A lookup by tag would hand back one node and hide
// a duplicate, which is just what the round trip has to rule out.
int childrenTagged(const Node* parent, int t) {
    int n = 0;
    for (const auto& c : parent->getChildren()) n += c->getTag() == t;
    return n;
}

class Makeup113Test : public ::testing::Test {
protected:
    // The character id is set before the configs are initialised, so whatever they derive from it
    // is hers.
    void SetUp() override {
        G::characterId = 1;
        game::config_preload::initialize();
        game::config_bench113::initialize();
        // The path takes the nail first and the item second: nail 4 with item 5 is
        // 113/makeup/polish/4/5.png, the name a later test expects on the layer.
        for (int n = 1; n <= kNails; ++n) {
            for (int item = 1; item <= 5; ++item)
                picture(game::fillPath("113/makeup/polish/%d/%d.png", {n, item}), kPolishW, kPolishH, 0xffcc2244u);
            picture(game::fillPath("113/finger/%d.png", {n}), kFingerW, kFingerH, 0xffeeccaau);
        }
        for (int item = 1; item <= 5; ++item)
            picture(game::fillPath("113/makeup/tattoo/%d.png", {item}), 300, 200, 0xff224488u);
        // No colour is passed, so the dots get picture()'s default, opaque white.
        for (const char* b : {"dot-large.png", "dot-medium.png", "dot-small.png"}) picture(b, 40, 40);
    }
    // Kept in use, so the loading scene on the way back from the show keeps them too.
    void picture(const std::string& path, int w, int h, std::uint32_t argb = 0xffffffffu) {
        pictures.push_back(test::picture(path, w, h, argb));
    }

    // Her makeup scene from the spa stage, past its touch lockout.
    void enter() {
        // The model must be in the slot before the scene is created, because the scene takes it
        // from there. Without this step the test gets the empty-slot behaviour instead.
        made = test::hand113::storeSpaModel();
        h.run(makeup::create());
        h.advance(2.0f);
    }

    SpriteLayer* back() { return part<SpriteLayer>(face::backView); }
    template <class T = Node>
    T* onBack(int t) {
        return back()->getChildByTag<T>(t);
    }
    ScratchLayer* polish(int n) { return onBack<ScratchLayer>(tag::polish(n)); }
    ScratchLayer* tattoo() { return onBack<ScratchLayer>(tag::tattoo); }
    ButtonLayer* nailButton(int n) { return onBack<ButtonLayer>(tag::tiptouch(n)); }
    SpriteLayer* hint(int n) { return onBack<SpriteLayer>(tag::touchtip(n)); }
    ButtonLayer* closeButton() { return part<ButtonLayer>(tag::boardClose); }
    ToolLayer* tool(int button) { return dressBench()->getTool(1, button); }
    Node* categoryButton(int button) {
        return dressBench()->getPageLayer(1)->getChildByTag(game::DressBench::categoryButtonTag(1, button));
    }

    // The wait of 1.1 s outlasts the nail buttons' minClickInterval of 1, so a following tap on
    // the same nail still counts.
    void zoom(int n) { hand.tap(nailButton(n), 1.1f); }
    void closeZoom() { hand.tap(closeButton(), 1.1f); }
    void pick(int button, int item) { hand.pick(button, item); }

    // Turns the layer's transparent share into a painted share: 0 is a blank canvas and 1 a fully
    // covered one.
    static float painted(ScratchLayer* layer) { return 1.0f - layer->getPercentageTransparent(); }
    // Each stroke that paints logs a line starting with "p:". Searching backwards from position 0
    // matches only at the start of a line. The count covers the whole log, so callers clear it
    // before the stroke they measure.
    int strokeLines() const {
        int n = 0;
        for (const std::string& line : h.logs()) n += line.rfind("p:", 0) == 0;
        return n;
    }
    // This is a running total since the audio events were last cleared, so a test compares it
    // before and after a pick.
    int praises() const { return playedFrom(h, makeup::kPraiseVoices); }
    // Runs until a scene other than the show and the loading scene runs, or 10 s passed.
    bool leavesTheShow() {
        // Both scenes count as still on the way, because the loading scene stands between the show
        // and the place it leads to.
        auto between = [] {
            const std::string name = sceneName();
            return name == game::scene_show113::kName || name == game::scene_loadingTAVRIK::kSceneName;
        };
        // The cap is 1000 steps of 1/60 s, about 16.7 s of game time. A scene that never changes
        // therefore ends in a false result and not in an endless loop.
        for (int i = 0; i < 1000 && between(); ++i) h.step(1.0f / 60);
        return !between();
    }
    // Next, the show scene, and its makeup button back into this stage.
    void throughTheShow(bool turnToPalm = false) {
        // Leaving with the palm turned up puts the model in a state the makeup scene has to undo.
        // The failing ASSERT below would return from this helper only, and the calling test would
        // go on.
        hand.pressNext(game::scene_show113::kName);
        h.advance(2.0f);
        if (turnToPalm) hand.tap(button("switch"), 0.6f);
        // No wait after this tap: reaches() does the stepping until the makeup scene runs.
        hand.tap(button("makeup"), 0);
        ASSERT_TRUE(reaches(h, makeup::kName));
        h.advance(2.0f);
    }

    // Holds only with no close-up and no pop-up open, since either one hides the nail buttons.
    // Tests call it after entry, after each closed close-up and after the round trip, so any state
    // that leaks from a close-up shows up here.
    void expectHandView() {
        for (int n = 1; n <= kNails; ++n) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(nailButton(n)->isVisible());
            EXPECT_TRUE(polish(n)->isVisible());
            EXPECT_FLOAT_EQ(polish(n)->getScale(), config::kHandScale);
            EXPECT_EQ(polish(n)->getLocalZOrder(), config::z::polishInHand);
            EXPECT_NEAR(cornerOf(polish(n)).x, config::handPoint(n).x, 0.01f);
            EXPECT_NEAR(cornerOf(polish(n)).y, config::handPoint(n).y, 0.01f);
            EXPECT_FALSE(onBack(tag::finger(n))->isVisible());
        }
        EXPECT_TRUE(tattoo()->isVisible());
        EXPECT_TRUE(onBack(face::hand2)->isVisible());
        EXPECT_TRUE(onBack(face::hurt5)->isVisible());
        EXPECT_FALSE(onBack(test::hand113::kBandagedWound)->isVisible()) << "treated, it stays hidden";
        EXPECT_TRUE(onBack(test::hand113::kOpenWound)->isVisible());
        EXPECT_TRUE(onBack(test::hand113::kWipedAbrasion)->isVisible());
        EXPECT_EQ(onBack(test::hand113::kWipedAbrasion)->getOpacity(), 0) << "wiped, it stays clear";
        for (int t : {tag::board1, tag::board2, tag::boardClose}) EXPECT_FALSE(part(t)->isVisible()) << t;
        // Next, reset and the tattoo button disappear in a close-up, so seeing them again proves
        // the bench was put back along with the hand.
        EXPECT_TRUE(dressBench()->next.button.get()->isVisible());
        EXPECT_TRUE(dressBench()->reset.button.get()->isVisible());
        EXPECT_TRUE(categoryButton(makeup::kTattooButton)->isVisible());
    }

    // Must stay declared before hand, which is built from it; members are initialised in
    // declaration order.
    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    Hand hand{h};
    // These references live as long as the fixture, so no scene change within a test can release
    // the pictures.
    std::vector<Ptr<Texture>> pictures;
    // A weak pointer, so the fixture does not keep the model alive. It turns null when the last
    // real owner lets go, and the ownership tests read exactly that.
    Weak<SpriteLayer> made;
};

// Follows the model's ownership from slot to scene, then checks the touch order and the starting
// state of every layer.
TEST_F(Makeup113Test, TakesTheSpaModelOverItsViewsAnswerAboveTheBench) {
    enter();
    ASSERT_TRUE(made.get());
    EXPECT_EQ(model(), made.get());
    EXPECT_EQ(G::spa2makeupLayer, nullptr) << "the slot's hold is given up";
    EXPECT_EQ(model()->getLocalZOrder(), 1000);
    EXPECT_TRUE(back()->isVisible());
    EXPECT_FALSE(part(face::palmView)->isVisible());
    // The happy face, held.
    EXPECT_EQ(texturePath(part<SpriteLayer>(face::eyelash)->getSprite()), "113/model/6.png");
    EXPECT_EQ(texturePath(part<SpriteLayer>(face::eyebrow)->getSprite()), "113/model/1/2-2.png");
    EXPECT_FALSE(part(face::skin2)->isVisible());

    const std::vector<Layer*> responders = root()->getTouchResponders();
    // Exactly the model, its back view and the bench answer touches at the root. The palm view is
    // hidden and must not be a fourth.
    ASSERT_EQ(responders.size(), 3u);
    for (Layer* view : {static_cast<Layer*>(model()), static_cast<Layer*>(back())}) {
        EXPECT_NE(std::find(responders.begin(), responders.end(), view), responders.end());
        EXPECT_EQ(view->getTouchPriority(), makeup::kViewPriority);
        // The two views lie above the bench, so a touch on their clear areas has to pass through
        // for the bench to get it.
        EXPECT_TRUE(view->touchThroughTransparent);
    }
    EXPECT_EQ(responders.back(), dressBench()) << "asked last";

    EXPECT_FLOAT_EQ(tattoo()->getPercentageTransparent(), 1.0f);
    EXPECT_EQ(tattoo()->getLocalZOrder(), config::z::tattoo);
    EXPECT_NEAR(cornerOf(tattoo()).x, 216, 0.01f);
    EXPECT_NEAR(cornerOf(tattoo()).y, 105, 0.01f);
    for (int n = 1; n <= kNails; ++n) {
        SCOPED_TRACE(n);
        // With scratchOut off, rubbing adds paint to the canvas, which is why a new layer starts
        // fully transparent.
        EXPECT_FALSE(polish(n)->scratchOut);
        EXPECT_FLOAT_EQ(polish(n)->getPercentageTransparent(), 1.0f);
        EXPECT_EQ(nailButton(n)->getTouchPriority(), makeup::kNailButtonPriority);
        EXPECT_FLOAT_EQ(nailButton(n)->minClickInterval, 1);
        EXPECT_FALSE(nailButton(n)->touchSound || nailButton(n)->defaultTouchSound) << "no click sound";
        EXPECT_EQ(nailButton(n)->getPosition(), polish(n)->getPosition()) << "on its nail";
        EXPECT_EQ(hint(n)->getPosition(), polish(n)->getPosition());
        EXPECT_TRUE(hint(n)->isVisible());
        // The blink runs on the hint's inner sprite, so the layer itself would show no running
        // action.
        EXPECT_GT(hint(n)->getSprite()->getNumberOfRunningActions(), 0) << "blinking";
    }
    expectHandView();
    EXPECT_EQ(closeButton()->getTouchPriority(), makeup::kCloseButtonPriority);
    EXPECT_FALSE(tool(1)->isVisible());
    EXPECT_FALSE(tool(2)->isVisible());

    // Only this scene keeps the model now.
    h.run(Scene::create());
    // The slot was emptied on entry, so replacing the scene drops the last hold and the weak
    // pointer goes null. A surviving pointer would mean a leaked reference.
    EXPECT_FALSE(made.get());
}

// Opens and closes every nail in turn within one visit, so whatever one close-up leaves behind
// would break the checks of the next.
TEST_F(Makeup113Test, ANailButtonOpensItsCloseUpAndTheCloseButtonTheHandAgain) {
    enter();
    for (int n = 1; n <= kNails; ++n) {
        SCOPED_TRACE(n);
        // Taken before the close-up opens and compared after it closes, so the pair of taps must
        // add no sound at all.
        const std::size_t sounds = h.effectsPlayed().size();
        zoom(n);
        for (int m = 1; m <= kNails; ++m) {
            EXPECT_FALSE(nailButton(m)->isVisible());
            EXPECT_FALSE(hint(m)->isVisible());
            EXPECT_EQ(polish(m)->isVisible(), m == n) << m;
            EXPECT_EQ(onBack(tag::finger(m))->isVisible(), m == n) << m;
        }
        for (int t : {int{face::hand2}, int{face::hurt5}, test::hand113::kOpenWound, test::hand113::kWipedAbrasion})
            EXPECT_FALSE(onBack(t)->isVisible()) << t;
        EXPECT_FALSE(tattoo()->isVisible());
        ScratchLayer* nail = polish(n);
        // The same layer serves both views: it is enlarged from the hand scale to 1, moved and
        // raised, so its paint needs no copying.
        EXPECT_FLOAT_EQ(nail->getScale(), 1);
        EXPECT_EQ(nail->getLocalZOrder(), config::z::polish);
        EXPECT_NEAR(cornerOf(nail).x, config::closeUpPoint(n).x, 0.01f);
        EXPECT_NEAR(cornerOf(nail).y, config::closeUpPoint(n).y, 0.01f);
        // The finger under its nail, the nail at its tip.
        Node* finger = onBack(tag::finger(n));
        EXPECT_LT(finger->getLocalZOrder(), nail->getLocalZOrder());
        EXPECT_FLOAT_EQ(finger->getPositionX(), nail->getPositionX());
        // Worked through: the nail is 240 high and the finger 400, so equal sums put both top
        // edges at one height.
        EXPECT_FLOAT_EQ(cornerOf(finger).y + kFingerH, cornerOf(nail).y + kPolishH);
        for (int t : {tag::board1, tag::board2, tag::boardClose}) EXPECT_TRUE(part(t)->isVisible()) << t;
        EXPECT_FALSE(dressBench()->next.button.get()->isVisible());
        EXPECT_FALSE(dressBench()->reset.button.get()->isVisible());
        // In a close-up the polish button stays usable while the tattoo one goes, as the tattoo
        // layer is hidden too.
        EXPECT_FALSE(categoryButton(makeup::kTattooButton)->isVisible());
        EXPECT_TRUE(categoryButton(makeup::kPolishButton)->isVisible());
        EXPECT_TRUE(dressBench()->map.button.get()->isVisible());

        closeZoom();
        expectHandView();
        for (int m = 1; m <= kNails; ++m) EXPECT_FALSE(hint(m)->isVisible()) << "the hints stay hidden";
        EXPECT_EQ(h.effectsPlayed().size(), sounds) << "the nail and close buttons play no click";
    }
}

// The polish button acts by view: a nail's pop-up in a close-up, only the hints in the hand view.
TEST_F(Makeup113Test, ThePolishButtonOpensTheNailInCloseUpAndInTheHandViewOnlyRestartsTheHints) {
    enter();
    zoom(1);
    closeZoom();
    // Drops the sounds heard so far, so the search for lines further down sees only what the
    // polish button causes.
    h.audio().clearEvents();
    // In the hand view: the hints blink again from their start, and nothing opens.
    h.tap(centreOf(categoryButton(makeup::kPolishButton)));
    h.advance(0.3f);
    EXPECT_FALSE(pop()->isVisible());
    for (int n = 1; n <= kNails; ++n) {
        EXPECT_TRUE(hint(n)->isVisible()) << n;
        // Opacity runs from 0 to 255, so 0.3 s after the tap the hint is still in the lower half
        // of its first fade.
        EXPECT_LT(hint(n)->getSprite()->getOpacity(), 128) << "fading in from nothing";
    }
    // The hand-view press must not use up the polish line, because the line still has to play in
    // the close-up further on.
    for (const std::string& e : h.effectsPlayed()) EXPECT_EQ(e.find("sfx/113/"), std::string::npos) << "no line: " << e;
    EXPECT_FALSE(tool(1)->isVisible());
    EXPECT_FALSE(tool(2)->isVisible());
    h.advance(1.0f);

    // In the close-up of nail 3: the pop-up of nail 3's polish, and the polish line once.
    zoom(3);
    hand.openCategory(makeup::kPolishButton);
    ASSERT_TRUE(pop()->isVisible());
    // The nail number is already filled in and the remaining %d is left for the item.
    EXPECT_EQ(pop()->data().layerImages, "113/makeup/polish/3/%d.png");
    EXPECT_EQ(pop()->target(), polish(3));
    hand.closePop();
    hand.openCategory(makeup::kPolishButton);
    // The pop-up was opened twice by now, so a count of 1 shows that the second opening stayed
    // silent.
    EXPECT_EQ(played(h, makeup::kFirstClickVoices[1]), 1);
    hand.closePop();
    for (int n = 1; n <= kNails; ++n) EXPECT_FALSE(nailButton(n)->isVisible()) << "still in the close-up";

    // The tattoo opens from the hand view; the nail buttons hide under its pop-up.
    closeZoom();
    hand.openCategory(makeup::kTattooButton);
    ASSERT_TRUE(pop()->isVisible());
    EXPECT_EQ(pop()->target(), tattoo());
    for (int n = 1; n <= kNails; ++n) EXPECT_FALSE(nailButton(n)->isVisible());
    hand.closePop();
    for (int n = 1; n <= kNails; ++n) EXPECT_TRUE(nailButton(n)->isVisible());
}

// The clear cell empties just the layer its pop-up aims at, while the bench's reset empties all of
// them.
TEST_F(Makeup113Test, ClearInACloseUpClearsItsNailOnlyAndInTheHandViewTheTattoo) {
    enter();
    // The tattoo comes first, so layers[0] is the tattoo and layers[n] is nail n. The index
    // comparison below relies on this order.
    std::vector<ScratchLayer*> layers{tattoo()};
    for (int n = 1; n <= kNails; ++n) layers.push_back(polish(n));
    for (ScratchLayer* l : layers) fillCanvas(l);
    zoom(2);
    hand.openCategory(makeup::kPolishButton);
    // Cell 1 is the clear cell, which puts item n in cell n + 1.
    hand.chooseCell(1);
    // Only index 2, the nail in close-up, may be blank. The other layers keep their paint although
    // they are hidden.
    for (int i = 0; i < static_cast<int>(layers.size()); ++i)
        EXPECT_EQ(painted(layers[i]) == 0, i == 2) << "layer " << i;
    closeZoom();
    hand.openCategory(makeup::kTattooButton);
    hand.chooseCell(1);
    EXPECT_EQ(painted(tattoo()), 0);
    EXPECT_GT(painted(polish(1)), 0);
    for (int n = 1; n <= kNails; ++n) EXPECT_TRUE(nailButton(n)->isVisible()) << "back after the clear";
    // Pressed in the hand view with no pop-up open, and it still reaches every nail as well as the
    // tattoo.
    hand.pressReset();
    for (ScratchLayer* l : layers) EXPECT_EQ(painted(l), 0);
}

// One tool serves all nails, so each pick has to turn it to the nail now open.
TEST_F(Makeup113Test, PaintOnNail2StaysWhenNail4IsPainted) {
    enter();
    zoom(2);
    pick(makeup::kPolishButton, 2);
    ASSERT_TRUE(tool(2)->isVisible());
    hand.rub(tool(2), centreOf(polish(2)));
    // Kept as a baseline. It is compared once while nail 2 is hidden and once after it returns to
    // the hand.
    const float nail2 = painted(polish(2));
    EXPECT_GT(nail2, 0);
    closeZoom();

    zoom(4);
    pick(makeup::kPolishButton, 3);
    hand.rub(tool(2), centreOf(polish(4)));
    EXPECT_GT(painted(polish(4)), 0);
    EXPECT_FLOAT_EQ(painted(polish(2)), nail2) << "the tool paints the nail in close-up only";
    closeZoom();
    EXPECT_TRUE(polish(2)->isVisible());
    EXPECT_NEAR(cornerOf(polish(2)).x, config::handPoint(2).x, 0.01f);
    EXPECT_FLOAT_EQ(painted(polish(2)), nail2);
    // The nails that were never opened must be exactly blank, which rules out stray paint from
    // either stroke.
    for (int n : {1, 3, 5}) EXPECT_EQ(painted(polish(n)), 0) << n;
}

// Nail 4's pop-up stays open while its close-up closes under it: the pick then goes to nail 4,
// and so does the tool, which before last aimed at nail 2.
TEST_F(Makeup113Test, APickAfterTheCloseUpClosedUnderThePopUpPaintsThatNail) {
    // Nail 2 gets the tool first on purpose: if the later pick failed to turn the tool, the paint
    // would land there or nowhere.
    enter();
    zoom(2);
    pick(makeup::kPolishButton, 2);
    closeZoom();
    zoom(4);
    hand.openCategory(makeup::kPolishButton);
    closeZoom();
    ASSERT_TRUE(pop()->isVisible()) << "the close button still takes touches";
    for (int n = 1; n <= kNails; ++n) EXPECT_FALSE(nailButton(n)->isVisible()) << "hidden under the pop-up";
    EXPECT_TRUE(dressBench()->next.button.get()->isVisible());

    // Item 5 sits in cell 6 because the first cell clears.
    hand.chooseCell(5 + 1);
    EXPECT_EQ(texturePath(polish(4)->scratchSprite.get()), "113/makeup/polish/4/5.png");
    ASSERT_TRUE(tool(2)->isVisible());
    hand.rub(tool(2), centreOf(polish(4)));
    EXPECT_GT(painted(polish(4)), 0);
    EXPECT_EQ(painted(polish(2)), 0);
}

// Picks 1 to 5 are tattoos in the hand view and picks 6 to 11 are polish on nail 1, so a counter
// kept per category would give other numbers.
TEST_F(Makeup113Test, PraiseComesAtPicks3And7And11WhateverTheCategory) {
    enter();
    std::vector<int> praisedAt;
    for (int p = 1; p <= 11; ++p) {
        if (p == 6) zoom(1);
        const int before = praises();
        // The item runs through 2, 3, 4, 1, 2 and so on, so two picks in a row never ask for the
        // same one.
        pick(p < 6 ? makeup::kTattooButton : makeup::kPolishButton, 1 + p % 4);
        if (praises() > before) praisedAt.push_back(p);
    }
    EXPECT_EQ(praisedAt, (std::vector<int>{3, 7, 11}));
}

// Each pick sets up the tool again. If the earlier callbacks stayed connected, three picks would
// make one stroke report more than once.
TEST_F(Makeup113Test, OneStrokeIsPaintedOnceHoweverOftenTheToolsAreWired) {
    enter();
    zoom(1);
    for (int item = 1; item <= 3; ++item) pick(makeup::kPolishButton, item);
    h.clearLogs();
    hand.rub(tool(2), centreOf(polish(1)));
    EXPECT_EQ(strokeLines(), 1);
    closeZoom();
    pick(makeup::kTattooButton, 2);
    pick(makeup::kTattooButton, 3);
    h.clearLogs();
    hand.rub(tool(1), centreOf(tattoo()));
    EXPECT_EQ(strokeLines(), 1);
    EXPECT_GT(painted(tattoo()), 0);
}

// Show, then makeup again: the same hand with its paint, one of each of the stage's own
// pieces, the back of the hand shown, and a close button and tools that act on this visit.
TEST_F(Makeup113Test, AReturnFromTheShowBringsTheSameHandWithOneOfEach) {
    enter();
    zoom(2);
    pick(makeup::kPolishButton, 2);
    // A full canvas gives a painted share of exactly 1, which can be compared without a tolerance
    // after the round trip.
    fillCanvas(polish(2));
    closeZoom();
    pick(makeup::kTattooButton, 2);
    fillCanvas(tattoo());
    hand.pressNext(game::scene_show113::kName);
    EXPECT_EQ(G::showId, 2);
    EXPECT_EQ(model(), made.get()) << "the show displays the same model";
    h.advance(2.0f);
    // Turns the palm up before leaving, so the back view seen on return is the makeup scene's own
    // doing.
    hand.tap(button("switch"), 0.6f);
    EXPECT_TRUE(part(face::palmView)->isVisible());
    EXPECT_FALSE(part(face::backView)->isVisible());
    hand.tap(button("makeup"), 0);
    // The hand changes slots at the tap itself, before the makeup scene exists: the show's slot is
    // empty and the spa's slot holds the same model.
    EXPECT_EQ(G::makeup2showLayer, nullptr);
    EXPECT_EQ(G::spa2makeupLayer.get(), made.get());
    ASSERT_TRUE(reaches(h, makeup::kName));
    h.advance(2.0f);

    ASSERT_EQ(model(), made.get());
    EXPECT_EQ(G::spa2makeupLayer, nullptr);
    EXPECT_TRUE(back()->isVisible());
    EXPECT_FALSE(part(face::palmView)->isVisible());
    // The model still carried the first visit's pieces when it came back, so any piece added
    // without removing the old one would count as two here.
    for (int n = 1; n <= kNails; ++n)
        for (int t : {tag::finger(n), tag::touchtip(n), tag::tiptouch(n), tag::polish(n)})
            EXPECT_EQ(childrenTagged(back(), t), 1) << t;
    EXPECT_EQ(childrenTagged(back(), tag::tattoo), 1);
    for (int t : {tag::board1, tag::board2, tag::boardClose}) EXPECT_EQ(childrenTagged(model(), t), 1) << t;
    int nailButtons = 0;
    for (Layer* r : back()->getTouchResponders()) {
        // A removed node has no parent, so this catches a button that left the tree but stayed in
        // the list of responders.
        EXPECT_EQ(r->getParent(), back()) << "no removed button answers";
        nailButtons += r->getTag() >= tag::tiptouch1 && r->getTag() <= tag::tiptouch5;
    }
    EXPECT_EQ(nailButtons, kNails);
    EXPECT_EQ(model()->getTouchResponders(), std::vector<Layer*>{closeButton()});
    EXPECT_EQ(painted(polish(2)), 1.0f) << "the paint of the earlier visit";
    EXPECT_EQ(painted(tattoo()), 1.0f);
    expectHandView();

    // The close button made by the first visit closes this visit's close-up.
    zoom(3);
    closeZoom();
    expectHandView();
    // Each tool paints once a stroke, with this visit's wiring.
    zoom(1);
    pick(makeup::kPolishButton, 1);
    pick(makeup::kPolishButton, 2);
    h.clearLogs();
    hand.rub(tool(2), centreOf(polish(1)));
    EXPECT_EQ(strokeLines(), 1);
    EXPECT_GT(painted(polish(1)), 0);
    EXPECT_EQ(painted(polish(2)), 1.0f);
}

// Built with nothing in the slot (no road of the game does that), the scene says so and still
// runs: its bench, tools and pop-up work on nothing.
TEST_F(Makeup113Test, WithAnEmptySlotTheSceneLogsAndStillRuns) {
    // Leaves out the hand-over that enter() does first, so the slot is empty.
    h.run(makeup::create());
    h.advance(2.0f);
    EXPECT_TRUE(h.logged("scene_makeup113: no model to make up"));
    EXPECT_EQ(model(), nullptr);
    hand.pick(makeup::kTattooButton, 2);
    ASSERT_TRUE(tool(1)->isVisible());
    // There is no tattoo layer to aim at, so the rub goes to the middle of the screen and only has
    // to pass without harm.
    hand.rub(tool(1), centreOf(root()));
    hand.openCategory(makeup::kPolishButton);
    // With no nail in close-up the polish button has nothing to open, and here it has no hints to
    // restart either.
    EXPECT_FALSE(pop()->isVisible());
    hand.pressReset();
    hand.pressNext(game::scene_show113::kName);
    EXPECT_EQ(sceneName(), game::scene_show113::kName);
}

// Each road out of the show after a round trip: home and spa give the model up, so it ends
// with the show scene; map leaves the hold in the slot until the slot is emptied. Either way
// it is given up once, and the spa slot never names it again.
TEST_F(Makeup113Test, TheModelIsGivenUpOnceWhicheverRoadLeavesTheShow) {
    // For each button, whether it releases the model at once. Map is the exception, where the slot
    // goes on holding it.
    struct Road {
        const char* button;
        bool givesUp;
    };
    for (const Road& road : {Road{"home", true}, Road{"spa", true}, Road{"map", false}}) {
        SCOPED_TRACE(road.button);
        enter();
        // The model goes through makeup, show and makeup again before the road is tested, so a
        // hold left behind by either visit would keep it alive below.
        throughTheShow(true);
        hand.pressNext(game::scene_show113::kName);
        h.advance(2.0f);
        ASSERT_EQ(G::makeup2showLayer.get(), made.get());
        hand.tap(button(road.button), 0);
        // Read right after the tap with no frame in between, so the slot must be emptied by the
        // button and not by the scene change.
        EXPECT_EQ(G::makeup2showLayer == nullptr, road.givesUp) << "given up and emptied in one step";
        ASSERT_TRUE(leavesTheShow()) << sceneName();
        EXPECT_EQ(made.get() == nullptr, road.givesUp);
        // Empties the slots by hand. After map this is what frees the model; after home and spa it
        // is already gone and this must do no harm.
        G::resetAllInstance();
        EXPECT_FALSE(made.get());
        EXPECT_EQ(G::spa2makeupLayer, nullptr);
    }
}

// A nail button pressed after next (while next's press bounces, or in the fade that follows):
// its click would come when the model already hangs in the show, which must stay on the hand
// view; the photo shows no close-up either.
class Makeup113NailAfterNextTest : public Makeup113Test, public ::testing::WithParamInterface<float> {};

TEST_P(Makeup113NailAfterNextTest, LeavesTheShowOnTheHandView) {
    enter();
    const Vec2 nail = centreOf(nailButton(2));
    h.tap(centreOf(dressBench()->getChildByTag(game::DressBench::kNextTag)));
    h.advance(GetParam());
    h.tap(nail);
    h.advance(1.5f);
    ASSERT_EQ(sceneName(), game::scene_show113::kName);
    ASSERT_EQ(model(), made.get());
    for (int t : {tag::board1, tag::board2, tag::boardClose}) EXPECT_FALSE(part(t)->isVisible()) << t;
    EXPECT_FALSE(onBack(tag::finger(2))->isVisible());
    EXPECT_TRUE(tattoo()->isVisible());
    for (int n = 1; n <= kNails; ++n) {
        EXPECT_TRUE(polish(n)->isVisible()) << n;
        EXPECT_FLOAT_EQ(polish(n)->getScale(), config::kHandScale) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, Makeup113NailAfterNextTest, ::testing::Values(0.0f, 0.1f, 0.18f, 0.25f));

}  // namespace
