// A frame kept up to date by drawing only what changed shows what a full drawing shows,
// whatever changed: each kind of change is made to a scene holding every kind of node, and
// the frames after it are compared with full drawings pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "tests/support/DamagedFrame.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Soft-edged stripes: every pixel differs from its neighbours, so a shifted or stale
// picture shows.
Ptr<Texture> pattern(int w, int h, std::uint32_t seed) {
    // Rows are written w texels apart, so this relies on a new texture having no padding. The
    // channel sums wrap at 256: at x = 40 with seed 1 the first channel is 281, stored as 25.
    Ptr<Texture> t = Texture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The outermost ring of texels is half transparent, so it mixes with whatever lies
            // below. A part drawn again without first restoring its background would blend that
            // ring twice and show up in the comparison.
            unsigned char a = static_cast<unsigned char>(x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 128 : 255);
            t->pixels()[y * w + x] = premultiply({static_cast<unsigned char>(x * 7 + seed), static_cast<unsigned char>(y * 5),
                                                  static_cast<unsigned char>((x + y) * 3 + seed * 2), a});
        }
    t->markDirty();
    return t;
}

// Each particle lives half a second, so the spray dies out once it is stopped. The test needs
// that: particles still flying would damage frames that are expected to be empty.
ParticleConfig sparkle() {
    ParticleConfig c;
    c.maxParticles = 30;
    c.lifespan = 0.5f;
    c.angle = 90;
    c.angleVariance = 60;
    c.speed = 120;
    c.startSize = 10;
    c.finishSize = 2;
    c.startColor = {1, 0.8f, 0.3f, 1};
    c.finishColor = {1, 1, 1, 0};
    c.blendFuncSource = 770;
    c.blendFuncDestination = 1;
    return c;
}

// Builds the scene in its constructor and keeps a Ptr to each node that a change acts on. The
// nodes stay alive through these members even when a change takes them out of the scene.
struct Stage {
    Ptr<Scene> scene = Scene::create();
    Ptr<Sprite> a, b, tinted;
    Ptr<Node> group;
    Ptr<Sprite> inGroup;
    Ptr<RenderTexture> canvas;
    Ptr<Label> label;
    Ptr<ScrollView> scroll;
    Ptr<ProgressTimer> bar;
    Ptr<ParticleSystem> spray;

    Stage() {
        scene->addChild(ColorLayer::create({40, 44, 60, 255}));
        a = Sprite::createWithTexture(pattern(60, 40, 1));
        a->setPosition(120, 200);
        scene->addChild(a, 1);
        b = Sprite::createWithTexture(pattern(50, 50, 2));
        b->setPosition(150, 215);
        // The positions of a and b differ by 30 and 15, less than their sizes, so the two overlap.
        // With b partly transparent above a, a change to either one has to redraw the other where
        // they meet, in the right order.
        b->setOpacity(200);
        scene->addChild(b, 2);
        tinted = Sprite::createWithTexture(pattern(40, 40, 3));
        tinted->setPosition(400, 150);
        tinted->setColor({255, 128, 0});
        scene->addChild(tinted, 1);

        // A turned, half-transparent parent whose opacity reaches its children.
        group = Node::create();
        group->setPosition(320, 500);
        group->setRotation(20);
        group->setScale(1.3f);
        group->setOpacity(180);
        scene->addChild(group, 3);
        inGroup = Sprite::createWithTexture(pattern(40, 30, 4));
        group->addChild(inGroup);
        auto second = Sprite::createWithTexture(pattern(30, 30, 5));
        second->setPosition(30, 20);
        // The negative z puts this child before inGroup in the drawing order although it is added
        // later.
        group->addChild(second, -1);

        canvas = RenderTexture::create(64, 64);
        canvas->clear(0.2f, 0.6f, 0.3f, 1);
        canvas->setPosition(500, 700);
        scene->addChild(canvas, 1);

        label = Label::create("Hi", "Arial", 30);
        label->setPosition(100, 900);
        scene->addChild(label, 4);

        scroll = ScrollView::create({120, 80});
        scroll->setPosition(60, 600);
        scroll->getContainer()->setContentSize({300, 80});
        for (int i = 0; i < 5; ++i) {
            // Each cell gets its own seed. The cells stand 60 apart, so with equal pictures a
            // scroll by a multiple of 60 could look right while showing the wrong cells. At x 30
            // to 270 they also run past the 120 wide view, which has to cut them off.
            auto cell = Sprite::createWithTexture(pattern(50, 60, std::uint32_t(10 + i)));
            cell->setPosition(30.0f + 60 * float(i), 40);
            scroll->getContainer()->addChild(cell);
        }
        scene->addChild(scroll, 1);

        bar = ProgressTimer::create(Sprite::createWithTexture(pattern(200, 20, 6)));
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(40);
        bar->setPosition(320, 1000);
        scene->addChild(bar, 1);

        spray = ParticleSystem::createWithConfig(sparkle());
        spray->setPosition(450, 350);
        scene->addChild(spray, 5);
    }
};

