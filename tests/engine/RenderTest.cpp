/*
 * Builds small node trees, draws them with the software renderer into in-memory canvases and
 * checks the result pixel by pixel. A tree goes through drawWorld, which maps a y-up world one to
 * one onto the canvas, and `at` reads a pixel back in the same world coordinates. The scene fade
 * test goes through the shared Director instead, and the render texture test draws into textures
 * before it draws a frame. The renderer's thread count is shared state, so the fixture sets it to
 * one before a test and to four afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// Wraps the texture's own pixel storage in a Canvas, so clear fills the texture in place and
// nothing is copied back.
Ptr<Texture> solidTexture(int w, int h, Color4B c) {
    Ptr<Texture> t = Texture::create(w, h);
    Canvas(t->pixels(), w, h, t->stride()).clear(c);
    return t;
}

// Four quadrants, top-left red, top-right green, bottom-left blue, bottom-right white.
Ptr<Texture> quadrantTexture(int w, int h) {
    Ptr<Texture> t = Texture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row 0 is the top row. The halves use integer division, so a 40 x 20 texture has its
            // left half in columns 0 to 19 and its top half in rows 0 to 9.
            Color4B c = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite);
            // Pixels are stored premultiplied, and the index takes a row to be exactly w pixels
            // long.
            t->pixels()[y * w + x] = premultiply(c);
        }
    t->markDirty();
    return t;
}

// The pixel under a point of a y-up world drawn 1:1 into the canvas.
Color4B at(const Canvas& c, float wx, float wy) { return c.colorAt(int(wx), int(c.height() - wy)); }

// Draws a node as the root of a y-up world the canvas's size, over transparent pixels.
void drawWorld(Node* root, Canvas& canvas) {
    // Passing the canvas's own size as the world size is what keeps the scale at 1, so a world
    // unit is one pixel.
    Renderer::drawNode(root, canvas, Renderer::baseTransform(canvas, {float(canvas.width()), float(canvas.height())}));
}

// x and y give the lower-left corner: a square of size 20 at x = 10 covers world x from 10 to 30.
Ptr<ColorLayer> square(Color4B c, float x, float y, float size) {
    auto l = ColorLayer::create(c, size, size);
    l->setPosition(x, y);
    return l;
}

// Gives its subtree a fixed clipping rectangle, in the node's own coordinates, and draws nothing
// of its own.
class ClipNode : public Node {
public:
    static Ptr<ClipNode> create(Rect r) {
        auto n = Ptr<ClipNode>(new ClipNode());
        n->clip_ = r;
        return n;
    }
    std::optional<Rect> clippingRect() const override { return clip_; }

private:
    Rect clip_;
};

class RenderTest : public ::testing::Test {
protected:
    // One thread keeps the other tests independent of how a canvas is split up. The band test
    // changes the count itself.
    void SetUp() override { Renderer::setThreadCount(1); }
    void TearDown() override { Renderer::setThreadCount(4); }
};

TEST_F(RenderTest, ZOrderThenInsertionOrderDecidesWhatIsOnTop) {
    auto root = Node::create();
    // Red is added first but has the higher z; green and blue share a z, blue added later.
    root->addChild(square(kRed, 0, 0, 20), 2);
    root->addChild(square(kGreen, 10, 0, 20), 1);
    root->addChild(square(kBlue, 15, 0, 20), 1);
    // A negative z child goes under its parent's own content.
    auto parent = square(kWhite, 50, 0, 20);
    parent->addChild(square(kRed, 5, 0, 20), -1);
    root->addChild(parent);
    Canvas c(100, 40);
    drawWorld(root.get(), c);
    // Reads column 12, row 40 - 5 = 35. Red covers x from 0 to 20 and green from 10 to 30, so both
    // lie under this point and only the draw order decides between them.
    EXPECT_EQ(at(c, 12, 5), kRed);    // red over green
    EXPECT_EQ(at(c, 17, 5), kRed);    // red over blue
    EXPECT_EQ(at(c, 25, 5), kBlue);   // blue over green
    EXPECT_EQ(at(c, 60, 5), kWhite);  // parent over its z -1 child
    // The child sits at 50 + 5, so it covers x from 55 to 75 while its parent ends at 70.
    EXPECT_EQ(at(c, 72, 5), kRed);    // the child where the parent is not
}

TEST_F(RenderTest, OpacityCascadesOnlyWhereEnabledAndHiddenSubtreesAreSkipped) {
    struct Case {
        bool cascade;
        unsigned char expectedRed;
    };
    // Red at opacity 128 over the opaque black root gives 255 * 128 / 255 = 128. Without the
    // cascade the parent's opacity stays with the parent and the child is drawn at the full 255.
    for (Case k : {Case{true, 128}, Case{false, 255}}) {
        auto root = ColorLayer::create({0, 0, 0, 255}, 40, 40);
        auto parent = Node::create();
        parent->setOpacity(128);
        parent->setCascadeOpacityEnabled(k.cascade);
        parent->addChild(square(kRed, 0, 0, 10));
        root->addChild(parent);
        auto hidden = square(kGreen, 20, 0, 10);
        hidden->setVisible(false);
        // This child is itself visible and lies under the point (22, 2) checked below, so black
        // there shows that hiding a node hides its children too.
        hidden->addChild(square(kBlue, 0, 0, 5));
        root->addChild(hidden);
        Canvas c(40, 40);
        drawWorld(root.get(), c);
        EXPECT_EQ(at(c, 5, 5).r, k.expectedRed) << "cascade " << k.cascade;
        EXPECT_EQ(at(c, 22, 2), (Color4B{0, 0, 0, 255}));
    }
}

TEST_F(RenderTest, ScaledAndTurnedSpriteCornersLandWhereTheNodeTransformSays) {
    struct Case {
        float scale, rotation;
    };
    for (Case k : {Case{1, 0}, Case{2, 0}, Case{1.5f, 90}, Case{1.2f, 30}, Case{0.5f, -45}}) {
        auto root = Node::create();
        auto sprite = Sprite::createWithTexture(quadrantTexture(40, 20));
        // A sprite is placed by its centre unless the anchor is changed, so the texture's middle
        // lands on (100, 100).
        sprite->setPosition(100, 100);
        sprite->setScale(k.scale);
        sprite->setRotation(k.rotation);
        root->addChild(sprite);
        Canvas c(200, 200);
        drawWorld(root.get(), c);
        // A point well inside each quadrant (node space is y up: top is y = 20).
        struct Probe {
            Vec2 local;
            Color4B color;
        };
        for (Probe p : {Probe{{5, 15}, kRed}, Probe{{35, 15}, kGreen}, Probe{{5, 5}, kBlue}, Probe{{35, 5}, kWhite}}) {
            // The expected place comes from the node's transform and the colour from the drawn
            // pixels, so the two have to agree. At scale 2 without rotation, (5, 15) is (-15, 5)
            // from the centre, which becomes (-30, 10) and so world (70, 110).
            Vec2 w = sprite->convertToWorldSpace(p.local);
            EXPECT_EQ(at(c, w.x, w.y), p.color) << "scale " << k.scale << " rotation " << k.rotation << " at "
                                                << p.local.x << "," << p.local.y;
        }
    }
    // Clockwise a quarter turn: the top-left (red) quadrant ends up top-right on screen.
    auto root = Node::create();
    auto sprite = Sprite::createWithTexture(quadrantTexture(40, 20));
    sprite->setPosition(100, 100);
    sprite->setRotation(90);
    root->addChild(sprite);
    Canvas c(200, 200);
    drawWorld(root.get(), c);
    // Red's probe offset from the centre, (-15, 5), turns clockwise into (5, 15), hence (105,
    // 115). White's (15, -5) turns into (-5, -15), hence (95, 85).
    EXPECT_EQ(at(c, 105, 115), kRed);
    EXPECT_EQ(at(c, 95, 85), kWhite);
    // Turned, the sprite covers x from 90 to 110. Unturned it would reach 120 and cover this
    // point.
    EXPECT_EQ(at(c, 115, 100).a, 0);  // the 20-point side now runs along x
}

TEST_F(RenderTest, TinyFarAndBrokenGeometryDrawsWhatItCanAndNeverCrashes) {
    auto root = Node::create();
    // Scaled far down, far from the canvas origin: the texel offsets there are huge.
    auto tiny = Sprite::createWithTexture(solidTexture(400, 400, kRed));
    tiny->setPosition(700, 500);
    // 400 texels shrink to 8 pixels, so the sprite covers x from 696 to 704. That is why (700,
    // 500) is red and (710, 500) is empty.
    tiny->setScale(0.02f);
    root->addChild(tiny);
    // Each value is used in turn as a position, a rotation and a layer width. The zero round also
    // gives the sprite a scale of 0, which leaves a transform that cannot be inverted.
    for (float bad : {0.0f, 1e-7f, 1e9f, -1e9f, std::nanf("")}) {
        auto s = Sprite::createWithTexture(solidTexture(10, 10, kGreen));
        s->setPosition(bad, 20);
        // NaN compares unequal to 0, so the NaN round keeps scale 1 and tests the position and
        // rotation alone.
        s->setScale(bad == 0 ? 0 : 1);
        s->setRotation(bad);
        root->addChild(s);
        auto l = ColorLayer::create(kBlue, bad, 10);
        l->setRotation(30);
        root->addChild(l);
    }
    Canvas c(800, 600);
    drawWorld(root.get(), c);
    EXPECT_EQ(at(c, 700, 500), kRed);
    EXPECT_EQ(at(c, 710, 500).a, 0);
}

TEST_F(RenderTest, ClipRectangleCutsTheSubtree) {
    auto root = Node::create();
    // The rectangle is an origin and a size, so it spans 10 to 30 on both axes. The green square
    // spans 0 to 50 and would reach past it at the top and right as well as the left and bottom.
    auto clip = ClipNode::create({10, 10, 20, 20});
    clip->addChild(square(kGreen, 0, 0, 50));
    root->addChild(clip);
    root->addChild(square(kRed, 60, 0, 10));  // outside the clipping node: untouched
    Canvas c(80, 60);
    drawWorld(root.get(), c);
    // The half units aim at pixel centres on either side of an edge. Columns 10 and 29 are the
    // outermost ones inside the clip, and columns 9 and 30 the first ones outside it.
    EXPECT_EQ(at(c, 10.5f, 10.5f), kGreen);
    EXPECT_EQ(at(c, 29.5f, 29.5f), kGreen);
    EXPECT_EQ(at(c, 9.5f, 20).a, 0);
    EXPECT_EQ(at(c, 30.5f, 20).a, 0);
    EXPECT_EQ(at(c, 20, 30.5f).a, 0);
    EXPECT_EQ(at(c, 65, 5), kRed);
}

TEST_F(RenderTest, PremultipliedOverATransparentCanvasKeepsSourceAlphaExactly) {
    // Every alpha level, straight colour (200, 100, 50): drawn once, 1:1, and scaled.
    Ptr<Texture> t = Texture::create(256, 1);
    // The column number doubles as the alpha value, so column 128 holds the colour at alpha 128,
    // with red scaled from 200 to about 100.
    for (int a = 0; a < 256; ++a) t->pixels()[a] = premultiply({200, 100, 50, static_cast<unsigned char>(a)});
    t->markDirty();
    auto root = Node::create();
    auto sprite = Sprite::createWithTexture(t);
    // With the corner as anchor, texel column a falls on canvas column a. A centred sprite at the
    // origin would lose half its columns off the canvas.
    sprite->setAnchorPoint({0, 0});
    root->addChild(sprite);
    Canvas c(256, 1);
    drawWorld(root.get(), c);
    for (int a = 0; a < 256; ++a) {
        std::uint32_t p = c.pixel(a, 0);
        // Alpha is the top byte of the packed pixel. The asserts stop at the first alpha that
        // fails instead of reporting up to 256 of them.
        ASSERT_EQ(p >> 24, unsigned(a)) << "alpha " << a;
        // Compares the packed premultiplied values, so a rounding step in any channel shows up.
        ASSERT_EQ(p, t->pixels()[a]) << "alpha " << a;
    }
    // The same through a transformed (scaled) draw: alpha survives filtering of equal texels.
    Ptr<Texture> half = solidTexture(8, 8, {200, 100, 50, 77});
    auto big = Sprite::createWithTexture(half);
    // 8 texels become 24 pixels around (20, 20), covering 8 to 32, so the pixel read below is well
    // inside and its neighbouring texels are all equal.
    big->setScale(3);
    big->setPosition(20, 20);
    auto root2 = Node::create();
    root2->addChild(big);
    Canvas c2(40, 40);
    drawWorld(root2.get(), c2);
    EXPECT_EQ(c2.pixel(20, 20), premultiply({200, 100, 50, 77}));
}

TEST_F(RenderTest, TintMultipliesColourAndBlendModesCombineAsNamed) {
    auto root = ColorLayer::create({0, 0, 0, 255}, 30, 10);
    auto tinted = Sprite::createWithTexture(solidTexture(10, 10, {255, 255, 255, 255}));
    tinted->setAnchorPoint({0, 0});
    // The texture is white, so the result is the tint itself: 255 * 128 / 255 = 128 in green.
    tinted->setColor({255, 128, 0});
    root->addChild(tinted);
    auto added = Sprite::createWithTexture(solidTexture(10, 10, {100, 0, 0, 255}));
    added->setAnchorPoint({0, 0});
    added->setPosition(10, 0);
    added->setBlendMode(BlendMode::Additive);
    auto under = square({50, 0, 0, 255}, 10, 0, 10);
    root->addChild(under);
    // Both share a z, so being added after the square puts this sprite on top, and red becomes 50
    // + 100 = 150. The other way round, the opaque square would cover it and leave 50.
    root->addChild(added);
    Canvas c(30, 10);
    drawWorld(root.get(), c);
    EXPECT_EQ(at(c, 5, 5), (Color4B{255, 128, 0, 255}));
    EXPECT_EQ(at(c, 15, 5), (Color4B{150, 0, 0, 255}));
}

TEST_F(RenderTest, RenderTextureDrawnIntoAnotherShowsItsContent) {
    auto inner = RenderTexture::create(20, 20);
    inner->clear(1, 0, 0, 1);
    // Green square in the inner canvas's top-left corner.
    auto g = square(kGreen, 0, 10, 10);
    // begin keeps what the texture already holds, so the red from clear stays around the green
    // square. beginWithClear, used for the outer texture, starts from the given colour.
    inner->begin();
    inner->visit(g.get());
    inner->end();
    EXPECT_EQ(Canvas(inner->pixels(), 20, 20, inner->stride()).colorAt(2, 2), kGreen);

    auto outer = RenderTexture::create(60, 60);
    inner->setPosition(30, 30);  // centred on its position
    outer->beginWithClear(0, 0, 0, 0);
    outer->visit(inner.get());
    outer->end();
    Canvas view(outer->pixels(), 60, 60, outer->stride());
    // The inner texture covers 20 to 40 on both axes. World (22, 38) is its local (2, 18), in the
    // green corner, and (35, 25) is its local (15, 5), in the red part.
    EXPECT_EQ(at(view, 22, 38), kGreen);
    EXPECT_EQ(at(view, 35, 25), kRed);
    EXPECT_EQ(at(view, 15, 30).a, 0);

    // And the outer canvas shows in a frame like any node, scaled.
    auto root = Node::create();
    outer->setPosition(60, 60);
    // Twice 60 fills the 120-pixel frame, so a frame point is twice the outer texture's point:
    // (70, 50) shows what (35, 25) held.
    outer->setScale(2);
    root->addChild(outer);
    Canvas frame(120, 120);
    drawWorld(root.get(), frame);
    EXPECT_EQ(at(frame, 70, 50), kRed);
    EXPECT_EQ(at(frame, 45, 75), kGreen);
}

TEST_F(RenderTest, SceneFadeDrawsTheShownSceneUnderTheColour) {
    auto& d = Director::instance();
    // The Director is one shared instance, so the test resets it here and again at the end to
    // leave no scene or design size to other tests.
    d.reset();
    d.setDesignResolutionSize(40, 40);
    auto a = Scene::create();
    a->addChild(ColorLayer::create(kRed, 40, 40));
    auto b = Scene::create();
    b->addChild(ColorLayer::create(kBlue, 40, 40));
    d.runWithScene(a);
    d.step(0);
    Canvas c(20, 20);  // half the design size: the frame is scaled down
    Renderer::drawScene(c);
    EXPECT_EQ(c.colorAt(10, 10), kRed);
    d.replaceScene(b, 1.0f, {255, 255, 255});
    d.step(0);
    // The one-second fade spends its first half covering the old scene. At 0.25 s white covers
    // half of it, which lifts green and blue from 0 to 128.
    d.step(0.25f);
    Renderer::drawScene(c);
    EXPECT_EQ(c.colorAt(10, 10), (Color4B{255, 128, 128, 255}));  // red half covered by white
    // Now at 0.75 s, in the second half: the new scene is shown and the white is half gone, so
    // blue has red and green at 128.
    d.step(0.5f);
    Renderer::drawScene(c);
    EXPECT_EQ(c.colorAt(10, 10), (Color4B{128, 128, 255, 255}));
    d.reset();
}

TEST_F(RenderTest, BandsOnWorkerThreadsDrawTheSamePixelsAsOneThread) {
    auto root = ColorLayer::create({20, 30, 40, 255}, 300, 400);
    auto tex = quadrantTexture(64, 48);
    // The remainders mix the features so that they also meet: sprite 9 is both tinted and
    // additive, and sprites 2 and 7 are flipped. The positions run diagonally across the canvas,
    // and the scales grow from 0.6 to 2.25.
    for (int i = 0; i < 12; ++i) {
        auto s = Sprite::createWithTexture(tex);
        s->setPosition(30.0f + i * 21.3f, 40.0f + i * 27.7f);
        s->setScale(0.6f + i * 0.15f);
        s->setRotation(i * 17.0f);
        s->setOpacity(static_cast<std::uint8_t>(255 - i * 12));
        if (i % 3 == 0) s->setColor({255, 200, 100});
        if (i % 4 == 1) s->setBlendMode(BlendMode::Additive);
        if (i % 5 == 2) s->setFlippedX(true);
        root->addChild(s, i % 3);
    }
    auto clip = ClipNode::create({50, 50, 150, 250});
    auto turned = ColorLayer::create({0, 200, 0, 160}, 200, 60);
    turned->setPosition(60, 150);
    turned->setRotation(25);
    clip->addChild(turned);
    // z 5 puts the clipped, translucent layer above the sprites, whose z is 0 to 2, so blending
    // and clipping are compared as well.
    root->addChild(clip, 5);

    Canvas one(300, 400), bands(300, 400);
    Renderer::setThreadCount(1);
    drawWorld(root.get(), one);
    Renderer::setThreadCount(4);
    drawWorld(root.get(), bands);
    // Compares all 480,000 bytes with no tolerance, so a difference of one rounding step where two
    // bands meet fails the test.
    EXPECT_EQ(std::memcmp(one.pixels(), bands.pixels(), 300 * 400 * 4), 0);
}

}  // namespace
