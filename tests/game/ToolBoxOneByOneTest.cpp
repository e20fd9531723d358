// The one-by-one routines (cream, scissors, spray, acne needle, band-aid, tweezers, syringe)
// and the perfume.
#include "engine/actions/Actions.h"
#include "tests/game/ToolBoxFixture.h"

namespace toolbox_test {
namespace {

using game::marks;

// Numbers run from 1 to count, both included, so ("forceps-", 6) gives "forceps-1.png" up to
// "forceps-6.png". A count below 1 gives an empty list.
std::vector<std::string> frameList(const std::string& stem, int count) {
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) out.push_back(stem + std::to_string(k) + ".png");
    return out;
}

// The temporary tools a routine added under `parent`.
std::vector<ToolLayer*> temporaryTools(Node* parent) {
    std::vector<ToolLayer*> out;
    // Only direct children are looked at, and the pointers are borrowed from the parent's child
    // list, so one is good only while its tool stays in the tree.
    for (auto& c : parent->getChildren())
        if (auto* t = dynamic_cast<ToolLayer*>(c.get())) out.push_back(t);
    return out;
}

// --- the driver -------------------------------------------------------------------------------

TEST_F(ToolBoxTest, ATreatedTargetUnderThePointEndsTheScanAndPremarkedTargetsCountAsDone) {
    // The grown boxes of 1 and 2 overlap on x 120..130; 3 was treated by the scene.
    auto pimples = group("pimple", {{100, 300}, {130, 300}, {300, 300}}, 500);
    marks(sprites(pimples)[2].get()).isDrop = true;
    auto tool = benchTool();
    // Target 3 is never touched below. The done effect can therefore play only if the routine
    // counts the scene's mark together with its own two hits.
    ToolBox::performAnce({.tool = tool, .parenLayer = model, .dropData = pimples, .doneEffect = "gone.mp3"});
    h.down(tool->getPosition());
    moveTo({105, 310});
    EXPECT_TRUE(marks(sprites(pimples)[0].get()).isDrop);
    moveTo({125, 310});
    EXPECT_FALSE(marks(sprites(pimples)[1].get()).isDrop) << "1, already treated, ends the scan before 2";
    moveTo({155, 310});
    EXPECT_TRUE(marks(sprites(pimples)[1].get()).isDrop);
    EXPECT_EQ(played("gone.mp3"), 1) << "the scene's mark on 3 counts";
    h.up({155, 310});
}

TEST_F(ToolBoxTest, TheDriverTakesItsMarginFromTheTool) {
    auto pimples = group("pimple", {{100, 300}}, 500);  // box x 100..120
    auto tool = benchTool();
    // With a single target the done effect plays at the first hit, so counting that sound is
    // enough to tell whether a point reached the box.
    tool->moreTouchSpace = 0;
    ToolBox::performAnce({.tool = tool, .parenLayer = model, .dropData = pimples, .doneEffect = "gone.mp3"});
    h.down(tool->getPosition());
    moveTo({90, 310});
    EXPECT_EQ(played("gone.mp3"), 0) << "10 outside the box: within the default 20, not within 0";
    moveTo({100, 310});
    EXPECT_EQ(played("gone.mp3"), 1);
    h.up({100, 310});
}

// --- cream ------------------------------------------------------------------------------------

TEST_F(ToolBoxTest, CreamCoversEachLouseStopsItAndBothVanishTwoSecondsLater) {
    auto lice = group("lice", {{100, 300}, {200, 300}, {300, 300}}, 500);
    // The last argument leaves the covers hidden until a hit shows them. Cover i lies on louse i,
    // and the routine pairs the two by their place in the groups.
    auto creams = group("cream", {{100, 300}, {200, 300}, {300, 300}}, 550, 20, 20, true);
    Node* louse = sprites(lice)[0].get();
    Node* cream = sprites(creams)[0].get();
    // A crawl that never ends by itself makes the count of running actions below telling: 2 would
    // mean that the hit added the vanishing without stopping the crawl.
    louse->runAction(RepeatForever::create(sequence(MoveBy::create(0.2f, {2, 0}), MoveBy::create(0.2f, {-2, 0}))));
    auto tool = benchTool();
    std::vector<std::string> calls;
    ToolBox::performOintment({.tool = tool,
                              .parenLayer = model,
                              .dropData = lice,
                              .coverData = creams,
                              .beganImg = "held.png",
                              .endedImg = "after.png",
                              .beganEffect = "oops.mp3",
                              .doneEffect = "better.mp3",
                              .endedEffect = "squish.mp3",
                              .beganCallBack = [&] { calls.push_back("began"); },
                              .endCallBack = [&] { calls.push_back("end"); }});
    h.down(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    EXPECT_EQ(played("oops.mp3"), 1);
    moveTo({110, 310});
    EXPECT_TRUE(cream->isVisible());
    EXPECT_TRUE(marks(louse).isCatch);
    EXPECT_TRUE(marks(cream).isCatch);
    EXPECT_EQ(louse->getNumberOfRunningActions(), 1) << "its crawl stopped; only the vanishing is pending";
    // The two waits bracket the delay: 1.9 s is still short of the 2 s, and 1.9 + 0.15 = 2.05 s is
    // just past it.
    h.advance(1.9f);
    EXPECT_TRUE(louse->isVisible());
    EXPECT_TRUE(cream->isVisible());
    h.advance(0.15f);
    EXPECT_FALSE(louse->isVisible());
    EXPECT_FALSE(cream->isVisible());
    moveTo({210, 310});
    // Two of the three lice are covered here, and the effect must wait for the third. It comes
    // with that hit, not with the vanishing two seconds later.
    EXPECT_EQ(played("better.mp3"), 0);
    moveTo({310, 310});
    EXPECT_EQ(played("better.mp3"), 1);
    h.up({310, 310});
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_EQ(played("squish.mp3"), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "end"}));
}

