// The brush painter on real canvases: strengths in use end at exactly transparent or exactly
// the picture, the zero/zero stamp clears its whole rectangle, blended painting per stroke,
// the world point mapped through the canvas's transform, and the share kept exact.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "host/EnhancedRenderTexture.h"
#include "tests/host/HostTestSupport.h"
#include "host/Scribble.h"

using namespace host;
using engine::Ptr;
using engine::Vec2;

namespace {

// Each part is widened to unsigned before the shift, so an alpha of 255 moved up 24 bits cannot
// overflow a signed int. Parts must be 0 to 255, or they spill into their neighbour. The colours
// used here keep red, green and blue at or below alpha, the premultiplied form.
std::uint32_t argb(int a, int r, int g, int b) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

Ptr<engine::Texture> solidTexture(int w, int h, std::uint32_t p) {
    auto t = engine::Texture::create(w, h);
    std::fill(t->pixels(), t->pixels() + w * h, p);
    return t;
}

// A round dot with transparent corners and a soft rim.
Ptr<engine::Texture> dotTexture(int size) {
    auto t = engine::Texture::create(size, size);
    float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the dot's centre, in radii. For size 8 the
            // corner pixel gives hypot(3.5, 3.5) / 4, about 1.24, so it gets alpha 0.
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            // Solid up to 0.6 of the radius, then falling in a straight line to 0 at the edge: a
            // distance of 0.8 gives about 127. The tests rely on both the solid core and the
            // wholly transparent corners.
            int a = d >= 1 ? 0 : d < 0.6f ? 255 : int(255 * (1 - d) / 0.4f);
            t->pixels()[y * size + x] = argb(a, a, a, a);
        }
    return t;
}

Ptr<engine::Sprite> sprite(const Ptr<engine::Texture>& t) { return engine::Sprite::createWithTexture(t); }

// A canvas placed at the world origin by its bottom-left corner: world = canvas points.
Ptr<EnhancedRenderTexture> canvasAtOrigin(int w, int h) {
    auto c = EnhancedRenderTexture::create(w, h);
    // The position is that of the canvas's centre, so half its size puts the bottom-left corner at
    // (0, 0) and tests can pass canvas points to paint() as world points.
    c->setPosition(w / 2.0f, h / 2.0f);
    return c;
}

// What a scratch-out reset does: clear, draw the picture centred, end.
void drawPictureIn(EnhancedRenderTexture& canvas, engine::Sprite& picture) {
    picture.setPosition(canvas.width() / 2.0f, canvas.height() / 2.0f);
    canvas.beginWithClear(0, 0, 0, 0);
    canvas.visit(&picture);
    canvas.end();
}

// The slow reference for getPercentageTransparent: it looks at every pixel afresh, so a running
// count that drifts by even one pixel shows up.
double countedShare(const EnhancedRenderTexture& c, float threshold) {
    long long n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if ((c.pixels()[y * c.stride() + x] >> 24) < threshold * 255.0f) ++n;
    return double(n) / (double(c.width()) * c.height());
}

// Row 0 is the top row, while the points given to paint() measure y upwards from the bottom. Rows
// are stride() apart, which need not be assumed equal to the width. There is no bounds check.
std::uint32_t at(const EnhancedRenderTexture& c, int x, int y) { return c.pixels()[y * c.stride() + x]; }

// Truncates rather than rounds: 0.5 gives 127, 0.7 gives 178 and 0.99 gives 252. The expected
// alphas further down are built on these values.
int opacityFor(float strength) { return int(255 * strength); }

}  // namespace

