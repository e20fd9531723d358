// Drawing a recording again inside a few boxes gives there what drawing it whole over the
// background gives, and leaves every other pixel alone: whichever picture covers a box,
// however the boxes lie (apart, close, overlapping), on one thread or several.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 240;
constexpr std::uint32_t kBackground = 0xff000000u, kStale = 0x80402010u;

Ptr<Texture> pattern(int w, int h, std::uint32_t seed, bool opaque) {
    Ptr<Texture> t = Texture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char a = opaque ? 255 : static_cast<unsigned char>((x * 9 + y * 5 + seed) % 256);
            t->pixels()[y * w + x] = premultiply({static_cast<unsigned char>(x * 7 + seed), static_cast<unsigned char>(y * 5),
                                                  static_cast<unsigned char>((x + y) * 3 + seed), a});
        }
    t->markDirty();
    return t;
}

// Node space (y up) to canvas pixels (y down), a picture's bottom-left corner at canvas
// (x, y), turned by `turn` radians and scaled.
Affine at(float x, float y, float scale = 1, float turn = 0) {
    return Affine{1, 0, 0, -1, x, y} * Affine{std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), 0, 0} *
           Affine{scale, 0, 0, scale, 0, 0};
}

struct Scene {
    Ptr<Texture> wall = pattern(kW, kH, 1, true), plate = pattern(120, 90, 2, true), soft = pattern(60, 60, 3, false);
    DrawList list;

    Scene() {
        DrawContext ctx(list, kW, kH);
        ctx.fillRect({0, 0, 100, 80}, at(0, 80), {200, 40, 40, 128});
        ctx.drawTexture(*wall, at(0, kH));                      // opaque, covers everything
        ctx.drawTexture(*soft, at(30, 90), 0.7f);               // see-through, over the wall
        ctx.drawTexture(*plate, at(150, 200, 1.3f));            // opaque and scaled: covers its box
        ctx.drawTexture(*plate, at(40, 230, 0.8f, 0.4f));       // opaque but turned: no cover
        TextureQuad q{soft.get(), {0, 0, 60, 60}, false, {0, 0, 60, 60}};
        ctx.drawTexture(q, at(200, 120), 1, {255, 128, 0});     // tinted
        ctx.drawTexture(q, at(220, 100, 1.2f, 0.3f), 0.8f, {90, 200, 255}, BlendMode::Additive);
        ctx.drawTexture(q, at(250, 60), 1, {}, BlendMode::Copy);  // replaces with see-through texels
        Vec2 star[] = {{0, 0}, {50, 10}, {30, 40}};
        ctx.fillPolygon(star, at(100, 120), {20, 220, 90, 200});
        ctx.drawTexturePolygon(q, star, at(170, 80, 1.5f), 0.9f);
    }
};

struct Boxes {
    const char* name;
    std::vector<PixelBox> boxes;
};

void PrintTo(const Boxes& b, std::ostream* os) { *os << b.name; }

class DrawListRegion : public ::testing::TestWithParam<Boxes> {};

TEST_P(DrawListRegion, BoxesDrawnAgainMatchAWholeDrawing) {
    Scene scene;
    Canvas whole(kW, kH);
    std::fill_n(whole.pixels(), kW * kH, kBackground);
    playList(scene.list, whole, 1);

    DamageRegion region;
    region.reset(kW, kH);
    for (const PixelBox& b : GetParam().boxes) region.add(b);
    for (int threads : {1, 4}) {
        Renderer::setThreadCount(threads);
        Canvas again(kW, kH);
        std::fill_n(again.pixels(), kW * kH, kStale);
        playRegion(scene.list, again, threads, region, kBackground);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                bool inside = false;
                for (const PixelBox& b : region.boxes()) inside |= x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
                std::uint32_t want = inside ? whole.pixel(x, y) : kStale;
                ASSERT_EQ(again.pixel(x, y), want) << "pixel " << x << ", " << y << " on " << threads << " threads";
            }
    }
    Renderer::setThreadCount(1);
}

const Boxes kBoxes[] = {
    {"Whole", {{0, 0, kW, kH}}},
    {"UnderSeeThrough", {{35, 35, 80, 80}}},
    {"InsideTheScaledCover", {{160, 90, 300, 195}}},
    {"AcrossTheTurnedPicture", {{40, 140, 130, 235}}},
    {"UnderTheCopy", {{252, 2, 300, 58}}},
    {"WhereOnlyTheWallShows", {{0, 200, 30, 240}}},
    {"CloseNeighbours", {{10, 10, 40, 40}, {44, 12, 70, 40}, {12, 44, 40, 70}}},
    {"Overlapping", {{100, 100, 180, 160}, {140, 130, 230, 200}}},
    {"Scattered",
     {{0, 0, 20, 20}, {300, 220, 320, 240}, {150, 0, 170, 30}, {200, 90, 260, 150}, {60, 120, 90, 150}}},
};

INSTANTIATE_TEST_SUITE_P(EveryLayout, DrawListRegion, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<Boxes>& info) { return std::string(info.param.name); });

}  // namespace
