// The painter's pixel rules on small plain canvases: erasing ends at exactly 0, painting in
// ends at exactly the picture, blended painting is bounded per stroke and builds up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/Scribble.h"

using namespace host;
using namespace host::scribble;

namespace {

// Exercises the functions that change 32-bit pixels through views: erase(), paintToward(),
// paintBlended() and clearRect(), along with stampRect(), strokeCentres() and AlphaCensus. Image
// owns the pixels, and a Stamp joins a brush view with a centre, a size and an opacity from 0 to
// 255. Pixels are premultiplied, so no colour byte may exceed alpha. Results are whole bytes,
// where small steps could round to nothing, so the repeated passes are checked for reaching their
// exact target. Views point into an Image's memory, so it has to outlive every Stamp made from it.
struct Image {
    int width, height;
    std::vector<std::uint32_t> px;
    Image(int w, int h, std::uint32_t fill = 0) : width(w), height(h), px(std::size_t(w) * h, fill) {}
    // The last value repeats the width because rows are packed without gaps.
    PixelView view() { return {px.data(), width, height, width}; }
    ConstPixelView cview() const { return {px.data(), width, height, width}; }
    std::uint32_t& at(int x, int y) { return px[std::size_t(y) * width + x]; }
};

// Packs alpha into the top byte. The arguments must already lie in 0 to 255, with the colours
// premultiplied by the caller.
std::uint32_t argb(int a, int r, int g, int b) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// A round dot: opaque inside the circle, soft rim, transparent corners.
Image dot(int size) {
    Image img(size, size);
    float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the middle, in radii. For size 8 the corner
            // pixel is 3.5 off both ways, 4.95 / 4 or about 1.24, so it is transparent.
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            // Opaque up to 0.7 of the radius, then falling in a straight line to 0 at the edge; at
            // 0.85 it is about 127.
            int a = d >= 1 ? 0 : d < 0.7f ? 255 : int(255 * (1 - d) / 0.3f);
            img.at(x, y) = argb(a, a, a, a);
        }
    return img;
}

// Cuts the fraction off: 0.5 gives 127 and 0.9 gives 229.
int opacityFor(float strength) { return int(255 * strength); }

bool premultipliedValid(std::uint32_t p) {
    int a = p >> 24;
    return int((p >> 16) & 0xff) <= a && int((p >> 8) & 0xff) <= a && int(p & 0xff) <= a;
}

}  // namespace

