// The scratch routines: shower, towel, dark circles, freckles, soap for dirt, soap.
#include <cstdlib>

#include "tests/game/ToolBoxFixture.h"

namespace toolbox_test {
namespace {

// The numbers start at 1, so names("water", 9) gives water1.png to water9.png; in a sheet built
// from them, cell k holds the frame with number k, which is also what cellShown returns.
std::vector<std::string> names(const std::string& stem, int count) {
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) out.push_back(stem + std::to_string(k) + ".png");
    return out;
}

// Shared by the scratch tests. They judge a routine from outside: by the share it logs at a
// release, the sounds played, the tool's picture and the pixels left in the layers.
class ToolBoxScratchTest : public ToolBoxTest {
protected:
    // The shares logged with `suffix` ("" for the plain line), in order.
    std::vector<float> shares(const std::string& suffix = "") const {
        // The match is on the end of the line, so the plain tail does not pick up lines that carry
        // a suffix. A layer logged as "1" is found by shares("1") and not by shares().
        const std::string tail = " transparent of mask layer" + suffix;
        std::vector<float> out;
        for (const auto& line : h.logs())
            if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                out.push_back(std::strtof(line.c_str(), nullptr));
        // strtof reads the number at the front of the line and stops at the first character that
        // does not belong to it, so the rest of the line needs no cutting.
        return out;
    }
    // Moves over a square, row by row, with the tool already held.
    void sweep(Vec2 corner, float size) {
        // Rows lie 6 apart while the brush picture is 16 x 16, so neighbouring strokes overlap and
        // leave no gaps. For corner y 100 and size 64 the rows run from 100 to 160; the tool stays
        // held at the end, and the caller must let it go.
        for (float y = corner.y; y <= corner.y + size; y += 6) {
            h.move({corner.x, y});
            h.move({corner.x + size, y});
        }
    }
    // Picks the tool up and lets go without moving; then waits out its glide home.
    void tap(ToolLayer* t) {
        h.down(t->getPosition());
        h.up(t->getPosition());
        // Without this wait a following pick-up could catch the tool while it is still gliding,
        // and its position would not be the one on the stand.
        h.advance(0.25f);
    }
    // What a towel would leave: the canvas cleared.
    static void wipe(ScratchLayer* layer) {
        // This writes straight into the canvas pixels, past any brush or tool, so the canvas has
        // to be marked as changed by hand.
        auto* canvas = layer->renderTexture.get();
        std::fill(canvas->pixels(), canvas->pixels() + canvas->width() * canvas->height(), 0u);
        canvas->markDirty();
    }
};

// --- shower -----------------------------------------------------------------------------------

class ToolBoxShowerTest : public ToolBoxScratchTest {
protected:
    // `bubblesOn`: the bubbles are a whole picture to rinse off; otherwise none were ever painted.
    void build(bool bubblesOn) {
        // The sheet and the emitter description are written before performShower runs, so that the
        // files are there when the routine sets up its animation and its spray.
        sheet("116/spa/water.plist", "116/spa/water.png", names("water", 9));
        particles("particles/shower.plist");
        soap = scratchLayer("soap.png", bubblesOn, 1, {100, 100});
        water = scratchLayer("water.png", true, 2, {300, 100});
        // Centred on the drops: their 64 x 64 layer starts at (300, 100), so its middle is (332,
        // 132). It starts hidden, because the routine itself has to show it.
        waterAnimate = modelLayer("waterAnimate.png", 64, 64, {332, 132}, false);
        tool = benchTool();
        // Designated initialisers must follow the order in which the fields are declared, so a new
        // field has to be put in at its place. The callbacks hold `this` and count in the fixture,
        // which outlives the tool's use in the test.
        ToolBox::performShower({.tool = tool,
                                .brush = brush,
                                .soapLayer = soap,
                                .waterLayer = water,
                                .waterAnimateLayer = waterAnimate,
                                .beganImg = "held.png",
                                .endedImg = "after.png",
                                .doneEffect = "cool.mp3",
                                .beganCallBack = [this] { ++began; },
                                .endCallBack = [this] { ++ended; }});
    }
    Ptr<ScratchLayer> soap, water;
    Ptr<SpriteLayer> waterAnimate;
    Ptr<ToolLayer> tool;
    int began = 0, ended = 0;
};

// Follows one full rinse: pick-up, sweep over the bubbles, release, then the drip animation up to
// the moment the drops return.
TEST_F(ToolBoxShowerTest, RinsingTheBubblesOffPlaysTheDripAndBringsTheDropsBackWhole) {
    build(true);
    wipe(water.get());  // the towel had taken the drops off
    ASSERT_EQ(emitters(tool.get()).size(), 1u);
    // A plain pointer is enough here, since the emitter is a child of the tool and the fixture
    // holds the tool for the whole test.
    ParticleSystem* spray = emitters(tool.get())[0];
    EXPECT_EQ(spray->getPosition(), (Vec2{79, 949}));
    EXPECT_EQ(spray->getLocalZOrder(), 0) << "one below the tool's own z on its stand";

    h.down(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    EXPECT_EQ(began, 1);
    EXPECT_FALSE(water->isVisible()) << "picking the shower up hides the drops";
    EXPECT_TRUE(looping("sfx/tool/power.mp3"));
    EXPECT_TRUE(spray->isActive());
    // The sweep covers only the bubbles, which span 100 to 164 both ways. The drops start at x 300
    // and are not touched by it.
    sweep({100, 100}, 64);
    h.up({164, 164});

    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(looping("sfx/tool/power.mp3"));
    EXPECT_FALSE(spray->isActive());
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_GE(shares()[0], 0.9f);
    EXPECT_EQ(played("cool.mp3"), 1);
    EXPECT_TRUE(waterAnimate->isVisible());

    // At 0.12 s two frames of 0.05 s have passed and the third is showing. All nine take 0.45 s,
    // which is why the next two steps stop at 0.42 s and 0.47 s, just before and just after the
    // end.
    h.step(0.12f);
    EXPECT_EQ(cellShown(waterAnimate->getSprite()), 3) << "nine frames of 0.05 s";
    h.step(0.3f);
    EXPECT_FALSE(water->isVisible()) << "0.42 s: the drops are not back yet";
    h.step(0.05f);
    EXPECT_TRUE(water->isVisible());
    EXPECT_FALSE(waterAnimate->isVisible());
    // The drops were wiped at the start, so a share of 0 shows that the layer was refilled and not
    // merely made visible again.
    EXPECT_FLOAT_EQ(water->getPercentageTransparent(), 0.0f) << "the whole drops picture is back";
    EXPECT_EQ(cellShown(waterAnimate->getSprite()), 9) << "the last frame stays";
}

// A layer that starts without its picture counts as wholly transparent, so the share is 1.0 before
// the tool has touched anything.
TEST_F(ToolBoxShowerTest, AReleaseWithNoBubblesEverPaintedCompletesAtOnceAndEveryTimeAfter) {
    build(false);
    tap(tool.get());
    EXPECT_EQ(shares(), (std::vector<float>{1.0f}));
    EXPECT_EQ(played("cool.mp3"), 1);
    // Together with the 0.25 s inside tap this makes 0.75 s, well past the 0.45 s reveal, so the
    // second tap starts from a finished one.
    h.advance(0.5f);
    EXPECT_TRUE(water->isVisible());
    tap(tool.get());
    EXPECT_EQ(played("cool.mp3"), 2) << "every release at 0.9 or more completes again";
}

// Counted from the first release, the second comes at 0.3 s and moves the reveal from 0.45 s to
// 0.75 s. The checks fall at 0.55 s, where only a reveal left over from the first could have
// fired, and at 0.8 s.
TEST_F(ToolBoxShowerTest, ASecondCompletionWithinTheRevealCancelsTheFirst) {
    build(false);
    h.down(tool->getPosition());
    h.up(tool->getPosition());
    h.advance(0.3f);
    h.down(tool->getPosition());
    h.up(tool->getPosition());
    EXPECT_EQ(played("cool.mp3"), 2);
    h.advance(0.25f);
    EXPECT_FALSE(water->isVisible()) << "the first reveal, due at 0.45 s, was cancelled";
    EXPECT_TRUE(waterAnimate->isVisible());
    h.advance(0.25f);
    EXPECT_TRUE(water->isVisible()) << "0.45 s after the second";
    EXPECT_FALSE(waterAnimate->isVisible());
}

// Picking the tool up hides the drops, and only a completion shows them again. The bubbles are
// untouched here, so the share is 0 and even a full second of waiting changes nothing.
TEST_F(ToolBoxShowerTest, WithoutACompletionTheDropsStayHidden) {
    build(true);
    tap(tool.get());
    EXPECT_EQ(shares(), (std::vector<float>{0.0f}));
    EXPECT_EQ(played("cool.mp3"), 0);
    h.advance(1.0f);
    EXPECT_FALSE(water->isVisible());
    EXPECT_FALSE(waterAnimate->isVisible());
}

// --- towel ------------------------------------------------------------------------------------

TEST_F(ToolBoxScratchTest, TowelPlaysItsVoiceAtEveryReleaseThatFindsTheDropsGone) {
    auto water = scratchLayer("water.png", true, 2, {100, 100});
    auto tool = benchTool();
    int began = 0, ended = 0;
    ToolBox::performTowel({.tool = tool,
                           .brush = brush,
                           .waterLayer = water,
                           .beganImg = "held.png",
                           .endedImg = "after.png",
                           .doneEffect = "fresh.mp3",
                           .beganCallBack = [&] { ++began; },
                           .endCallBack = [&] { ++ended; }});
    h.down(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    sweep({100, 100}, 64);
    h.up({164, 164});
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_EQ(played("fresh.mp3"), 1);
    // Lets the tool get home first, because tap presses where the tool stands at that moment.
    h.advance(0.25f);
    tap(tool.get());
    EXPECT_EQ(played("fresh.mp3"), 2);
    // Puts the whole picture back, so the next release measures a share below the threshold. The
    // callbacks and the log line still come, as the counts of three below show.
    water->reset();
    tap(tool.get());
    EXPECT_EQ(played("fresh.mp3"), 2) << "drops back: no voice";
    EXPECT_EQ(began, 3);
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(shares().size(), 3u);
}

// --- dark circles -----------------------------------------------------------------------------

TEST_F(ToolBoxScratchTest, DarkCirclesCompleteWhenTheSecondIsClearedOnceTheFirstHasBeen) {
    // The circles span x 100 to 164 and 300 to 364, so a stroke over one leaves the other as it
    // was.
    auto circle1 = scratchLayer("eye1.png", true, 1, {100, 100});
    auto circle2 = scratchLayer("eye2.png", true, 2, {300, 100});
    auto tool = benchTool();
    int began = 0, ended = 0;
    ToolBox::performBlackEye({.tool = tool,
                              .brush = brush,
                              .blackEyeLayer1 = circle1,
                              .blackEyeLayer2 = circle2,
                              .beganEffect = "surprise.mp3",
                              .doneEffect = "wow.mp3",
                              .beganCallBack = [&] { ++began; },
                              .endCallBack = [&] { ++ended; }});
    auto strokeOver = [&](Vec2 corner) {
        h.down(tool->getPosition());
        sweep(corner, 64);
        h.up(corner);
        h.advance(0.25f);
    };
    // The second circle is cleared first on purpose: its share already passes, but the mark finsh1
    // is not set yet, so nothing completes.
    strokeOver({300, 100});
    EXPECT_EQ(played("wow.mp3"), 0) << "the second alone does not count";
    EXPECT_FALSE(game::marks(tool.get()).finsh1);
    strokeOver({100, 100});
    EXPECT_TRUE(game::marks(tool.get()).finsh1);
    EXPECT_EQ(played("wow.mp3"), 1) << "the first is measured first, so this release completes";
    // From here on the mark, not the first circle's present share, decides. With the first circle
    // whole again a tap still completes, while resetting the second circle stops it.
    circle1->reset();
    tap(tool.get());
    EXPECT_EQ(played("wow.mp3"), 2) << "the first counts for good";
    circle2->reset();
    tap(tool.get());
    EXPECT_EQ(played("wow.mp3"), 2);
    // Two strokes and two taps make four pick-ups, and each plays the opening voice, whether or
    // not its release completes.
    EXPECT_EQ(played("surprise.mp3"), 4);
    EXPECT_EQ(began, 4);
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(shares("1").size(), 4u);
    EXPECT_EQ(shares("2").size(), 4u);
    EXPECT_TRUE(shares().empty()) << "each circle logs under its own name";
}

// With both circles in the same place one sweep clears both. The release sets the mark for the
// first and then finds the second clear, so no further release is needed. The callbacks and the
// opening voice are left out and keep their defaults.
TEST_F(ToolBoxScratchTest, DarkCirclesBothClearedInOneStrokeCompleteAtThatRelease) {
    auto circle1 = scratchLayer("eye1.png", true, 1, {100, 100});
    auto circle2 = scratchLayer("eye2.png", true, 2, {100, 100});  // one over the other
    auto tool = benchTool();
    ToolBox::performBlackEye({.tool = tool, .brush = brush, .blackEyeLayer1 = circle1, .blackEyeLayer2 = circle2,
                              .doneEffect = "wow.mp3"});
    h.down(tool->getPosition());
    sweep({100, 100}, 64);
    h.up({100, 100});
    EXPECT_EQ(played("wow.mp3"), 1);
}

// --- freckles ---------------------------------------------------------------------------------

TEST_F(ToolBoxScratchTest, LaserErasesTheFrecklesSmokesWhileHeldAndNeverCompletes) {
    // The freckles end up more than nine tenths erased and a closing voice is given, so its
    // silence shows that this routine does not act on the share it logs.
    auto speck = scratchLayer("speck.png", true, 1, {100, 100});
    auto tool = benchTool();
    int began = 0, ended = 0;
    ToolBox::performSpeck({.tool = tool,
                           .brush = brush,
                           .speckLayer = speck,
                           .beganImg = "held.png",
                           .endedImg = "after.png",
                           .beganEffect = "woops.mp3",
                           .doneEffect = "never.mp3",
                           .beganCallBack = [&] { ++began; },
                           .endCallBack = [&] { ++ended; }});
    ASSERT_EQ(emitters(tool.get()).size(), 1u);
    ParticleSystem* smoke = emitters(tool.get())[0];
    EXPECT_EQ(smoke->getPosition(), (Vec2{-30, 230}));
    EXPECT_EQ(smoke->getLocalZOrder(), 0);
    h.down(tool->getPosition());
    EXPECT_TRUE(shows(tool.get(), "held.png"));
    EXPECT_EQ(played("woops.mp3"), 1);
    EXPECT_TRUE(tool->resetEmitterActionHandle) << "restarted every 1.2 s while held";
    sweep({100, 100}, 64);
    // Long enough for two restarts of the smoke, due at 1.2 s and 2.4 s.
    h.advance(2.5f);
    EXPECT_EQ(played("sfx/tool/hair.mp3"), 0) << "the smoke restarts silently";
    h.up({164, 164});
    // The handle must be empty after the release, or the repeating restart would go on with the
    // tool back on its stand.
    EXPECT_FALSE(tool->resetEmitterActionHandle);
    EXPECT_TRUE(shows(tool.get(), "after.png"));
    EXPECT_GE(speck->getPercentageTransparent(), 0.9f);
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(played("never.mp3"), 0);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}

// --- soap -------------------------------------------------------------------------------------

TEST_F(ToolBoxScratchTest, SoapForDirtTurnsDirtIntoBubblesWithOnePainter) {
    // The two layers cover the same square but start as opposites: the dirt is whole and the
    // bubbles are empty. One sweep therefore has to erase the one and paint the other.
    auto dirt = scratchLayer("dirt.png", true, 1, {100, 100});
    auto soap = scratchLayer("bubbles.png", false, 2, {100, 100});
    auto tool = benchTool();
    int began = 0, ended = 0;
    ToolBox::performSoapForDirt({.tool = tool,
                                 .brush = brush,
                                 .soapLayer = soap,
                                 .dirtLayer = dirt,
                                 .beganEffect = "bubbles.mp3",
                                 .beganCallBack = [&] { ++began; },
                                 .endCallBack = [&] { ++ended; }});
    h.down(tool->getPosition());
    EXPECT_EQ(played("bubbles.mp3"), 1);
    // The painter exists only between pick-up and release; it is checked again after the release,
    // when it must be gone.
    ASSERT_TRUE(tool->scribblePainter);
    sweep({100, 100}, 64);
    h.up({164, 164});
    EXPECT_FALSE(tool->scribblePainter);
    EXPECT_GE(dirt->getPercentageTransparent(), 0.9f);
    EXPECT_LE(soap->getPercentageTransparent(), 0.1f);
    // Both lines end in the plain text without a suffix, so shares() finds the two of them for a
    // single release.
    EXPECT_EQ(shares().size(), 2u) << "both layers logged";
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}

// The first half holds the tool through the whole fade of the shampoo; the second half repeats the
// stroke with the shampoo already hidden.
TEST_F(ToolBoxScratchTest, SoapLathersOnlyWhileTheShampooShowsAndTakesTheShampooAway) {
    auto shampoo = modelLayer("shampoo.png", 100, 100, {200, 400});
    // Same square as the shampoo: 100 x 100 centred at (200, 400) has its corner at (150, 350).
    auto soap = scratchLayer("bubbles.png", false, 2, {150, 350}, 100);
    auto tool = benchTool();
    int ended = 0;
    ToolBox::performSoap({.tool = tool,
                          .brush = brush,
                          .soapLayer = soap,
                          .shampooLayer = shampoo,
                          .beganEffect = "bubbles.mp3",
                          .endCallBack = [&] { ++ended; }});
    h.down(tool->getPosition());
    EXPECT_EQ(played("bubbles.mp3"), 1);
    moveTo({200, 400});
    EXPECT_TRUE(game::marks(shampoo.get()).isDrop2);
    // Only the lower left quarter is lathered, which leaves clear canvas for the later check that
    // painting has stopped.
    sweep({150, 350}, 50);
    const float lathered = soap->getPercentageTransparent();
    EXPECT_LT(lathered, 0.9f) << "bubbles painted while the shampoo fades";
    h.advance(1.25f);
    // Half of the 2.5 s fade has passed, so the opacity is near 255 / 2, about 128; the tolerance
    // allows for frame steps.
    EXPECT_NEAR(shampoo->getSprite()->getOpacity(), 128, 8);
    h.advance(1.3f);
    EXPECT_FALSE(shampoo->isVisible()) << "faded out in 2.5 s, then hidden";
    // This is the upper left quarter, still mostly without bubbles. Painting there would lower the
    // transparent share, so an equal share means that nothing was drawn.
    sweep({150, 400}, 50);
    EXPECT_FLOAT_EQ(soap->getPercentageTransparent(), lathered) << "no shampoo, no bubbles";
    h.up({200, 400});
    EXPECT_FALSE(game::marks(shampoo.get()).isDrop2);
    EXPECT_EQ(ended, 1);
    h.advance(0.25f);

    // The shampoo hidden: no voice and no painting, yet a contact still fades the hidden layer.
    shampoo->getSprite()->setOpacity(255);
    // The opacity was set back to 255 by hand, but the layer stays hidden. The play count of 1 is
    // still the one from the first pick-up.
    h.down(tool->getPosition());
    EXPECT_EQ(played("bubbles.mp3"), 1);
    moveTo({200, 400});
    sweep({150, 350}, 100);
    EXPECT_TRUE(game::marks(shampoo.get()).isDrop2);
    h.advance(1.0f);
    // After 1 s of a 2.5 s fade about 255 x 0.6 = 153 is left, clearly below 200.
    EXPECT_LT(shampoo->getSprite()->getOpacity(), 200);
    h.up({200, 400});
    EXPECT_FLOAT_EQ(soap->getPercentageTransparent(), lathered);
    // One line for each of the two releases, so the share is logged even when the shampoo is
    // hidden.
    EXPECT_EQ(shares().size(), 2u);
}

// --- completion threshold ---------------------------------------------------------------------

enum class Routine { Shower, Towel, DarkCircles };

// One row of the threshold table. share2 is read only by the dark circles routine, so the other
// rows give 0 for it.
struct ThresholdCase {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits
    // and underscores only.
    const char* name;
    Routine routine;
    float share;   // of the erased layer (of the first dark circle)
    float share2;  // of the second dark circle
    bool completes;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct. It makes
// failures show the case's name instead of its raw bytes.
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class ScratchCompletion : public ToolBoxScratchTest, public ::testing::WithParamInterface<ThresholdCase> {
protected:
    // A 100 x 100 layer of which the given share has been erased already.
    Ptr<ScratchLayer> erased(const std::string& picture, int tag, Vec2 corner, float share) {
        // The picture is fully opaque, so only the pixels cleared below count as transparent.
        auto layer = scratchLayer(picture, true, tag, corner, 100);
        auto* canvas = layer->renderTexture.get();
        // A layer of 100 x 100 has 10000 pixels, so 0.89 clears 8900 of them. Adding 0.5 rounds to
        // the nearest whole number; a float product slightly under 9000 would otherwise be cut to
        // 8999 and miss the threshold.
        std::fill(canvas->pixels(), canvas->pixels() + static_cast<int>(share * 10000 + 0.5f), 0u);
        canvas->markDirty();
        return layer;
    }
};

// A release completes when the erased share is 0.9 or more.
TEST_P(ScratchCompletion, AtNineTenthsErased) {
    const auto& c = GetParam();
    auto tool = benchTool();
    switch (c.routine) {
        case Routine::Shower:
            // Only the shower plays frames from a sheet, so the other routines need no file
            // written here.
            sheet("116/spa/water.plist", "116/spa/water.png", names("water", 9));
            ToolBox::performShower({.tool = tool,
                                    .brush = brush,
                                    .soapLayer = erased("soap.png", 1, {100, 100}, c.share),
                                    .waterLayer = scratchLayer("water.png", true, 2, {300, 100}),
                                    .waterAnimateLayer = modelLayer("waterAnimate.png", 64, 64, {332, 132}, false),
                                    .beganImg = "held.png",
                                    .endedImg = "after.png",
                                    .doneEffect = "done.mp3"});
            break;
        case Routine::Towel:
            ToolBox::performTowel({.tool = tool,
                                   .brush = brush,
                                   .waterLayer = erased("water.png", 2, {100, 100}, c.share),
                                   .beganImg = "held.png",
                                   .endedImg = "after.png",
                                   .doneEffect = "done.mp3"});
            break;
        case Routine::DarkCircles:
            ToolBox::performBlackEye({.tool = tool,
                                      .brush = brush,
                                      .blackEyeLayer1 = erased("eye1.png", 1, {100, 100}, c.share),
                                      .blackEyeLayer2 = erased("eye2.png", 2, {300, 100}, c.share2),
                                      .doneEffect = "done.mp3"});
            break;
    }
    tap(tool.get());  // a release without a move: the shares stay as they are
    // The count must be exactly 1 or 0, so a voice played twice for one release fails too.
    EXPECT_EQ(played("done.mp3"), c.completes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, ScratchCompletion,
    ::testing::Values(ThresholdCase{"ShowerAt089", Routine::Shower, 0.89f, 0, false},
                      ThresholdCase{"ShowerAt090", Routine::Shower, 0.90f, 0, true},
                      ThresholdCase{"ShowerAt091", Routine::Shower, 0.91f, 0, true},
                      ThresholdCase{"TowelAt089", Routine::Towel, 0.89f, 0, false},
                      ThresholdCase{"TowelAt091", Routine::Towel, 0.91f, 0, true},
                      ThresholdCase{"DarkCirclesBothAt091", Routine::DarkCircles, 0.91f, 0.91f, true},
                      ThresholdCase{"DarkCirclesFirstAt089", Routine::DarkCircles, 0.89f, 0.91f, false},
                      ThresholdCase{"DarkCirclesSecondAt089", Routine::DarkCircles, 0.91f, 0.89f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace toolbox_test