// Repeated paints over one spot, through the whole painter, for every strength in use.
TEST(Scribble, RepeatedPaintsEndFullyClearedOrFullyShowingThePicture) {
    struct Case {
        ScribbleBrushType type;
        float strength;
        int size;
        std::uint32_t picture;
    };
    // Erasing is tried at partial strengths, where the 8-bit steps get small near the end, and
    // painting at full strength. Half-transparent pictures are included because there the goal for
    // painting is the picture's own alpha of 128, not 255.
    const Case cases[] = {
        {eScribbleBrushTypeEaser, 0.2f, 4, argb(255, 200, 10, 10)},
        {eScribbleBrushTypeEaser, 0.4f, 16, argb(255, 255, 255, 255)},
        {eScribbleBrushTypeEaser, 0.9f, 32, argb(128, 64, 64, 0)},
        {eScribbleBrushTypeEaser, 0.99f, 64, argb(255, 1, 2, 3)},
        {eScribbleBrushTypeBrush, 1.0f, 8, argb(128, 100, 50, 0)},
        {eScribbleBrushTypeBrush, 1.0f, 64, argb(255, 10, 20, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " strength " << c.strength << " size " << c.size);
        auto canvas = canvasAtOrigin(c.size, c.size);
        auto picture = sprite(solidTexture(c.size, c.size, c.picture));
        bool erasing = c.type == eScribbleBrushTypeEaser;
        if (erasing) drawPictureIn(*canvas, *picture);
        // Checks the starting point, since a canvas already at its goal would let the loop below
        // end without painting at all.
        ASSERT_EQ(at(*canvas, c.size / 2, c.size / 2), erasing ? c.picture : 0u);
        // A soft dot as large as the canvas: the rim takes many passes, the centre few.
        auto brush = sprite(dotTexture(c.size));
        auto painter = Scribble::create(brush);
        brush->setOpacity(opacityFor(c.strength));
        Vec2 centre{c.size / 2.0f, c.size / 2.0f};
        std::uint32_t goal = erasing ? 0u : c.picture;
        int paints = 0;
        // Two probes: the centre, and a point near the top of the dot. At size 64 the second is
        // row 7, about 0.77 of the radius out, where the dot's alpha is only about 149 and
        // progress is slower. At size 4 it is row 1, still in the solid core.
        while (at(*canvas, c.size / 2, c.size / 2) != goal || at(*canvas, c.size / 2, c.size / 10 + 1) != goal) {
            // Blending in 8 bits can round back to the value it started from and then never reach
            // the goal. The limit turns such an endless loop into a failure.
            ASSERT_LT(paints, 20000) << "stalled";
            // Called before every paint, so choosing the same type again must not undo the
            // progress made so far.
            painter->setBrushType(c.type, false);
            painter->paint(picture.get(), canvas.get(), centre);
            ++paints;
            // Compared after each paint and not just at the end, so that a miscount is caught at
            // the pass that caused it.
            ASSERT_DOUBLE_EQ(canvas->getPercentageTransparent(0.1f), countedShare(*canvas, 0.1f));
        }
        // Where the dot has any alpha the canvas is exactly at the goal; its corners untouched.
        EXPECT_EQ(at(*canvas, 0, 0), erasing ? c.picture : 0u);
    }
}

TEST(Scribble, ZeroZeroBlendClearsTheWholeBrushRectangleAndBrushTypeDropsIt) {
    auto canvas = canvasAtOrigin(32, 32);
    auto picture = sprite(solidTexture(32, 32, argb(255, 255, 255, 255)));
    drawPictureIn(*canvas, *picture);
    auto brush = sprite(dotTexture(8));
    brush->setScale(2);  // 16 x 16 on the canvas
    auto painter = Scribble::create(brush);
    painter->setBrushType(eScribbleBrushTypeEaser);
    // Must come after setBrushType, which puts its own blend back. With both factors zero the
    // result is 0 whatever the brush's alpha, so the dot's transparent corners clear the canvas
    // too.
    painter->setBlendFunc({BlendFactor::Zero, BlendFactor::Zero});
    painter->paint(picture.get(), canvas.get(), {16, 16});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The 16 wide brush centred on 16 reaches 8 to either side, so it covers pixels 8 to
            // 23. The rectangle is symmetric, so the flipped y axis makes no difference here.
            bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
            ASSERT_EQ(at(*canvas, x, y), inside ? 0u : argb(255, 255, 255, 255)) << x << "," << y;
        }
    EXPECT_DOUBLE_EQ(canvas->getPercentageTransparent(0.1f), 256.0 / 1024);

    // After setBrushType the dot's transparent corners erase nothing again.
    drawPictureIn(*canvas, *picture);
    painter->setBrushType(eScribbleBrushTypeEaser);
    painter->paint(picture.get(), canvas.get(), {16, 16});
    // Pixel (8, 8) lies under the dot's corner, which has alpha 0. It was cleared by the zero/zero
    // stamp above and has to survive the ordinary eraser, while the centre is still cleared.
    EXPECT_EQ(at(*canvas, 8, 8), argb(255, 255, 255, 255));
    EXPECT_EQ(at(*canvas, 16, 16), 0u);
}