// Every strength in use, with a full brush, a soft brush rim and a nearly empty brush texel.
TEST(ScribblePixels, RepeatedErasingEndsAtExactlyZero) {
    struct Case { float strength; int brushAlpha; std::uint32_t start; };
    const Case cases[] = {
        {0.2f, 255, argb(255, 200, 100, 3)}, {0.4f, 255, argb(255, 255, 255, 255)},
        {0.9f, 255, argb(128, 100, 64, 1)},  {0.99f, 255, argb(255, 10, 20, 30)},
        {0.2f, 1, argb(255, 255, 0, 0)},     {0.4f, 3, argb(40, 40, 40, 40)},
        {0.9f, 17, argb(255, 255, 255, 255)}, {0.99f, 128, argb(1, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength << " brush alpha " << c.brushAlpha);
        Image canvas(8, 8, c.start);
        Image brush(4, 4, argb(c.brushAlpha, 0, 0, 0));
        // The 4 x 4 brush is stretched over the whole 8 x 8 canvas and has one alpha throughout,
        // so pixel (3, 3) can speak for all of them.
        Stamp s{brush.cview(), 4, 4, 8, 8, opacityFor(c.strength)};
        int passes = 0;
        std::uint32_t previous = canvas.at(3, 3);
        // The pass limit turns a stall into a failed check instead of an endless loop.
        while (canvas.at(3, 3) != 0 && passes < 100000) {
            erase(canvas.view(), s);
            ++passes;
            // Brush alpha 1 at strength 0.2 asks for only about 0.2 of an alpha step from 255,
            // which plain rounding would turn into none. Alpha has to fall by at least 1 each
            // pass, so 255 passes are enough from any start.
            ASSERT_LT(canvas.at(3, 3) >> 24, previous >> 24) << "a pass removed nothing";
            ASSERT_TRUE(premultipliedValid(canvas.at(3, 3)));
            previous = canvas.at(3, 3);
        }
        EXPECT_EQ(canvas.at(3, 3), 0u) << "stalled after " << passes << " passes";
        for (std::uint32_t p : canvas.px) EXPECT_EQ(p, 0u);
    }
}

TEST(ScribblePixels, ErasingFollowsStrength) {
    // One pass takes about the strength's share of alpha, and a higher strength takes more.
    int left[4];
    const float strengths[] = {0.2f, 0.4f, 0.9f, 0.99f};
    for (int i = 0; i < 4; ++i) {
        Image canvas(4, 4, argb(255, 255, 255, 255));
        Image brush(4, 4, argb(255, 255, 255, 255));
        erase(canvas.view(), {brush.cview(), 2, 2, 4, 4, opacityFor(strengths[i])});
        left[i] = int(canvas.at(1, 1) >> 24);
        // At strength 0.9 the exact remainder is 25.5, while the opacity is cut to 229 and leaves
        // about 26. The tolerance covers that cut and the rounding of the pixel.
        EXPECT_NEAR(left[i], 255 * (1 - strengths[i]), 1.5);
    }
    EXPECT_GT(left[0], left[1]);
    EXPECT_GT(left[1], left[2]);
    EXPECT_GT(left[2], left[3]);
}

TEST(ScribblePixels, PaintingInEndsAtExactlyThePicture) {
    // A semi-transparent picture: source-over would overshoot it, moving toward it must not.
    struct Case { float strength; int brushAlpha; std::uint32_t start, picture; };
    // The rows cover gaining alpha, losing it, changing colour at equal alpha, and an empty
    // picture, where painting in amounts to erasing.
    const Case cases[] = {
        {1.0f, 255, 0, argb(128, 64, 32, 16)},
        {1.0f, 40, 0, argb(128, 64, 32, 16)},
        {0.5f, 255, 0, argb(200, 10, 150, 199)},
        {0.7f, 90, argb(255, 255, 255, 255), argb(3, 1, 2, 3)},
        {0.9f, 255, argb(255, 0, 0, 0), argb(255, 255, 255, 255)},
        {0.2f, 1, argb(60, 60, 0, 0), argb(60, 0, 60, 0)},
        {0.99f, 128, argb(10, 0, 0, 10), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength << " brush alpha " << c.brushAlpha);
        Image canvas(6, 6, c.start), picture(6, 6, c.picture);
        Image brush(6, 6, argb(c.brushAlpha, 0, 0, 0));
        Stamp s{brush.cview(), 3, 3, 6, 6, opacityFor(c.strength)};
        int pictureAlpha = int(c.picture >> 24), startAlpha = int(c.start >> 24);
        int passes = 0;
        while (canvas.at(2, 2) != c.picture && passes < 100000) {
            paintToward(canvas.view(), {picture.cview()}, s);
            ++passes;
            int a = int(canvas.at(2, 2) >> 24);
            // Alpha stays between where it started and the picture's: no overshoot.
            ASSERT_LE(a, std::max(pictureAlpha, startAlpha));
            // Where both alphas are 60, the two bounds meet: the colour must move from red to
            // green without alpha leaving 60 on the way.
            ASSERT_GE(a, std::min(pictureAlpha, startAlpha));
            ASSERT_TRUE(premultipliedValid(canvas.at(2, 2)));
        }
        EXPECT_EQ(canvas.at(2, 2), c.picture) << "stalled after " << passes << " passes";
        // A full brush at full strength must land on the picture in one pass; the other cases may
        // take as many as they need.
        if (c.strength == 1.0f && c.brushAlpha == 255) {
            EXPECT_EQ(passes, 1);
        }
    }
}

TEST(ScribblePixels, PaintingInTakesThePicturesPixelsOfThatPlace) {
    Image canvas(8, 8), picture(8, 8), brush(2, 2, argb(255, 0, 0, 0));
    // Every pixel gets its own colour, so reading the picture from a shifted place would show.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture.at(x, y) = argb(255, x * 30, y * 30, 0);
    // A 2 x 2 stamp centred at (5, 3) spans 4 to 6 by 2 to 4, ends excluded: columns 4 and 5 of
    // rows 2 and 3.
    paintToward(canvas.view(), {picture.cview()}, {brush.cview(), 5, 3, 2, 2, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool covered = (x == 4 || x == 5) && (y == 2 || y == 3);
            EXPECT_EQ(canvas.at(x, y), covered ? picture.at(x, y) : 0u) << x << "," << y;
        }
    // A picture offset over the canvas, and canvas pixels beyond the picture's edge.
    Image small(4, 4, argb(255, 1, 2, 3));
    Image c2(8, 8, argb(255, 9, 9, 9));
    // The offset of -4 lines canvas column 4 up with picture column 0. The stamp covers columns 3
    // and 4: column 3 lies outside the picture, which counts as transparent there, so its paint
    // goes, while column 4 takes the picture's colour.
    paintToward(c2.view(), {small.cview(), -4, 0}, {brush.cview(), 4, 1, 2, 2, 255});
    EXPECT_EQ(c2.at(3, 0), 0u);
    EXPECT_EQ(c2.at(4, 0), argb(255, 1, 2, 3));
}

TEST(ScribblePixels, ClearRectEmptiesTheWholeBrushRectangleIncludingTransparentCorners) {
    Image brush = dot(8);
    ASSERT_EQ(brush.at(0, 0) >> 24, 0u);
    struct Case { float cx, cy, w, h; PixelRect expect; };
    // The right and lower ends are exclusive: centre 8 with width 8 gives 4 to 12. In the third
    // row -3 to 5 is clipped to 0 to 5. In the last, 8.4 with width 3 spans 6.9 to 9.9, which
    // holds the pixel centres 7.5, 8.5 and 9.5, hence 7 to 10.
    const Case cases[] = {
        {8, 8, 8, 8, {4, 4, 12, 12}},
        {8, 8, 16, 4, {0, 6, 16, 10}},    // scaled brush
        {1, 1, 8, 8, {0, 0, 5, 5}},       // clipped at the canvas edge
        {8.4f, 8, 3, 3, {7, 6, 10, 9}},   // off-pixel centre
    };
    for (const Case& c : cases) {
        Image canvas(16, 16, argb(255, 255, 255, 255));
        Stamp s{brush.cview(), c.cx, c.cy, c.w, c.h, 255};
        EXPECT_EQ(stampRect(s, 16, 16), c.expect);
        clearRect(canvas.view(), s);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool inside = x >= c.expect.x0 && x < c.expect.x1 && y >= c.expect.y0 && y < c.expect.y1;
                ASSERT_EQ(canvas.at(x, y) == 0, inside) << x << "," << y;
            }
    }
    // A plain erase with the same dot keeps the corners.
    Image canvas(16, 16, argb(255, 255, 255, 255));
    // erase() weighs each pixel by the brush's alpha, so the dot's transparent corner at (4, 4)
    // leaves the canvas alone, whereas clearRect() ignores that alpha.
    erase(canvas.view(), {brush.cview(), 8, 8, 8, 8, 255});
    EXPECT_EQ(canvas.at(4, 4), argb(255, 255, 255, 255));
    EXPECT_EQ(canvas.at(8, 8), 0u);
}

TEST(ScribblePixels, BlendedPaintingStaysWithinTheStrokeAndBuildsUpOverStrokes) {
    const std::uint32_t pictureColour = argb(200, 200, 100, 0);
    Image picture(8, 8, pictureColour), brush(8, 8, argb(255, 0, 0, 0));
    for (float strength : {0.5f, 0.7f, 0.9f}) {
        SCOPED_TRACE(strength);
        Image canvas(8, 8);
        std::vector<int> alphas;
        for (int stroke = 0; stroke < 40; ++stroke) {
            // A stroke is defined by this copy of the canvas and a zeroed reach, one entry for
            // each of the 64 pixels. Both are kept for the six passes of the stroke and renewed
            // for the next; keeping them longer would stop strokes from building up.
            Image saved = canvas;
            std::vector<std::uint16_t> reach(64, 0);
            Stamp s{brush.cview(), 4, 4, 8, 8, opacityFor(strength)};
            paintBlended(canvas.view(), saved.cview(), {picture.cview()}, reach.data(), s);
            std::uint32_t once = canvas.at(3, 3);
            for (int again = 0; again < 5; ++again)
                paintBlended(canvas.view(), saved.cview(), {picture.cview()}, reach.data(), s);
            EXPECT_EQ(canvas.at(3, 3), once) << "went beyond the stroke's strength";
            alphas.push_back(int(once >> 24));
        }
        // The first stroke falls on an empty canvas, so at strength 0.5 it gives about half of the
        // picture's alpha, 100 of 200.
        EXPECT_NEAR(alphas[0], 200 * strength, 1.5);
        for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
        // At 0.5 each stroke closes about half of the remaining distance, 200, 100, 50 and so on,
        // so forty are ample to arrive at the exact colour.
        EXPECT_EQ(canvas.at(3, 3), pictureColour);
    }
}

TEST(ScribblePixels, BlendedPaintingKeepsTheStrongestCoverageOfTheStroke) {
    // A soft rim then the full centre over the same pixel: the pixel ends at the centre's mix,
    // not at the two stacked, and a later weaker pass does not pull it back.
    Image picture(8, 8, argb(255, 255, 255, 255)), canvas(8, 8), saved(8, 8);
    Image weak(8, 8, argb(60, 0, 0, 0)), strong(8, 8, argb(255, 0, 0, 0));
    std::vector<std::uint16_t> reach(64, 0);
    paintBlended(canvas.view(), saved.cview(), {picture.cview()}, reach.data(), {weak.cview(), 4, 4, 8, 8, 255});
    std::uint32_t afterWeak = canvas.at(0, 0);
    // Coverage is now 255 * 128 / 255 = 128, above the 60 already reached, so the pixel is mixed
    // again from the saved canvas. Stacking it on the first pass would give about 158.
    paintBlended(canvas.view(), saved.cview(), {picture.cview()}, reach.data(), {strong.cview(), 4, 4, 8, 8, 128});
    std::uint32_t afterStrong = canvas.at(0, 0);
    // 60 is below the 128 that reach now holds for this pixel, so the pass changes nothing.
    paintBlended(canvas.view(), saved.cview(), {picture.cview()}, reach.data(), {weak.cview(), 4, 4, 8, 8, 255});
    EXPECT_EQ(afterWeak >> 24, 60u);
    EXPECT_EQ(afterStrong >> 24, 128u);
    EXPECT_EQ(canvas.at(0, 0), afterStrong);
}

TEST(ScribblePixels, ScaledBrushSamplesItsPictureAcrossTheStamp) {
    // A 2x2 brush, left column opaque, drawn 8 pixels wide: the left half erases.
    Image brush(2, 2);
    brush.at(0, 0) = brush.at(0, 1) = argb(255, 0, 0, 0);
    Image canvas(8, 8, argb(255, 255, 255, 255));
    // Four canvas columns fall to each brush column. Column 3 must be erased completely, so the
    // brush is not blended across the seam between its opaque and transparent halves.
    erase(canvas.view(), {brush.cview(), 4, 4, 8, 8, 255});
    for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.at(x, 5) == 0, x < 4) << x;
}