// --- scissors ---------------------------------------------------------------------------------

TEST_F(ToolBoxTest, ScissorsCutEachHairWhichHopsFallsTurnsAndFades) {
    test::picture("cut.png", 40, 40);
    test::picture("normal.png", 40, 40);
    // The group takes lower left corners while getPosition gives the centre, so this 20 by 40 hair
    // at (100, 300) stands at (110, 320). The positions expected below start from there.
    auto hairs = group("misHair", {{100, 300}, {300, 300}}, 500, 20, 40);
    Node* hair = sprites(hairs)[0].get();
    auto tool = benchTool();
    int ended = 0;
    ToolBox::performMisHair({.tool = tool,
                             .parenLayer = model,
                             .dropData = hairs,
                             .beganImg = "held.png",
                             .endedImg = "after.png",
                             .cutImg = "cut.png",
                             .normalImg = "normal.png",
                             .moveToY = 100,
                             .beganEffect = "whoops.mp3",
                             .endCallBack = [&] { ++ended; }});
    h.down(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    EXPECT_EQ(played("whoops.mp3"), 1);
    moveTo({110, 320});
    EXPECT_EQ(played("sfx/tool/scissors.mp3"), 1);
    EXPECT_TRUE(shows(tool.get(), "cut.png"));
    // The waits add up to one timeline from the cut: the normal picture is back by 0.25 s, the hop
    // ends at 0.5 s, the fall at 2 s and the fade at 3 s.
    h.step(0.25f);
    EXPECT_TRUE(shows(tool.get(), "normal.png"));
    h.step(0.25f);
    // From its centre (110, 320) the hop leads to (110 + 20, 320 + 80) = (130, 400).
    EXPECT_EQ(hair->getPosition(), (Vec2{130, 400})) << "one hop by (20, 80)";
    h.step(0.3f);
    EXPECT_FLOAT_EQ(hair->getRotation(), 100);
    h.step(1.2f);
    // The fall takes back the 20 units the hop went sideways: x returns from 130 to 110 while y
    // drops from 400 to moveToY.
    EXPECT_EQ(hair->getPosition(), (Vec2{110, 100})) << "down to the height given, at its own x";
    EXPECT_EQ(hair->getOpacity(), 255);
    h.step(0.5f);
    // Halfway through a fade of one second the opacity is 255 / 2 = 127.5, hence the small
    // tolerance.
    EXPECT_NEAR(hair->getOpacity(), 128, 2);
    h.step(0.5f);
    EXPECT_EQ(hair->getOpacity(), 0);
    h.up({110, 320});
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    // The second hair was never cut, so the end hook belongs to the lift of the tool and does not
    // wait for the whole group.
    EXPECT_EQ(ended, 1);
}

// --- spray and acne needle --------------------------------------------------------------------

struct FadeCase {
    // Used as the suffix of the generated test name, so it has to be unique among the cases and
    // made of letters and digits.
    const char* name;
    // A plain function pointer lets one test body run either routine with the same record; the two
    // flags hold what may differ in the outcome.
    void (*perform)(const ToolBoxData&);
    bool pictures;  // the tool shows the record's pictures
    bool emitter;   // with the spray's emitter and its restart sound
};

// Joins the tool box fixture with googletest's parameter interface, which TEST_P needs for
// GetParam.
class ToolBoxFadeTest : public ToolBoxTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ToolBoxFadeTest, EachTargetReachedFadesOutAndTheLastPlaysTheVoice) {
    const FadeCase& c = GetParam();
    particles("particles/xshui.plist");
    auto targets = group("swollen", {{100, 300}, {300, 300}}, 500);
    auto tool = benchTool();
    int ended = 0;
    // Both routines get the pictures in their record. The case without pictures thus shows that
    // they are ignored, not merely that none were given.
    c.perform({.tool = tool,
               .parenLayer = model,
               .dropData = targets,
               .beganImg = "held.png",
               .endedImg = "after.png",
               .beganEffect = "go.mp3",
               .doneEffect = "gorgeous.mp3",
               .endCallBack = [&] { ++ended; }});
    // Looked up before the first touch: the emitter has to be on the tool as soon as the routine
    // is wired.
    auto onTool = emitters(tool.get());
    ASSERT_EQ(onTool.size(), c.emitter ? 1u : 0u);
    if (c.emitter) {
        EXPECT_EQ(onTool[0]->getPosition(), (Vec2{-40, 205}));
        EXPECT_EQ(onTool[0]->getLocalZOrder(), 2);
    }
    h.down(tool->getPosition());
    EXPECT_EQ(shows(tool.get(), "held.png"), c.pictures);
    EXPECT_EQ(played("go.mp3"), 1);
    moveTo({110, 310});
    Node* first = sprites(targets)[0].get();
    h.advance(1.0f);
    // One second is half of a two second fade, so the opacity is near 255 / 2. The target is
    // hidden only when the fade has ended, which the check at 2.05 s confirms.
    EXPECT_NEAR(first->getOpacity(), 128, 4);
    EXPECT_TRUE(first->isVisible());
    h.advance(1.05f);
    EXPECT_FALSE(first->isVisible());
    // The tool has been held for 2.05 s, which takes in the restart at 1.2 s but not the next one
    // at 2.4 s.
    EXPECT_EQ(played("sfx/tool/hair.mp3"), c.emitter ? 1 : 0) << "the spray's restart at 1.2 s";
    moveTo({310, 310});
    // The second target has only just been reached and has not faded yet: the voice comes with the
    // last hit, not with the end of the last fade.
    EXPECT_EQ(played("gorgeous.mp3"), 1);
    h.up({310, 310});
    EXPECT_EQ(shows(tool.get(), "after.png"), c.pictures);
    EXPECT_EQ(ended, 1);
    // Three seconds would hold two more restarts if the lift had not ended the repetition.
    h.advance(3.0f);
    EXPECT_EQ(played("sfx/tool/hair.mp3"), c.emitter ? 1 : 0) << "no restart after release";
}

