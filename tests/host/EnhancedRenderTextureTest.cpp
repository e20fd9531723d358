// The canvas's transparent share: thresholds, outside writers noticed, reads that cost nothing.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "host/EnhancedRenderTexture.h"

using host::EnhancedRenderTexture;

// Checks the share of canvas pixels whose alpha lies strictly below a threshold, given as a
// fraction of 255, after drawing between beginWithClear() and end(), after clear(), and after a
// direct write to pixels(). The count is kept between reads and redone only after a write, which
// recountCount() makes visible; a direct write is announced with markDirty().
TEST(EnhancedRenderTexture, ShareBelowThresholdAfterEachKindOfWrite) {
    auto canvas = EnhancedRenderTexture::create(10, 10);
    EXPECT_EQ(canvas->getContentSize(), (engine::Size{10, 10}));
    EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(0.1f), 1.0f);

    // A picture of ten columns, column i with alpha 28 * i (0, 28, ..., 252).
    auto tex = engine::Texture::create(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) tex->pixels()[y * 10 + x] = std::uint32_t(28 * x) << 24;
    auto picture = engine::Sprite::createWithTexture(tex);
    picture->setPosition(5, 5);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->visit(picture.get());
    canvas->end();
    struct Case { float threshold; float share; };
    // At 0.5 the limit is 127.5: columns 0 to 4 reach alpha 112 and lie below it, column 5 has 140
    // and does not. Thresholds outside 0 to 1 give all or nothing.
    const Case cases[] = {
        {0.0f, 0.0f}, {0.1f, 0.1f},  // 28/255 is just above 0.1
        {0.5f, 0.5f}, {1.0f, 1.0f},  // 252 < 255
        {2.0f, 1.0f}, {-1.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(c.threshold), c.share) << c.threshold;

    canvas->clear(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(1.0f), 0.0f);
    canvas->clear(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(0.1f), 1.0f);

    // A direct write announced with markDirty.
    canvas->pixels()[0] = 0xff000000u;
    canvas->markDirty();
    // One opaque pixel out of 100 leaves 99 below the threshold.
    EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(0.1f), 0.99f);
}

TEST(EnhancedRenderTexture, ReadingWithoutWritesDoesNotRecount) {
    auto canvas = EnhancedRenderTexture::create(32, 32);
    canvas->getPercentageTransparent(0.1f);
    // Taken after a first read, so a count still owed from creation is already included.
    int after = canvas->recountCount();
    for (int i = 0; i < 10; ++i) canvas->getPercentageTransparent(0.1f);
    EXPECT_EQ(canvas->recountCount(), after);
    canvas->clear(0, 0, 0, 0);
    canvas->getPercentageTransparent(0.1f);
    EXPECT_EQ(canvas->recountCount(), after + 1);
}

TEST(EnhancedRenderTexture, ZeroSizeCanvasStillAnswers) {
    auto canvas = EnhancedRenderTexture::create(0, 0);
    // With no pixels to divide by, the answer is 1, the same as for an empty canvas.
    EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(0.1f), 1.0f);
}