TEST(Scribble, ShareAfterResetClearAndStrokes) {
    auto canvas = canvasAtOrigin(64, 64);
    EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(0.1f), 1.0f);  // made transparent

    // A picture with a transparent quarter and a faint row.
    auto tex = solidTexture(64, 64, argb(255, 80, 80, 80));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) tex->pixels()[y * 64 + x] = 0;
    // These 32 pixels have alpha 20, chosen to fall between the two limits checked below: 0.1
    // allows up to 25.5 and counts them, 0.05 allows up to 12.75 and does not.
    for (int x = 32; x < 64; ++x) tex->pixels()[40 * 64 + x] = argb(20, 20, 0, 0);
    auto picture = sprite(tex);
    drawPictureIn(*canvas, *picture);
    EXPECT_DOUBLE_EQ(canvas->getPercentageTransparent(0.1f), (1024.0 + 32) / 4096);
    EXPECT_DOUBLE_EQ(canvas->getPercentageTransparent(0.05f), 1024.0 / 4096);

    auto brush = sprite(dotTexture(12));
    auto painter = Scribble::create(brush);
    brush->setOpacity(opacityFor(0.4f));
    // Taken after the reads above, so that any count they needed is not charged to the strokes.
    int recountsBefore = canvas->recountCount();
    for (int i = 0; i < 200; ++i) {
        painter->setBrushType(eScribbleBrushTypeEaser);
        // The centres run over x 10 to 59 and y 5 to 59. With a brush 12 across, some stamps hang
        // over the canvas's edge, and only the pixels really on the canvas may change the count.
        painter->paint(picture.get(), canvas.get(), {float(10 + (i * 7) % 50), float(5 + (i * 3) % 55)});
        // Several limits are asked for after each stroke, so the kept count has to serve any of
        // them without a new pass over the canvas, as the recount check below requires.
        for (float t : {0.1f, 0.5f, 1.0f})
            ASSERT_DOUBLE_EQ(canvas->getPercentageTransparent(t), countedShare(*canvas, t)) << i;
    }
    EXPECT_EQ(canvas->recountCount(), recountsBefore) << "strokes must not recount the canvas";

    // Outside writers are noticed.
    canvas->clear(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(0.1f), 1.0f);
    drawPictureIn(*canvas, *picture);
    EXPECT_DOUBLE_EQ(canvas->getPercentageTransparent(0.1f), (1024.0 + 32) / 4096);
    std::fill(canvas->pixels(), canvas->pixels() + 64 * 10, 0u);
    // Writing through pixels() goes past the canvas's own drawing calls, so it has to be told.
    // Without this the share could still describe the pixels from before the fill.
    canvas->markDirty();
    EXPECT_DOUBLE_EQ(canvas->getPercentageTransparent(0.1f), countedShare(*canvas, 0.1f));
    // And painting after an outside write still counts exactly.
    painter->paint(picture.get(), canvas.get(), {50, 50});
    EXPECT_DOUBLE_EQ(canvas->getPercentageTransparent(0.1f), countedShare(*canvas, 0.1f));
}