// The lambda names each instance after its case, so a failure reads Spray or Ance instead of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Fades, ToolBoxFadeTest,
                         ::testing::Values(FadeCase{"Spray", ToolBox::performSpray, true, true},
                                           FadeCase{"Ance", ToolBox::performAnce, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- band-aid ---------------------------------------------------------------------------------

TEST_F(ToolBoxTest, BandAidPutsTheToolDownAtEachWoundWhileTheTouchGoesOn) {
    // The sheet holds the four frames of wound 1 followed by the four of wound 2. Cells are
    // counted from 1, so frame k of wound 2 is cell 4 + k.
    std::vector<std::string> frames = frameList("hurt3-1-", 4);
    for (auto& f : frameList("hurt3-2-", 4)) frames.push_back(f);
    sheet("116/spa/hurt3/hurt3.plist", "116/spa/hurt3/hurt3.png", frames);
    auto wounds = group("wound", {{100, 300}, {300, 300}}, 500);
    auto plasters = group("plaster", {{100, 300}, {300, 300}}, 550, 20, 20, true);
    auto tool = benchTool();
    int ended = 0;
    // No done effect is given. Each hit shows the plaster, hides the wound and puts the tool down,
    // and a later timer plays the plaster's frames and hides it.
    ToolBox::performBandAid({.tool = tool,
                             .parenLayer = model,
                             .dropData = wounds,
                             .coverData = plasters,
                             .beganImg = "held.png",
                             .endedImg = "after.png",
                             .beganEffect = "stick.mp3",
                             .endCallBack = [&] { ++ended; }});
    Node* wound1 = sprites(wounds)[0].get();
    Node* plaster1 = sprites(plasters)[0].get();
    auto* plaster2 = static_cast<Sprite*>(sprites(plasters)[1].get());
    h.down(tool->getPosition());
    EXPECT_EQ(played("stick.mp3"), 1);
    moveTo({110, 310});
    EXPECT_TRUE(plaster1->isVisible());
    EXPECT_FALSE(wound1->isVisible());
    EXPECT_TRUE(marks(wound1).isCatch);
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_EQ(ended, 1) << "put down at once";
    // Put down also means taken out of the held tools' z order, although the finger is still on
    // the screen.
    EXPECT_EQ(tool->getLocalZOrder(), 1);
    moveTo({310, 310});
    EXPECT_FALSE(sprites(wounds)[1]->isVisible()) << "the same touch drags it on to the next wound";
    EXPECT_EQ(ended, 2);
    h.up({310, 310});
    // Two wounds and one lift make three calls, so an end hook given to this routine must bear
    // being called several times within one touch.
    EXPECT_EQ(ended, 3) << "and the lift puts it down once more";

    // No time has passed between the two hits, so both plasters run on the same clock. At 2.3 s
    // each is 0.3 s into its frames, which is the second one: cell 2 for wound 1 and cell 4 + 2 =
    // 6 for wound 2.
    h.advance(2.3f);
    EXPECT_EQ(cellShown(static_cast<Sprite*>(plaster1)), 2) << "four frames of 0.2 s from 2 s on";
    EXPECT_EQ(cellShown(plaster2), 6) << "the frames named after wound 2";
    EXPECT_TRUE(plaster1->isVisible());
    // The frames end at 2 + 4 * 0.2 = 2.8 s, and the clock now stands at 2.3 + 0.55 = 2.85 s.
    h.advance(0.55f);
    EXPECT_FALSE(plaster1->isVisible()) << "gone 2.8 s after the hit";
    EXPECT_FALSE(plaster2->isVisible());
}

// --- tweezers ---------------------------------------------------------------------------------

class ToolBoxTweezersTest : public ToolBoxTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the groups and the tool below are built on what it
        // prepares, such as model.
        ToolBoxTest::SetUp();
        test::picture("116/spa/faceHair/forceps/1.png", 30, 30);
        sheet("116/spa/faceHair/forceps.plist", "116/spa/faceHair/forceps.png", frameList("forceps-", 6));
        // The three groups run in step: hair i, its root and its pull picture share one place. The
        // pull pictures start hidden and show only while their hair is being pulled.
        hairs = group("faceHair", {{100, 300}, {300, 300}}, 500);
        roots = group("root", {{100, 300}, {300, 300}}, 520);
        pulls = group("pull", {{100, 300}, {300, 300}}, 540, 20, 20, true);
        finger = modelLayer("finger.png", 20, 20, {0, 0}, false);
        tool = benchTool();
        ToolBox::performForcepsForHair({.tool = tool,
                                        .fingerLayer = finger,
                                        .parenLayer = model,
                                        .hairData = hairs,
                                        .hairData2 = roots,
                                        .forcepsData = pulls,
                                        .beganImg = "held.png",
                                        .endedImg = "after.png",
                                        .beganEffect = "ouch.mp3",
                                        .beganCallBack = [this] { ++began; },
                                        .endCallBack = [this] { ++ended; }});
    }
    // Reaches hair i (from 1) with the tweezers and lets go; answers the temporary tool.
    ToolLayer* reach(int i) {
        // Counted before the stroke, because tools from earlier hairs may still be among the
        // children. Only a larger count afterwards means that this stroke added one; otherwise the
        // answer is null.
        const std::size_t before = temporaryTools(model.get()).size();
        h.down(tool->getPosition());
        moveTo(sprites(hairs)[static_cast<std::size_t>(i - 1)]->getPosition());
        // Lifted far from the hair on purpose: a tool that still followed the finger would end up
        // at (0, 0) instead of at the hair.
        h.up({0, 0});
        auto temps = temporaryTools(model.get());
        return temps.size() > before ? temps.back() : nullptr;
    }
    // One whole drag, where only the length of `by` should matter. The tests pull to the right, up
    // and to the left, and start at the hair's centre, where the temporary tool stands.
    void pull(Vec2 from, Vec2 by) {
        h.down(from);
        moveTo(from + by);
        h.up(from + by);
    }
    DropGroup hairs, roots, pulls;
    Ptr<SpriteLayer> finger;
    Ptr<ToolLayer> tool;
    int began = 0, ended = 0;
};