// What a change is expected to damage.
enum class Reach { Nothing, Part, Whole };

struct Change {
    const char* name;
    // Receives the harness as well, because a few changes have to step the director themselves
    // before their effect can be seen.
    std::function<void(Stage&, test::Harness&)> apply;
    // Judged on the first update after apply, not on the frames that follow. A change that merely
    // starts an action or a timer is therefore Nothing, although it damages later frames.
    Reach reach;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class FrameCompositorTest : public ::testing::TestWithParam<Change> {
protected:
    // As a fixture member the harness is built before the test body and destroyed after it, so the
    // Stage, a local of the body, lives entirely within its lifetime.
    test::Harness h;
};

// Runs once per entry of kChanges. It draws a baseline, checks that the scene is at rest, applies
// the change, checks how far the damage reaches, and then compares a stretch of later frames. The
// picture check finds too little damage and the reach check finds too much.
TEST_P(FrameCompositorTest, FramesAfterTheChangeMatchFullDrawings) {
    Stage stage;
    h.run(stage.scene);
    for (int i = 0; i < 10; ++i) stage.spray->update(1.0f / 60);
    stage.spray->stopSystem();  // still alive, but only changing while its particles fly
    h.advance(1);
    test::DamagedFrame frame;
    EXPECT_TRUE(frame.update().whole()) << "the first frame is drawn whole";
    // An ASSERT, since later updates draw on top of this frame and comparing them would say
    // nothing if the baseline were already wrong.
    ASSERT_TRUE(frame.matchesFullDrawing());
    EXPECT_TRUE(frame.update().empty()) << "nothing moves before the change";

    GetParam().apply(stage, h);
    const DamageRegion& damage = frame.update();
    // A compositor that redrew everything on each frame would pass all the pixel comparisons; the
    // Nothing and Part cases are what it would fail.
    switch (GetParam().reach) {
        case Reach::Nothing: EXPECT_TRUE(damage.empty()); break;
        case Reach::Part:
            EXPECT_FALSE(damage.empty());
            EXPECT_FALSE(damage.whole());
            break;
        case Reach::Whole: EXPECT_TRUE(damage.whole()); break;
    }
    EXPECT_TRUE(frame.matchesFullDrawing()) << "the frame of the change";
    // What the change set going (actions, timers, a fade) plays out over the next frames.
    for (int i = 0; i < 40; ++i) {
        // Forty steps of 1/30 make about 1.33 seconds, longer than the longest change in the
        // table, the one second move, so each effect is followed past its end. A slower change
        // added to the table needs more steps here.
        h.step(1.0f / 30);
        frame.update();
        // Stops at the first wrong frame: the stale pixels would carry over into the following
        // frames and repeat the same failure.
        ASSERT_TRUE(frame.matchesFullDrawing()) << (i + 1) << " frames after the change";
    }
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
const Change kChanges[] = {
    {"Nothing", [](Stage&, test::Harness&) {}, Reach::Nothing},
    {"SamePositionGivenAgain", [](Stage& s, test::Harness&) { s.a->setPosition(s.a->getPosition()); }, Reach::Nothing},
    {"SpriteMoved", [](Stage& s, test::Harness&) { s.a->setPosition(127, 203); }, Reach::Part},
    {"SpriteTurnedAndScaled", [](Stage& s, test::Harness&) { s.b->setRotation(30); s.b->setScale(1.3f); }, Reach::Part},
    {"SpriteFlipped", [](Stage& s, test::Harness&) { s.a->setFlippedX(true); }, Reach::Part},
    {"ParentMoved", [](Stage& s, test::Harness&) { s.group->setPosition(330, 490); }, Reach::Part},
    {"ParentOpacityCascades", [](Stage& s, test::Harness&) { s.group->setOpacity(90); }, Reach::Part},
    {"Tint", [](Stage& s, test::Harness&) { s.tinted->setColor({0, 255, 0}); }, Reach::Part},
    {"Hidden", [](Stage& s, test::Harness&) { s.b->setVisible(false); }, Reach::Part},
    {"BroughtToFront", [](Stage& s, test::Harness&) { s.a->setLocalZOrder(9); }, Reach::Part},
    {"Removed", [](Stage& s, test::Harness&) { s.b->removeFromParent(); }, Reach::Part},
    {"Added",
     [](Stage& s, test::Harness&) {
         auto n = Sprite::createWithTexture(pattern(30, 30, 7));
         n->setPosition(200, 300);
         s.scene->addChild(n, 1);
     },
     Reach::Part},
    {"MovedToAnotherParent",
     [](Stage& s, test::Harness&) {
         Ptr<Sprite> n = s.inGroup;
         // Out of the group the sprite loses the inherited turn, scale and opacity, and its
         // unchanged position now counts from the scene instead of from (320, 500). Both the old
         // place and the new one have to be redrawn.
         n->removeFromParent(false);
         s.scene->addChild(n, 6);
     },
     Reach::Part},
    {"TextureSwapped", [](Stage& s, test::Harness&) { s.a->setTexture(pattern(60, 40, 9)); }, Reach::Part},
    {"CanvasPainted",
     [](Stage& s, test::Harness&) {
         // Writes columns 10 to 29 of row 10 straight into the pixel memory, stepping rows by the
         // stride. The markDirty call after it is what announces the change.
         for (int i = 0; i < 20; ++i) s.canvas->pixels()[10 * s.canvas->stride() + 10 + i] = 0xffff0000u;
         s.canvas->markDirty();
     },
     Reach::Part},
    {"CanvasDrawnInto",
     [](Stage& s, test::Harness&) {
         // The dot never joins the scene. Its pixels end up in the canvas, so it may be released
         // as soon as the lambda returns.
         auto dot = Sprite::createWithTexture(pattern(10, 10, 8));
         dot->setPosition(20, 20);
         s.canvas->begin();
         s.canvas->visit(dot.get());
         s.canvas->end();
     },
     Reach::Part},
    {"LabelText", [](Stage& s, test::Harness&) { s.label->setString("Hello there"); }, Reach::Part},
    {"Scrolled", [](Stage& s, test::Harness&) { s.scroll->setContentOffset({-70, 0}); }, Reach::Part},
    {"ScrollAnimated", [](Stage& s, test::Harness&) { s.scroll->setContentOffsetInDuration({-150, 0}, 0.5f); },
     Reach::Nothing},
    {"Progress", [](Stage& s, test::Harness&) { s.bar->setPercentage(75); }, Reach::Part},
    {"ParticlesRestarted", [](Stage& s, test::Harness&) { s.spray->resetSystem(); }, Reach::Nothing},
    {"ParticlesStepped",
     [](Stage& s, test::Harness&) {
         s.spray->resetSystem();
         // The entry above shows that a restart alone changes no pixel; it takes these updates to
         // put particles on the screen before the frame is drawn.
         for (int i = 0; i < 5; ++i) s.spray->update(1.0f / 60);
     },
     Reach::Part},
    {"ActionMoves", [](Stage& s, test::Harness&) { s.a->runAction(MoveBy::create(1, {200, 100})); }, Reach::Nothing},
    {"TimerHides",
     [](Stage& s, test::Harness&) {
         // The callback captures a plain pointer, so the sprite does not hold a reference to
         // itself through its own timer. The Stage keeps it alive until the timer fires, about
         // nine steps into the later frames.
         Sprite* b = s.b.get();
         b->scheduleOnce([b] { b->setVisible(false); }, 0.3f);
     },
     Reach::Nothing},
    {"FadeToAnotherScene",
     [](Stage&, test::Harness& h) {
         auto next = Scene::create();
         next->addChild(ColorLayer::create({200, 30, 30, 255}));
         Director::instance().replaceScene(next, 0.8f);
         // The fade starts at the end of a step and darkens from the next on.
         h.step(1.0f / 60);
         h.step(1.0f / 60);
     },
     Reach::Whole},
    {"SceneReplaced",
     [](Stage&, test::Harness& h) {
         auto next = Scene::create();
         auto s = Sprite::createWithTexture(pattern(80, 80, 11));
         s->setPosition(300, 300);
         next->addChild(s);
         h.run(next);
     },
     Reach::Whole},
};

INSTANTIATE_TEST_SUITE_P(EveryKindOfChange, FrameCompositorTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A frame of many pictures where one moves, one comes or one goes redraws only where those
// were and are, wherever they lie in the drawing order.
TEST(FrameCompositor, DamagesOnlyWhereChangedPicturesWereAndAre) {
    test::Harness h;
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({10, 10, 10, 255}));
    // All sixty sprites share this texture, so a picture cannot be recognised by its texture alone
    // when the drawing order shifts.
    Ptr<Texture> picture = pattern(40, 40, 3);
    // Drawn by z: the pictures of z 0 first, then 1, then 2.
    std::vector<Ptr<Sprite>> sprites;
    for (int i = 0; i < 60; ++i) {
        auto s = Sprite::createWithTexture(picture);
        // Ten columns 60 apart and six rows 150 apart. The pictures are 40 wide, which leaves gaps
        // of 20, so a nudge by 5 touches no neighbour and the expected areas can be exact sums.
        s->setPosition(40.0f + float(i % 10) * 60, 100.0f + float(i / 10) * 150);
        scene->addChild(s, i % 3);
        sprites.push_back(s);
    }
    h.run(scene);
    test::DamagedFrame frame;
    frame.update();
    auto nudge = [](Sprite* s) { s->setPosition(s->getPosition() + Vec2{5, 0}); };

    nudge(sprites[25].get());
    const DamageRegion& damage = frame.update();
    // The old and new 40 x 40 boxes, 5 apart, are one 45 x 40 box.
    EXPECT_EQ(damage.area(), 45 * 40);
    EXPECT_TRUE(frame.matchesFullDrawing());

    // A picture added among the first drawn, and one of the last drawn moved.
    auto extra = Sprite::createWithTexture(picture);
    extra->setPosition(300, 40);
    scene->addChild(extra, 0);
    nudge(sprites[59].get());
    // The new picture comes 21st in the drawing order, after the twenty of z 0, and pushes the
    // forty of z 1 and 2 back one place. Comparing place by place would damage all of those; the
    // expected area is just 1600 for the new picture and 1800 for the moved one.
    EXPECT_EQ(frame.update().area(), 40 * 40 + 45 * 40);
    EXPECT_TRUE(frame.matchesFullDrawing());

    // One of the first drawn removed, and one of the last drawn moved.
    sprites[3]->removeFromParent();
    // Sprite 3 was second in the drawing order, so its removal moves nearly all the others forward
    // by one place.
    nudge(sprites[59].get());
    EXPECT_EQ(frame.update().area(), 40 * 40 + 45 * 40);
    EXPECT_TRUE(frame.matchesFullDrawing());
}

TEST(FrameCompositor, AnotherFrameOrACallToInvalidateIsDrawnWhole) {
    test::Harness h;
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({10, 200, 10, 255}));
    h.run(scene);
    FrameCompositor compositor;
    // Both canvases have the same size, so the compositor cannot tell them apart by their
    // dimensions.
    Canvas first(64, 48), second(64, 48);
    EXPECT_TRUE(compositor.composeScene(first).whole());
    EXPECT_TRUE(compositor.composeScene(first).empty());
    EXPECT_TRUE(compositor.composeScene(second).whole()) << "a canvas it has not drawn";
    second.clear({1, 2, 3, 255});
    compositor.invalidate();
    EXPECT_TRUE(compositor.composeScene(second).whole());
    // The clear above changed the canvas without the compositor drawing it. Finding the layer's
    // colour here proves that the frame was really drawn again and not merely reported as whole.
    EXPECT_EQ(second.pixel(5, 5), premultiply({10, 200, 10, 255}));
}


// Scaled pictures kept still under a moving one are drawn again from copies at their
// screen scale; whatever then happens to them (faded, painted, moved, scaled again, gone),
// every frame still matches a full drawing.
TEST(FrameCompositor, StillScaledPicturesUnderAMovingOneMatchFullDrawings) {
    test::Harness h;
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({30, 30, 50, 255}));
    std::vector<Ptr<Sprite>> layers;
    for (int i = 0; i < 3; ++i) {
        auto s = Sprite::createWithTexture(pattern(90, 70, std::uint32_t(20 + i)));
        s->setPosition(200.0f + 40 * float(i), 400.0f + 25 * float(i));
        // Scales of 1.37, 1.57 and 1.77 are not whole numbers, so texels do not line up with
        // screen pixels and a copy sampled at a slightly different offset would show.
        s->setScale(1.37f + 0.2f * float(i));
        scene->addChild(s, 1);
        layers.push_back(s);
    }
    auto tool = Sprite::createWithTexture(pattern(30, 30, 9));
    scene->addChild(tool, 2);
    h.run(scene);
    test::DamagedFrame frame;
    frame.update();
    const std::function<void(int)> changes[] = {
        [](int) {},
        [&](int) { layers[0]->setOpacity(150); },
        [&](int) {
            Texture* t = layers[1]->getTexture();
            t->pixels()[5 * t->stride() + 5] = 0xffffffffu;
            // The box is half open: {5, 5, 6, 6} covers the single texel written above.
            t->markDirty({5, 5, 6, 6});
        },
        [&](int i) { layers[2]->setPosition(280.0f + float(i), 450); },
        [&](int) { layers[0]->setScale(1.1f); },
        [&](int) { layers[1]->setVisible(false); },
    };
    int step = 0;
    for (const auto& change : changes)
        for (int i = 0; i < 12; ++i, ++step) {
            // The tool takes 24 places, from (180, 390) to (364, 482), along the line on which the
            // layers lie, and then jumps back to the start. Six changes of 12 frames make 72
            // frames, or three passes.
            tool->setPosition(180.0f + float(step % 24) * 8, 390.0f + float(step % 24) * 4);
            // Six frames go by with the layers still before the change and five follow it, so both
            // the use of the copies and their replacement are compared.
            if (i == 6) change(i);
            frame.update();
            ASSERT_TRUE(frame.matchesFullDrawing()) << "frame " << step;
        }
}