// The painter has to take the world point back through the whole chain of parents. A painter that
// looked only at the canvas's own position would miss, because the scale and the turn both sit on
// the parent.
TEST(Scribble, CanvasInsideAScaledAndTurnedModelIsPaintedAtTheRightPlace) {
    // Model at (100, 50), scale 2, turned 90 degrees clockwise; the canvas's bottom-left at
    // the model's origin. Canvas point (x, y) then shows at world (100 + 2y, 50 - 2x).
    auto model = engine::Node::create();
    model->setPosition(100, 50);
    model->setScale(2);
    model->setRotation(90);
    auto canvas = EnhancedRenderTexture::create(16, 16);
    canvas->setPosition(8, 8);
    model->addChild(canvas);

    auto tex = engine::Texture::create(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->pixels()[y * 16 + x] = argb(255, x * 10, y * 10, 7);
    auto picture = sprite(tex);
    // The brush is black while the expected result has the picture's colours: when painting in,
    // the brush gives the shape and the picture gives the colour.
    auto brush = sprite(solidTexture(2, 2, argb(255, 0, 0, 0)));
    auto painter = Scribble::create(brush);
    painter->setBrushType(eScribbleBrushTypeBrush);
    // Canvas point (4, 12) is pixel corner (4, 4) from the top-left: the 2x2 brush covers
    // pixels 3 and 4 on both axes, the brush's size being in canvas points.
    painter->paint(picture.get(), canvas.get(), {100 + 2 * 12, 50 - 2 * 4});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool covered = (x == 3 || x == 4) && (y == 3 || y == 4);
            EXPECT_EQ(at(*canvas, x, y), covered ? tex->pixels()[y * 16 + x] : 0u) << x << "," << y;
        }
    // The brush's own scale is read at each paint.
    brush->setScale(2);
    painter->paint(picture.get(), canvas.get(), {100 + 2 * 12, 50 - 2 * 4});
    // At scale 2 the brush is 4 x 4 and covers pixels 2 to 5 on both axes. Pixel (2, 5) is outside
    // the first stamp, so only the new size can have filled it. The first stamp lies inside the
    // second, hence 16 painted pixels in all.
    EXPECT_EQ(at(*canvas, 2, 5), tex->pixels()[5 * 16 + 2]);
    EXPECT_DOUBLE_EQ(canvas->getPercentageTransparent(0.1f), (256.0 - 16) / 256);
}

// The painter remembers its last point and fills the way to the next one, so a finger that moves
// far between two events still leaves an unbroken line.
TEST(Scribble, FastDragLeavesNoHoles) {
    auto canvas = canvasAtOrigin(64, 16);
    auto picture = sprite(solidTexture(64, 16, argb(255, 255, 255, 255)));
    drawPictureIn(*canvas, *picture);
    auto brush = sprite(solidTexture(4, 4, argb(255, 0, 0, 0)));
    auto painter = Scribble::create(brush);
    painter->setBrushType(eScribbleBrushTypeEaser);
    painter->paint(picture.get(), canvas.get(), {4, 8});
    painter->paint(picture.get(), canvas.get(), {60, 8});  // one move across the canvas
    // The 4 wide brush reaches 2 to either side: the line starts at 4 - 2 = 2 and its last pixel
    // is 61, since 60 + 2 = 62 is the first one outside. Columns 1 and 62 check that the ends are
    // not overshot.
    for (int x = 2; x < 62; ++x) EXPECT_EQ(at(*canvas, x, 7), 0u) << x;
    EXPECT_EQ(at(*canvas, 1, 7), argb(255, 255, 255, 255));
    EXPECT_EQ(at(*canvas, 62, 7), argb(255, 255, 255, 255));
    // A fresh painter (a new stroke) does not join its first point to the last stroke's.
    auto next = Scribble::create(brush);
    next->setBrushType(eScribbleBrushTypeEaser);
    drawPictureIn(*canvas, *picture);
    next->paint(picture.get(), canvas.get(), {30, 8});
    EXPECT_EQ(at(*canvas, 10, 7), argb(255, 255, 255, 255));
}

// In blended painting a stroke lays down at most its own strength over the canvas as it was when
// the stroke began, however often it passes a spot. Only a new stroke, here a new painter, adds
// another layer.
TEST(Scribble, BlendedPaintingPerStrokeOnEachCanvasOfTheStroke) {
    // One painter shared by two registrations painting two canvases in with blending.
    const std::uint32_t colour = argb(255, 255, 0, 0);
    auto a = canvasAtOrigin(8, 8), b = canvasAtOrigin(8, 8);
    auto pa = sprite(solidTexture(8, 8, colour)), pb = sprite(solidTexture(8, 8, colour));
    auto brush = sprite(solidTexture(8, 8, argb(255, 0, 0, 0)));
    std::vector<int> alphas;
    for (int stroke = 0; stroke < 12; ++stroke) {
        auto painter = Scribble::create(brush);
        brush->setOpacity(opacityFor(0.5f));
        // Both canvases are saved before the first move, and the painter has to keep one base for
        // each. A single shared base would be lost each time the moves switch from one canvas to
        // the other.
        painter->saveCanvasTexture(a.get());
        painter->saveCanvasTexture(b.get());
        for (int move = 0; move < 6; ++move) {
            // Chosen again before each paint, as two users of one painter would do. This must not
            // start a new stroke, or the six moves would build up well beyond 127.
            painter->setBrushType(eScribbleBrushTypeBrush, true);
            painter->paint(pa.get(), a.get(), {4, 4});
            painter->setBrushType(eScribbleBrushTypeBrush, true);
            painter->paint(pb.get(), b.get(), {4, 4});
        }
        EXPECT_EQ(at(*a, 3, 3), at(*b, 3, 3));
        alphas.push_back(int(at(*a, 3, 3) >> 24));
    }
    EXPECT_NEAR(alphas[0], 127, 1);  // never beyond the stroke's strength
    // The second stroke covers 127/255 of what is left: 127 + 128 * 127 / 255 is about 191.
    EXPECT_NEAR(alphas[1], 191, 1);  // builds up over strokes
    // After twelve strokes the remainder is well under one alpha step, so the pixel must be
    // exactly the picture and not stuck just below it by rounding.
    EXPECT_EQ(at(*a, 3, 3), colour);
    EXPECT_DOUBLE_EQ(a->getPercentageTransparent(0.1f), 0.0);
}