TEST_F(ToolBoxTweezersTest, ReachingAHairHandsItToAPullingToolWithAHint) {
    // Remembered now because the tool stays at the hair after the lift and comes home only once
    // the hair is out.
    const Vec2 home = tool->getPosition();
    ToolLayer* temp = reach(1);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(began, 1);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(tool->moveOnTouch);
    // With this flag left on, the lift would send the tweezers back to the bench while the hair
    // still waits to be pulled.
    EXPECT_FALSE(tool->restoreOnTouchEnded);
    EXPECT_EQ(tool->getPosition(), (Vec2{110, 310})) << "left where it reached the hair";
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_EQ(ended, 0) << "no end hook at an ordinary release";
    EXPECT_FALSE(sprites(hairs)[0]->isVisible());
    EXPECT_EQ(temp->getPosition(), sprites(pulls)[0]->getPosition());
    EXPECT_EQ(temp->getLocalZOrder(), sprites(pulls)[0]->getLocalZOrder());
    // Being a child of the layer is not enough for the temporary tool: the player has to drag it,
    // so it must be among the layer's touch responders too.
    auto responders = model->getTouchResponders();
    EXPECT_NE(std::find(responders.begin(), responders.end(), temp), responders.end());
    EXPECT_TRUE(finger->isVisible());
    EXPECT_EQ(finger->getPosition(), (Vec2{160, 260})) << "at the hair + (50, -50)";
    // The hint slides 100 units to the right in 0.4 s and back in the next 0.4 s, from x 160 to
    // 260 and again to 160.
    h.advance(0.4f);
    EXPECT_NEAR(finger->getPositionX(), 260, 1e-3);
    h.advance(0.4f);
    EXPECT_NEAR(finger->getPositionX(), 160, 1e-3);

    // A tug of 40 fails: frames 1, 2, 1, and another try 0.2 s after the lift.
    Node* picture = sprites(pulls)[0].get();
    // Touching the temporary tool swaps it for the pull picture and ends the hint. When a try
    // fails, the swap is undone so that the player can grab it again.
    h.down({110, 310});
    EXPECT_FALSE(finger->isVisible());
    EXPECT_FALSE(temp->isVisible());
    EXPECT_TRUE(picture->isVisible());
    moveTo({150, 310});
    h.up({150, 310});
    h.step(0.15f);
    EXPECT_EQ(cellShown(static_cast<Sprite*>(picture)), 2);
    EXPECT_TRUE(picture->isVisible());
    // Now 0.15 + 0.1 = 0.25 s after the lift, just past the 0.2 s wait.
    h.advance(0.1f);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(temp->isVisible());

    // Exactly 100 neither pulls nor tugs.
    h.advance(0.1f);
    pull({110, 310}, {100, 0});
    EXPECT_FALSE(marks(picture).isDone);
    EXPECT_EQ(picture->getNumberOfRunningActions(), 0) << "no tug frames";
    // A drag that did nothing still has to give the temporary tool back after the same short wait,
    // or the hair could never be tried again.
    h.advance(0.25f);
    EXPECT_TRUE(temp->isVisible());

    // More than 100 pulls the hair out.
    pull({110, 310}, {0, 110});
    // The mark and the voice come with the lift itself; the tool's return waits for the pluck's
    // step of 0.2 s.
    EXPECT_TRUE(marks(picture).isDone);
    EXPECT_EQ(played("ouch.mp3"), 1);
    h.step(0.15f);
    EXPECT_EQ(cellShown(static_cast<Sprite*>(picture)), 2) << "six frames of 0.1 s";
    // At 0.25 s the picture is already gone, although six frames of 0.1 s would take 0.6 s: the
    // step of 0.2 s decides, not the length of the animation.
    h.advance(0.1f);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(temp->isVisible());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(tool->moveOnTouch);
    EXPECT_TRUE(tool->restoreOnTouchEnded);
    Node* root = sprites(roots)[0].get();
    h.advance(0.95f);  // a second after the pluck's 0.2 s step
    // The root fades over two seconds, so one second in it is near half of 255.
    EXPECT_NEAR(root->getOpacity(), 128, 4);
    EXPECT_EQ(tool->getPosition(), home) << "back on the bench";
    EXPECT_EQ(ended, 0) << "not every hair reached yet";
}