// A canvas painted on, a picture drawn into a canvas, or a label's text changed within its
// box draws again only around the texels that changed, wherever and however the picture is
// placed (moved, scaled, turned, mirrored), and the frame still matches a full drawing.
struct Placement {
    const char* name;
    float scale, rotation;
    bool flipped;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class PaintedTexels : public ::testing::TestWithParam<Placement> {
protected:
    test::Harness h;
};

TEST_P(PaintedTexels, DamageOnlyWhereTheyChanged) {
    const Placement& place = GetParam();
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({30, 30, 50, 255}));
    auto canvas = RenderTexture::create(128, 128);
    auto content = Sprite::createWithTexture(pattern(128, 128, 4));
    content->setPosition(64, 64);
    canvas->clear(0, 0, 0, 0);
    canvas->visit(content.get());
    canvas->setPosition(300, 400);
    canvas->setScale(place.scale);
    canvas->setRotation(place.rotation);
    // Has to come after setScale, which sets both axes and would undo the mirrored sign.
    canvas->setScaleX(place.flipped ? -place.scale : place.scale);
    scene->addChild(canvas, 1);
    // The fixed 240 x 50 box keeps the label's size the same when its text changes, so the new
    // text alone causes the damage.
    auto label = Label::create("Score 10", "Arial", 30, {240, 50});
    label->setPosition(100, 900);
    scene->addChild(label, 2);
    h.run(scene);
    test::DamagedFrame frame;
    frame.update();
    // An upper bound for the box around the canvas at any rotation: 1.42 is just over the square
    // root of 2, the diagonal of a unit square. At scale 1 the side is 182 + 2 = 184 and the area
    // 33856, so each small change below must damage less than 4232 pixels.
    const long long canvasBox = (long long)(std::ceil(128 * place.scale * 1.42f) + 2) *
                                (long long)(std::ceil(128 * place.scale * 1.42f) + 2);