TEST(Scribble, BlendedPaintingStartsAfreshAfterTheCanvasIsReset) {
    auto canvas = canvasAtOrigin(8, 8);
    auto picture = sprite(solidTexture(8, 8, argb(255, 0, 255, 0)));
    auto brush = sprite(solidTexture(8, 8, argb(255, 0, 0, 0)));
    brush->setOpacity(opacityFor(0.7f));
    auto painter = Scribble::create(brush);
    painter->setBrushType(eScribbleBrushTypeBrush, true);
    painter->paint(picture.get(), canvas.get(), {4, 4});  // no save given: the base is taken now
    int first = int(at(*canvas, 3, 3) >> 24);
    EXPECT_NEAR(first, 178, 1);
    canvas->clear(0, 0, 0, 0);                             // the item chooser's clear entry
    painter->paint(picture.get(), canvas.get(), {4, 4});
    // The clear happens in the middle of a stroke, so the painter must notice it and take a new
    // base. Laid over the old 178 the result would be about 232; treated as already covered, the
    // pixel would stay empty.
    EXPECT_EQ(int(at(*canvas, 3, 3) >> 24), first);
}

TEST(Scribble, BrushOpacityIsReadAtEachPaint) {
    auto canvas = canvasAtOrigin(8, 8);
    auto picture = sprite(solidTexture(8, 8, argb(255, 255, 255, 255)));
    drawPictureIn(*canvas, *picture);
    auto brush = sprite(solidTexture(8, 8, argb(255, 0, 0, 0)));
    auto painter = Scribble::create(brush);
    painter->setBrushType(eScribbleBrushTypeEaser);
    // Set after the painter was made and its type chosen, so an opacity remembered at either of
    // those points would fail one of the two checks.
    brush->setOpacity(0);
    painter->paint(picture.get(), canvas.get(), {4, 4});
    EXPECT_EQ(at(*canvas, 3, 3), argb(255, 255, 255, 255));
    brush->setOpacity(255);
    painter->paint(picture.get(), canvas.get(), {4, 4});
    EXPECT_EQ(at(*canvas, 3, 3), 0u);
}