TEST_F(ToolBoxTweezersTest, TheEndHookComesAfterThePluckOfTheLastHairAndTheVoiceOnlyOnce) {
    ToolLayer* first = reach(1);
    ASSERT_NE(first, nullptr);
    pull({110, 310}, {0, 120});
    // Gives the pluck time to end and the tweezers time to get home. Before that they are hidden
    // and do not follow a touch, and the next reach would fail.
    h.advance(0.5f);
    ToolLayer* second = reach(2);
    ASSERT_NE(second, nullptr);
    // This mark is set when the last hair is reached, while the end hook waits for its pluck. Code
    // that reads the mark must not take it for the end of the routine.
    EXPECT_TRUE(marks(tool.get()).isDoneAll);
    EXPECT_FALSE(finger->isVisible()) << "the hint comes only once";
    EXPECT_EQ(ended, 0) << "reaching the last hair is not the end";
    pull({310, 310}, {-120, 0});
    EXPECT_EQ(played("ouch.mp3"), 1) << "the pull voice comes once";
    EXPECT_EQ(ended, 0);
    // Passes the pluck's 0.2 s step, after which the hook runs.
    h.advance(0.25f);
    EXPECT_EQ(ended, 1);
}

TEST_F(ToolBoxTweezersTest, AHairWithoutItsPullPictureDoesNotHoldTheTweezersForGood) {
    // A group shorter than the hairs (a scene data slip): hair 2 has no pull picture.
    model->removeChildByTag(pulls.baseTag + 2);
    // A second tool on a stand of its own, because the one from SetUp is already wired to the same
    // hairs.
    auto shortTool = benchTool({100, 900});
    ToolBox::performForcepsForHair({.tool = shortTool, .fingerLayer = finger, .parenLayer = model,
                                    .hairData = hairs, .hairData2 = roots, .forcepsData = pulls});
    // Empties the log so that the message looked for below can only come from this stroke.
    h.clearLogs();
    h.down(shortTool->getPosition());
    moveTo({310, 310});
    EXPECT_FALSE(sprites(hairs)[1]->isVisible());
    EXPECT_TRUE(h.logged("ToolBox: no pull picture for hair 2"));
    EXPECT_TRUE(shortTool->isVisible()) << "not frozen: nothing could ever give it back";
    EXPECT_TRUE(shortTool->moveOnTouch);
    h.up({310, 310});
    h.advance(0.25f);
    EXPECT_EQ(shortTool->getPosition(), (Vec2{100, 900}));
}

