/*
 * Checks a bar that shows part of a sprite according to a percentage, a midpoint and a change
 * rate. The fixture puts a 100 x 50 green bar into a running scene. Tests then set the bar
 * directly or through progress actions stepped by the director, and compare both the reported
 * rectangle and the drawn pixels. Coordinates in the cases are in the bar's own box, and shows
 * turns them into canvas pixels.
 */
#include "engine/render/ProgressTimer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include "tests/support/Drawn.h"

using namespace engine;

namespace {

using test::drawn;

class ProgressTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        director.setDesignResolutionSize(640, 960);
        scene = Scene::create();
        director.runWithScene(scene);
        // A 100 x 50 opaque green bar.
        auto tex = Texture::create(100, 50);
        for (int i = 0; i < 100 * 50; ++i) tex->pixels()[i] = 0xFF00FF00u;
        tex->markDirty();
        bar = ProgressTimer::create(Sprite::createWithTexture(tex));
        bar->setPosition(200, 200);  // centred: the box spans (150, 175) to (250, 225)
        scene->addChild(bar);
    }
    void TearDown() override { director.reset(); }

    // Whether the bar shows at (x, y) of its own box.
    bool shows(const Canvas& c, float x, float y) {
        // The box starts at (150, 175) in the scene, whose y grows upwards, while canvas rows
        // count down from the top of 960. Box point (5, 25) is thus read at column 155, row 760.
        return c.colorAt(static_cast<int>(150 + x), static_cast<int>(std::floor(960 - (175 + y)))).g == 255;
    }

    Director& director = Director::instance();
    Ptr<Scene> scene;
    Ptr<ProgressTimer> bar;
};

TEST_F(ProgressTimerTest, ShowsTheSpritesPartByMidpointRateAndPercentage) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Rect shown;
        std::vector<Vec2> in, out;
    };
    // The shown part is the percentage of each side whose rate is 1, placed by the midpoint. From
    // the right, 25 % is 25 wide and starts at 100 - 25 = 75. From the centre, 50 % is 50 x 25 and
    // starts at (25, 12.5), so (50, 40) lies above its top edge of 37.5.
    const Case cases[] = {
        {"from the left", {0, 0.5f}, {1, 0}, 30, {0, 0, 30, 50}, {{5, 25}, {25, 5}, {25, 45}}, {{35, 25}, {95, 25}}},
        {"from the bottom", {0.5f, 0}, {0, 1}, 60, {0, 0, 100, 30}, {{5, 5}, {95, 25}}, {{50, 35}, {50, 45}}},
        {"from the right", {1, 0.5f}, {1, 0}, 25, {75, 0, 25, 50}, {{80, 25}, {98, 2}}, {{70, 25}, {5, 25}}},
        {"from the centre", {0.5f, 0.5f}, {1, 1}, 50, {25, 12.5f, 50, 25}, {{50, 25}, {27, 15}}, {{20, 25}, {50, 40}}},
        {"empty", {0, 0.5f}, {1, 0}, 0, {0, 0, 0, 50}, {}, {{1, 25}, {50, 25}}},
        {"full", {0.5f, 0}, {0, 1}, 100, {0, 0, 100, 50}, {{1, 1}, {98, 48}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar is shared by the cases, so all three settings are replaced each time.
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        Rect r = bar->shownRect();
        EXPECT_NEAR(r.minX(), c.shown.minX(), 1e-3);
        EXPECT_NEAR(r.minY(), c.shown.minY(), 1e-3);
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-3);
        Canvas canvas = drawn(scene.get());
        for (Vec2 p : c.in) EXPECT_TRUE(shows(canvas, p.x, p.y)) << p.x << "," << p.y;
        for (Vec2 p : c.out) EXPECT_FALSE(shows(canvas, p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(ProgressTimerTest, PercentageIsHeldWithinTheEnds) {
    // Pairs of value set and value read back. NaN, which fails every comparison and could slip
    // through a plain clamp, must become 0.
    const float cases[][2] = {{150, 100}, {-5, 0}, {42.5f, 42.5f}, {NAN, 0}};
    for (auto& c : cases) {
        bar->setPercentage(c[0]);
        EXPECT_EQ(bar->getPercentage(), c[1]);
    }
}

TEST_F(ProgressTimerTest, ProgressActionsDriveIt) {
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->runAction(ProgressTo::create(1.0f, 80));
    for (int i = 0; i < 30; ++i) director.step(1.0f / 60);
    // 30 frames are 0.5 s, half the way from 0 to 80.
    EXPECT_NEAR(bar->getPercentage(), 40, 0.5);
    // 61 frames in total, one more than 1 s needs, so rounding in the frame length cannot leave
    // the action just short of its end.
    for (int i = 0; i < 31; ++i) director.step(1.0f / 60);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);

    bar->runAction(ProgressFromTo::create(0.5f, 20, 60));
    director.step(0.25f);
    // Halfway from 20 to 60.
    EXPECT_NEAR(bar->getPercentage(), 40, 0.5);
    director.step(0.3f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
    Canvas canvas = drawn(scene.get());
    // At 60 % the edge lies at x = 60, so the two probes stand 5 to either side of it.
    EXPECT_TRUE(shows(canvas, 55, 25));
    EXPECT_FALSE(shows(canvas, 65, 25));
}

TEST_F(ProgressTimerTest, FollowsTheSpritesTintAndOpacity) {
    bar->setPercentage(100);
    bar->getSprite()->setColor({255, 0, 0});  // green through a red filter: black
    bar->getSprite()->setOpacity(128);
    Canvas canvas = drawn(scene.get());
    Color4B c = canvas.colorAt(200, 960 - 200);
    EXPECT_NEAR(c.a, 128, 2);
    EXPECT_EQ(c.g, 0);
    // The bar takes its size from the sprite, and its anchor is the centre without being set.
    EXPECT_EQ(bar->getContentSize(), Size(100, 50));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

}  // namespace