TEST(Scribble, MissingBrushOrPictureLogsOnceAndPaintsNothing) {
    auto canvas = canvasAtOrigin(8, 8);
    auto picture = sprite(solidTexture(8, 8, argb(255, 255, 255, 255)));
    drawPictureIn(*canvas, *picture);
    // Starts after the canvas is prepared, so drawing the picture adds nothing to the lines
    // searched below.
    test::LogCapture log;
    struct Case {
        const char* name;
        Ptr<engine::Node> brush;
        ScribbleBrushType type;
        bool withPicture;
        const char* line;
    };
    auto placeholderBrush = engine::Sprite::create("no/such/dot-large.png");
    // A missing file still gives a sprite with a texture, so testing for null is not enough; the
    // painter has to ask whether the texture is a placeholder.
    ASSERT_TRUE(placeholderBrush->getTexture() && placeholderBrush->getTexture()->isPlaceholder());
    const Case cases[] = {
        {"placeholder brush", placeholderBrush, eScribbleBrushTypeEaser, true, "the brush has no picture"},
        {"plain node brush", engine::Node::create(), eScribbleBrushTypeEaser, true, "the brush has no picture"},
        {"no brush", nullptr, eScribbleBrushTypeEaser, true, "the brush has no picture"},
        {"sprite without texture", engine::Sprite::create(), eScribbleBrushTypeEaser, true, "the brush has no picture"},
        {"no picture", sprite(solidTexture(4, 4, argb(255, 0, 0, 0))), eScribbleBrushTypeBrush, false,
         "no picture to paint in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four of the cases expect the same words, so lines left from one case would be counted
        // again in the next.
        log.lines.clear();
        auto painter = Scribble::create(c.brush);
        painter->setBrushType(c.type);
        // Three paints by one painter must give one line: a drag calls paint() for each move and
        // would otherwise flood the log.
        for (int i = 0; i < 3; ++i) painter->paint(c.withPicture ? picture.get() : nullptr, canvas.get(), {4, 4});
        // A null canvas must be harmless for both calls, and must not add another mention of the
        // line being counted.
        painter->saveCanvasTexture(nullptr);
        painter->paint(picture.get(), nullptr, {4, 4});
        int mentions = 0;
        for (auto& l : log.lines) mentions += l.find(c.line) != std::string::npos;
        EXPECT_EQ(mentions, 1);
        EXPECT_EQ(at(*canvas, 3, 3), argb(255, 255, 255, 255));
    }
}

TEST(Scribble, CanvasShrunkToNothingOrAPointNotANumberPaintsNothing) {
    auto model = engine::Node::create();
    // A scale of 0 has no inverse, so no world point can be taken back to a point on the canvas.
    model->setScale(0);
    auto shrunk = canvasAtOrigin(8, 8), plain = canvasAtOrigin(8, 8);
    model->addChild(shrunk);
    auto picture = sprite(solidTexture(8, 8, argb(255, 255, 255, 255)));
    drawPictureIn(*shrunk, *picture);
    drawPictureIn(*plain, *picture);
    auto brush = sprite(solidTexture(8, 8, argb(255, 0, 0, 0)));
    test::LogCapture log;
    auto painter = Scribble::create(brush);
    painter->paint(picture.get(), shrunk.get(), {4, 4});
    // A point that is not finite has to be turned away before it becomes a pixel index, as
    // converting it to an integer is undefined. The canvas here is a sound one, so only the point
    // can be the reason that nothing is painted.
    painter->paint(picture.get(), plain.get(), {std::nanf(""), 4});
    painter->paint(picture.get(), plain.get(), {4, std::numeric_limits<float>::infinity()});
    EXPECT_FLOAT_EQ(shrunk->getPercentageTransparent(0.1f), 0.0f);
    EXPECT_FLOAT_EQ(plain->getPercentageTransparent(0.1f), 0.0f);
    EXPECT_TRUE(log.contains("no area"));
}

TEST(Scribble, PictureFromAFrameSheetIsPaintedUpright) {
    // A 4x2 picture stored turned clockwise in a 2x4 region of a larger sheet.
    auto sheet = engine::Texture::create(6, 6);
    auto upright = [](int u, int v) { return argb(255, 10 + u, 20 + v, 0); };
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 4; ++u) sheet->pixels()[(1 + u) * 6 + (3 + 2 - 1 - v)] = upright(u, v);
    auto picture = engine::Sprite::createWithTexture(sheet, engine::Rect{3, 1, 4, 2});
    // The rectangle keeps the upright size of 4 x 2 even though the region in the sheet is 2 wide
    // and 4 high; the flag says that the sides are swapped there.
    picture->setTextureRect({3, 1, 4, 2}, true);
    auto canvas = canvasAtOrigin(4, 2);
    auto brush = sprite(solidTexture(4, 2, argb(255, 0, 0, 0)));
    auto painter = Scribble::create(brush);
    painter->setBrushType(eScribbleBrushTypeBrush);
    // The brush is as large as the canvas and centred on it, so one paint covers all 8 pixels and
    // each can be compared.
    painter->paint(picture.get(), canvas.get(), {2, 1});
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 4; ++u) EXPECT_EQ(at(*canvas, u, v), upright(u, v)) << u << "," << v;
    // And it matches what drawing the sprite in shows.
    auto drawn = canvasAtOrigin(4, 2);
    drawPictureIn(*drawn, *picture);
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 4; ++u) EXPECT_EQ(at(*drawn, u, v), upright(u, v)) << u << "," << v;
}