TEST(ScribblePixels, NothingHappensWithoutBrushOrOpacity) {
    Image canvas(4, 4, argb(255, 1, 1, 1)), brush(4, 4, argb(255, 0, 0, 0));
    // Four ways to have nothing to do: a brush view without pixels, zero opacity, zero width,
    // which leaves no size to scale the brush to, and a stamp entirely off the canvas.
    erase(canvas.view(), {ConstPixelView{}, 2, 2, 4, 4, 255});
    erase(canvas.view(), {brush.cview(), 2, 2, 4, 4, 0});
    erase(canvas.view(), {brush.cview(), 2, 2, 0, 4, 255});
    erase(canvas.view(), {brush.cview(), 100, 100, 4, 4, 255});
    for (std::uint32_t p : canvas.px) EXPECT_EQ(p, argb(255, 1, 1, 1));
}

TEST(ScribblePixels, StrokeCentresCloseTheGapBetweenMoves) {
    struct Case { Point from, to; float spacing; std::size_t count; };
    // The centres leave out the starting point of a real move and end exactly on its target. A
    // move of 40 at spacing 4 gives 10, and (30, 40) has length 50, which at spacing 5 gives 10 as
    // well.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 4, 1},     // a paint at the same point still stamps once
        {{0, 0}, {3, 0}, 4, 1},
        {{0, 0}, {40, 0}, 4, 10},
        {{0, 0}, {30, 40}, 5, 10},
        {{0, 0}, {1e9f, 0}, 1, 4096},  // bounded
    };
    for (const Case& c : cases) {
        auto centres = strokeCentres(c.from, c.to, c.spacing);
        ASSERT_EQ(centres.size(), c.count);
        EXPECT_EQ(centres.back(), c.to);
        // A capped stroke cannot keep its spacing, as 1e9 over 4096 centres leaves gaps far wider
        // than 1, so only its count and end point are checked.
        if (c.count == 4096) continue;
        Point prev = c.from;
        for (Point p : centres) {
            // Starts from the move's origin, so the gap before the first centre is checked too.
            // The small allowance is for float rounding.
            EXPECT_LE(std::hypot(p.x - prev.x, p.y - prev.y), c.spacing + 1e-3f);
            prev = p;
        }
    }
}

