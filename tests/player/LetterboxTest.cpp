// The frame's place in the window: fitted with its aspect kept, mouse points mapped back,
// and a window redrawn only where a frame box reaches showing what a full redraw shows.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/Letterbox.h"

using engine::Canvas;
using engine::PixelBox;
using player::Letterbox;

namespace {

TEST(Letterbox, FitsTheFrameCentredWithItsAspectKept) {
    // Equal sizes give a scale of 1 and a picture that fills the window, the one case here where
    // unscaled() holds.
    Letterbox same = Letterbox::fit(640, 960, 640, 960);
    EXPECT_TRUE(same.unscaled());
    EXPECT_EQ(same.picture, (PixelBox{0, 0, 640, 960}));

    // The smaller of the two ratios wins: 1000/640 is 1.5625 but 480/960 is 0.5, so the picture is
    // 320 by 480 and (1000 - 320) / 2 = 340 is left on each side. A PixelBox holds two corners, so
    // the right edge is 660.
    Letterbox wide = Letterbox::fit(640, 960, 1000, 480);  // bars left and right
    EXPECT_EQ(wide.picture, (PixelBox{340, 0, 660, 480}));
    EXPECT_FALSE(wide.unscaled());

    Letterbox tall = Letterbox::fit(640, 960, 320, 900);  // bars above and below
    EXPECT_EQ(tall.picture, (PixelBox{0, 210, 320, 690}));

    // A window without area must yield an empty picture.
    EXPECT_TRUE(Letterbox::fit(640, 960, 0, 0).picture.empty());
}

TEST(Letterbox, WindowPointsMapBackToFramePoints) {
    Letterbox wide = Letterbox::fit(640, 960, 1000, 480);
    // toFrame takes off the picture's corner and divides by the scale: (500 - 340) / 0.5 = 320.
    // The bar point gives (100 - 340) / 0.5 = -480; it is not clamped to the edge.
    engine::Vec2 corner = wide.toFrame({340, 0}), middle = wide.toFrame({500, 240}), bar = wide.toFrame({100, 240});
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    EXPECT_FLOAT_EQ(middle.x, 320);
    EXPECT_FLOAT_EQ(middle.y, 480);
    EXPECT_LT(bar.x, 0) << "a point on a bar lies outside the frame";
}

// A frame whose every pixel differs from its neighbours.
void paint(Canvas& c, std::uint32_t seed) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            c.pixels()[std::ptrdiff_t(y) * c.stride() + x] = 0xff000000u | ((x * 37u + y * 11u + seed) * 2654435761u >> 8);
}

// A window's pixels in memory. The pixman image draws straight into the vector's storage, so the
// vector must not be resized, and the image is released in the destructor body, before the vector
// goes.
struct Window {
    std::vector<std::uint32_t> pixels;
    pixman_image_t* image;
    // The fill is neither black nor a frame colour, so a pixel that draw() skips shows up. Pixman
    // counts the stride in bytes, hence w * 4.
    Window(int w, int h) : pixels(std::size_t(w) * h, 0x12345678u) {
        image = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, pixels.data(), w * 4);
    }
    ~Window() { pixman_image_unref(image); }
};

struct Shape {
    const char* name;
    int frameW, frameH, windowW, windowH;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class LetterboxRedraw : public ::testing::TestWithParam<Shape> {};

TEST_P(LetterboxRedraw, RedrawingWhereAChangedBoxReachesEqualsRedrawingEverything) {
    const Shape& s = GetParam();
    Letterbox box = Letterbox::fit(s.frameW, s.frameH, s.windowW, s.windowH);
    Canvas frame(s.frameW, s.frameH);
    paint(frame, 1);
    Window partial(s.windowW, s.windowH), whole(s.windowW, s.windowH);
    // The partial window needs one full drawing first, since later only boxes of it are redrawn.
    box.draw(frame, {0, 0, s.windowW, s.windowH}, partial.image);

    // Changed boxes at the corners and in the middle, and single pixels along a row and a
    // column, so every phase of the scaling is met.
    std::vector<PixelBox> changed = {{0, 0, 1, 1},
                                     {s.frameW - 1, s.frameH - 1, s.frameW, s.frameH},
                                     {s.frameW / 3, s.frameH / 4, s.frameW / 3 + 17, s.frameH / 4 + 9},
                                     {0, s.frameH / 2, s.frameW, s.frameH / 2 + 1}};
    for (int x = 0; x < s.frameW; ++x) changed.push_back({x, s.frameH / 3, x + 1, s.frameH / 3 + 1});
    for (int y = 0; y < s.frameH; ++y) changed.push_back({s.frameW / 2, y, s.frameW / 2 + 1, y + 1});
    // The seed runs on across boxes, so a pixel painted twice still changes.
    std::uint32_t seed = 2;
    for (const PixelBox& c : changed) {
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) frame.pixels()[std::ptrdiff_t(y) * frame.stride() + x] = 0xff000000u | seed++;
        // If windowBoxOf came out too small for the scaling's reach, old pixels would stay at its
        // rim and the comparison below would fail.
        box.draw(frame, box.windowBoxOf(c), partial.image);
        box.draw(frame, {0, 0, s.windowW, s.windowH}, whole.image);
        ASSERT_EQ(std::memcmp(partial.pixels.data(), whole.pixels.data(), partial.pixels.size() * 4), 0)
            << "after the box at " << c.x0 << ", " << c.y0;
    }
}

const Shape kShapes[] = {
    {"Unscaled", 64, 96, 64, 96},
    {"ShrunkWithBars", 64, 96, 100, 48},
    {"Shrunk", 64, 96, 48, 72},
    {"GrownWithBars", 64, 96, 150, 130},
    {"OddShrink", 77, 91, 53, 61},
};

INSTANTIATE_TEST_SUITE_P(Shapes, LetterboxRedraw, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(Letterbox, BarsAreBlack) {
    // The picture takes columns 10 to 19, so index 0 lies on the left bar, 29 on the right one and
    // 10 on the frame's first pixel. The mask drops the unused top byte.
    Letterbox box = Letterbox::fit(10, 10, 30, 10);
    Canvas frame(10, 10);
    paint(frame, 3);
    Window w(30, 10);
    box.draw(frame, {0, 0, 30, 10}, w.image);
    EXPECT_EQ(w.pixels[0] & 0xffffff, 0u);
    EXPECT_EQ(w.pixels[29] & 0xffffff, 0u);
    EXPECT_EQ(w.pixels[10] & 0xffffff, frame.pixel(0, 0) & 0xffffff) << "unscaled: the frame's own pixel";
}

}  // namespace
