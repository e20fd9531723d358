// The damaged part of a frame: boxes clipped to the canvas, neighbours merged, a region that
// covers most of the canvas taken whole, and never more boxes than the limit.
#include <gtest/gtest.h>

#include "engine/render/DamageRegion.h"

using engine::DamageRegion;
using engine::PixelBox;

namespace {

// Each call gives a fresh, empty region. The 1000 x 1000 default is large enough for a few small
// boxes to stay far from covering most of it.
DamageRegion region(int w = 1000, int h = 1000) {
    DamageRegion r;
    r.reset(w, h);
    return r;
}

// Each pixel is tried on its own as a 1 x 1 box, so a box counts as covered even when several
// boxes of the region share it between them.
bool covers(const DamageRegion& r, const PixelBox& box) {
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            bool in = false;
            for (const PixelBox& b : r.boxes()) in = in || b.contains({x, y, x + 1, y + 1});
            if (!in) return false;
        }
    return true;
}

TEST(DamageRegion, BoxesAreClippedToTheCanvasAndEmptyOnesIgnored) {
    auto r = region(100, 80);
    // The first box loses what lies left of and above the canvas, leaving 30 x 20. The second
    // starts at y 90 on a canvas 80 high, and the third has no width.
    r.add({-20, -10, 30, 20});
    r.add({50, 90, 60, 120});
    r.add({10, 10, 10, 40});
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(r.boxes()[0], (PixelBox{0, 0, 30, 20}));
}

TEST(DamageRegion, NeighboursMergeAndDistantBoxesStayApart) {
    auto r = region();
    r.add({100, 100, 140, 140});
    r.add({145, 100, 185, 140});  // 5 pixels away: one box
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(r.boxes()[0], (PixelBox{100, 100, 185, 140}));
    r.add({700, 700, 740, 740});
    EXPECT_EQ(r.boxes().size(), 2u);
    r.add({110, 110, 120, 120});  // inside: nothing new
    EXPECT_EQ(r.boxes().size(), 2u);
    EXPECT_EQ(r.area(), 85 * 40 + 40 * 40);
}

TEST(DamageRegion, ManyScatteredBoxesAreMergedDownToTheLimitAndStillCovered) {
    auto r = region();
    std::vector<PixelBox> added;
    for (int i = 0; i < 40; ++i) {
        // The corners stay below 900 and the boxes are 12 wide, so none reaches the edge of the
        // 1000 canvas and clipping plays no part.
        PixelBox b{(i * 97) % 900, (i * 61) % 900, (i * 97) % 900 + 12, (i * 61) % 900 + 12};
        added.push_back(b);
        r.add(b);
    }
    EXPECT_LE(r.boxes().size(), DamageRegion::kMaxBoxes);
    for (const PixelBox& b : added) EXPECT_TRUE(covers(r, b));
}

TEST(DamageRegion, MostOfTheCanvasBecomesAllOfIt) {
    auto r = region(100, 100);
    // This is 6000 of 10000 pixels, not yet enough to be taken whole. The next box brings the
    // covered part to 9000.
    r.add({0, 0, 100, 60});
    EXPECT_FALSE(r.whole());
    r.add({0, 70, 100, 100});
    EXPECT_TRUE(r.whole());
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(r.boxes()[0], (PixelBox{0, 0, 100, 100}));
    r.add({5, 5, 6, 6});
    EXPECT_EQ(r.boxes().size(), 1u);
    r.reset(100, 100);
    EXPECT_TRUE(r.empty());
    EXPECT_FALSE(r.whole());
}

}  // namespace
