// The single-target routines: blower, comb, tonic water, ice pack, shampoo, nose strip, bath cap.
#include "tests/game/ToolBoxFixture.h"

namespace toolbox_test {
namespace {

using game::marks;

// --- blower and comb --------------------------------------------------------------------------

class ToolBoxHairTest : public ToolBoxTest {
protected:
    // Runs the base set-up first, because the layers built here hang on its model. The 3 in
    // characterId is also the folder in both picture paths: the cases expect 1-3 on the hair after
    // the blower and 1-4 after the comb.
    void SetUp() override {
        ToolBoxTest::SetUp();
        G::characterId = 3;
        test::picture("114/model/3/1-3.png", 300, 300, kOpaque);
        test::picture("114/model/3/1-4.png", 300, 300, kOpaque);
        particles("particles/blower.plist");
        hair = modelLayer("hair.png", 300, 300, {320, 500});
        // A second layer with the hair's picture at the hair's position, hidden until a cross-fade
        // needs the old look on top of the new one.
        overlay = SpriteLayer::create("hair.png");
        overlay->setPosition(hair->getPosition());
        overlay->setVisible(false);
        model->addChild(overlay, 2);
        water = scratchLayer("water.png", true, 5, {100, 100});
    }
    // Puts a tool on the bench and hands it to the blower routine. The counters are captured by
    // reference, so they must outlive every touch sent to the tool.
    Ptr<ToolLayer> blower(int& done, int& ended) {
        auto t = benchTool({500, 1000});
        ToolBox::performBlower({.tool = t,
                                .waterLayer = water,
                                .hairLayer = hair,
                                .hairAnimateLayer = overlay,
                                .beganImg = "held.png",
                                .endedImg = "after.png",
                                .beganEffect = "hot.mp3",
                                .endCallBack = [&ended] { ++ended; },
                                .doneCallBack = [&done] { ++done; }});
        return t;
    }
    // Works on the same hair, overlay and water as blower(), but its sound comes with the change
    // of hair instead of at touch-down. The bench spot is 400 to the left, so both tools can stand
    // there in one case.
    Ptr<ToolLayer> comb(int& done) {
        auto t = benchTool({100, 1000});
        ToolBox::performComb({.tool = t,
                              .waterLayer = water,
                              .hairLayer = hair,
                              .hairAnimateLayer = overlay,
                              .beganImg = "held.png",
                              .endedImg = "after.png",
                              .doneEffect = "neat.mp3",
                              .doneCallBack = [&done] { ++done; }});
        return t;
    }
    Ptr<SpriteLayer> hair, overlay;
    Ptr<ScratchLayer> water;
};

TEST_F(ToolBoxHairTest, BlowerCrossFadesTheHairOncePerStrokeWellInsideTheHair) {
    int done = 0, ended = 0;
    auto tool = blower(done, ended);
    ASSERT_EQ(emitters(tool.get()).size(), 1u);
    ParticleSystem* air = emitters(tool.get())[0];
    EXPECT_EQ(air->getPosition(), (Vec2{18, 214}));
    EXPECT_EQ(air->getLocalZOrder(), 2) << "one above the tool's own z";

    h.down(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    EXPECT_FALSE(water->isVisible());
    EXPECT_EQ(played("hot.mp3"), 1);
    EXPECT_TRUE(looping("sfx/tool/blower.mp3"));
    EXPECT_TRUE(air->isActive());
    // The hair is 300 wide around x 320, so it spans 170..470. Taking 100 off each side leaves
    // 270..370, so x 220 is over the picture yet outside the box that counts.
    moveTo({220, 500});  // 50 inside the hair's edge: the box is shrunk by 100
    EXPECT_EQ(done, 0);
    moveTo({270, 500});  // exactly on the shrunk box's border
    EXPECT_EQ(done, 1);
    // Two marks with different lifetimes: isDrop3 on the hair lasts until the release and limits a
    // stroke to one change, while animateLock on the overlay lasts until the cross-fade is over.
    EXPECT_TRUE(marks(hair.get()).isDrop3);
    EXPECT_TRUE(marks(overlay.get()).animateLock);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(showsPicture(overlay.get(), "hair.png")) << "the old hair on top";
    EXPECT_TRUE(showsPicture(hair.get(), "114/model/3/1-3.png"));
    EXPECT_TRUE(hair->isVisible());
    // The new picture starts at 180, not at 0, so it is already mostly opaque beneath the old one.
    EXPECT_EQ(hair->getSprite()->getOpacity(), 180);
    moveTo({320, 500});
    EXPECT_EQ(done, 1) << "once per stroke";

    h.advance(1.0f);
    // Halfway through its 2 s the new picture has gone from 180 to 217.5, half of the 75 it has to
    // gain. The overlay fades more slowly and is still visible when the hair reaches 255.
    EXPECT_NEAR(hair->getSprite()->getOpacity(), 218, 3);
    EXPECT_NEAR(overlay->getSprite()->getOpacity(), 157, 3);
    h.advance(1.0f);
    EXPECT_EQ(hair->getSprite()->getOpacity(), 255);
    EXPECT_TRUE(overlay->isVisible());
    h.advance(0.55f);
    // By 2.55 s the overlay has finished. It is hidden, unlocked, back at full opacity and carries
    // the hair's new picture, so the next cross-fade can start from what is really on show.
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(marks(overlay.get()).animateLock);
    EXPECT_TRUE(showsPicture(overlay.get(), "114/model/3/1-3.png")) << "ready for the next change";
    EXPECT_EQ(overlay->getSprite()->getOpacity(), 255);

    h.up({320, 500});
    EXPECT_FALSE(marks(hair.get()).isDrop3);
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(looping("sfx/tool/blower.mp3"));
    EXPECT_FALSE(air->isActive());
    h.advance(0.25f);
    // The lock went with the end of the fade and isDrop3 with the release, so this stroke counts
    // although the hair already shows the blower's picture.
    stroke(tool.get(), {{320, 500}});
    EXPECT_EQ(done, 2) << "every new stroke changes the hair again";
}

// Both tools are given the same overlay, and the lock sits on that overlay. A fade started by one
// tool therefore holds off the other as well.
TEST_F(ToolBoxHairTest, ACrossFadeOfEitherBlocksBothAndTheLastChangeDecidesThePicture) {
    int blown = 0, combed = 0, ended = 0;
    auto dryer = blower(blown, ended);
    auto brush2 = comb(combed);
    EXPECT_TRUE(emitters(brush2.get()).empty());

    h.down(brush2->getPosition());
    EXPECT_TRUE(looping("sfx/tool/hair.mp3"));
    EXPECT_FALSE(water->isVisible());
    moveTo({320, 500});
    h.up({320, 500});
    EXPECT_FALSE(looping("sfx/tool/hair.mp3"));
    EXPECT_EQ(combed, 1);
    EXPECT_EQ(played("neat.mp3"), 1);
    EXPECT_TRUE(showsPicture(hair.get(), "114/model/3/1-4.png")) << "straight from the first picture";

    h.advance(1.0f);
    h.down(dryer->getPosition());
    moveTo({320, 500});
    EXPECT_EQ(blown, 0) << "the comb's cross-fade is still running";
    // A refused contact must leave the mark alone. Were it set here, the stroke would have used up
    // its one change and the later move could not count.
    EXPECT_FALSE(marks(hair.get()).isDrop3) << "and no mark is set";
    // With the 1 s before the blower was picked up this makes 2.6 s since the comb's contact, just
    // past the 2.55 s by which a cross-fade is over.
    h.advance(1.6f);
    moveTo({320, 500});
    EXPECT_EQ(blown, 1) << "later in the same stroke it counts";
    EXPECT_TRUE(showsPicture(hair.get(), "114/model/3/1-3.png"));
    h.up({320, 500});
    h.advance(2.6f);
    stroke(brush2.get(), {{320, 500}});
    EXPECT_EQ(played("neat.mp3"), 2) << "the comb's voice comes with every cross-fade";
    EXPECT_TRUE(showsPicture(hair.get(), "114/model/3/1-4.png"));
}

// Hair 150 wide around x 320 spans 245..395. Taking 100 off each side puts the left edge at 345
// and the right one at 295, so no x lies between them. The height of 300 still leaves y 400..600,
// so it is the width that rules out these points.
TEST_F(ToolBoxHairTest, HairSmallerThanTheShrinkNeverRegisters) {
    test::picture("small.png", 150, 300, kOpaque);
    auto small = modelLayer("small.png", 150, 300, {320, 500});
    int done = 0, ended = 0;
    auto tool = benchTool();
    ToolBox::performBlower({.tool = tool, .hairLayer = small, .hairAnimateLayer = overlay,
                            .endCallBack = [&] { ++ended; }, .doneCallBack = [&] { ++done; }});
    stroke(tool.get(), {{300, 500}, {320, 500}, {340, 500}, {320, 400}});
    EXPECT_EQ(done, 0);
    EXPECT_EQ(ended, 1);
}

// --- tonic water and ice pack -----------------------------------------------------------------

struct PatchCase {
    const char* name;
    // The routine under test, held as a plain function pointer so that one test body can drive
    // both tools.
    void (*perform)(const ToolBoxData&);
    // Whether contact makes the tool show animateImg for a moment. Without it the tool keeps the
    // held picture, even though the test passes animateImg in both cases.
    bool flash;
};

class ToolBoxPatchTest : public ToolBoxTest, public ::testing::WithParamInterface<PatchCase> {};

TEST_P(ToolBoxPatchTest, TheFirstContactEverFadesThePatchAway) {
    const PatchCase& c = GetParam();
    auto bald = modelLayer("bald.png", 60, 60, {200, 400});
    int ended = 0;
    // The tool stands over the patch: touching down there is no contact until a move.
    auto tool = benchTool({200, 400});
    c.perform({.tool = tool,
               .baldLayer = bald,
               .beganImg = "held.png",
               .endedImg = "after.png",
               .animateImg = "flash.png",
               .doneEffect = "perfect.mp3",
               .endCallBack = [&] { ++ended; }});
    h.down({200, 400});
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    EXPECT_EQ(played("perfect.mp3"), 0);
    // A move to the very same point is enough: contact is tested when a move arrives, not when the
    // position changes.
    h.move({200, 400});
    EXPECT_EQ(played("perfect.mp3"), 1);
    EXPECT_TRUE(marks(bald.get()).isDrop);
    EXPECT_TRUE(shows(tool.get(), c.flash ? "flash.png" : "held.png"));
    h.advance(0.1f);
    EXPECT_TRUE(shows(tool.get(), c.flash ? "flash.png" : "held.png"));
    h.advance(0.15f);
    EXPECT_TRUE(shows(tool.get(), "held.png")) << "the flash lasts 0.2 s";
    // This brings the time since contact to 1 s, half of the 2 s fade, hence about 128 of 255. The
    // next step ends at 2.05 s, when the patch must be hidden.
    h.advance(0.75f);
    EXPECT_NEAR(bald->getSprite()->getOpacity(), 128, 4);
    EXPECT_TRUE(bald->isVisible());
    h.advance(1.05f);
    EXPECT_FALSE(bald->isVisible());
    h.up({200, 400});
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_EQ(ended, 1);

    // Shown again by hand so the second stroke has something to fade. That it stays visible proves
    // the contact was ignored, while the release still calls back.
    bald->setVisible(true);
    h.advance(0.25f);
    stroke(tool.get(), {{200, 400}, {210, 410}});
    EXPECT_EQ(played("perfect.mp3"), 1) << "never again in this scene";
    EXPECT_TRUE(bald->isVisible());
    EXPECT_EQ(ended, 2);
}

INSTANTIATE_TEST_SUITE_P(Patches, ToolBoxPatchTest,
                         ::testing::Values(PatchCase{"TonicWater", ToolBox::performTonicWater, true},
                                           PatchCase{"IcePacks", ToolBox::performIcePacks, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolBoxTest, ContactCountsOnTheBorderOfTheGrownBoxAndNotBeyond) {
    auto bald = modelLayer("bald.png", 60, 60, {200, 400});  // its box is x 170..230, grown: 150..250
    auto tool = benchTool();
    ToolBox::performIcePacks({.tool = tool, .baldLayer = bald, .doneEffect = "amazing.mp3"});
    h.down(tool->getPosition());
    moveTo({149.5f, 400});
    EXPECT_EQ(played("amazing.mp3"), 0);
    moveTo({150, 400});
    EXPECT_EQ(played("amazing.mp3"), 1);
    h.up({150, 400});
}

TEST_F(ToolBoxTest, TonicWaterReleasedDuringItsFlashIsLeftShowingTheHeldPicture) {
    auto bald = modelLayer("bald.png", 60, 60, {200, 400});
    auto tool = benchTool();
    ToolBox::performTonicWater(
        {.tool = tool, .baldLayer = bald, .beganImg = "held.png", .endedImg = "after.png", .animateImg = "flash.png"});
    h.down(tool->getPosition());
    moveTo({200, 400});
    // No time passes between contact and release, so the whole 0.2 s flash is still pending when
    // the ended picture is set.
    h.up({200, 400});
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    h.advance(0.25f);
    EXPECT_TRUE(shows(tool.get(), "held.png")) << "the flash's last step comes after the release";
}

// --- shampoo ----------------------------------------------------------------------------------

TEST_F(ToolBoxTest, ShampooFadesInAfreshAtEachStrokesFirstContactUntilDone) {
    auto shampoo = modelLayer("shampoo.png", 100, 100, {200, 400}, false);
    auto tool = benchTool();
    int ended = 0;
    ToolBox::performShampoo({.tool = tool,
                             .shampooLayer = shampoo,
                             .beganImg = "held.png",
                             .endedImg = "after.png",
                             .beganEffect = "pleasant.mp3",
                             .endCallBack = [&] { ++ended; }});
    Sprite* picture = shampoo->getSprite();
    h.down(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    EXPECT_EQ(played("pleasant.mp3"), 1);
    moveTo({200, 400});
    EXPECT_TRUE(shampoo->isVisible()) << "a hidden target is still touched";
    EXPECT_EQ(picture->getOpacity(), 0);
    h.advance(1.0f);
    EXPECT_NEAR(picture->getOpacity(), 128, 4);
    moveTo({210, 400});
    // 2.05 s after the first contact. Had the move at 1 s restarted the fade, the opacity would be
    // near 134 here instead of 255.
    h.advance(1.05f);
    EXPECT_EQ(picture->getOpacity(), 255) << "one fade per stroke";
    h.up({210, 400});
    // The release clears the mark, which is what lets the next stroke fade the shampoo in again.
    EXPECT_FALSE(marks(shampoo.get()).isDrop);
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_EQ(ended, 1);

    h.advance(0.25f);
    h.down(tool->getPosition());
    moveTo({200, 400});
    EXPECT_EQ(picture->getOpacity(), 0) << "the next stroke starts it from nothing again";
    h.up({200, 400});
    // Lets the fade begun in that short stroke run out, so the picture stands at 255 before isDone
    // is set. A stroke that ignored the mark would then show up as a drop to 0.
    h.advance(2.25f);

    marks(shampoo.get()).isDone = true;
    h.down(tool->getPosition());
    moveTo({200, 400});
    EXPECT_EQ(picture->getOpacity(), 255) << "done: nothing happens";
    h.up({200, 400});
}

// --- nose strip -------------------------------------------------------------------------------

TEST_F(ToolBoxTest, NoseStripTakesTheToolPeelsAndGivesItBackAfter3Point2Seconds) {
    std::vector<std::string> frames;
    for (int k = 1; k <= 6; ++k) frames.push_back("nose" + std::to_string(k) + ".png");
    sheet("116/spa/noseBlackheadAnimate/nose.plist", "116/spa/noseBlackheadAnimate/nose.png", frames);
    auto blackheads = modelLayer("blackheads.png", 60, 40, {300, 500});
    auto strip = modelLayer("strip.png", 60, 40, {300, 500}, false);
    auto tool = benchTool();
    const Vec2 home = tool->getPosition();
    int began = 0, ended = 0;
    ToolBox::performNoseBlackhead({.tool = tool,
                                   .noseBlackheadAnimateLayer = strip,
                                   .noseBlackheadLayer = blackheads,
                                   .beganEffect = "eww.mp3",
                                   .doneEffect = "peel.mp3",
                                   .beganCallBack = [&] { ++began; },
                                   .endCallBack = [&] { ++ended; }});
    h.down(home);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(played("eww.mp3"), 1);
    moveTo({300, 500});
    EXPECT_EQ(played("peel.mp3"), 1);
    EXPECT_FALSE(tool->isVisible());
    // With moveOnTouch off the tool no longer follows the finger, and with restoreOnTouchEnded off
    // the release does not send it home. It stays hidden at the contact point until the strip is
    // done.
    EXPECT_FALSE(tool->moveOnTouch);
    EXPECT_FALSE(tool->restoreOnTouchEnded);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(blackheads->isVisible());
    moveTo({100, 100});
    EXPECT_EQ(tool->getPosition(), (Vec2{300, 500})) << "held still";
    h.up({100, 100});
    EXPECT_EQ(ended, 0) << "the release does nothing";
    EXPECT_EQ(tool->getPosition(), (Vec2{300, 500}));

    // Half a second into the frames, which start at 2 s: the third cell runs from 2.4 to 2.6 s.
    h.advance(2.5f);
    EXPECT_EQ(cellShown(strip->getSprite()), 3) << "six frames of 0.2 s from 2 s on";
    // Now 3.1 s, still inside the last frame, as 2 s plus six frames of 0.2 s ends at 3.2 s. The
    // next step goes to 3.25 s.
    h.advance(0.6f);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(ended, 0);
    h.advance(0.15f);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(tool->moveOnTouch);
    EXPECT_EQ(ended, 1) << "called once, when the strip is done";
    h.advance(0.25f);
    EXPECT_EQ(tool->getPosition(), home) << "glides back from where it was left";

    // Gives the second stroke a visible target again. Touch-down still plays its sound, but
    // contact does not start the strip, and the end callback is not called either.
    blackheads->setVisible(true);
    stroke(tool.get(), {{300, 500}});
    EXPECT_EQ(played("peel.mp3"), 1) << "it works once";
    EXPECT_EQ(played("eww.mp3"), 2);
    EXPECT_EQ(ended, 1);
}

// --- bath cap ---------------------------------------------------------------------------------

TEST_F(ToolBoxTest, BathCapRunsItsClockShowAndClearsTheCaughtLice) {
    test::picture("114/spa/clock1.png", 40, 40);
    test::picture("114/spa/clock2.png", 10, 30);
    auto cap = modelLayer("cap.png", 200, 150, {320, 700}, false);
    auto nits = modelLayer("nits.png", 200, 100, {320, 700});
    auto ointment = group("ointment", {{100, 300}, {200, 300}}, 600);
    auto lice = group("lice", {{100, 300}, {200, 300}}, 650);
    // The first sprite of each group is marked as caught and the second is not, so the clean-up at
    // the end can be seen to tell them apart.
    marks(sprites(ointment)[0].get()).isCatch = true;
    marks(sprites(lice)[0].get()).isCatch = true;
    auto tool = benchTool();
    const Vec2 home = tool->getPosition();
    int ended = 0;
    ToolBox::performBathCap({.tool = tool,
                             .bathCapLayer = cap,
                             .liceEggLayer = nits,
                             .parenLayer = model,
                             .ointmentData = ointment,
                             .liceData = lice,
                             .doneEffect = "fantastic.mp3",
                             .endCallBack = [&] { ++ended; }});
    h.down(home);
    moveTo({320, 700});
    EXPECT_TRUE(cap->isVisible());
    EXPECT_TRUE(marks(cap.get()).isDrop);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(tool->moveOnTouch);
    // Unlike with the nose strip, this flag stays on, so the release below runs at once and counts
    // the first end callback while the clock is still to turn.
    EXPECT_TRUE(tool->restoreOnTouchEnded) << "left as it was";
    Node* dial = cap->getChildByTag(998);
    Node* hand = cap->getChildByTag(999);
    ASSERT_TRUE(dial && hand);
    EXPECT_EQ(dial->getPosition(), (Vec2{200, 300}));
    EXPECT_EQ(hand->getAnchorPoint(), (Vec2{0, 1}));
    EXPECT_EQ(dial->getLocalZOrder(), cap->getLocalZOrder() + 1);
    EXPECT_EQ(hand->getLocalZOrder(), cap->getLocalZOrder() + 2);
    h.up({320, 700});
    EXPECT_EQ(ended, 1);

    // The hand rests for the first second, then turns 90 degrees a second: 180 at 3 s and a full
    // turn at 5 s.
    h.advance(1.0f);
    EXPECT_EQ(hand->getRotation(), 0);
    h.advance(2.0f);
    EXPECT_NEAR(hand->getRotation(), 180, 3);
    // At 5.4 s the turn is complete but the cap is still on. The clean-up falls between here and
    // 5.6 s.
    h.advance(2.4f);
    EXPECT_EQ(played("fantastic.mp3"), 0);
    EXPECT_FALSE(tool->isVisible());
    h.advance(0.2f);
    EXPECT_EQ(played("fantastic.mp3"), 1);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(tool->moveOnTouch);
    EXPECT_EQ(ended, 2) << "the cap's own put-down runs the release again";
    EXPECT_FALSE(cap->isVisible());
    EXPECT_FALSE(nits->isVisible());
    // Clearing the mark makes the cap ready for another contact, which the second stroke below
    // relies on.
    EXPECT_FALSE(marks(cap.get()).isDrop);
    EXPECT_FALSE(sprites(ointment)[0]->isVisible());
    EXPECT_FALSE(sprites(lice)[0]->isVisible());
    EXPECT_TRUE(sprites(ointment)[1]->isVisible()) << "only what the cream caught";
    EXPECT_TRUE(sprites(lice)[1]->isVisible());
    h.advance(0.25f);
    EXPECT_EQ(tool->getPosition(), home);

    stroke(tool.get(), {{320, 700}});
    EXPECT_TRUE(cap->isVisible()) << "the cap works again";
    // The dial and hand of the first run are used again instead of a second pair being added, so
    // the hand pointer taken earlier is still the one that turns.
    EXPECT_EQ(cap->getChildren().size(), 3u) << "picture and the one clock";
    h.advance(5.6f);
    EXPECT_NEAR(hand->getRotation(), 720, 1e-3) << "a further full turn";
    // Two more calls in the second run, as in the first: one from the finger's release and one
    // from the cap's own put-down.
    EXPECT_EQ(ended, 4);
}

}  // namespace
}  // namespace toolbox_test