TEST(ScribblePixels, AlphaCensusCountsSharesAndFollowsRectangles) {
    Image canvas(4, 4, argb(255, 0, 0, 0));
    canvas.at(0, 0) = 0;
    canvas.at(1, 0) = argb(25, 0, 0, 0);  // 25/255 < 0.1
    canvas.at(2, 0) = argb(26, 0, 0, 0);  // 26/255 > 0.1
    AlphaCensus census;
    census.recount(canvas.cview());
    EXPECT_DOUBLE_EQ(census.shareBelow(0.1f), 2.0 / 16);
    EXPECT_DOUBLE_EQ(census.shareBelow(0.0f), 0.0);
    // The comparison is strict: the 13 opaque pixels are not below 1.0, which leaves 3 of 16. For
    // the same reason threshold 0 counts not even the transparent pixel.
    EXPECT_DOUBLE_EQ(census.shareBelow(1.0f), 3.0 / 16);
    PixelRect r{1, 1, 3, 3};
    // The order matters: remove() has to read the old pixels and add() the new ones. Writing first
    // would subtract alphas that were never counted.
    census.remove(canvas.cview(), r);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) canvas.at(x, y) = 0;
    census.add(canvas.cview(), r);
    // The four pixels of the rectangle went from opaque to transparent, so 2 becomes 6 of 16.
    EXPECT_DOUBLE_EQ(census.shareBelow(0.1f), 6.0 / 16);
    AlphaCensus fresh;
    fresh.recount(canvas.cview());
    // Compares the count of each alpha value with a full recount, since a drift between two values
    // on the same side of a threshold would not show in the share.
    for (int a = 0; a < 256; ++a) EXPECT_EQ(census.count(a), fresh.count(a));
    // A census that has counted no pixels answers 1 instead of dividing by zero.
    EXPECT_DOUBLE_EQ(AlphaCensus{}.shareBelow(0.1f), 1.0);
}