TEST_F(ToolBoxTest, CoversMissingFromTheirGroupAreSkipped) {
    auto wounds = group("wound", {{100, 300}, {300, 300}}, 500);
    auto plasters = group("plaster", {{100, 300}}, 550, 20, 20, true);  // one cover for two wounds
    auto tool = benchTool();
    int ended = 0;
    ToolBox::performBandAid(
        {.tool = tool, .parenLayer = model, .dropData = wounds, .coverData = plasters, .endCallBack = [&] { ++ended; }});
    stroke(tool.get(), {{310, 310}});
    EXPECT_FALSE(sprites(wounds)[1]->isVisible());
    // One call for putting the tool down at wound 2 and one for the lift: a missing cover changes
    // neither.
    EXPECT_EQ(ended, 2);
    // Runs past the 2.8 s after which a plaster would be gone, so a timer working on the missing
    // cover would have fired by now.
    h.advance(3.0f);
    EXPECT_FALSE(sprites(plasters)[0]->isVisible()) << "cover 1 untouched";
}

// --- syringe ----------------------------------------------------------------------------------

class ToolBoxSyringeTest : public ToolBoxTest {
protected:
    void SetUp() override {
        ToolBoxTest::SetUp();
        // The size matters: the tube is expected at the middle of this 100 by 40 picture, which is
        // (50, 20).
        test::picture("syringe.png", 100, 40);
        test::picture("116/spa/tools/5a.png", 100, 40);
        test::picture("116/spa/tools/5b.png", 30, 10);
        test::picture("116/spa/tools/5c.png", 60, 10);
        pustules = group("pustule", {{100, 300}, {300, 300}}, 500, 40, 40);  // centres (120, 320), (320, 320)
        tool = benchTool({500, 900}, "syringe.png");
        wire();
    }
    // Kept apart from SetUp so that a test can wire the same syringe a second time.
    void wire() {
        ToolBox::performSyringe({.tool = tool,
                                 .parenLayer = model,
                                 .dropData = pustules,
                                 .beganEffect = "ugh.mp3",
                                 .beganCallBack = [this] { ++began; },
                                 .endCallBack = [this] { ++ended; }});
    }
    // Picks the syringe up, lets its quarter turn finish, reaches `at` and lets go.
    ToolLayer* reach(Vec2 at) {
        h.down(tool->getPosition());
        // The turn must be over before the lift. A syringe let go too early stays turned on the
        // bench, as the last syringe test shows.
        h.advance(0.25f);
        moveTo(at);
        h.up(at);
        // The syringe remembers its temporary twin in its marks. The cast gives null when there is
        // none, so callers check the answer first.
        return dynamic_cast<ToolLayer*>(marks(tool.get()).newTool.get());
    }
    // The syringe on the bench and its temporary twin carry these children under the same tags, so
    // both helpers serve either one; a missing child gives null.
    static Node* tube(Node* s) { return s->getChildByTag(ToolBox::kSyringeTubeTag); }
    static Node* blood(Node* s) { return s->getChildByTag(ToolBox::kSyringeBloodTag); }
    DropGroup pustules;
    Ptr<ToolLayer> tool;
    int began = 0, ended = 0;
};