    // A brush stamp, in the middle and on each edge (where scaling repeats edge texels).
    for (PixelBox stamp : {PixelBox{50, 40, 62, 52}, PixelBox{0, 0, 10, 10}, PixelBox{118, 60, 128, 70},
                           PixelBox{60, 118, 70, 128}}) {
        for (int y = stamp.y0; y < stamp.y1; ++y)
            for (int x = stamp.x0; x < stamp.x1; ++x) canvas->pixels()[y * canvas->stride() + x] = 0xff20c040u;
        // Passes the exact box of the stamp, which is what lets the damage stay small. The box is
        // half open, so an end of 128 means that column or row 127 is the last one changed.
        canvas->getTexture()->markDirty(stamp);
        const DamageRegion& damage = frame.update();
        EXPECT_FALSE(damage.empty());
        EXPECT_LT(damage.area() * 8, canvasBox) << "a stamp at " << stamp.x0 << ", " << stamp.y0;
        ASSERT_TRUE(frame.matchesFullDrawing()) << "a stamp at " << stamp.x0 << ", " << stamp.y0;
    }

    // Two stamps in one frame.
    canvas->pixels()[20 * canvas->stride() + 20] = 0xffffffffu;
    canvas->getTexture()->markDirty({20, 20, 21, 21});
    canvas->pixels()[24 * canvas->stride() + 26] = 0xff000000u;
    // Two marks before one update have to add up. If the second replaced the first, the texel at
    // (20, 20) would stay stale on the screen and the comparison would fail.
    canvas->getTexture()->markDirty({26, 24, 27, 25});
    EXPECT_LT(frame.update().area() * 8, canvasBox);
    ASSERT_TRUE(frame.matchesFullDrawing()) << "two stamps";