TEST_F(ToolBoxSyringeTest, WiringGivesTheSyringeItsTubeBloodMarginAndLockOnce) {
    EXPECT_EQ(tool->moreTouchSpace, -10.0f);
    EXPECT_TRUE(tool->rotateLock);
    ASSERT_TRUE(tube(tool.get()) && blood(tool.get()));
    EXPECT_EQ(tube(tool.get())->getPosition(), (Vec2{50, 20})) << "at the syringe's own picture";
    EXPECT_EQ(tube(tool.get())->getLocalZOrder(), 2);
    // The marks keep the tube's resting place, since the tube shifts inside the syringe during a
    // pull.
    EXPECT_EQ(marks(tool.get()).spritePositionX, 50.0f);
    EXPECT_EQ(marks(tool.get()).spritePositionY, 20.0f);
    // Anchored at its lower right corner, the blood keeps its right edge at x 126 and grows to the
    // left as its x scale rises.
    EXPECT_EQ(blood(tool.get())->getAnchorPoint(), (Vec2{1, 0}));
    EXPECT_EQ(blood(tool.get())->getPosition(), (Vec2{126, 10}));
    EXPECT_FALSE(blood(tool.get())->isVisible());
    const std::size_t children = tool->getChildren().size();
    wire();
    EXPECT_EQ(tool->getChildren().size(), children) << "a second wiring adds no second tube";
}

TEST_F(ToolBoxSyringeTest, APustuleIsDrainedByPullingTheTemporarySyringeDown) {
    const Vec2 home = tool->getPosition();
    h.down(home);
    EXPECT_EQ(began, 1);
    h.advance(0.25f);
    EXPECT_EQ(tool->getRotation(), 90) << "a quarter turn at pick-up";
    // The pustule covers x 100 to 140, so 105 lies on the picture itself; only the negative margin
    // makes it a miss.
    moveTo({105, 320});
    EXPECT_TRUE(tool->isVisible()) << "outside the box shrunk by 10";
    // Deliberately off the centre (120, 320), so that the temporary syringe's position shows it
    // appears where the tool was and does not snap to the pustule.
    moveTo({125, 325});
    EXPECT_EQ(played("ugh.mp3"), 1);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(tool->moveOnTouch);
    EXPECT_FALSE(tool->restoreOnTouchEnded);
    EXPECT_TRUE(marks(tool.get()).hitLock);
    // Counts pustules from 1 and names the one in progress; 0 means none.
    EXPECT_EQ(marks(tool.get()).doIndex, 1);
    auto* temp = dynamic_cast<ToolLayer*>(marks(tool.get()).newTool.get());
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->getParent(), root.get());
    EXPECT_EQ(temp->getPosition(), (Vec2{125, 325}));
    EXPECT_EQ(temp->getLocalZOrder(), game::TOOL_MAX_ZORDER) << "the held tool's z";
    EXPECT_EQ(temp->getRotation(), 90);
    EXPECT_TRUE(temp->rotateLock);
    EXPECT_FALSE(temp->moveOnTouch);
    ASSERT_TRUE(tube(temp) && blood(temp));
    moveTo({400, 400});
    EXPECT_EQ(tool->getPosition(), (Vec2{125, 325})) << "held still";
    h.up({400, 400});
    EXPECT_EQ(ended, 1) << "the lift after a hit";
    h.advance(0.25f);
    EXPECT_EQ(tool->getRotation(), 90) << "no turn back while the pustule is in progress";

    // Pull: moves under 1 unit are lost; the share shows in the blood from a quarter on.
    h.down({125, 325});
    h.move({125, 324.5f});
    h.move({125, 324});
    EXPECT_EQ(temp->getPositionY(), 325);
    // From 324 to 314 is a move of 10, so the syringe goes from 325 to 315 and stays one unit
    // above the finger. The share is 10 / 66 = 0.15, too little for the blood to show.
    h.move({125, 314});  // 10 of 66
    EXPECT_EQ(temp->getPositionY(), 315);
    // Turned by 90 degrees, the syringe has its x axis pointing down the screen. Moving it down by
    // 10 while taking 10 off the tube's x, 50 - 10 = 40, leaves the tube where it was.
    EXPECT_FLOAT_EQ(tube(temp)->getPositionX(), 40) << "the plunger keeps its place on screen";
    EXPECT_FALSE(blood(temp)->isVisible());
    // Another 9 units bring it to 306, which is 19 below the start: 19 / 66 = 0.29 is past a
    // quarter, so the blood shows at that scale.
    h.move({125, 305});  // 19 of 66
    EXPECT_TRUE(blood(temp)->isVisible());
    EXPECT_NEAR(blood(temp)->getScaleX(), 19.0f / 66, 1e-5);
    // A move that would pass the lower limit is dropped, not cut down to fit, so the syringe stays
    // at 306.
    h.move({125, 230});  // would go 75 below its start: refused whole
    EXPECT_EQ(temp->getPositionY(), 306);
    h.up({125, 230});
    EXPECT_EQ(ended, 1) << "the temporary syringe's lift is its own";
    EXPECT_EQ(temp->getPositionY(), 306) << "released midway, it keeps its place";

    h.down({125, 306});
    // The share goes on from the earlier drag: 325 - 266 = 59, and 59 / 66 = 0.894 is under 0.9.
    // One more unit gives 60 / 66 = 0.909 and drains the pustule with the finger still down.
    h.move({125, 266});  // 59 of 66: not yet nine tenths
    EXPECT_TRUE(sprites(pustules)[0]->isVisible());
    h.move({125, 265});  // 60 of 66
    EXPECT_FALSE(sprites(pustules)[0]->isVisible());
    EXPECT_TRUE(marks(temp).isMoveLock);
    EXPECT_FALSE(temp->isTouchEnabled);
    EXPECT_FALSE(temp->isVisible());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(tool->moveOnTouch);
    EXPECT_FALSE(marks(tool.get()).hitLock);
    EXPECT_EQ(marks(tool.get()).doIndex, 0);
    // The first call came from the lift after the hit. Lifts of the temporary syringe add none.
    EXPECT_EQ(ended, 2) << "the drain puts the syringe down";
    h.move({125, 200});
    EXPECT_EQ(temp->getPositionY(), 265) << "drained: no more dragging";
    h.up({125, 200});
    h.advance(0.25f);
    EXPECT_EQ(tool->getPosition(), home);
    EXPECT_EQ(tool->getRotation(), 0);

    // The voice comes for the first pustule only.
    ToolLayer* second = reach({325, 325});
    ASSERT_NE(second, nullptr);
    // Each pustule gets a temporary syringe of its own; the drained one is not used again.
    EXPECT_NE(second, temp);
    EXPECT_EQ(marks(tool.get()).doIndex, 2);
    EXPECT_EQ(played("ugh.mp3"), 1);
}