    // A picture drawn into the canvas.
    auto dot = Sprite::createWithTexture(pattern(10, 10, 8));
    dot->setPosition(90, 30);
    canvas->begin();
    canvas->visit(dot.get());
    // No box is given here, so the canvas itself has to work out which texels the 10 x 10 picture
    // touched.
    canvas->end();
    EXPECT_LT(frame.update().area() * 8, canvasBox);
    ASSERT_TRUE(frame.matchesFullDrawing()) << "a picture drawn in";

    // The label's last digit.
    label->setString("Score 11");
    const DamageRegion& text = frame.update();
    EXPECT_FALSE(text.empty());
    // Less than a third of the label's box, 4000 of 12000 pixels, so redrawing the whole label for
    // one digit would fail.
    EXPECT_LT(text.area() * 3, 240 * 50);
    ASSERT_TRUE(frame.matchesFullDrawing()) << "a label changed";

    // A clear changes every texel.
    canvas->clear(0.5f, 0.5f, 0.5f, 1);
    // The damage is not checked, since here the whole canvas may rightly be redrawn; what matters
    // is that no old texel remains.
    frame.update();
    ASSERT_TRUE(frame.matchesFullDrawing()) << "a cleared canvas";
}

const Placement kPlacements[] = {
    {"OneToOne", 1, 0, false},   {"Scaled", 1.37f, 0, false}, {"Shrunk", 0.6f, 0, false},
    {"Turned", 1.2f, 25, false}, {"Mirrored", 1.5f, 0, true}, {"MirroredAndTurned", 1, 200, true},
};

// Each placement runs as a test of its own with a new scene and canvas, so no stamp carries over
// from one to the next.
INSTANTIATE_TEST_SUITE_P(EveryPlacement, PaintedTexels, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