TEST_F(ToolBoxSyringeTest, ReleasedBeforeItsQuarterTurnEndsItTurnsBackOnlyAfterTheNextStroke) {
    h.down(tool->getPosition());
    // Lifted with no time passed, so the syringe is still upright and there is no turn to undo;
    // the one begun at the pick-up runs on.
    h.up(tool->getPosition());
    h.advance(0.3f);
    EXPECT_EQ(tool->getRotation(), 90) << "the turn ends on the bench";
    EXPECT_EQ(ended, 1);
    h.down(tool->getPosition());
    h.advance(0.3f);
    EXPECT_EQ(tool->getRotation(), 90) << "no turn at a pick-up that is not upright";
    // This time the lift finds the syringe fully turned, and that is what sends it back to 0.
    h.up(tool->getPosition());
    h.advance(0.3f);
    EXPECT_EQ(tool->getRotation(), 0);
}

// --- perfume ----------------------------------------------------------------------------------

TEST_F(ToolBoxTest, PerfumeScentsAtEveryReleaseWhereverItWent) {
    particles("particles/xshui.plist");
    auto tool = benchTool();
    std::vector<std::string> calls;
    // No layer and no targets are given: for this routine the release itself is the treatment.
    ToolBox::performPerfume({.tool = tool,
                             .beganImg = "held.png",
                             .endedImg = "after.png",
                             .doneEffect = "smells.mp3",
                             .endCallBack = [&] { calls.push_back("end"); },
                             .doneCallBack = [&] { calls.push_back("done"); }});
    ASSERT_EQ(emitters(tool.get()).size(), 1u);
    ParticleSystem* mist = emitters(tool.get())[0];
    EXPECT_EQ(mist->getPosition(), (Vec2{-22, 223}));
    EXPECT_EQ(mist->getLocalZOrder(), 2);
    h.down(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    EXPECT_TRUE(mist->isActive());
    EXPECT_TRUE(tool->resetEmitterActionHandle) << "restarted every 1.2 s while held";
    // Long enough for the restarts at 1.2 and 2.4 s; unlike the spray's, they make no sound.
    h.advance(2.5f);
    EXPECT_EQ(played("sfx/tool/hair.mp3"), 0);
    h.up(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_FALSE(mist->isActive());
    // The done hook runs before the end hook, within the same lift.
    EXPECT_EQ(calls, (std::vector<std::string>{"done", "end"}));
    EXPECT_EQ(played("smells.mp3"), 1);
    h.advance(0.25f);
    h.down(tool->getPosition());
    h.up(tool->getPosition());
    // A second release plays the effect again, so nothing marks the perfume as used up.
    EXPECT_EQ(played("smells.mp3"), 2);
}

}  // namespace
}  // namespace toolbox_test
